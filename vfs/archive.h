#pragma once

#include "vfs/file.h"

#include <map>
#include <string>

namespace VFS {

// A mounted folder or archive file.
class Archive {
public:
    virtual ~Archive() = default;

    // Attaches the archive to its folder or file.
    virtual bool open(const std::string& path) = 0;

    // Reports every file once, each as a newly made file object.
    virtual void enumerate(FileEnumerator* receiver) = 0;

    // A file opened directly by path; only folders can do that.
    virtual FileRef openFile(const std::string& path);
};

// Progress callback of the archive writers; the events are the writer's own.
class BuildListener {
public:
    virtual ~BuildListener() = default;
    virtual void notify(const char* event, const void* data) = 0;
};

// Descriptor of one archive type.
class ArchiveInterface {
public:
    virtual ~ArchiveInterface() = default;

    virtual const std::string& getTypeName() = 0;

    // A new, unopened archive of the type; the caller owns it.
    virtual Archive* create() = 0;

    // Whether an archive of the type opens path.
    virtual bool canOpen(const std::string& path);

    // Writes an archive of the type at archivePath holding files, each under its key.
    virtual void build(const std::string& archivePath, const std::map<std::string, FileRef>& files,
                       BuildListener* listener) = 0;
};

} // namespace VFS
