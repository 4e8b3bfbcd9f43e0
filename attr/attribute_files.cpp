#include "attr/attribute_files.h"

#include "attr/attribute_xml.h"
#include "attr/load_chain.h"
#include "core/file_replacement.h"
#include "core/split_path.h"
#include "platform/win32/path_translation.h"
#include "vfs/vfs_manager.h"

#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <system_error>

namespace Attr {
namespace {

// Candidate names are cut to the 511 bytes of the loader's name buffer.
constexpr std::size_t kMaxCandidateLength = 511;

// Why a file of either kind gives no tree, when the chain of loads stops it.
constexpr char kAlreadyLoading[] = "it is already being loaded";
constexpr char kTooMuchText[] = "it holds more text than a load may read";

struct GzCloser {
    void operator()(gzFile file) const { gzclose(file); }
};
using GzFile = std::unique_ptr<gzFile_s, GzCloser>;

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// An opened candidate, its host path and the size it has on disk: the length
// of its text when it is stored plain, a first guess of it when compressed.
struct Candidate {
    GzFile file;
    std::string hostPath;
    std::uintmax_t storedSize = 0;
};

// Only regular files are opened: a device, a pipe or a folder would give an
// endless text, block the load or read as an error.
Candidate openCandidate(std::string name)
{
    if (name.size() > kMaxCandidateLength)
        name.resize(kMaxCandidateLength);
    Candidate candidate{nullptr, win32::toHostPath(name)};
    std::error_code error;
    if (!std::filesystem::is_regular_file(candidate.hostPath, error))
        return {};
    candidate.file.reset(gzopen(candidate.hostPath.c_str(), "rb"));
    if (candidate.file) {
        candidate.storedSize = std::filesystem::file_size(candidate.hostPath, error);
        if (error)
            candidate.storedSize = 0;
    }
    return candidate;
}

// The first candidate that opens: the path, the path with ".gz", then the
// path with each listed extension in place of its own.
Candidate openFirstCandidate(const std::string& path, const std::string& extList)
{
    if (Candidate candidate = openCandidate(path); candidate.file)
        return candidate;
    if (Candidate candidate = openCandidate(path + ".gz"); candidate.file)
        return candidate;
    std::string dir;
    std::string stem;
    QEL::splitPath(path, &dir, &stem, nullptr);
    static constexpr char kSeparators[] = " ,\t\n";
    std::size_t start = extList.find_first_not_of(kSeparators);
    while (start != std::string::npos) {
        const std::size_t end = extList.find_first_of(kSeparators, start);
        const std::string ext = extList.substr(start, end - start);
        if (Candidate candidate = openCandidate(dir + stem + "." + ext); candidate.file)
            return candidate;
        start = extList.find_first_not_of(kSeparators, end);
    }
    return {};
}

// True when the compressed stream ended before its end: the file was cut
// short, and what was read is only part of it.
bool endsEarly(gzFile file)
{
    int code = Z_OK;
    gzerror(file, &code);
    return code == Z_BUF_ERROR;
}

// The whole decompressed content, read up to one byte past limit; false on
// damaged data. This takes the place of a byte-by-byte pass for the length
// followed by one read of that length, with the same results: the buffer
// starts one byte longer than the stored size, so a plain file is read whole
// without growing it, and a compressed one grows it by doubling.
bool readAll(const Candidate& candidate, std::size_t limit, std::string& text)
{
    constexpr std::size_t kMinBuffer = 1 << 12;
    const std::size_t most = limit + 1;
    std::size_t used = 0;
    text.resize(std::min(std::max<std::uintmax_t>(candidate.storedSize + 1, kMinBuffer), std::uintmax_t{most}));
    for (;;) {
        if (used == most)
            return true;
        if (used == text.size())
            text.resize(std::min(2 * used, most));
        const auto wanted = static_cast<unsigned>(text.size() - used);
        const int count = gzread(candidate.file.get(), text.data() + used, wanted);
        if (count <= 0) {
            text.resize(used);
            return count == 0 && !endsEarly(candidate.file.get());
        }
        used += static_cast<std::size_t>(count);
    }
}

// Why the file at path, which opened as no candidate, cannot be loaded; empty
// when it does not exist.
std::string whyNotOpened(const std::string& path)
{
    const std::string hostPath = win32::toHostPath(path);
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(hostPath, error);
    if (!std::filesystem::exists(status))
        return {};
    if (std::filesystem::is_directory(status))
        return "it is a folder, not a file";
    if (!std::filesystem::is_regular_file(status))
        return "it is not a regular file";
    errno = 0;
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(hostPath.c_str(), "rb"));
    return file || !errno ? "it cannot be opened" : std::generic_category().message(errno);
}

// Text that is no settings document at all, as a text editor may save it.
bool startsAsUtf16(const std::string& text)
{
    return text.size() >= 2 && ((text[0] == '\xFF' && text[1] == '\xFE') || (text[0] == '\xFE' && text[1] == '\xFF'));
}

AttributePtr loadFromDisk(FileLoad& load, const std::string& path, const std::string& extList, std::string* whyNot)
{
    Candidate candidate = openFirstCandidate(path, extList);
    if (!candidate.file)
        return noTree(whyNot, whyNotOpened(path));
    if (!load.enter(std::filesystem::path(candidate.hostPath)))
        return noTree(whyNot, kAlreadyLoading);
    std::string text;
    if (!readAll(candidate, load.bytesLeft(), text)) {
        int code = Z_OK;
        return noTree(whyNot, std::string("it cannot be read: ") + gzerror(candidate.file.get(), &code));
    }
    if (!load.spend(text.size()))
        return noTree(whyNot, kTooMuchText);
    candidate.file.reset();
    if (startsAsUtf16(text))
        return noTree(whyNot, "it is UTF-16 text; it must be saved as UTF-8");
    return parseAttributes(text.c_str(), whyNot);
}

// "res://" paths: the stored bytes of a file of the virtual file system.
AttributePtr loadResource(FileLoad& load, const std::string& name, std::string* whyNot)
{
    const VFS::VFSManager::FileMap* files = VFS::VFSManager::getFileMap(VFS::VFSManager::kByName);
    if (!files || files->empty())
        return noTree(whyNot, "no archive with files is mounted");
    const VFS::FileRef file = VFS::VFSManager::getFile(name, VFS::VFSManager::kByNameOrPath);
    if (!file)
        return noTree(whyNot, "the mounted archives hold no such file");
    if (!load.enter(file.get()))
        return noTree(whyNot, kAlreadyLoading);
    if (!load.spend(file->getSize()))
        return noTree(whyNot, kTooMuchText);
    // An empty file has no data to get, and parses as the empty document.
    const char* data = static_cast<const char*>(file->getData(0, 0));
    if (!data && file->getSize() > 0)
        return noTree(whyNot, "it cannot be read from its archive");
    const std::string text = data ? std::string(data, file->getSize()) : std::string();
    file->release();
    return parseAttributes(text.c_str(), whyNot);
}

bool writeCompressed(const std::string& hostPath, const std::string& text)
{
    gzFile file = gzopen(hostPath.c_str(), "wb9");
    if (!file)
        return false;
    // The zero byte after the text goes into the file too.
    const bool taken = gzwrite(file, text.c_str(), static_cast<unsigned>(text.size() + 1)) != 0;
    return gzclose(file) == Z_OK && taken;
}

bool writeFormatted(const std::string& hostPath, const std::string& text)
{
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(hostPath.c_str(), "w"));
    if (!file)
        return false;
    const bool written = std::fwrite(text.data(), 1, text.size(), file.get()) == text.size();
    return std::fclose(file.release()) == 0 && written;
}

bool writePlain(const std::string& hostPath, const std::string& text)
{
    std::ofstream out(hostPath);
    out << text;
    out.close();
    return !out.fail();
}

} // namespace

AttributePtr loadAttributes(const char* path, const char* extList, std::string* whyNot)
{
    try {
        FileLoad load(path);
        if (std::strncmp(path, "res://", 6) == 0)
            return loadResource(load, path + 6, whyNot);
        return loadFromDisk(load, path, extList, whyNot);
    } catch (...) {
        if (whyNot)
            *whyNot = "it could not be loaded";
        return {};
    }
}

AttributePtr loadAttributes(const std::string& path, const std::string& extList)
{
    return loadAttributes(path.c_str(), extList.c_str());
}

bool saveAttributes(const char* path, const AttributePtr& top, bool compress, bool formatted)
{
    // Without a tree there is nothing to save, and the file is kept.
    if (!top)
        return false;
    const bool useFormatted = formatted && !compress;
    const std::string text = printDocument(top, useFormatted ? XmlLayout::Formatted : XmlLayout::Compact);

    core::FileReplacement file(path);
    bool written;
    if (compress)
        written = writeCompressed(file.temporaryHostPath(), text);
    else if (formatted)
        written = writeFormatted(file.temporaryHostPath(), text);
    else
        written = writePlain(file.temporaryHostPath(), text);
    return written && file.commit();
}

} // namespace Attr
