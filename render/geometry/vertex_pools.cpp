/*
 * Holds the process-wide table of vertex layouts and passes the pool work on to the buffer table.
 * A layout is registered first and its index becomes the handle; allocation checks that handle
 * once, and binding later indexes the layouts with it unchecked. init() registers the built-in
 * layouts, beforeReset() and afterReset() go around a device reset, and shutdown() drops the
 * layouts before the buffer table is shut down. dump() walks the buffers to report how full they
 * are.
 */
#include "render/geometry/vertex_pools.h"

#include "core/debug_stats.h"
#include "core/file_writer.h"

#include <array>

namespace {

// Handles by built-in index, -1 until init() has registered them.
std::array<int, VertexPools::builtinCount> builtins = {-1, -1, -1, -1};

VertexLayout builtinLayout(std::initializer_list<VertexElement> elements)
{
    VertexLayout layout{};
    for (const VertexElement& element : elements)
        layout.elements[layout.elementCount++] = element;
    return layout;
}

} // namespace

// The slow half of hasData(): its inline null test comes here only when the Direct3D buffer is
// absent.
bool VertexPool::reportMissingBuffer() const
{
    return VertexPools::detail::table.hasData(*this);
}

const VertexLayout* VertexPool::getLayout() const
{
    return VertexPools::getLayout(layout);
}

namespace VertexPools {

LayoutTable layoutTable;

namespace detail {

PoolTable<PoolTraits> table;

void PoolTraits::fillDesc(Entry& buffer, bool dynamic)
{
    // Direct3D 9 does not allow dynamic usage in the managed pool, so dynamic buffers live in the
    // default pool, whose resources must be released before a device reset; managed ones survive
    // it. The closing 0 is the FVF: the vertex format comes from a declaration instead.
    buffer.desc = {D3DFMT_VERTEXDATA,
                   D3DRTYPE_VERTEXBUFFER,
                   dynamic ? D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY : D3DUSAGE_WRITEONLY,
                   dynamic ? D3DPOOL_DEFAULT : D3DPOOL_MANAGED,
                   capacity,
                   0};
}

VertexPool* refuseLayout(int layout)
{
    QEL::logLine("ERROR", "Refused a vertex pool of the unknown layout ", layout);
    return nullptr;
}

HRESULT PoolTraits::create(IDirect3DDevice9* device, Entry& buffer)
{
    const D3DVERTEXBUFFER_DESC& desc = buffer.desc;
    return device->CreateVertexBuffer(desc.Size, desc.Usage, desc.FVF, desc.Pool, &buffer.buffer, nullptr);
}

} // namespace detail

using detail::table;

int findLayout(const VertexLayout& layout)
{
    for (std::uint32_t i = 0; i < layoutTable.count; ++i) {
        if (layoutTable.layouts[i].equals(layout))
            return static_cast<int>(i);
    }
    return -1;
}

int registerLayout(const VertexLayout& layout)
{
    if (!layout.isValid()) {
        QEL::logLine("ERROR", "Refused a vertex layout with ", layout.elementCount,
                     " elements or an unknown element type or usage");
        return -1;
    }
    // Looked up before the room check, so a layout already present still gets its handle when the
    // table is full.
    if (const int found = findLayout(layout); found != -1)
        return found;
    if (layoutTable.count == maxLayouts) {
        QEL::logLine("ERROR", "No room for another vertex layout");
        return -1;
    }
    VertexLayout& added = layoutTable.layouts[layoutTable.count];
    added = layout;
    // Computed on the stored copy, so callers such as builtinLayout() need not fill in a stride.
    // Allocation multiplies by it: 100 vertices of stride 24 take 2400 bytes.
    added.stride = added.computeStride();
    return static_cast<int>(layoutTable.count++);
}

int getBuiltinLayout(std::uint32_t index)
{
    // The index is unsigned, so one comparison covers the range; 4 and above give -1.
    return index < builtins.size() ? builtins[index] : -1;
}

VertexPool* allocDynamic(int layout)
{
    if (getLayout(layout) == nullptr)
        return detail::refuseLayout(layout);
    return table.allocDynamic(layout);
}

void init()
{
    const VertexElement position{usagePosition, D3DDECLTYPE_FLOAT3, 0};
    const VertexElement normal{usageNormal, D3DDECLTYPE_FLOAT3, 0};
    const VertexElement colour{usageColour, D3DDECLTYPE_D3DCOLOR, 0};
    const VertexElement texCoord{usageTexCoord, D3DDECLTYPE_FLOAT2, 0};
    // The slots are what getBuiltinLayout() takes, so their order matters. The elements of slot 0
    // add up to 12 + 4 + 8 = 24 bytes.
    builtins[0] = registerLayout(builtinLayout({position, colour, texCoord}));
    builtins[1] = registerLayout(builtinLayout({position, normal, texCoord}));
    builtins[2] = registerLayout(builtinLayout({position, normal, colour, texCoord}));
    builtins[3] = registerLayout(builtinLayout({position, texCoord}));
    // Once per process: the handler table keeps every registration.
    static const bool dumpRegistered = (DebugStats::registerDump("vp", dump), true);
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
    // With a count of 0 getLayout() gives null for any handle, including those still in builtins,
    // until layouts are registered again.
    layoutTable.count = 0;
    table.shutdown();
}

void reportFrameStats()
{
    table.reportFrameStats("vp/f");
}

void dump(core::FileWriter* out)
{
    core::FileWriter& file = *out;
    file << "**Vertex Pools state dump**\n";
    std::uint64_t unusedBytes = 0;
    std::uint32_t dynamicBuffers = 0;
    table.forEachBuffer([&](const VertexBufferEntry& buffer) {
        file << "\n\tbuffer dynamic =" << (buffer.dynamic ? "true" : "false") << "\n";
        if (buffer.dynamic) {
            ++dynamicBuffers;
            return;
        }
        // A unit is one byte here, so 524288 units held leave 1572864 bytes, printed as 1536k.
        // Dynamic buffers returned above and add nothing to the unused total.
        const std::uint64_t freeBytes = bufferBytes - decltype(table)::unitsHeld(buffer);
        unusedBytes += freeBytes;
        file << "\tpools in buffer =" << decltype(table)::poolsIn(buffer) << "\n";
        file << "\tfree space in buffer =" << static_cast<unsigned>(freeBytes / 1024) << "k\n";
    });
    const unsigned buffers = table.buffersInUse();
    file << "\n**Vertex buffers summary**\n";
    file << "Vertex buffer alloc:" << bufferBytes / 1024 << "k\n";
    file << "Vertex buffers:" << buffers << "\n";
    file << "Vertex pools:" << table.poolsInUse() << "\n";
    file << "Vertex declarations:" << layoutTable.count << "\n";
    file << "Vertex buffers memory:" << buffers * (bufferBytes / 1024) << "k\n";
    file << "Vertex buffers unused memory:" << static_cast<unsigned>(unusedBytes / 1024) << "k\n";
    file << "Dynamic buffers:" << dynamicBuffers << "\n";
}

} // namespace VertexPools
