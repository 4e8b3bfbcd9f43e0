/*
 * Keeps one process-wide compiler pointer; install swaps it and returns the previous one for
 * restoring later.
 */
#include "render/effects/variant_compiler.h"

namespace {

VariantCompiler* current = nullptr;

} // namespace

VariantCompiler* VariantCompiler::installed()
{
    return current;
}

VariantCompiler* VariantCompiler::install(VariantCompiler* compiler)
{
    VariantCompiler* before = current;
    current = compiler;
    return before;
}
