#pragma once

// Helpers for tests of console variables.

#include "core/cvar_text.h"
#include "core/lexer.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>

// A copy of `name` that lives until the process ends, as the registry needs its names to.
inline const char* lastingName(std::string name)
{
    static std::deque<std::string> names;
    return names.emplace_back(std::move(name)).c_str();
}

// Loads console-variable text through a lexer named "vars.cfg".
inline void load(const std::string& text)
{
    Lexer lexer(text.data(), static_cast<int>(text.size()), "vars.cfg");
    EXPECT_EQ(cvarLoad(&lexer), 1);
}
