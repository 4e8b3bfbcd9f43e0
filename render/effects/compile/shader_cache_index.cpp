#include "render/effects/compile/shader_cache_index.h"

#include <vector>

namespace ShaderCache {

namespace {

// A copy of the whole records of the file last looked up, and their index. A copy rather than the
// file's mapping: a held mapping would keep the file from being written and would fault when another
// process cuts the file short, and mapping it for each lookup costs more than the lookup itself.
// A damaged tail is not kept: it is read again with whatever lies behind it, so that the walk over the
// copy goes on as a walk over the whole file would, also after the tail was cut off.
struct KeptCopy {
    VFS::FileRef file;
    std::optional<VFS::FileIdentity> identity; // of the file on disk the bytes were read from
    std::uint32_t seenSize = 0;                // the size the file system reported when they were read
    std::uint64_t expectedSize = 0;            // the file's size since, with what this process appended
    std::vector<std::uint8_t> bytes;
    Index index;
};

KeptCopy& kept()
{
    static KeptCopy copy;
    return copy;
}

// Puts bytes that follow the copied records into the copy and indexes the records among them.
void takeBehind(KeptCopy& copy, std::span<const std::uint8_t> behind)
{
    copy.bytes.insert(copy.bytes.end(), behind.begin(), behind.end());
    copy.index.extend(copy.bytes);
    copy.bytes.resize(copy.index.wholeEnd());
}

// Reads what lies behind the copied records into the copy while the file is the one the copy was read
// from, at the size expected of it; otherwise the whole file afresh. Either way, the copy then holds
// the file's whole records as they are now, indexed.
void catchUp(KeptCopy& copy, VFS::File& file)
{
    auto held = std::uint32_t(copy.bytes.size());
    file.release(); // so that the file is opened afresh, at its current size
    // Nothing is mapped when nothing lies behind the copy: the file is only opened.
    const auto* behind = static_cast<const std::uint8_t*>(file.getData(held, 0));
    const std::uint32_t size = file.getSize();
    if (file.identity() != copy.identity || size != copy.expectedSize || (!behind && size != held)) {
        copy.identity = file.identity();
        copy.bytes.clear();
        copy.index = Index();
        if (held != 0)
            behind = static_cast<const std::uint8_t*>(file.getData(0, 0));
        held = 0;
    }
    if (behind)
        takeBehind(copy, {behind, size - held});
    file.release();
    copy.seenSize = size;
    copy.expectedSize = size;
}

std::optional<Record> recordOf(const KeptCopy& copy, const std::string& key)
{
    const std::optional at = copy.index.locate(key);
    return at ? recordAt(copy.bytes, at->offset) : std::nullopt;
}

} // namespace

void Index::extend(std::span<const std::uint8_t> file)
{
    std::string key;
    for (std::optional<Record> record = recordAt(file, walkEnd); record; record = recordAt(file, walkEnd)) {
        walkEnd = record->end();
        if (keyOfHeader(file.data() + record->offset, key))
            first.try_emplace(key, Location{record->offset, std::uint32_t(record->data.size())});
    }
}

std::optional<Index::Location> Index::locate(const std::string& key) const
{
    const auto found = first.find(key);
    return found == first.end() ? std::nullopt : std::optional(found->second);
}

std::optional<Record> lookup(const VFS::FileRef& file, const char* name, const EffectDefine* sorted,
                             std::uint32_t count)
{
    const std::string key = keyOf(name, sorted, count);
    KeptCopy& copy = kept();
    if (copy.file == file && file->getSize() == copy.seenSize) {
        if (std::optional record = recordOf(copy, key))
            return record;
    }
    if (copy.file != file) {
        copy = KeptCopy();
        copy.file = file;
    }
    catchUp(copy, *file);
    return recordOf(copy, key);
}

std::optional<DamagedTail> damagedTail(const VFS::FileRef& file)
{
    const KeptCopy& copy = kept();
    if (!file || copy.file != file || copy.index.wholeEnd() == copy.expectedSize)
        return std::nullopt;
    return DamagedTail{copy.index.wholeEnd(), copy.expectedSize};
}

void appended(std::uint64_t before, std::span<const std::uint8_t> bytes)
{
    KeptCopy& copy = kept();
    if (!copy.file)
        return;
    if (before == copy.bytes.size())
        takeBehind(copy, bytes);
    else if (before != copy.expectedSize) {
        copy = KeptCopy();
        return;
    }
    copy.expectedSize = before + bytes.size();
}

void forgetIndex()
{
    kept() = KeptCopy();
}

} // namespace ShaderCache
