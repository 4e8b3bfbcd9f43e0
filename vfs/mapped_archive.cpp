/*
 * Opens an archive file and keeps it open only if its signature matches the version that the
 * derived format passed to the constructor.
 */
#include "vfs/mapped_archive.h"

#include "platform/win32/file_attributes.h"
#include "vfs/yra_format.h"

#include <cstring>

namespace VFS {

MappedArchive::MappedArchive(std::uint16_t version) : archiveFile(new ArchiveMapping), version(version) {}

bool MappedArchive::open(const std::string& path)
{
    if (!archiveFile || GetFileAttributesA(path.c_str()) == INVALID_FILE_ATTRIBUTES)
        return false;
    MappedFile& file = archiveFile->file;
    if (!file.open(path, MappedFile::modeRead, 0))
        return false;
    std::uint8_t* signature = file.map(0, yra::signatureSize);
    // Judged while the view is still mapped, with the null test first; the version is read
    // directly behind the magic.
    const bool accepted = signature && std::memcmp(signature, yra::magic, sizeof yra::magic) == 0 &&
                          yra::readU16(signature + sizeof yra::magic) == version;
    file.unmap(signature);
    if (!accepted)
        file.close();
    return accepted;
}

} // namespace VFS
