#pragma once

// The parser of preprocessed effect source, hand-written recursive descent: top-level
// parameters (numeric, string, texture and sampler, with `shared`, array sizes, semantics,
// annotations and initialisers), struct declarations, functions (bodies scanned for the names
// they use), and techniques with annotations, passes, shaders and state assignments.

#include "platform/d3dx9/effect/effect_model.h"

#include <unordered_map>

namespace d3dxfx {

struct ParsedFunction {
    SourceLocation where;
    // The names the body uses, each once, in order of first appearance.
    std::vector<std::string> names;
};

struct ParsedEffect {
    EffectModel model;
    std::unordered_map<std::string, ParsedFunction> functions;
};

// The effect of these tokens; a CompileError on the first error.
ParsedEffect parseEffect(const std::vector<Token>& tokens);

} // namespace d3dxfx
