/*
 * Wraps a folder archive so that the bytes its files hand out add up in one total. Enumerating the
 * archive passes each file of the inner folder on inside a counting wrapper, which forwards its
 * calls and adds to the total on a read. The total is shared by all archives of the type, so a
 * test resets it before the reads it wants to measure.
 */
#include "tests/render/effects/compile/read_counting_archive.h"

#include "vfs/archive_fs.h"
#include "vfs/archive_type_descriptor.h"
#include "vfs/file_range.h"

namespace read_counting_archive {

namespace {

std::uint64_t& counted()
{
    static std::uint64_t bytes = 0;
    return bytes;
}

// A folder archive's file, counting what it hands out.
class CountingFile : public VFS::File {
public:
    explicit CountingFile(const VFS::FileRef& file) : File(file->path), file(file) {}

    std::uint32_t getSize() override { return file->getSize(); }
    const void* getData(std::uint32_t offset, std::uint32_t length) override
    {
        const void* data = file->getData(offset, length);
        // A null result adds nothing; otherwise the length is worked out against the file's size.
        if (data)
            counted() += VFS::rangeLength(file->getSize(), offset, length);
        return data;
    }
    void release() override { file->release(); }
    std::optional<VFS::FileIdentity> identity() const override { return file->identity(); }

private:
    VFS::FileRef file;
};

class CountingArchive : public VFS::Archive, private VFS::FileEnumerator {
public:
    bool open(const std::string& path) override { return folder.open(path); }
    void enumerate(VFS::FileEnumerator* receiver) override
    {
        // Set before the folder is enumerated, because onFile forwards to it during that call.
        listener = receiver;
        folder.enumerate(this);
    }

private:
    void onFile(const VFS::FileRef& file) override { listener->onFile(VFS::FileRef(new CountingFile(file))); }

    VFS::ArchiveFS folder;
    VFS::FileEnumerator* listener = nullptr;
};

} // namespace

VFS::ArchiveInterface& type()
{
    static VFS::ArchiveTypeDescriptor<CountingArchive> descriptor("counted folder", nullptr);
    return descriptor;
}

std::uint64_t bytesRead()
{
    return counted();
}

void resetBytesRead()
{
    counted() = 0;
}

} // namespace read_counting_archive
