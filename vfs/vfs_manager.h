#pragma once

#include "core/factory.h"
#include "core/singleton.h"
#include "vfs/archive.h"

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <string>

namespace VFS {

// Mounts archives of registered types and indexes every file they report
// twice: by its lower-cased bare name and by its lower-cased path. The
// lookups are static: they work on the indexes of the live manager and find
// nothing while none exists.
class VFSManager : public FileEnumerator, public QEL::Singleton<VFSManager> {
public:
    using ArchiveCreator = ArchiveInterface;
    using ArchiveRef = SharedPtr<Archive>;
    using FileList = std::list<FileRef>;
    using FileMap = std::map<std::string, FileList>;

    // Lookup flags: which index to consult.
    static constexpr std::uint32_t kByName = 1;
    static constexpr std::uint32_t kByPath = 2;
    // Both indexes, the bare name first: how the engine looks its files up.
    static constexpr std::uint32_t kByNameOrPath = kByName | kByPath;

    VFSManager();
    ~VFSManager() override;

    // Enters an archive type under its name, replacing one of the same name.
    void registerType(ArchiveInterface& type);

    bool mount(const std::string& typeName, const std::string& path);
    // Mounts path with the first type, in name order, that can open it.
    bool mountAuto(const std::string& path);

    void onFile(const FileRef& file) override;

    // First (getFile) or last (getLastFile) file listed under the name in the
    // name index, failing that in the path index; the null reference when none.
    static const FileRef& getFile(const std::string& name, std::uint32_t flags);
    static const FileRef& getLastFile(const std::string& name, std::uint32_t flags);

    // Enumerates a mounted archive again, adding the files it did not report before.
    static bool refreshArchive(const std::string& archivePath);
    static ArchiveRef getArchive(const std::string& archivePath);

    // Puts every file listed under the bare name at the front of out.
    static bool getFiles(const std::string& name, std::list<FileRef>& out);
    static const FileMap* getFileMap(std::uint32_t flags);
    // The last file of every key whose extension (".dds") equals ext.
    static std::size_t getFilesByExtension(const std::string& ext, std::list<FileRef>& out,
                                           std::uint32_t flags);
    // The last file of every key, grouped by extension; returns the number of groups.
    static std::size_t groupByExtension(std::map<std::string, std::list<FileRef>>& out,
                                        std::uint32_t flags);
    // The first file of every bare name, under its path: the input of an archive build.
    static void getAllFiles(std::map<std::string, FileRef>& out);
    // Drops every archive and file, keeping the types for new mounts.
    static void clear();

private:
    struct Indexes;
    using ArchiveFactory = QEL::Factory<std::string, Archive, ArchiveCreator>;

    static std::string normalizeKey(const std::string& key);
    static void addFile(FileMap& map, const std::string& key, const FileRef& file, bool link);
    static const FileRef& findFirst(const FileMap& map, const std::string& name);
    static const FileRef& findLast(const FileMap& map, const std::string& name);
    static const FileRef& find(const std::string& name, std::uint32_t flags,
                               const FileRef& (*pick)(const FileMap&, const std::string&));
    static const FileRef& nullFileRef();

    std::unique_ptr<ArchiveFactory> factory;
    static std::unique_ptr<Indexes> indexes;
};

} // namespace VFS
