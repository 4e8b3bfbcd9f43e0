/*
 * Moves effect parameter values into a shader's constant registers and stores the layouts of those
 * constants as a block of DWORDs. A value travels as a 32-bit word whose meaning depends on its
 * parameter type; the conversion functions translate between such words and floats or ints. Both
 * write functions end in one shared path, which hands the values over unchanged when the registers
 * have the same layout and otherwise rearranges and converts them register by register. The
 * encoder and decoder must agree on word order, with the decoder starting at the count that
 * follows the tag.
 */
#include "platform/d3dx9/effect/shader_constants.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <type_traits>

namespace d3dxfx {
namespace {

// The vertex texture samplers follow the displacement-map sampler.
constexpr DWORD vertexSampler0 = 257;
// Words of an encoded constant before its name.
constexpr std::size_t constantWords = 9;

} // namespace

// Gives the word a parameter of this type stores for a float. Types other than float and bool are
// stored as a signed int, truncated toward zero: -2.7 becomes -2. For a bool, NaN counts as true
// because it compares unequal to zero.
std::uint32_t wordFromFloat(D3DXPARAMETER_TYPE type, float value)
{
    if (type == D3DXPT_FLOAT)
        return std::bit_cast<std::uint32_t>(value);
    if (type == D3DXPT_BOOL)
        return value != 0.0f ? 1 : 0;
    // Converting a float that does not fit an int is undefined in C++, so the range is tested
    // first. The negated comparison also catches NaN, which then fails `value > 0` and gives
    // 0x80000000; 3e9 gives 0x7FFFFFFF.
    if (!(std::fabs(value) < 2147483520.0f)) // NaN and values out of int's range
        return value > 0 ? 0x7FFFFFFFu : 0x80000000u;
    return static_cast<std::uint32_t>(static_cast<std::int32_t>(value));
}

// A float holds 24 significant bits, so large ints are rounded when stored as float: 16777217
// becomes 16777216.0.
std::uint32_t wordFromInt(D3DXPARAMETER_TYPE type, int value)
{
    if (type == D3DXPT_FLOAT)
        return std::bit_cast<std::uint32_t>(static_cast<float>(value));
    if (type == D3DXPT_BOOL)
        return value != 0 ? 1 : 0;
    return static_cast<std::uint32_t>(value);
}

// A word that is not a float is read as signed, so 0xFFFFFFFF gives -1.0 and a true bool gives
// 1.0.
float floatFromWord(D3DXPARAMETER_TYPE type, std::uint32_t word)
{
    if (type == D3DXPT_FLOAT)
        return std::bit_cast<float>(word);
    return static_cast<float>(static_cast<std::int32_t>(word));
}

// Float words go through wordFromFloat to share its truncation and clamping: 2.9 gives 2, and NaN
// gives the lowest int.
int intFromWord(D3DXPARAMETER_TYPE type, std::uint32_t word)
{
    return type == D3DXPT_FLOAT ? static_cast<int>(wordFromFloat(D3DXPT_INT, std::bit_cast<float>(word)))
                                : static_cast<std::int32_t>(word);
}

namespace {

// The most registers of one set a shader has, and so the most a constant can take.
constexpr std::size_t maxRegisters = 256;

// Writes the values that valueAt(i) gives (words of the layout's type) into the constant's
// registers; the registers are assembled on the stack, so a write allocates nothing.
template <class ValueAt>
HRESULT writeRegisters(IDirect3DDevice9& device, d3d9rt::ShaderKind kind, const ConstantLayout& layout,
                       ValueAt valueAt, std::size_t valueCount)
{
    // The stack arrays below are sized for maxRegisters, so a larger count has to be refused
    // before anything is filled.
    if (layout.count > maxRegisters)
        return D3DERR_INVALIDCALL;
    const std::uint32_t elements = std::max<std::uint32_t>(layout.elements, 1);
    const std::uint32_t perElement = layout.rows * layout.columns;
    // At least 1, so that an array with fewer registers than elements still advances by one
    // register per element; the `target` test below stops it at the end. With `count` 0 that test
    // fails at once and nothing is written.
    const std::uint32_t registersPerElement = std::max<std::uint32_t>(layout.count / elements, 1);
    // A register takes a row of values, or a column of a MATRIX_COLUMNS matrix.
    const bool byColumns = layout.parameterClass == D3DXPC_MATRIX_COLUMNS;
    const std::uint32_t lines = byColumns ? layout.columns : layout.rows;
    const std::uint32_t lanes = std::min<std::uint32_t>(byColumns ? layout.rows : layout.columns, 4);
    // Values are stored row by row, so reading down a column steps by the column count. For a
    // MATRIX_COLUMNS constant of 4 rows and 3 columns, register 1 starts at value 1 and takes
    // values 1, 4, 7 and 10. The same shape stored by rows puts values 3, 4 and 5 in register 1.
    const std::size_t laneStride = byColumns ? layout.columns : 1;
    const std::size_t lineStride = byColumns ? 1 : layout.columns;
    valueCount = std::min<std::size_t>(valueCount, std::size_t{perElement} * elements);
    // Four words per register, whatever the set; the bool set takes the first of each.
    std::array<std::uint32_t, maxRegisters * 4> words;
    // Lanes without a value must reach the device as zero, and the array starts uninitialised.
    // Clearing just the constant's own registers avoids touching all 1024 words.
    std::fill_n(words.begin(), std::size_t{layout.count} * 4, 0u);
    std::uint32_t written = 0;
    for (std::uint32_t element = 0; element < elements; ++element) {
        // A shader may use fewer registers than the matrix has lines: a 4x4 with 3 registers gets
        // its first three lines and the fourth is left out.
        const std::uint32_t lineCount = std::min(registersPerElement, lines);
        for (std::uint32_t line = 0; line < lineCount; ++line) {
            const std::uint32_t target = element * registersPerElement + line;
            if (target >= layout.count)
                break;
            const std::size_t first = std::size_t{element} * perElement + line * lineStride;
            if (first >= valueCount)
                continue;
            std::uint32_t* const registerWords = &words[std::size_t{target} * 4];
            for (std::uint32_t lane = 0; lane < lanes; ++lane) {
                const std::size_t source = first + lane * laneStride;
                if (source >= valueCount)
                    break;
                const std::uint32_t word = valueAt(source);
                // The word is converted from the parameter's type to that of the register set, so
                // an int 3 bound for a float register is stored as the bits of 3.0.
                registerWords[lane] =
                    layout.set == D3DXRS_FLOAT4 ? std::bit_cast<std::uint32_t>(floatFromWord(layout.type, word))
                    : layout.set == D3DXRS_INT4 ? static_cast<std::uint32_t>(intFromWord(layout.type, word))
                                                : (word != 0 ? 1u : 0u);
            }
            // One past the last register that received a value. Registers after it are not sent,
            // so a short value list leaves their device contents alone.
            written = target + 1;
        }
    }
    // Nothing to send counts as success, before the register set is even looked at.
    if (written == 0)
        return D3D_OK;
    const bool vertex = kind == d3d9rt::ShaderKind::Vertex;
    // The words already hold the right bits for the set, so float and int registers are copied as
    // raw bytes. Bool registers take one BOOL apiece, so the first word of every group of four is
    // picked out.
    switch (layout.set) {
    case D3DXRS_FLOAT4: {
        std::array<float, maxRegisters * 4> floats;
        std::memcpy(floats.data(), words.data(), std::size_t{written} * 4 * sizeof(float));
        return vertex ? device.SetVertexShaderConstantF(layout.index, floats.data(), written)
                      : device.SetPixelShaderConstantF(layout.index, floats.data(), written);
    }
    case D3DXRS_INT4: {
        std::array<int, maxRegisters * 4> ints;
        std::memcpy(ints.data(), words.data(), std::size_t{written} * 4 * sizeof(int));
        return vertex ? device.SetVertexShaderConstantI(layout.index, ints.data(), written)
                      : device.SetPixelShaderConstantI(layout.index, ints.data(), written);
    }
    case D3DXRS_BOOL: {
        std::array<BOOL, maxRegisters> bools;
        for (std::uint32_t i = 0; i < written; ++i)
            bools[i] = static_cast<BOOL>(words[std::size_t{i} * 4]);
        return vertex ? device.SetVertexShaderConstantB(layout.index, bools.data(), written)
                      : device.SetPixelShaderConstantB(layout.index, bools.data(), written);
    }
    // Samplers have no constant registers to set; they are bound through sampler stages.
    case D3DXRS_SAMPLER:
        break;
    }
    return D3DERR_INVALIDCALL;
}

// True when the constant's float registers hold its values just as they are laid out: rows of
// four floats, one register per row, element after element. Its values then go to the device as
// they stand, which is what most world matrices and vectors are.
bool registersMirrorValues(const ConstantLayout& layout)
{
    // The last test demands a register for every row of every element: a float4x4 array of 2 needs
    // 8. A constant with fewer registers goes through writeRegisters, which handles the cut.
    return layout.set == D3DXRS_FLOAT4 && layout.type == D3DXPT_FLOAT &&
           layout.parameterClass != D3DXPC_MATRIX_COLUMNS && layout.columns == 4 &&
           layout.count == layout.rows * std::max<std::uint32_t>(layout.elements, 1);
}

// The registers that whole rows of values fill in a mirrored constant; the values' bits as floats.
template <class Value>
HRESULT writeMirrored(IDirect3DDevice9& device, d3d9rt::ShaderKind kind, const ConstantLayout& layout,
                      const Value* values, std::size_t registers)
{
    // `registers` must not exceed maxRegisters, which writeValues ensures, or the copy below would
    // overrun its array.
    static_assert(sizeof(Value) == sizeof(float));
    if (registers == 0)
        return D3D_OK;
    std::array<float, maxRegisters * 4> floats;
    const float* source = nullptr;
    // Floats can be passed straight from the caller's memory. Words are copied first, because
    // reading them through a float pointer would break C++ aliasing rules.
    if constexpr (std::is_same_v<Value, float>) {
        source = values;
    } else {
        std::memcpy(floats.data(), values, registers * 4 * sizeof(float));
        source = floats.data();
    }
    const auto count = static_cast<UINT>(registers);
    return kind == d3d9rt::ShaderKind::Vertex ? device.SetVertexShaderConstantF(layout.index, source, count)
                                              : device.SetPixelShaderConstantF(layout.index, source, count);
}

// Writes through the mirrored shortcut when the values fill whole registers, else register by
// register.
template <class Value, class ValueAt>
HRESULT writeValues(IDirect3DDevice9& device, d3d9rt::ShaderKind kind, const ConstantLayout& layout,
                    const Value* values, std::size_t valueCount, ValueAt valueAt)
{
    if (layout.count <= maxRegisters && registersMirrorValues(layout)) {
        // Surplus values are dropped: 20 values for a 4-register constant become 16, sent as 4
        // registers. With 6 values the last register is only half filled, so the general path
        // takes over and zeroes its other two lanes.
        valueCount = std::min<std::size_t>(valueCount, std::size_t{layout.count} * 4);
        if (valueCount % 4 == 0)
            return writeMirrored(device, kind, layout, values, valueCount / 4);
    }
    return writeRegisters(device, kind, layout, valueAt, valueCount);
}

} // namespace

// The values must already be words of the layout's type, as the wordFrom functions produce them.
HRESULT writeConstant(IDirect3DDevice9& device, d3d9rt::ShaderKind kind, const ConstantLayout& layout,
                      const std::uint32_t* values, std::size_t valueCount)
{
    return writeValues(device, kind, layout, values, valueCount, [values](std::size_t i) { return values[i]; });
}

HRESULT writeFloatConstant(IDirect3DDevice9& device, d3d9rt::ShaderKind kind, const ConstantLayout& layout,
                           const float* values, std::size_t valueCount)
{
    // The conversion runs inside the general path, for values that are really used. The mirrored
    // path skips it, which changes nothing, since it requires a float layout and there the word is
    // the float's own bits.
    return writeValues(
        device, kind, layout, values, valueCount,
        [&layout, values](std::size_t i) { return wordFromFloat(layout.type, values[i]); });
}

// Vertex sampler register 2 maps to stage 259, while a pixel shader's register number is the stage
// itself.
DWORD samplerStage(d3d9rt::ShaderKind kind, std::uint32_t samplerRegister)
{
    return kind == d3d9rt::ShaderKind::Vertex ? vertexSampler0 + samplerRegister : samplerRegister;
}

std::vector<DWORD> encodeConstantTable(const std::vector<NamedConstant>& constants)
{
    std::vector<DWORD> block{constantTableTag, static_cast<DWORD>(constants.size())};
    for (const NamedConstant& constant : constants) {
        const ConstantLayout& layout = constant.layout;
        // These nine words are read back by position in decodeConstantTable, so a change of order
        // or number here has to be made there and in constantWords as well.
        block.insert(block.end(), {layout.parameterClass, layout.type, layout.rows, layout.columns, layout.elements,
                                   layout.set, layout.index, layout.count, static_cast<DWORD>(constant.name.size())});
        // The name is padded with zero bytes to whole words: 5 characters take 2 words, with 3
        // bytes of padding. No terminator is relied on, as the exact length was written just
        // before.
        std::vector<DWORD> name((constant.name.size() + 3) / 4, 0);
        std::memcpy(name.data(), constant.name.data(), constant.name.size());
        block.insert(block.end(), name.begin(), name.end());
    }
    return block;
}

std::optional<std::vector<NamedConstant>> decodeConstantTable(const std::vector<DWORD>& contents)
{
    // A constant takes more than one word, so a count above the block's size cannot be right.
    // Testing it first keeps a damaged count from causing a huge allocation.
    if (contents.empty() || contents[0] > contents.size())
        return std::nullopt;
    std::vector<NamedConstant> constants(contents[0]);
    std::size_t at = 1;
    for (NamedConstant& constant : constants) {
        // `at` never passes the end of the block, because both advances are checked beforehand;
        // the subtraction therefore cannot wrap.
        if (contents.size() - at < constantWords)
            return std::nullopt;
        const DWORD* w = contents.data() + at;
        ConstantLayout& layout = constant.layout;
        layout = {static_cast<D3DXPARAMETER_CLASS>(w[0]), static_cast<D3DXPARAMETER_TYPE>(w[1]), w[2], w[3], w[4],
                  static_cast<D3DXREGISTER_SET>(w[5]), w[6], w[7]};
        const std::size_t nameWords = (std::size_t{w[8]} + 3) / 4;
        at += constantWords;
        // The registers must lie within 0 to 255. Index 250 allows a count of 6 but not 7, and
        // index 256 fits just a count of 0. Testing the index first keeps `256 - layout.index`
        // from wrapping, and comparing by subtraction avoids an overflowing sum.
        if (layout.set > D3DXRS_SAMPLER || layout.rows < 1 || layout.rows > 4 || layout.columns < 1 ||
            layout.columns > 4 || layout.index > 256 || layout.count > 256 - layout.index ||
            contents.size() - at < nameWords)
            return std::nullopt;
        // The stored byte length excludes the padding, while `at` moves on by whole words to reach
        // the next constant.
        constant.name.assign(reinterpret_cast<const char*>(contents.data() + at), w[8]);
        at += nameWords;
    }
    return constants;
}

} // namespace d3dxfx
