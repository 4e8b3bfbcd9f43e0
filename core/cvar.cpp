/*
 * Converts settings between text and typed values and reports changes to the one callback a
 * variable can have. The setters for the current or second value store first and call notifyChange
 * last, so the callback already sees the new content. A plain function is wrapped in the record's
 * own simpleCallback, which leaves notifyChange a single path for both kinds of callback. Range
 * bounds are stored without a notification.
 */
#include "core/cvar.h"

#include "core/number_conversion.h"
#include "platform/win32/crt.h"

#include <cstdio>

namespace {

bool isTrueText(const char* text)
{
    // Case is ignored, and any word outside this list, "on" or "2" included, counts as false.
    for (const char* word : {"1", "yes", "yeah", "yep", "true"}) {
        if (_stricmp(text, word) == 0)
            return true;
    }
    return false;
}

int floatCount(int type)
{
    switch (type) {
    case CVarFloat:
        return 1;
    case CVarFloat3:
        return 3;
    case CVarFloat4:
        return 4;
    default:
        return 0;
    }
}

void parseValue(int type, const char* text, std::string& textValue, CVarValue& value)
{
    switch (type) {
    case CVarString:
        textValue = text;
        break;
    case CVarBool:
        // Unlike a number, a bool is overwritten by every text, because unrecognised words store
        // 0.
        value.boolean = isTrueText(text) ? 1 : 0;
        break;
    case CVarInt:
        core::parseDecimalInt(text, value.integer);
        break;
    default:
        core::parseFloats(text, value.floats, floatCount(type));
        break;
    }
}

} // namespace

void CVar::setFromString(const char* text, bool toSecond)
{
    if (toSecond) {
        parseValue(type, text, secondString, secondValue);
    } else {
        if (loadState == 2)
            loadState = 0;
        parseValue(type, text, stringValue, value);
    }
    notifyChange();
}

void CVar::setString(const char* text)
{
    stringValue = text;
    notifyChange();
}

void CVar::setSimpleCallback(void (*function)(CVar*), bool callNow)
{
    simpleCallback.fn = function;
    // callback points into this same record, so the record must stay at its address while the
    // function is attached.
    callback = function != nullptr ? &simpleCallback : nullptr;
    if (callNow && function != nullptr)
        function(this);
}

void CVar::setCallback(CVarCallback* cb, bool callNow)
{
    callback = cb;
    if (callNow && cb != nullptr)
        cb->onChange(this);
}

void CVar::setRange(const float minimumBound[4], const float maximumBound[4])
{
    // The type decides which member of the union is written, so it has to be set before the range
    // is.
    if (type == CVarInt) {
        minimum.integer = core::truncateToInt(minimumBound[0]);
        maximum.integer = core::truncateToInt(maximumBound[0]);
        return;
    }
    for (int i = 0; i < 4; ++i) {
        minimum.floats[i] = minimumBound[i];
        maximum.floats[i] = maximumBound[i];
    }
}

void CVar::notifyChange()
{
    if (callback != nullptr)
        callback->onChange(this);
}

const char* cvarFormatValue(int type, const std::string* text, const void* value)
{
    static char buffer[512];
    const auto* number = static_cast<const CVarValue*>(value);
    const float* f = number->floats;
    switch (type) {
    case CVarString:
        // This result points into the string itself, not into the shared buffer, and stays valid
        // until that string changes.
        return text->c_str();
    case CVarBool:
        return number->boolean != 0 ? "true" : "false";
    case CVarInt:
        std::snprintf(buffer, sizeof buffer, "%d", number->integer);
        break;
    case CVarFloat:
        // A single float keeps one more decimal than the vectors: 0.12346 becomes "0.1235" here
        // but "0.123" as a vector component.
        std::snprintf(buffer, sizeof buffer, "%.4f", f[0]);
        break;
    case CVarFloat3:
        std::snprintf(buffer, sizeof buffer, "%.3f %.3f %.3f", f[0], f[1], f[2]);
        break;
    case CVarFloat4:
        std::snprintf(buffer, sizeof buffer, "%.3f %.3f %.3f %.3f", f[0], f[1], f[2], f[3]);
        break;
    default:
        buffer[0] = '\0';
        break;
    }
    return buffer;
}
