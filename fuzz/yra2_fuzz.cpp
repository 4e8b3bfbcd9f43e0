// Mounts arbitrary bytes as a "yra2" archive and reads every file it lists,
// raw entries and zlib streams alike.

#include "fuzz/archive_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzzArchive("yra2", data, size);
    return 0;
}
