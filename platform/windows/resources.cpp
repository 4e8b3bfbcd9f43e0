// The program's resource table: entries by type, id and language.

#include "platform/windows/resources.h"

#include "platform/win32/last_error.h"
#include "platform/windows/handle_table.h"
#include "platform/windows/resource_table.h"
#include "platform/windows/text.h"

#include <algorithm>
#include <deque>
#include <optional>
#include <vector>

namespace winsys {

namespace {

constexpr DWORD errorResourceTypeNotFound = 1813;
constexpr DWORD errorResourceNameNotFound = 1814;
constexpr DWORD errorResourceLangNotFound = 1815;
constexpr std::uint32_t programInstanceValue = 0x00400000;

struct Table {
    // Registration order is kept: a search without a language takes the first match.
    std::vector<ResourceEntry> entries;
    // Appending to a deque leaves its existing elements in place, so spans handed out by keepBytes
    // stay valid as more resources are added.
    std::deque<std::vector<std::uint8_t>> keptBytes;
};

// The table is built on first use, so a static initialiser can register resources whatever order
// the source files are initialised in.
Table& table()
{
    static Table instance;
    return instance;
}

// Resource handles are 1-based indexes into the table.
HRSRC handleOf(std::size_t index)
{
    return makeHandle<HRSRC>(static_cast<std::uint32_t>(index + 1));
}

// Value 1 is entries[0]; 0 or a value past the end gives null. The pointer goes into the vector,
// so it must not be held across a RegisterResource call that may grow it.
const ResourceEntry* entryOf(HRSRC resource)
{
    std::uint32_t value = handleValue(resource);
    const std::vector<ResourceEntry>& entries = table().entries;
    return value >= 1 && value <= entries.size() ? &entries[value - 1] : nullptr;
}

// Integer names only: the program's resources are all numbered.
HRSRC find(HMODULE module, LPCSTR type, LPCSTR name, std::optional<WORD> language)
{
    if (!isProgramInstance(module) || !IS_INTRESOURCE(type) || !IS_INTRESOURCE(name)) {
        SetLastError(errorResourceNameNotFound);
        return nullptr;
    }
    auto typeId = static_cast<WORD>(reinterpret_cast<std::uintptr_t>(type));
    auto id = static_cast<WORD>(reinterpret_cast<std::uintptr_t>(name));
    const std::vector<ResourceEntry>& entries = table().entries;
    // The two flags record how far the search got, which picks the error. With only type 5, id 10,
    // language 9 registered, asking for type 6 gives 1813, id 11 of type 5 gives 1814, and id 10
    // in language 7 gives 1815.
    bool typeSeen = false;
    bool nameSeen = false;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const ResourceEntry& entry = entries[i];
        typeSeen |= entry.type == typeId;
        if (entry.type != typeId || entry.id != id)
            continue;
        nameSeen = true;
        if (!language || entry.language == *language)
            return handleOf(i);
    }
    SetLastError(!typeSeen ? errorResourceTypeNotFound : !nameSeen ? errorResourceNameNotFound
                                                                   : errorResourceLangNotFound);
    return nullptr;
}

} // namespace

std::span<const std::uint8_t> findResourceBytes(WORD type, WORD id)
{
    // A null module stands for the program. A failed search also sets the last error, even though
    // this caller only sees an empty span.
    HRSRC resource = find(nullptr, MAKEINTRESOURCEA(type), MAKEINTRESOURCEA(id), std::nullopt);
    const ResourceEntry* entry = entryOf(resource);
    if (!entry)
        return {};
    return {static_cast<const std::uint8_t*>(entry->data), entry->size};
}

HINSTANCE programInstance()
{
    return makeHandle<HINSTANCE>(programInstanceValue);
}

bool isProgramInstance(HINSTANCE instance)
{
    return !instance || instance == programInstance();
}

std::span<const std::uint8_t> keepBytes(std::vector<std::uint8_t> bytes)
{
    const std::vector<std::uint8_t>& kept = table().keptBytes.emplace_back(std::move(bytes));
    return {kept.data(), kept.size()};
}

} // namespace winsys

using namespace winsys;

void RegisterResource(const ResourceEntry& entry)
{
    std::vector<ResourceEntry>& entries = table().entries;
    auto same = std::find_if(entries.begin(), entries.end(), [&](const ResourceEntry& e) {
        return e.type == entry.type && e.id == entry.id && e.language == entry.language;
    });
    // Replacing in place keeps the entry's index, so handles already given out now reach the new
    // data and the search order is unchanged.
    if (same != entries.end())
        *same = entry;
    else
        entries.push_back(entry);
}

HINSTANCE GetModuleHandleA(LPCSTR moduleName)
{
    return moduleName ? nullptr : programInstance();
}

// The name comes before the type here, the reverse of FindResourceExA and find.
HRSRC FindResourceA(HMODULE module, LPCSTR name, LPCSTR type)
{
    return find(module, type, name, std::nullopt);
}

HRSRC FindResourceExA(HMODULE module, LPCSTR type, LPCSTR name, WORD language)
{
    // The neutral language asks for whatever language the resource has.
    return find(module, type, name, language == LANG_NEUTRAL ? std::nullopt : std::optional(language));
}

DWORD SizeofResource(HMODULE, HRSRC resource)
{
    const ResourceEntry* entry = entryOf(resource);
    return entry ? static_cast<DWORD>(entry->size) : 0;
}

// The returned handle is the data pointer itself, which is why LockResource can hand it straight
// back. The const is cast away only to fit the handle type; callers must treat the bytes as
// read-only.
HGLOBAL LoadResource(HMODULE, HRSRC resource)
{
    const ResourceEntry* entry = entryOf(resource);
    return entry ? const_cast<void*>(entry->data) : nullptr;
}

LPVOID LockResource(HGLOBAL data)
{
    return data;
}

namespace {

// Strings live in blocks of sixteen, block n holding ids 16 * (n - 1) to 16 * n - 1; each
// string is its length in a WORD followed by that many UTF-16 units.
std::u16string_view findString(UINT id)
{
    std::span<const std::uint8_t> block = findResourceBytes(RT_STRING_ID, static_cast<WORD>(id / 16 + 1));
    std::size_t pos = 0;
    // Strings vary in length, so the walk starts at the block's first one. Id 35 reads block 3 and
    // skips three strings to reach index 3. A missing block is an empty span and fails the first
    // bounds check.
    for (UINT index = 0; index <= id % 16; ++index) {
        if (pos + 2 > block.size())
            return {};
        std::size_t length = block[pos] | (block[pos + 1] << 8);
        if (pos + 2 + 2 * length > block.size())
            return {};
        // The view points into the kept block without copying, and no terminator follows the text:
        // the next string's length does.
        if (index == id % 16)
            return {reinterpret_cast<const char16_t*>(block.data() + pos + 2), length};
        pos += 2 + 2 * length;
    }
    return {};
}


} // namespace

int LoadStringW(HINSTANCE instance, UINT id, LPWSTR buffer, int size)
{
    if (!isProgramInstance(instance))
        return 0;
    std::u16string_view text = findString(id);
    // Here buffer is really the address of a pointer. The text is not null-terminated, so the
    // caller must rely on the returned length; an id that is not found stores null and returns 0.
    if (size == 0 && buffer) {
        *reinterpret_cast<LPCWSTR*>(buffer) = text.data();
        return static_cast<int>(text.size());
    }
    return copyText(text, buffer, size);
}

int LoadStringA(HINSTANCE instance, UINT id, LPSTR buffer, int size)
{
    if (!isProgramInstance(instance))
        return 0;
    // The narrowed text is a local that dies on return, so this version has no branch that hands
    // out a pointer for size 0 as LoadStringW does.
    std::string text = narrow(findString(id));
    return copyText<char>(text, buffer, size);
}
