/*
 * Builds the macro array of one compilation from the defines and the effect name, in an order that
 * ends with the null pair.
 */
#include "render/effects/compile/macro_list.h"

#include <string_view>

MacroList::MacroList(const EffectDefine* sorted, std::uint32_t count, const char* effectName)
{
    for (std::uint32_t i = 0; i < count; ++i) {
        D3DXMACRO macro;
        if (EffectDefine::toMacro(sorted[i], macro))
            macros.push_back(macro);
    }
    const std::string_view name(effectName);
    // "a+b++c" gives "b", an empty token and "c"; for the last one next is npos, and substr clips
    // the length to the end of the name.
    for (std::size_t start = name.find('+'); start != std::string_view::npos;) {
        const std::size_t next = name.find('+', start + 1);
        const std::string_view token = name.substr(start + 1, next - start - 1);
        if (!token.empty())
            tokens.emplace_back(token);
        start = next;
    }
    // A separate pass, because growing the vector may move short strings and leave earlier c_str()
    // pointers dangling.
    for (const std::string& token : tokens)
        macros.push_back({token.c_str(), "true"});
    macros.push_back({nullptr, nullptr});
}

