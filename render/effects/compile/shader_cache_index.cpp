#include "render/effects/compile/shader_cache_index.h"

#include <algorithm>
#include <iterator>
#include <vector>

namespace ShaderCache {

namespace {

// A run of whole records of the file, in a block that never grows past the capacity it was given, so
// that its bytes never move.
struct Piece {
    std::uint64_t offset; // in the file
    std::vector<std::uint8_t> bytes;
};

// The capacity of a piece, unless the records it is made for need more: large enough that a file of
// thousands of records takes few pieces.
constexpr std::size_t pieceCapacity = std::size_t{1} << 20;

// A copy of the whole records of the file last looked up, and their index. A copy rather than the
// file's mapping: a held mapping would keep the file from being written and would fault when another
// process cuts the file short, and mapping it for each lookup costs more than the lookup itself.
// It is kept in pieces, so that taking records in never moves the ones before it: a copy in one
// block would move all of them whenever it outgrew its capacity, a cost that grows with the file.
// A damaged tail is not kept: it is read again with whatever lies behind it, so that the walk over the
// copy goes on as a walk over the whole file would, also after the tail was cut off.
struct KeptCopy {
    VFS::FileRef file;
    std::optional<VFS::FileIdentity> identity; // of the file on disk the bytes were read from
    std::uint32_t seenSize = 0;                // the size the file system reported when they were read
    std::uint64_t expectedSize = 0;            // the file's size since, with what this process appended
    std::vector<Piece> pieces;                 // back to back from the file's start
    Index index;
};

KeptCopy& kept()
{
    static KeptCopy copy;
    return copy;
}

// Takes the whole records at the start of bytes that follow the copied ones into the copy: into the
// last piece while it has room, else into a new one.
void takeBehind(KeptCopy& copy, std::span<const std::uint8_t> behind)
{
    const std::uint64_t offset = copy.index.wholeEnd();
    copy.index.extend(behind);
    const std::span whole = behind.first(std::size_t(copy.index.wholeEnd() - offset));
    if (whole.empty())
        return;
    const auto roomInLast = [&] {
        const std::vector<std::uint8_t>& last = copy.pieces.back().bytes;
        return last.capacity() - last.size();
    };
    if (copy.pieces.empty() || roomInLast() < whole.size()) {
        copy.pieces.push_back({offset, {}});
        copy.pieces.back().bytes.reserve(std::max(whole.size(), pieceCapacity));
    }
    std::vector<std::uint8_t>& bytes = copy.pieces.back().bytes;
    bytes.insert(bytes.end(), whole.begin(), whole.end());
}

// Reads what lies behind the copied records into the copy while the file is the one the copy was read
// from, at the size expected of it; otherwise the whole file afresh. Either way, the copy then holds
// the file's whole records as they are now, indexed.
void catchUp(KeptCopy& copy, VFS::File& file)
{
    auto held = std::uint32_t(copy.index.wholeEnd());
    file.release(); // so that the file is opened afresh, at its current size
    // Nothing is mapped when nothing lies behind the copy: the file is only opened.
    const auto* behind = static_cast<const std::uint8_t*>(file.getData(held, 0));
    const std::uint32_t size = file.getSize();
    if (file.identity() != copy.identity || size != copy.expectedSize || (!behind && size != held)) {
        copy.identity = file.identity();
        copy.pieces.clear();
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
    if (!at)
        return std::nullopt;
    // The last piece that begins at or before the record.
    const auto before = [](std::uint64_t offset, const Piece& piece) { return offset < piece.offset; };
    const Piece& piece = *std::prev(std::upper_bound(copy.pieces.begin(), copy.pieces.end(), at->offset, before));
    const std::span<const std::uint8_t> bytes(piece.bytes);
    return Record{at->offset, bytes.subspan(std::size_t(at->offset - piece.offset) + headerSize, at->dataSize)};
}

} // namespace

void Index::extend(std::span<const std::uint8_t> behind)
{
    const std::uint64_t start = walkEnd;
    std::string key;
    for (std::optional<Record> record = recordAt(behind, 0); record; record = recordAt(behind, walkEnd - start)) {
        walkEnd = start + record->end();
        if (keyOfHeader(behind.data() + record->offset, key))
            first.try_emplace(key, Location{start + record->offset, std::uint32_t(record->data.size())});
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
    if (before == copy.index.wholeEnd())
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
