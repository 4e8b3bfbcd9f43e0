/*
 * Maps a file into memory and hands out pointers to any byte range of it. Opening a file creates
 * one mapping over it, and each view is cut from that mapping and entered in a table under the
 * address handed out. The table leads back to the view's real base, which is needed to release it.
 * Opening again and resizing first release whatever depends on the old mapping. A failed open sets
 * the error flag, while a failed mapping shows only in null views.
 */
#include "core/mapped_file.h"

#include "platform/win32/file_api.h"
#include "platform/win32/file_mapping.h"

#include <cstdlib>

namespace {

// The flags of one mode for the three Win32 calls in turn: opening the file, creating the mapping
// and mapping a view. They must agree, since a writable view needs a writable mapping and file.
struct ModeAccess {
    DWORD fileAccess;
    DWORD disposition;
    DWORD protect;
    DWORD viewAccess;
};

// Indexed by Mode, so the rows must keep the order of its values.
const ModeAccess modes[] = {
    {GENERIC_READ, OPEN_EXISTING, PAGE_READONLY | SEC_COMMIT, FILE_MAP_READ},
    {GENERIC_READ | GENERIC_WRITE, OPEN_EXISTING, PAGE_READWRITE | SEC_COMMIT, FILE_MAP_READ | FILE_MAP_WRITE},
    {GENERIC_READ | GENERIC_WRITE, CREATE_ALWAYS, PAGE_READWRITE | SEC_COMMIT, FILE_MAP_READ | FILE_MAP_WRITE},
};

// Views start at a multiple of the system's allocation granularity.
DWORD allocationGranularity()
{
    static const DWORD granularity = [] {
        SYSTEM_INFO info{};
        GetSystemInfo(&info);
        return info.dwAllocationGranularity;
    }();
    return granularity;
}

// The mapping call reports failure as null; INVALID_HANDLE_VALUE is this object's
// own mark for "none". Both mean there is no handle.
bool isHandle(HANDLE handle)
{
    return handle != nullptr && handle != INVALID_HANDLE_VALUE;
}

} // namespace

MappedFile::MappedFile()
{
    allocationGranularity();
}

MappedFile::MappedFile(const std::string& path, std::uint32_t mode, std::uint32_t size) : MappedFile()
{
    open(path, mode, size);
}

MappedFile::~MappedFile()
{
    close();
}

bool MappedFile::open(const std::string& path, std::uint32_t mode, std::uint32_t size)
{
    close();
    failed = false;
    // A higher mode would index past the table. A created file starts empty and an empty file
    // cannot be mapped, so that mode needs a size.
    if (mode >= std::size(modes) || (mode == modeCreate && size == 0))
        return fail();
    const ModeAccess& access = modes[mode];
    // Others may open the file for reading while it is held here, but not for writing.
    file = CreateFileA(path.c_str(), access.fileAccess, FILE_SHARE_READ, nullptr, access.disposition,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
    if (!isHandle(file)) {
        file = INVALID_HANDLE_VALUE;
        return fail();
    }
    // Kept in the object because resize and map need them long after the open.
    protect = access.protect;
    viewAccess = access.viewAccess;
    mappingSize = sizeOrFileSize(size);
    createMapping();
    return true;
}

void MappedFile::close()
{
    closeMapping();
    if (isHandle(file))
        CloseHandle(file);
    file = INVALID_HANDLE_VALUE;
    mappingSize = 0;
}

void MappedFile::resize(std::uint32_t newSize)
{
    if (!isHandle(file))
        return;
    // A mapping's size is fixed when it is created, so a new size takes a new mapping.
    closeMapping();
    mappingSize = sizeOrFileSize(newSize);
    createMapping();
}

bool MappedFile::fileInformation(BY_HANDLE_FILE_INFORMATION& out) const
{
    return isHandle(file) && GetFileInformationByHandle(file, &out);
}

std::uint8_t* MappedFile::map(std::uint32_t offset, std::uint32_t length)
{
    if (!isHandle(mapping))
        return nullptr;
    if (length == 0)
        length = mappingSize;
    // The view has to start at a granularity boundary, so it begins slack bytes early and the
    // returned pointer skips them. With a granularity of 65536, offset 70000 and length 100, slack
    // is 4464, the view starts at 65536 and spans 4564 bytes.
    const DWORD slack = offset % allocationGranularity();
    // In 64 bits: slack plus length may not fit 32.
    const SIZE_T viewLength = SIZE_T{slack} + length;
    void* base = MapViewOfFile(mapping, viewAccess, 0, offset - slack, viewLength);
    if (!base)
        return nullptr;
    auto* record = static_cast<View*>(std::malloc(sizeof(View)));
    if (!record) {
        // Without a record the view could never be found again for release, so it is given up at
        // once.
        UnmapViewOfFile(base);
        return nullptr;
    }
    *record = View{base, length};
    std::uint8_t* view = static_cast<std::uint8_t*>(base) + slack;
    // Live views occupy separate addresses, so the key is not in the table yet.
    views.emplace(view, record);
    return view;
}

void MappedFile::unmap(void* view)
{
    const auto found = views.find(view);
    if (found != views.end())
        unmapRange(found, std::next(found));
}

std::uint32_t MappedFile::viewSize(const void* view) const
{
    const auto found = views.find(view);
    return found != views.end() ? found->second->length : 0;
}

std::uint32_t MappedFile::sizeOrFileSize(std::uint32_t size) const
{
    // Only the low 32 bits of the file's size are asked for.
    return size != 0 ? size : GetFileSize(file, nullptr);
}

void MappedFile::createMapping()
{
    // The size goes in as the low half with a high half of 0. A size beyond the end of a writable
    // file makes the file grow.
    mapping = CreateFileMappingA(file, nullptr, protect, 0, mappingSize, nullptr);
    if (!isHandle(mapping))
        mapping = INVALID_HANDLE_VALUE;
}

void MappedFile::closeMapping()
{
    unmapRange(views.begin(), views.end());
    if (isHandle(mapping))
        CloseHandle(mapping);
    mapping = INVALID_HANDLE_VALUE;
}

void MappedFile::unmapRange(ViewTable::iterator first, ViewTable::iterator last)
{
    for (auto it = first; it != last; ++it) {
        // The system wants the base it returned, which differs from the table's key whenever the
        // offset was not on a boundary.
        UnmapViewOfFile(it->second->base);
        std::free(it->second);
    }
    // Erased only after the loop, which still needs its iterators.
    views.erase(first, last);
}

bool MappedFile::fail()
{
    failed = true;
    return false;
}
