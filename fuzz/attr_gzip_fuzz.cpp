// Loads arbitrary bytes as an attribute file: plain or gzip-compressed,
// damaged or truncated.
#include "attr/attribute_files.h"
#include "platform/win32/path_translation.h"

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// One file, made once, rewritten for every input.
class InputFile {
public:
    InputFile()
    {
        char pattern[] = "/tmp/attr-gzip-fuzz-XXXXXX";
        const int fd = mkstemp(pattern);
        if (fd < 0)
            std::abort();
        close(fd);
        hostPath = pattern;
        systemPath = win32::toDrivePath(hostPath);
    }
    ~InputFile() { std::remove(hostPath.c_str()); }

    void write(const std::uint8_t* data, std::size_t size) const
    {
        std::FILE* file = std::fopen(hostPath.c_str(), "wb");
        if (!file || std::fwrite(data, 1, size, file) != size || std::fclose(file) != 0)
            std::abort();
    }

    std::string hostPath;
    std::string systemPath;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const InputFile input;
    input.write(data, size);
    Attr::loadAttributes(input.systemPath.c_str(), "");
    return 0;
}
