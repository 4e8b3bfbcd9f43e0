/*
 * Turns resource descriptions into the byte layouts the lookup code reads and enters them in the
 * program's table. Dialogs and string blocks are first serialised to bytes, then take the same
 * path as ready-made files through registerFile.
 */
#include "platform/windows/resource_builder.h"

#include "platform/windows/resource_table.h"

#include <map>

namespace winsys {

namespace {

constexpr WORD stringsPerBlock = 16;

void putWord(std::vector<std::uint8_t>& bytes, std::uint16_t value)
{
    bytes.push_back(static_cast<std::uint8_t>(value));
    bytes.push_back(static_cast<std::uint8_t>(value >> 8));
}

} // namespace

void registerFile(WORD type, WORD id, WORD language, std::vector<std::uint8_t> bytes)
{
    // The table entry holds a bare pointer, so the bytes must move into lasting storage before
    // they are registered.
    std::span<const std::uint8_t> kept = keepBytes(std::move(bytes));
    RegisterResource({type, id, language, kept.data(), kept.size()});
}

void registerDialog(WORD id, WORD language, const DialogTemplate& dialog)
{
    registerFile(RT_DIALOG_ID, id, language, writeDialogTemplate(dialog));
}

void registerStrings(WORD language, std::span<const std::pair<WORD, std::u16string_view>> strings)
{
    std::map<WORD, std::map<WORD, std::u16string_view>> blocks;
    for (const auto& [id, text] : strings)
        blocks[static_cast<WORD>(id / stringsPerBlock + 1)][static_cast<WORD>(id % stringsPerBlock)] = text;
    for (const auto& [block, texts] : blocks) {
        std::vector<std::uint8_t> bytes;
        // All sixteen slots are written, an absent one as a zero length, because readers find a
        // string by walking past those before it. Id 35 goes to block 3, slot 3.
        for (WORD index = 0; index < stringsPerBlock; ++index) {
            auto found = texts.find(index);
            std::u16string_view text = found == texts.end() ? std::u16string_view() : found->second;
            putWord(bytes, static_cast<std::uint16_t>(text.size()));
            for (char16_t unit : text)
                putWord(bytes, unit);
        }
        registerFile(RT_STRING_ID, block, language, std::move(bytes));
    }
}

} // namespace winsys
