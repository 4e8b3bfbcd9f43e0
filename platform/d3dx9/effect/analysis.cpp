/*
 * Finds out which effect parameters each shader uses and gives them registers. analyseUsage
 * follows the names in a shader's entry function and in the functions it reaches, and fills the
 * shader's uses with parameter indexes. assignRegisters turns that list into constants, so it has
 * to run afterwards, on the same parameter order. Both visit the present vertex and pixel shaders
 * of every pass, and both throw CompileError on failure.
 */
#include "platform/d3dx9/effect/analysis.h"

#include <algorithm>
#include <array>
#include <unordered_set>

namespace d3dxfx {
namespace {

// Walks the names reachable from one shader. An object serves a single shader, because walked_
// remembers the functions already visited.
class UsageWalk {
public:
    UsageWalk(const ParsedEffect& effect, Shader& shader) : effect_(effect), shader_(shader)
    {
        // emplace keeps the first entry, so of two parameters with the same name the earlier one
        // is found.
        for (std::uint32_t i = 0; i < effect.model.parameters.size(); ++i)
            parameters_.emplace(effect.model.parameters[i].name, i);
    }

    void run()
    {
        // Checked here because useName silently skips names it does not know.
        if (effect_.functions.count(shader_.function) == 0)
            throw CompileError(shader_.where, "unknown function '" + shader_.function + "'");
        // Arguments go first, so the parameters they name come first in uses and get the lower
        // registers of their set.
        for (const std::string& name : shader_.argumentNames)
            useName(name);
        useName(shader_.function);
    }

private:
    // A name met in a body: a global is used, a function is walked at this point. The walk keeps
    // its own stack, so that long call chains cannot exhaust the thread's.
    void useName(const std::string& name)
    {
        // A function being walked: its list of names and the position to go on from. The pointer
        // stays valid because the walk does not change effect_.functions.
        struct Frame {
            const std::vector<std::string>* names;
            std::size_t next;
        };
        std::vector<Frame> stack;
        const auto enter = [&](const std::string& candidate) {
            // A parameter wins over a function of the same name. A function is pushed only when
            // walked_ did not hold it yet, so recursive functions end the walk instead of looping.
            if (const auto parameter = parameters_.find(candidate); parameter != parameters_.end()) {
                use(parameter->second);
            } else if (const auto function = effect_.functions.find(candidate);
                       function != effect_.functions.end() && walked_.insert(candidate).second) {
                stack.push_back({&function->second.names, 0});
            }
        };
        enter(name);
        while (!stack.empty()) {
            Frame& top = stack.back();
            if (top.next == top.names->size()) {
                stack.pop_back();
                continue;
            }
            // next is advanced before enter runs, since a push may move the stack's frames and
            // leave top dangling. If a function names a, f, b and f names c, the parameters are
            // used in the order a, c, b.
            enter((*top.names)[top.next++]);
        }
    }

    void use(std::uint32_t parameter)
    {
        // uses keeps the order of first use without duplicates; assignShader hands out registers
        // in that order.
        std::vector<std::uint32_t>& uses = shader_.uses;
        if (std::find(uses.begin(), uses.end(), parameter) != uses.end())
            return;
        uses.push_back(parameter);
        const Parameter& used = effect_.model.parameters[parameter];
        // A sampler brings in its texture as well, although the shader's code may name only the
        // sampler.
        if (used.isSampler() && used.texture != noIndex)
            use(used.texture);
    }

    const ParsedEffect& effect_;
    Shader& shader_;
    std::unordered_map<std::string, std::uint32_t> parameters_;
    std::unordered_set<std::string> walked_;
};

const char* registerSetName(D3DXREGISTER_SET set)
{
    switch (set) {
    case D3DXRS_BOOL:
        return "bool";
    case D3DXRS_INT4:
        return "int";
    case D3DXRS_FLOAT4:
        return "float";
    case D3DXRS_SAMPLER:
        return "sampler";
    }
    return "";
}

void assignShader(const std::vector<Parameter>& parameters, Shader& shader, bool rowMajor)
{
    // Makes a repeated assignment start afresh instead of appending to the old one.
    shader.constants.clear();
    // The next free register of each set, indexed by the D3DXREGISTER_SET values 0 to 3. Each
    // shader starts again at 0.
    std::array<std::uint32_t, 4> next{};
    const std::array<std::uint32_t, 4> limits = registerLimits(shader.kind);
    for (const std::uint32_t index : shader.uses) {
        const Parameter& parameter = parameters[index];
        ShaderConstant constant;
        constant.parameter = index;
        if (parameter.isSampler()) {
            constant.set = D3DXRS_SAMPLER;
            constant.count = parameter.elementCount();
        } else if (parameter.type == D3DXPT_BOOL) {
            constant.set = D3DXRS_BOOL;
            constant.count = parameter.elementCount();
        } else if (parameter.type == D3DXPT_INT) {
            constant.set = D3DXRS_INT4;
            constant.count = parameter.elementCount();
        } else if (parameter.type == D3DXPT_FLOAT) {
            constant.set = D3DXRS_FLOAT4;
            const bool matrix = parameter.parameterClass == D3DXPC_MATRIX_ROWS ||
                                parameter.parameterClass == D3DXPC_MATRIX_COLUMNS;
            // A float matrix takes one register per column when packed by columns, else one per
            // row. With 4 rows and 3 columns that is 3 or 4 registers, and an array of two takes 6
            // or 8.
            constant.count = (matrix && !rowMajor ? parameter.columns : parameter.rows) * parameter.elementCount();
        } else {
            // Other types, such as textures, stay in uses but take no register.
            continue;
        }
        std::uint32_t& free = next[constant.set];
        // Subtracting from the limit avoids an overflow that adding a huge count to free could
        // cause; free never exceeds the limit. With a limit of 16 and 14 taken, a count of 2 fits
        // and 3 throws.
        if (constant.count > limits[constant.set] - free)
            throw CompileError(shader.where, "'" + shader.function + "' needs more than " +
                                                 std::to_string(limits[constant.set]) + " " +
                                                 registerSetName(constant.set) + " registers");
        constant.index = free;
        free += constant.count;
        shader.constants.push_back(constant);
    }
}

} // namespace

// The shaders are reached by pointer, so the walk writes uses straight into the effect's model.
void analyseUsage(ParsedEffect& effect)
{
    for (Technique& technique : effect.model.techniques)
        for (Pass& pass : technique.passes)
            for (Shader* shader : {&pass.vertexShader, &pass.pixelShader})
                if (shader->present)
                    UsageWalk(effect, *shader).run();
}

void assignRegisters(EffectModel& model, DWORD flags)
{
    const bool rowMajor = (flags & D3DXSHADER_PACKMATRIX_ROWMAJOR) != 0;
    // The flag decides the packing for every matrix, whatever class it had before. assignShader
    // sizes matrices by the same flag, so class and register count agree.
    for (Parameter& parameter : model.parameters)
        if (parameter.parameterClass == D3DXPC_MATRIX_ROWS || parameter.parameterClass == D3DXPC_MATRIX_COLUMNS)
            parameter.parameterClass = rowMajor ? D3DXPC_MATRIX_ROWS : D3DXPC_MATRIX_COLUMNS;
    for (Technique& technique : model.techniques)
        for (Pass& pass : technique.passes)
            for (Shader* shader : {&pass.vertexShader, &pass.pixelShader})
                if (shader->present)
                    assignShader(model.parameters, *shader, rowMajor);
}

} // namespace d3dxfx
