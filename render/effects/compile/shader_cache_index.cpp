#include "render/effects/compile/shader_cache_index.h"

#include <vector>

namespace ShaderCache {

namespace {

// The file last looked up, a copy of its bytes and their index. A copy rather than the file's
// mapping: a held mapping would keep the file from being written and would fault when another
// process cuts the file short, and mapping it for each lookup costs more than the lookup itself.
struct KeptIndex {
    VFS::FileRef file;
    std::vector<std::uint8_t> bytes;
    Index index;
};

KeptIndex& kept()
{
    static KeptIndex index;
    return index;
}

// The indexed record of the key in the copied bytes, while the file system reports the size they had.
std::optional<Record> heldRecord(const KeptIndex& index, VFS::File& file, const std::string& key)
{
    const std::optional at = index.index.locate(key);
    if (!at || file.getSize() != index.bytes.size())
        return std::nullopt;
    return recordAt(index.bytes, at->offset);
}

// A copy of the file's current bytes; empty when it has none.
std::vector<std::uint8_t> copyOf(VFS::File& file)
{
    file.release(); // so that the file is mapped afresh, at its current size
    const auto* data = static_cast<const std::uint8_t*>(file.getData(0, 0));
    std::vector<std::uint8_t> bytes;
    if (data)
        bytes.assign(data, data + file.getSize());
    file.release();
    return bytes;
}

} // namespace

Index::Index(std::span<const std::uint8_t> file)
{
    std::string key;
    for (std::optional<Record> record = recordAt(file, 0); record; record = recordAt(file, walkEnd)) {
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
    KeptIndex& index = kept();
    if (index.file == file) {
        if (std::optional record = heldRecord(index, *file, key))
            return record;
    }
    index.file = file;
    index.bytes = copyOf(*file);
    index.index = Index(index.bytes);
    const std::optional at = index.index.locate(key);
    return at ? recordAt(index.bytes, at->offset) : std::nullopt;
}

std::optional<DamagedTail> damagedTail(const VFS::FileRef& file)
{
    const KeptIndex& index = kept();
    if (!file || index.file != file || index.index.wholeEnd() == index.bytes.size())
        return std::nullopt;
    return DamagedTail{index.index.wholeEnd(), index.bytes.size()};
}

void forgetIndex()
{
    kept() = KeptIndex();
}

} // namespace ShaderCache
