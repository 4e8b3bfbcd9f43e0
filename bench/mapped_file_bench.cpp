// A view of a mapped file is zero-copy: reading a large file through MappedFile
// should cost no more than one read() of the whole file into a buffer. Both are
// timed in the same run; the "ratio" counter is mapped time / read time.

#include "core/mapped_file.h"

#include "platform/win32/path_translation.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <numeric>
#include <unistd.h>
#include <vector>

namespace {

constexpr std::size_t fileSize = 64u << 20;

// The test file, written once and removed at exit.
class BenchFile {
public:
    BenchFile() : host(std::filesystem::temp_directory_path() / ("mapped_file_bench_" + std::to_string(getpid())))
    {
        std::vector<char> bytes(fileSize);
        std::iota(bytes.begin(), bytes.end(), char{0});
        std::ofstream(host, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    ~BenchFile() { std::filesystem::remove(host); }

    const std::filesystem::path host;
};

const BenchFile& benchFile()
{
    static const BenchFile file;
    return file;
}

// Touches every byte the way a reader of the file would.
std::uint64_t checksum(const std::uint8_t* bytes, std::size_t size)
{
    std::uint64_t sum = 0;
    for (std::size_t i = 0; i < size; i += sizeof(std::uint64_t)) {
        std::uint64_t word;
        std::memcpy(&word, bytes + i, sizeof word);
        sum += word;
    }
    return sum;
}

std::uint64_t readThroughMappedFile(const std::string& path)
{
    MappedFile file(path, MappedFile::modeRead, 0);
    const std::uint8_t* view = file.map(0, 0);
    if (!view)
        std::abort();
    return checksum(view, file.size());
}

std::uint64_t readIntoBuffer(const std::filesystem::path& host, std::vector<std::uint8_t>& buffer)
{
    const int fd = ::open(host.c_str(), O_RDONLY);
    if (fd < 0 || ::read(fd, buffer.data(), buffer.size()) != static_cast<ssize_t>(buffer.size()))
        std::abort();
    ::close(fd);
    return checksum(buffer.data(), buffer.size());
}

template <class Read>
double secondsOf(Read&& read)
{
    const auto start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(read());
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_MappedFileAgainstRead(benchmark::State& state)
{
    const BenchFile& file = benchFile();
    const std::string path = win32::toDrivePath(file.host.string());
    std::vector<std::uint8_t> buffer(fileSize);
    double mappedSeconds = 0;
    double readSeconds = 0;
    for (auto _ : state) {
        const double mapped = secondsOf([&] { return readThroughMappedFile(path); });
        readSeconds += secondsOf([&] { return readIntoBuffer(file.host, buffer); });
        mappedSeconds += mapped;
        state.SetIterationTime(mapped);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * fileSize));
    state.counters["read_ms"] = readSeconds * 1000 / static_cast<double>(state.iterations());
    state.counters["ratio"] = mappedSeconds / readSeconds;
}

BENCHMARK(BM_MappedFileAgainstRead)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
