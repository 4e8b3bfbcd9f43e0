#pragma once

#include "platform/win32/win_types.h"

#include <cstdint>
#include <map>
#include <string>

struct BY_HANDLE_FILE_INFORMATION;

// One file opened through the platform's file mapping, handing out views of it at
// any byte offset and length. Every view handed out is remembered, so that close,
// resize and another open release them all; pointers handed out before are invalid
// afterwards.
class MappedFile {
public:
    enum Mode : std::uint32_t {
        modeRead = 0,      // an existing file, read only
        modeReadWrite = 1, // an existing file, read and written; a larger size grows it
        modeCreate = 2,    // a new or emptied file made size bytes long
    };

    MappedFile();
    // Default construction followed by open; the outcome shows in error().
    MappedFile(const std::string& path, std::uint32_t mode, std::uint32_t size);
    ~MappedFile();

    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    // Closes what is open, then opens path in mode. A size of 0 maps the whole file
    // (modes 0 and 1); mode 2 requires a size. Returns false, with error() set, for a
    // bad mode or size or a file that cannot be opened. A file that opens but cannot
    // be mapped (an empty one, say) still returns true: its views are then all null.
    bool open(const std::string& path, std::uint32_t mode, std::uint32_t size);
    // Releases every view, the mapping and the file; size() becomes 0, error() stays.
    void close();
    // Maps the file again at newSize (0: the file's size), releasing every view. A
    // writable file grows to a larger size.
    void resize(std::uint32_t newSize);

    // A pointer to the file's byte at offset, valid for length bytes (0: size()
    // bytes); null when there is no mapping or the range reaches past its end.
    std::uint8_t* map(std::uint32_t offset, std::uint32_t length);
    // Releases a view that map handed out; any other pointer is ignored.
    void unmap(void* view);
    // The length a live view was asked for, 0 for any other pointer.
    std::uint32_t viewSize(const void* view) const;

    // The Win32 information of the open file, whose volume serial number and index tell it apart
    // from a file that replaced it at its path since; false when none is open.
    bool fileInformation(BY_HANDLE_FILE_INFORMATION& out) const;

    std::uint32_t size() const { return mappingSize; }
    bool error() const { return failed; }

private:
    struct View {
        void* base;            // what MapViewOfFile returned, at or below the handed-out address
        std::uint32_t length;
    };
    using ViewTable = std::map<const void*, View*>;

    std::uint32_t sizeOrFileSize(std::uint32_t size) const;
    void createMapping();
    void closeMapping();
    void unmapRange(ViewTable::iterator first, ViewTable::iterator last);
    bool fail();

    HANDLE file = INVALID_HANDLE_VALUE;
    std::uint32_t mappingSize = 0;
    HANDLE mapping = INVALID_HANDLE_VALUE;
    ViewTable views;
    bool failed = false;
    std::uint32_t viewAccess = 0;
    std::uint32_t protect = 0;
};
