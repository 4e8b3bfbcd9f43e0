// Reading every file of a large "yra2" archive through the virtual file system
// against the least any reader must do for the same bytes: zlib's uncompress of
// each stored stream, and a memcpy of each raw entry out of the mapped archive.
// Both sides then read every byte once, as a user of the data would. Both are
// timed in the same run; the "ratio" counter is archive time / baseline time.

#include "core/mapped_file.h"
#include "platform/win32/path_translation.h"
#include "vfs/archive_yra2.h"
#include "vfs/file.h"
#include "vfs/vfs_manager.h"

#include <benchmark/benchmark.h>

#include <zlib.h>

#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <vector>

namespace {

// Generates text and noise files, writes them into one archive, and opens that archive twice:
// mounted for the virtual file system and mapped whole for the baselines. The directory is parsed
// from the mapping and split into compressed and raw entries, each paired with its file handle
// from the mount. The two benchmarks pass one list each, with the fitting baseline, to a shared
// timing loop. Both sides run the same checksum over the same entries, so the ratio reflects how
// the bytes were obtained.
constexpr int filesOfEachKind = 96;

// Compressible text and incompressible noise of sizes from 16 KiB to about 1 MiB.
std::string contentOf(int index, bool text)
{
    // Index 0 gives 16,384 bytes and index 95 gives 16,384 + 950,000 = 966,384. Text and noise of
    // the same index have equal sizes.
    const std::size_t size = (std::size_t{16} << 10) + static_cast<std::size_t>(index) * 10'000;
    std::string bytes;
    bytes.reserve(size);
    // Seeding with the index makes the contents the same in every run, so results from different
    // runs stay comparable.
    std::mt19937 generator(static_cast<unsigned>(index));
    while (bytes.size() < size) {
        if (text)
            bytes += "<Attr name=\"value" + std::to_string(generator() % 1000) + "\" type=\"float\"/>\r\n";
        else
            bytes += static_cast<char>(generator());
    }
    // The last text line usually overshoots the wanted size, so the excess is cut off here.
    bytes.resize(size);
    return bytes;
}

// An in-memory source file for the archive writer. The string lives as long as the object, so
// release() has nothing to free and pointers from getData stay valid until destruction.
class StringFile : public VFS::File {
public:
    explicit StringFile(std::string bytes) : File("bench"), bytes(std::move(bytes)) {}
    std::uint32_t getSize() override { return static_cast<std::uint32_t>(bytes.size()); }
    const void* getData(std::uint32_t offset, std::uint32_t) override { return bytes.data() + offset; }
    void release() override {}

private:
    std::string bytes;
};

// One stored entry as the directory states it.
struct Entry {
    VFS::FileRef file;
    std::uint32_t offset;
    // Zero marks an entry stored raw; otherwise it is the length of the zlib stream at offset.
    std::uint32_t csize;
    std::uint32_t size;
};

// The archive, written once, mounted, and mapped whole for the baselines;
// removed at exit.
class BenchArchive {
public:
    BenchArchive()
        : host(std::filesystem::temp_directory_path() / ("yra2_bench_" + std::to_string(getpid())))
    {
        const std::string path = win32::toDrivePath(host.string());
        std::map<std::string, VFS::FileRef> files;
        for (int i = 0; i < filesOfEachKind; ++i) {
            files["text" + std::to_string(i) + ".xml"] = VFS::FileRef(new StringFile(contentOf(i, true)));
            files["noise" + std::to_string(i) + ".bin"] = VFS::FileRef(new StringFile(contentOf(i, false)));
        }
        VFS::ArchiveYRA2::write(path, files, nullptr);
        // The archive must be written before it can be mounted or mapped, and bytes must be set
        // before readDirectory() walks it. The short-circuit stops at the first step that fails.
        if (!manager.mount("yra2", path) || !mapped.open(path, MappedFile::modeRead, 0) || !(bytes = mapped.map(0, 0)))
            std::abort();
        readDirectory();
    }
    ~BenchArchive()
    {
        // The mapping and the mounts are given up before the file beneath them is deleted.
        mapped.close();
        VFS::VFSManager::clear();
        std::filesystem::remove(host);
    }

    const std::uint8_t* bytes = nullptr;
    std::vector<Entry> compressed;
    std::vector<Entry> raw;

private:
    void readDirectory()
    {
        const std::uint8_t* p = bytes + VFS::ArchiveYRA2::headerSize;
        VFS::ArchiveYRA2::DirectoryEntry entry;
        for (int i = 0; i < 2 * filesOfEachKind; ++i) {
            // load() fills the entry and returns the position of the next one, so the walk needs
            // no fixed record size.
            p = entry.load(p);
            Entry stored{VFS::VFSManager::getFile(entry.name, VFS::VFSManager::kByPath), entry.offset, entry.csize,
                         entry.size};
            (entry.csize != 0 ? compressed : raw).push_back(stored);
        }
        // Checks that each text file was compressed and each noise file stored raw, at least by
        // count: 96 of each. Otherwise a baseline would be timed on the wrong amount of data.
        if (compressed.size() != filesOfEachKind || raw.size() != filesOfEachKind)
            std::abort();
    }

    const std::filesystem::path host;
    VFS::VFSManager manager;
    MappedFile mapped;
};

BenchArchive& benchArchive()
{
    static BenchArchive archive;
    return archive;
}

std::uint64_t checksum(const void* data, std::size_t size)
{
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    std::uint64_t sum = 0;
    std::size_t i = 0;
    // Whole words first, then the tail byte by byte: 19 bytes would give two words and three
    // single bytes. The memcpy allows any alignment, which matters for entries at arbitrary
    // archive offsets.
    for (; i + sizeof(std::uint64_t) <= size; i += sizeof(std::uint64_t)) {
        std::uint64_t word;
        std::memcpy(&word, bytes + i, sizeof word);
        sum += word;
    }
    for (; i < size; ++i)
        sum += bytes[i];
    return sum;
}

std::uint64_t readThroughArchive(const std::vector<Entry>& entries)
{
    std::uint64_t sum = 0;
    for (const Entry& entry : entries) {
        const void* data = entry.file->getData(0, 0);
        if (!data)
            std::abort();
        // The data is summed before release(), while the file still holds it.
        sum += checksum(data, entry.size);
        entry.file->release();
    }
    return sum;
}

std::uint64_t uncompressEach(const std::vector<Entry>& entries, const std::uint8_t* archive,
                             std::vector<std::uint8_t>& buffer)
{
    std::uint64_t sum = 0;
    for (const Entry& entry : entries) {
        // uncompress takes the buffer's capacity here and overwrites it with the length produced,
        // so it is set anew for each entry.
        uLongf length = entry.size;
        if (uncompress(buffer.data(), &length, archive + entry.offset, entry.csize) != Z_OK)
            std::abort();
        sum += checksum(buffer.data(), entry.size);
    }
    return sum;
}

std::uint64_t copyEach(const std::vector<Entry>& entries, const std::uint8_t* archive,
                       std::vector<std::uint8_t>& buffer)
{
    std::uint64_t sum = 0;
    for (const Entry& entry : entries) {
        // Offsets count from the start of the archive, which is why the mapping begins at 0.
        std::memcpy(buffer.data(), archive + entry.offset, entry.size);
        sum += checksum(buffer.data(), entry.size);
    }
    return sum;
}

template <class Read>
double secondsOf(Read&& read)
{
    const auto start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(read());
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Times reading the entries through the archive against the baseline, in turns.
template <class Baseline>
void compare(benchmark::State& state, const std::vector<Entry>& entries, Baseline baseline)
{
    std::size_t bytes = 0;
    std::size_t largest = 0;
    for (const Entry& entry : entries) {
        bytes += entry.size;
        largest = std::max<std::size_t>(largest, entry.size);
    }
    // One buffer, sized for the largest entry and allocated outside the timing, serves every entry
    // in turn.
    std::vector<std::uint8_t> buffer(largest);
    double archiveSeconds = 0;
    double baselineSeconds = 0;
    for (auto _ : state) {
        const double archive = secondsOf([&] { return readThroughArchive(entries); });
        baselineSeconds += secondsOf([&] { return baseline(entries, benchArchive().bytes, buffer); });
        archiveSeconds += archive;
        // Only the archive side becomes the reported time; the baseline shows up just in the
        // counters.
        state.SetIterationTime(archive);
    }
    // Counts unpacked bytes, for compressed entries too: 96 files make 96 * 16,384 + 10,000 *
    // 4,560 = 47,172,864 per iteration.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
    state.counters["baseline_ms"] = baselineSeconds * 1000 / static_cast<double>(state.iterations());
    state.counters["ratio"] = archiveSeconds / baselineSeconds;
}

void BM_CompressedEntriesAgainstUncompress(benchmark::State& state)
{
    // Fetching the list builds the archive on first use, before compare() starts its clock.
    compare(state, benchArchive().compressed, uncompressEach);
}

void BM_RawEntriesAgainstMemcpy(benchmark::State& state)
{
    compare(state, benchArchive().raw, copyEach);
}

BENCHMARK(BM_CompressedEntriesAgainstUncompress)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawEntriesAgainstMemcpy)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
