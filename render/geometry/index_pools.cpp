/*
 * Supplies the index-specific half of the shared pool table: buffer descriptions, Direct3D
 * creation and the "ip" dump. The IndexPools functions forward to the one table, which holds all
 * buffers and pools.
 */
#include "render/geometry/index_pools.h"

#include "core/debug_stats.h"
#include "core/file_writer.h"

bool IndexPool::reportMissingBuffer() const
{
    // Reached from the inline hasData only when the Direct3D buffer is null, so a present buffer
    // costs one pointer test.
    return IndexPools::detail::table.hasData(*this);
}

namespace IndexPools {

namespace detail {

PoolTable<PoolTraits> table;

void PoolTraits::fillDesc(Entry& buffer, bool dynamic)
{
    // Default-pool buffers must be released before a device reset, while Direct3D restores managed
    // ones itself. Either kind takes 65536 * 2 = 131072 bytes.
    buffer.desc = {D3DFMT_INDEX16, D3DRTYPE_INDEXBUFFER,
                   dynamic ? D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY : D3DUSAGE_WRITEONLY,
                   dynamic ? D3DPOOL_DEFAULT : D3DPOOL_MANAGED, capacity * bytesPerUnit};
}

HRESULT PoolTraits::create(IDirect3DDevice9* device, Entry& buffer)
{
    // Reads the stored description, so fillDesc must have run on this entry first.
    const D3DINDEXBUFFER_DESC& desc = buffer.desc;
    return device->CreateIndexBuffer(desc.Size, desc.Usage, desc.Format, desc.Pool, &buffer.buffer, nullptr);
}

} // namespace detail

using detail::table;

IndexPool* allocDynamic()
{
    return table.allocDynamic(detail::PoolTraits::Kind{});
}

void init()
{
    // Once per process: the handler table keeps every registration.
    static const bool dumpRegistered = (DebugStats::registerDump("ip", dump), true);
    (void)dumpRegistered;
}

void beforeReset()
{
    table.beforeReset();
}

void afterReset()
{
    table.afterReset();
}

void shutdown()
{
    table.shutdown();
}

void reportFrameStats()
{
    table.reportFrameStats("ip/f");
}

void dump(core::FileWriter* out)
{
    core::FileWriter& file = *out;
    std::uint64_t staticBuffers = 0;
    std::uint64_t heldIndices = 0;
    unsigned dynamicBuffers = 0;
    table.forEachBuffer([&](const IndexBufferEntry& buffer) {
        // Dynamic buffers are only counted; the unused-memory figure covers static ones.
        if (buffer.dynamic) {
            ++dynamicBuffers;
            return;
        }
        ++staticBuffers;
        heldIndices += decltype(table)::unitsHeld(buffer);
    });
    const unsigned buffers = table.buffersInUse();
    // Two static buffers holding 100000 indices leave (131072 - 100000) * 2 = 62144 bytes, printed
    // as 60k.
    const std::uint64_t unusedBytes = (staticBuffers * bufferIndices - heldIndices) * 2;
    file << "**Index Pools state dump**\n";
    file << "\tIndex buffers:" << buffers << "\n";
    file << "\tIndex pools:" << table.poolsInUse() << "\n";
    // Each buffer counts as 128k, dynamic ones included.
    file << "\tIndex buffers memory:" << buffers * (bufferIndices * 2 / 1024) << "k\n";
    file << "\tIndex buffers unused memory:" << static_cast<unsigned>(unusedBytes / 1024) << "k\n";
    file << "\tDynamic Buffers =" << dynamicBuffers << "\n";
}

} // namespace IndexPools
