#pragma once

#include "vfs/archive.h"

#include <map>
#include <new>
#include <string>

namespace VFS {

// The descriptor of an archive type of this library: its name, its archives,
// and its writer (none for a type that is not written).
template <class ArchiveType>
class ArchiveTypeDescriptor final : public ArchiveInterface {
public:
    using Writer = void (*)(const std::string& archivePath, const std::map<std::string, FileRef>& files,
                            BuildListener* listener);

    ArchiveTypeDescriptor(const char* typeName, Writer writer) : typeName(typeName), writer(writer) {}

    const std::string& getTypeName() override { return typeName; }

    Archive* create() override { return new (std::nothrow) ArchiveType; }

    void build(const std::string& archivePath, const std::map<std::string, FileRef>& files,
               BuildListener* listener) override
    {
        if (writer)
            writer(archivePath, files, listener);
    }

private:
    const std::string typeName;
    const Writer writer;
};

} // namespace VFS
