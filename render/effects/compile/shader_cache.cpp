/*
 * Reads, matches and writes the records of the shader cache file. A lookup turns both the wanted
 * name and defines and each stored header into the same byte string and compares those. A new
 * record goes through encode and then append, which cuts a known damaged tail, writes, and tells
 * the kept copy of the file what was added. Removing a record or clearing the file drops that copy
 * first, since its offsets would no longer hold.
 */
#include "render/effects/compile/shader_cache.h"

#include "core/file_replacement.h"
#include "core/file_writer.h"
#include "core/log_stream.h"
#include "platform/win32/path_translation.h"
#include "render/effects/compile/shader_cache_index.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace ShaderCache {

namespace {

// The fields must tile the header: 128 + 16 * 8 = 256 for the count, and sizeOffset + 4 = 264,
// which is headerSize.
constexpr std::size_t definesOffset = 128;
constexpr std::size_t defineSize = 8;
constexpr std::size_t countOffset = 256;
constexpr std::size_t sizeOffset = 260;

// Built from single bytes, so it works at any alignment and host byte order; records can begin at
// odd offsets because data sizes vary.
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

// Six bytes without the record's pad, so that the pad's content cannot affect a match: flag 1 with
// code 2 becomes 01 00 00 00 02 00.
void appendDefine(std::string& key, std::uint32_t flag, std::uint16_t code)
{
    std::uint8_t bytes[6];
    writeU32(bytes, flag);
    writeU16(bytes + 4, code);
    key.append(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

// Cuts the file at path to size bytes; false when it cannot be cut.
bool cutTo(const char* path, std::uint64_t size)
{
    std::error_code error;
    std::filesystem::resize_file(win32::toHostPath(path), size, error);
    return !error;
}

void reportDropped(const char* path, std::uint64_t bytes)
{
    QEL::logLine("WARNING", "Effect: dropped ", bytes, " damaged bytes at the end of the shader cache ", path);
}

// Cuts the damaged tail off the file at path, unless the file no longer has the size the walk saw;
// false when it cannot be cut.
bool cutDamagedTail(const char* path, const DamagedTail& tail)
{
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(win32::toHostPath(path), error);
    // At another size, wholeEnd may no longer be where the damage begins, and a cut could remove
    // good records. True lets the append go ahead without a cut.
    if (error || size != tail.size)
        return true;
    if (!cutTo(path, tail.wholeEnd))
        return false;
    reportDropped(path, tail.size - tail.wholeEnd);
    return true;
}

// Writes the record behind the file's last byte; a short write is cut back off.
bool appendWhole(const char* path, std::span<const std::uint8_t> record)
{
    core::FileWriter writer(path, true);
    if (!writer.isOpen())
        return false;
    // Taken before the write: it is where a short write is cut back to, and the offset the kept
    // copy is told.
    const std::uint32_t oldSize = writer.size();
    const bool whole = writer.write(record.data(), std::uint32_t(record.size())) == record.size();
    // Closed first, so that the writer no longer holds the file when it is resized.
    writer.close();
    if (!whole)
        cutTo(path, oldSize);
    else
        appended(oldSize, record);
    return whole;
}

} // namespace

std::optional<Record> recordAt(std::span<const std::uint8_t> file, std::uint64_t offset)
{
    // The first test keeps the subtraction from wrapping; comparing differences instead of sums
    // keeps a huge offset from overflowing.
    if (offset > file.size() || file.size() - offset < headerSize)
        return std::nullopt;
    const std::uint64_t dataSize = readU32(file.data() + offset + sizeOffset);
    // In a file of 300 bytes, a record at offset 0 may have at most 300 - 0 - 264 = 36 bytes of
    // data.
    if (dataSize > file.size() - offset - headerSize)
        return std::nullopt;
    return Record{offset, file.subspan(offset + headerSize, dataSize)};
}

std::uint64_t wholeRecordsEnd(std::span<const std::uint8_t> file, std::uint64_t from)
{
    std::uint64_t end = from;
    // Each record moves the end on by at least headerSize, so the walk finishes even over records
    // without data. If none is whole at the start, the result is from itself.
    for (std::optional<Record> record = recordAt(file, from); record; record = recordAt(file, end))
        end = record->end();
    return end;
}

std::string keyOf(const char* name, const EffectDefine* sorted, std::uint32_t count)
{
    std::string key(name);
    // Separates the name from the binary defines, so that a longer name cannot pass for a shorter
    // one with defines.
    key.push_back('\0');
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
    // The + 1 takes the zero byte along, as keyOf does; without it no stored key would match.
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
    for (std::optional<Record> record = recordAt(file, 0); record; record = recordAt(file, record->end())) {
        // A header that yields no key is passed over, and the walk goes on behind its data.
        if (keyOfHeader(file.data() + record->offset, key) && key == wanted)
            return record;
    }
    return std::nullopt;
}

std::vector<std::uint8_t> encode(const char* name, const EffectDefine* sorted, std::uint32_t count,
                                 std::span<const std::uint8_t> data)
{
    const std::size_t nameLength = std::strlen(name);
    // The longest name is 127 bytes, which leaves room for its zero byte.
    if (nameLength >= nameSize || count > maxDefines || data.size() > UINT32_MAX)
        return {};
    // The zero fill supplies the name's end, the pads and the unused defines.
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

bool append(const char* path, std::span<const std::uint8_t> record, const std::optional<DamagedTail>& tail)
{
    // The cut has to come first: the write goes to the file's end, which would otherwise lie
    // behind the damage.
    if ((!tail || cutDamagedTail(path, *tail)) && appendWhole(path, record))
        return true;
    QEL::logLine("WARNING", "Effect: could not append to the shader cache ", path);
    return false;
}

bool remove(const char* path, std::span<const std::uint8_t> file, const Record& record)
{
    // Done before anything can fail, so a failed removal merely costs the next lookup a fresh
    // read.
    forgetIndex();
    const std::uint64_t end = record.end();
    const std::uint64_t wholeEnd = wholeRecordsEnd(file, end);
    core::FileReplacement replacement(path);
    {
        core::FileWriter writer(replacement.temporaryPath().c_str(), false);
        const std::uint32_t before = std::uint32_t(record.offset);
        const std::uint32_t after = std::uint32_t(wholeEnd - end);
        // With a record from 300 to 700, whole records up to 900 and a file of 950 bytes, this
        // writes the first 300 bytes and then the 200 from 700 on; the last 50 are reported as
        // dropped.
        if (!writer.isOpen() || writer.write(file.data(), before) != before ||
            writer.write(file.data() + end, after) != after)
            return false;
    }
    if (!replacement.commit())
        return false;
    if (wholeEnd < file.size())
        reportDropped(path, file.size() - wholeEnd);
    return true;
}

void clear(const char* path)
{
    forgetIndex();
    core::FileWriter cache(path, false);
    cache.close();
}

} // namespace ShaderCache
