/*
 * Keeps the mounted archives and two maps from lower-cased keys to lists of files. mount opens an
 * archive and enumerates it with the manager as receiver, so onFile fills both maps during that
 * call. The static lookups read the same maps, which live from the manager's constructor to its
 * destructor. Lists grow at the back, so the front is the file listed first and the back the one
 * listed last.
 */
#include "vfs/vfs_manager.h"

#include "core/split_path.h"
#include "core/string_utils.h"
#include "vfs/builtin_archive_types.h"

namespace VFS {

// The process-wide indexes, alive while a manager is. Files go before
// archives: a file may read its archive's mapping without owning it.
struct VFSManager::Indexes {
    FileMap names;
    FileMap paths;
    std::map<std::string, ArchiveRef> archives;

    // Members are destroyed in reverse order, which would drop the archives first; clearing here
    // lets the files go ahead of them.
    ~Indexes() { clear(); }

    void clear()
    {
        names.clear();
        paths.clear();
        archives.clear();
    }
};

std::unique_ptr<VFSManager::Indexes> VFSManager::indexes;

VFSManager::VFSManager() : factory(std::make_unique<ArchiveFactory>())
{
    setInstance(this);
    indexes = std::make_unique<Indexes>();
    for (ArchiveInterface* type : builtinArchiveTypes())
        registerType(*type);
}

VFSManager::~VFSManager()
{
    indexes.reset();
}

void VFSManager::registerType(ArchiveInterface& type)
{
    factory->enter(type.getTypeName(), type);
}

bool VFSManager::mount(const std::string& typeName, const std::string& path)
{
    // Archives are keyed by the path exactly as given, case included, so refreshArchive and
    // getArchive need the same spelling.
    if (indexes->archives.count(path) != 0)
        return false;
    std::unique_ptr<Archive> archive(factory->create(typeName));
    if (!archive || !archive->open(path))
        return false;
    // The outcome is not looked at: an archive that reports no files still counts as mounted.
    archive->enumerate(this);
    ArchiveRef ref(archive.release());
    indexes->archives[path] = ref;
    return true;
}

bool VFSManager::mountAuto(const std::string& path)
{
    for (const auto& [typeName, type] : factory->entries()) {
        // The first type that accepts the path decides; if its mount fails, no later type is
        // tried.
        if (type->canOpen(path))
            return mount(typeName, path);
    }
    return false;
}

void VFSManager::onFile(const FileRef& file)
{
    // Only the name lists are chained, since a file sits in both maps but has a single next
    // pointer.
    addFile(indexes->names, file->name, file, true);
    addFile(indexes->paths, file->path, file, false);
}

std::string VFSManager::normalizeKey(const std::string& key)
{
    std::string lower;
    StringUtils::toLower(key, lower);
    return lower;
}

void VFSManager::addFile(FileMap& map, const std::string& key, const FileRef& file, bool link)
{
    FileList& list = map[normalizeKey(key)];
    for (const FileRef& listed : list) {
        // Paths are compared with their case, unlike the keys: "a/X.dds" and "a/x.dds" share a
        // path key and are both listed. An exact repeat is dropped, so the file listed earlier
        // keeps its place and a second enumeration adds no duplicates.
        if (listed->path == file->path)
            return;
    }
    // Linked before push_back, while back() is still the previous file.
    if (link && !list.empty())
        list.back()->next = file.get();
    list.push_back(file);
}

const FileRef& VFSManager::nullFileRef()
{
    // The lookups return references, so the null result must be an object that outlives the call.
    static const FileRef none;
    return none;
}

const FileRef& VFSManager::findFirst(const FileMap& map, const std::string& name)
{
    auto it = map.find(normalizeKey(name));
    return it == map.end() || it->second.empty() ? nullFileRef() : it->second.front();
}

const FileRef& VFSManager::findLast(const FileMap& map, const std::string& name)
{
    auto it = map.find(normalizeKey(name));
    return it == map.end() || it->second.empty() ? nullFileRef() : it->second.back();
}

// The result refers to an element of a list in the index, so it must not be used after clear or
// the manager's end.
const FileRef& VFSManager::find(const std::string& name, std::uint32_t flags,
                                const FileRef& (*pick)(const FileMap&, const std::string&))
{
    if (!indexes)
        return nullFileRef();
    if (flags & kByName) {
        const FileRef& byName = pick(indexes->names, name);
        if (byName)
            return byName;
    }
    if (flags & kByPath)
        return pick(indexes->paths, name);
    return nullFileRef();
}

const FileRef& VFSManager::getFile(const std::string& name, std::uint32_t flags)
{
    return find(name, flags, findFirst);
}

const FileRef& VFSManager::getLastFile(const std::string& name, std::uint32_t flags)
{
    return find(name, flags, findLast);
}

bool VFSManager::refreshArchive(const std::string& archivePath)
{
    VFSManager* manager = getInstance();
    if (!indexes || !manager)
        return false;
    auto it = indexes->archives.find(archivePath);
    if (it == indexes->archives.end())
        return false;
    // Files listed before stay, even if the archive no longer reports them.
    it->second->enumerate(manager);
    return true;
}

VFSManager::ArchiveRef VFSManager::getArchive(const std::string& archivePath)
{
    if (!indexes)
        return ArchiveRef();
    auto it = indexes->archives.find(archivePath);
    return it == indexes->archives.end() ? ArchiveRef() : it->second;
}

bool VFSManager::getFiles(const std::string& name, std::list<FileRef>& out)
{
    if (!indexes)
        return false;
    auto it = indexes->names.find(normalizeKey(name));
    if (it == indexes->names.end())
        return false;
    out.insert(out.begin(), it->second.begin(), it->second.end());
    return true;
}

const VFSManager::FileMap* VFSManager::getFileMap(std::uint32_t flags)
{
    if (!indexes)
        return nullptr;
    // The name index wins when both flags are set; unlike find, there is no fallback to the paths.
    if (flags & kByName)
        return &indexes->names;
    if (flags & kByPath)
        return &indexes->paths;
    return nullptr;
}

namespace {

// Calls visit (extension, file) with the last file of every non-empty key
// that lists files; the extension is the key's, dot included.
template <class Visit>
void visitLastFiles(const VFSManager::FileMap& map, Visit visit)
{
    std::string ext;
    for (const auto& [key, list] : map) {
        if (key.empty() || list.empty())
            continue;
        QEL::splitPath(key, nullptr, nullptr, &ext);
        visit(ext, list.back());
    }
}

} // namespace

std::size_t VFSManager::getFilesByExtension(const std::string& ext, std::list<FileRef>& out,
                                            std::uint32_t flags)
{
    const FileMap* map = getFileMap(flags);
    if (!map)
        return 0;
    // Reached only with an index at hand: without one the result is 0 and out keeps its former
    // contents.
    out.clear();
    visitLastFiles(*map, [&](const std::string& fileExt, const FileRef& file) {
        // fileExt comes from a lower-cased key and is compared exactly, so ext has to be in lower
        // case.
        if (fileExt == ext)
            out.push_back(file);
    });
    return out.size();
}

std::size_t VFSManager::groupByExtension(std::map<std::string, std::list<FileRef>>& out,
                                         std::uint32_t flags)
{
    const FileMap* map = getFileMap(flags);
    if (!map)
        return 0;
    out.clear();
    visitLastFiles(*map, [&](const std::string& fileExt, const FileRef& file) { out[fileExt].push_back(file); });
    return out.size();
}

void VFSManager::getAllFiles(std::map<std::string, FileRef>& out)
{
    if (!indexes)
        return;
    for (const auto& [key, list] : indexes->names) {
        // With "a/x.dds" listed before "b/x.dds", only "a/x.dds" gets in. The path keeps its case,
        // and entries already in out stay unless they have the same path.
        if (!list.empty())
            out[list.front()->path] = list.front();
    }
}

void VFSManager::clear()
{
    // The Indexes object itself remains, so the manager can mount again at once.
    if (indexes)
        indexes->clear();
}

} // namespace VFS
