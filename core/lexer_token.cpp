/*
 * Converts a number token's text into both an integer and a float, whichever class it has, so that
 * callers can read either one.
 */
#include "core/lexer_token.h"

#include "core/number_conversion.h"
#include "platform/win32/crt.h"

void LexerToken::ComputeValues()
{
    if (subKind & NumberFloat) {
        const double value = crtAtof(text.c_str());
        floatValue = core::narrowToFloat(value);
        intValue = core::truncateToInt(value);
    } else if (subKind & NumberInteger) {
        // Set beforehand because parseDecimalInt leaves its output alone when it finds no number.
        intValue = 0;
        core::parseDecimalInt(text.c_str(), intValue);
        floatValue = static_cast<float>(intValue);
    } else {
        intValue = 0;
        floatValue = 0.0f;
    }
    // An integer's subKind goes from 1 to 5 here, so later class tests must mask the bits.
    subKind |= NumberValuesComputed;
}
