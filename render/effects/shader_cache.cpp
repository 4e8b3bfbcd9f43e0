/*
 * Stores compiled shader data in one file of records laid end to end, each a fixed-size header
 * followed by its data. A record is identified by a key built from its name and defines, and
 * lookup walks the file from the start, comparing keys. encode builds a record that append adds at
 * the end, while remove rewrites the file without one. Whatever changes the file calls forgetIndex
 * first, so that no index outlives the contents it was made from.
 */
#include "render/effects/shader_cache.h"

#include "core/file_replacement.h"
#include "core/file_writer.h"
#include "core/log_stream.h"
#include "platform/win32/path_translation.h"
#include "render/effects/shader_cache_index.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace ShaderCache {

namespace {

// Byte offsets within a header, whose name starts at 0. Define i starts at 128 + 8 * i, so define
// 2 is at 144. Changing any of these makes existing cache files unreadable.
constexpr std::size_t definesOffset = 128;
constexpr std::size_t defineSize = 8;
constexpr std::size_t countOffset = 256;
constexpr std::size_t sizeOffset = 260;

// Assembles the value byte by byte, lowest first, so the offset needs no alignment: the bytes 4,
// 1, 0, 0 give 260.
std::uint32_t readU32(const std::uint8_t* at)
{
    return std::uint32_t(at[0]) | std::uint32_t(at[1]) << 8 | std::uint32_t(at[2]) << 16 | std::uint32_t(at[3]) << 24;
}

std::uint16_t readU16(const std::uint8_t* at)
{
    return std::uint16_t(at[0] | at[1] << 8);
}

void writeU32(std::uint8_t* at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        at[i] = std::uint8_t(value >> (8 * i));
}

void writeU16(std::uint8_t* at, std::uint16_t value)
{
    at[0] = std::uint8_t(value);
    at[1] = std::uint8_t(value >> 8);
}

// Adds six bytes, flag then code. The other two bytes of a stored define take no part in the
// comparison.
void appendDefine(std::string& key, std::uint32_t flag, std::uint16_t code)
{
    std::uint8_t bytes[6];
    writeU32(bytes, flag);
    writeU16(bytes + 4, code);
    key.append(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

} // namespace

std::optional<Record> recordAt(std::span<const std::uint8_t> file, std::uint64_t offset)
{
    // The offset is checked first so that the subtraction cannot wrap. At the exact end of the
    // file nothing remains, which is how a walk over the records ends.
    if (offset > file.size() || file.size() - offset < headerSize)
        return std::nullopt;
    const std::uint64_t dataSize = readU32(file.data() + offset + sizeOffset);
    // Compared by subtraction too, so a huge size in a damaged header cannot overflow a sum. A
    // record whose data is cut short is refused.
    if (dataSize > file.size() - offset - headerSize)
        return std::nullopt;
    return Record{offset, file.subspan(offset + headerSize, dataSize)};
}

std::string keyOf(const char* name, const EffectDefine* sorted, std::uint32_t count)
{
    std::string key(name);
    // The zero byte marks where the name ends, so define bytes cannot be taken for part of it.
    key.push_back('\0');
    // Defines go in as given: the same set in another order gives a different key, hence the need
    // for sorted input.
    for (std::uint32_t i = 0; i < count; ++i)
        appendDefine(key, sorted[i].flag, sorted[i].code);
    return key;
}

bool keyOfHeader(const std::uint8_t* header, std::string& key)
{
    // A name without its zero byte, or more defines than the field holds, is damage: never a match.
    const std::uint8_t* zero = std::find(header, header + nameSize, std::uint8_t(0));
    const std::uint32_t count = readU32(header + countOffset);
    if (zero == header + nameSize || count > maxDefines)
        return false;
    // The + 1 takes in the zero byte, matching the one keyOf pushes.
    key.assign(reinterpret_cast<const char*>(header), std::size_t(zero - header) + 1);
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint8_t* define = header + definesOffset + i * defineSize;
        appendDefine(key, readU32(define), readU16(define + 4));
    }
    return true;
}

std::optional<Record> find(std::span<const std::uint8_t> file, const char* name, const EffectDefine* sorted,
                           std::uint32_t count)
{
    const std::string wanted = keyOf(name, sorted, count);
    std::string key;
    // The first match wins. A record with a damaged name or count is stepped over by its size, but
    // one that does not fit the file ends the search.
    for (std::optional<Record> record = recordAt(file, 0); record; record = recordAt(file, record->end())) {
        if (keyOfHeader(file.data() + record->offset, key) && key == wanted)
            return record;
    }
    return std::nullopt;
}

std::vector<std::uint8_t> encode(const char* name, const EffectDefine* sorted, std::uint32_t count,
                                 std::span<const std::uint8_t> data)
{
    const std::size_t nameLength = std::strlen(name);
    // A name must leave room for its zero byte. A refused record comes back empty, which a real
    // one never is, since it has at least a header.
    if (nameLength >= nameSize || count > maxDefines || data.size() > UINT32_MAX)
        return {};
    // Zero filling supplies the name's end and clears unused defines and the spare bytes of used
    // ones.
    std::vector<std::uint8_t> record(headerSize + data.size(), 0);
    std::memcpy(record.data(), name, nameLength);
    for (std::uint32_t i = 0; i < count; ++i) {
        std::uint8_t* define = record.data() + definesOffset + i * defineSize;
        writeU32(define, sorted[i].flag);
        writeU16(define + 4, sorted[i].code);
    }
    writeU32(record.data() + countOffset, count);
    writeU32(record.data() + sizeOffset, std::uint32_t(data.size()));
    std::copy(data.begin(), data.end(), record.begin() + headerSize);
    return record;
}

bool append(const char* path, std::span<const std::uint8_t> record)
{
    forgetIndex();
    core::FileWriter writer(path, true);
    // Taken before writing, so that a partly written record can be cut off again.
    const std::uint32_t oldSize = writer.size();
    const bool whole = writer.isOpen() && writer.write(record.data(), std::uint32_t(record.size())) == record.size();
    writer.close();
    if (whole)
        return true;
    std::error_code error;
    // A partial record left at the end would stop recordAt there and hide every record appended
    // after it.
    std::filesystem::resize_file(win32::toHostPath(path), oldSize, error);
    QEL::logLine("WARNING", "Effect: could not append to the shader cache ", path);
    return false;
}

bool remove(const char* path, std::span<const std::uint8_t> file, const Record& record)
{
    forgetIndex();
    const std::uint64_t end = record.end();
    // The remaining records go to a temporary file, and the cache is replaced only once both parts
    // are written in full. Removing bytes 300 to 449 of 1000 writes the first 300 and the last
    // 550.
    core::FileReplacement replacement(path);
    {
        core::FileWriter writer(replacement.temporaryPath().c_str(), false);
        const std::uint32_t before = std::uint32_t(record.offset);
        const std::uint32_t after = std::uint32_t(file.size() - end);
        if (!writer.isOpen() || writer.write(file.data(), before) != before || writer.write(file.data() + end, after) != after)
            return false;
    }
    // Reached after the writer's scope has ended, so the temporary file is no longer being
    // written.
    return replacement.commit();
}

void clear(const char* path)
{
    forgetIndex();
    core::FileWriter cache(path, false);
    cache.close();
}

} // namespace ShaderCache
