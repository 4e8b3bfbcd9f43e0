#include "attr/attribute_files.h"

#include "attr/attribute_xml.h"
#include "attr/file_replacement.h"
#include "attr/xml_printer.h"
#include "core/split_path.h"
#include "platform/win32/path_translation.h"
#include "vfs/vfs_manager.h"

#include <tinyxml.h>
#include <zlib.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>

namespace Attr {
namespace {

// Candidate names are cut to the 511 bytes of the loader's name buffer.
constexpr std::size_t kMaxCandidateLength = 511;

struct GzCloser {
    void operator()(gzFile file) const { gzclose(file); }
};
using GzFile = std::unique_ptr<gzFile_s, GzCloser>;

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

GzFile openCandidate(std::string name)
{
    if (name.size() > kMaxCandidateLength)
        name.resize(kMaxCandidateLength);
    return GzFile(gzopen(win32::toHostPath(name).c_str(), "rb"));
}

// The first candidate that opens: the path, the path with ".gz", then the
// path with each listed extension in place of its own.
GzFile openFirstCandidate(const std::string& path, const std::string& extList)
{
    if (GzFile file = openCandidate(path))
        return file;
    if (GzFile file = openCandidate(path + ".gz"))
        return file;
    std::string dir;
    std::string stem;
    QEL::splitPath(path, &dir, &stem, nullptr);
    static constexpr char kSeparators[] = " ,\t\n";
    std::size_t start = extList.find_first_not_of(kSeparators);
    while (start != std::string::npos) {
        const std::size_t end = extList.find_first_of(kSeparators, start);
        const std::string ext = extList.substr(start, end - start);
        if (GzFile file = openCandidate(dir + stem + "." + ext))
            return file;
        start = extList.find_first_not_of(kSeparators, end);
    }
    return nullptr;
}

// The whole decompressed content, read in blocks; false on damaged data.
bool readAll(gzFile file, std::string& text)
{
    constexpr unsigned kBlock = 1 << 16;
    for (;;) {
        const std::size_t used = text.size();
        text.resize(used + kBlock);
        const int count = gzread(file, text.data() + used, kBlock);
        text.resize(used + (count > 0 ? count : 0));
        if (count <= 0)
            return count == 0;
    }
}

AttributePtr loadFromDisk(const std::string& path, const std::string& extList)
{
    GzFile file = openFirstCandidate(path, extList);
    std::string text;
    if (!file || !readAll(file.get(), text))
        return {};
    file.reset();
    return parseAttributes(text.c_str());
}

// "res://" paths: the stored bytes of a file of the virtual file system.
AttributePtr loadResource(const std::string& name)
{
    const VFS::FileRef file = VFS::VFSManager::getFile(name, VFS::VFSManager::kByName | VFS::VFSManager::kByPath);
    if (!file)
        return {};
    const char* data = static_cast<const char*>(file->getData(0, 0));
    if (!data)
        return {};
    const std::string text(data, file->getSize());
    file->release();
    return parseAttributes(text.c_str());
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

AttributePtr loadAttributes(const char* path, const char* extList)
{
    try {
        if (std::strncmp(path, "res://", 6) == 0)
            return loadResource(path + 6);
        return loadFromDisk(path, extList);
    } catch (...) {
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
    std::unique_ptr<TiXmlDocument> document = buildDocument(top);
    if (!document)
        return false;
    const bool useFormatted = formatted && !compress;
    const std::string text = printXml(*document, useFormatted ? XmlLayout::Formatted : XmlLayout::Compact);
    document.reset();

    FileReplacement file(path);
    bool written;
    if (compress)
        written = writeCompressed(file.temporaryPath(), text);
    else if (formatted)
        written = writeFormatted(file.temporaryPath(), text);
    else
        written = writePlain(file.temporaryPath(), text);
    return written && file.commit();
}

} // namespace Attr
