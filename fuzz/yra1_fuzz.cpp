// Mounts arbitrary bytes as a "yra1" archive and reads every file it lists.

#include "fuzz/archive_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzzArchive("yra1", data, size);
    return 0;
}
