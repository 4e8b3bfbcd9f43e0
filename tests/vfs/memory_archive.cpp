/*
 * Stands in for real archive formats, so the manager can be tested without touching the disk.
 * Tests fill the table that archives() returns and register a type() with a manager. The type's
 * create() makes an archive whose open() looks its path up in that table, and enumerate() then
 * hands each entry to the receiver as a file. The table, the name of the last opener and the types
 * are function statics shared by the whole test program, so entries stay until a test clears them.
 */
#include "tests/vfs/memory_archive.h"

#include <memory>

namespace memory_archive {
namespace {

class MemoryFile : public VFS::File {
public:
    MemoryFile(const std::string& path, std::string content) : File(path), content(std::move(content)) {}

    std::uint32_t getSize() override { return static_cast<std::uint32_t>(content.size()); }

    const void* getData(std::uint32_t offset, std::uint32_t length) override
    {
        // The sum is taken in 64 bits, since a 32-bit offset + length could wrap and pass. An
        // empty file gives null even at offset 0.
        if (offset >= content.size() || std::uint64_t(offset) + length > content.size())
            return nullptr;
        return content.data() + offset;
    }

    void release() override {}

private:
    std::string content;
};

class MemoryArchive : public VFS::Archive {
public:
    MemoryArchive(std::string typeName, std::string prefix)
        : typeName(std::move(typeName)), prefix(std::move(prefix))
    {
    }

    bool open(const std::string& path) override
    {
        if (path.compare(0, prefix.size(), prefix) != 0 || archives().count(path) == 0)
            return false;
        opened = path;
        lastOpenedBy() = typeName;
        return true;
    }

    void enumerate(VFS::FileEnumerator* receiver) override
    {
        // The table is read on each call, so entries added after open() are listed too.
        for (const Entry& entry : archives()[opened])
            receiver->onFile(VFS::FileRef(new MemoryFile(entry.path, entry.content)));
    }

private:
    std::string typeName;
    std::string prefix;
    std::string opened;
};

class MemoryType : public VFS::ArchiveInterface {
public:
    MemoryType(std::string name, std::string prefix) : name(std::move(name)), prefix(std::move(prefix)) {}

    const std::string& getTypeName() override { return name; }
    VFS::Archive* create() override { return new MemoryArchive(name, prefix); }
    void build(const std::string&, const std::map<std::string, VFS::FileRef>&, VFS::BuildListener*) override {}

private:
    std::string name;
    std::string prefix;
};

} // namespace

std::map<std::string, std::vector<Entry>>& archives()
{
    static std::map<std::string, std::vector<Entry>> table;
    return table;
}

std::string& lastOpenedBy()
{
    static std::string typeName;
    return typeName;
}

VFS::ArchiveInterface& type(const std::string& typeName, const std::string& prefix)
{
    static std::map<std::string, std::unique_ptr<MemoryType>> types;
    // The newline keeps the pairs ("ab", "c") and ("a", "bc") apart.
    auto& slot = types[typeName + '\n' + prefix];
    if (!slot)
        slot = std::make_unique<MemoryType>(typeName, prefix);
    return *slot;
}

} // namespace memory_archive
