/*
 * Turns the bytes of a compiled effect back into an EffectModel, or throws InvalidCompiledForm.
 * readCompiledForm checks the header and the checksum first, then Reader walks the rest once from
 * front to back: string table, parameters, techniques. That order matters, since records name
 * strings by index and shaders name parameters by index. Each read moves one shared position that
 * never passes the end, and each count is held against the bytes left before anything is allocated
 * for it.
 */
#include "platform/d3dx9/effect/compiled_form.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <unordered_set>

namespace d3dxfx {
namespace {

// With at most 4 rows and 4 columns, rows * columns * elements stays at or below 4 * 4 * 65535 =
// 1048560, which fits a 32-bit count.
constexpr std::uint32_t maxArrayElements = 65535;

// Puts the word together byte by byte, so neither the host's byte order nor the alignment of the
// pointer matters: 01 02 00 00 gives 0x0201 = 513. The caller must have checked that four bytes
// are there.
std::uint32_t wordAt(const std::uint8_t* bytes)
{
    return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
           static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

[[noreturn]] void refuse(const std::string& what)
{
    throw InvalidCompiledForm(what);
}

// A cursor over bytes it does not own, good for one run. at_ starts behind the header and stays at
// or below size_, so size_ - at_ cannot wrap; that holds only if the caller has checked that the
// data covers the header.
class Reader {
public:
    Reader(const std::uint8_t* bytes, std::size_t size) : bytes_(bytes), size_(size), at_(compiledFormHeaderSize) {}

    EffectModel run()
    {
        // 8 bytes per string is right although an empty string takes 4: the writer stores each
        // text once, so at most one is empty, and the two counts behind the table add 8 bytes.
        const std::uint32_t stringCount = count(8, "string");
        strings_.reserve(stringCount);
        for (std::uint32_t i = 0; i < stringCount; ++i) {
            const std::uint32_t length = word();
            // Text is padded to a word, so 5 characters take up 8 bytes. Only the stated length
            // goes into the string.
            const std::size_t padded = (std::size_t{length} + 3) & ~std::size_t{3};
            if (padded > size_ - at_)
                refuse("a string runs past the end");
            strings_.emplace_back(reinterpret_cast<const char*>(bytes_ + at_), length);
            at_ += padded;
        }
        EffectModel model;
        // 52 bytes is a parameter with empty lists: 13 words, three of them the counts of its
        // annotations, default values and states.
        model.parameters.resize(count(52, "parameter"));
        for (Parameter& parameter : model.parameters)
            read(parameter);
        std::unordered_set<std::string> names;
        // Checked in a second loop because a sampler may name a texture parameter that comes later
        // in the list.
        for (const Parameter& parameter : model.parameters) {
            check(model.parameters, parameter);
            if (!names.insert(parameter.name).second)
                refuse("parameter name '" + parameter.name + "' is not unique");
        }
        model.techniques.resize(count(12, "technique"));
        for (Technique& technique : model.techniques)
            read(technique, model.parameters);
        // The records must use up the data exactly, so extra bytes are refused even when the size
        // and the checksum agree.
        if (at_ != size_)
            refuse("bytes follow the last technique");
        return model;
    }

private:
    std::uint32_t word()
    {
        if (size_ - at_ < 4)
            refuse("the data ends inside a record");
        const std::uint32_t value = wordAt(bytes_ + at_);
        at_ += 4;
        return value;
    }

    // A count of records of at least minimumBytes each, which must fit in what is left.
    std::uint32_t count(std::size_t minimumBytes, const char* what)
    {
        const std::uint32_t n = word();
        // Dividing what is left avoids the overflow that n * minimumBytes could have. With 40
        // bytes left and 16 per record, 2 passes and 3 is refused, so a wild count never reaches
        // an allocation.
        if (n > (size_ - at_) / minimumBytes)
            refuse(std::string("the ") + what + " count is larger than the data");
        return n;
    }

    // The reference stays good because strings_ no longer changes once the table has been read.
    const std::string& string()
    {
        const std::uint32_t index = word();
        if (index >= strings_.size())
            refuse("a string index is out of range");
        return strings_[index];
    }

    // Both ends are allowed. Enum fields pass through here before their cast, which itself checks
    // nothing.
    std::uint32_t bounded(std::uint32_t low, std::uint32_t high, const char* what)
    {
        const std::uint32_t value = word();
        if (value < low || value > high)
            refuse(std::string("invalid ") + what + " " + std::to_string(value));
        return value;
    }

    std::vector<std::uint32_t> words()
    {
        // The parentheses make a vector of that many elements; braces would make one element
        // holding the count.
        std::vector<std::uint32_t> values(count(4, "value"));
        for (std::uint32_t& value : values)
            value = word();
        return values;
    }

    std::vector<Annotation> annotations()
    {
        std::vector<Annotation> list(count(16, "annotation"));
        for (Annotation& annotation : list) {
            annotation.name = string();
            annotation.type = static_cast<D3DXPARAMETER_TYPE>(bounded(D3DXPT_BOOL, D3DXPT_STRING, "annotation type"));
            annotation.bits = word();
            annotation.text = string();
        }
        return list;
    }

    std::vector<StateAssignment> states()
    {
        std::vector<StateAssignment> list(count(8, "state"));
        for (StateAssignment& state : list) {
            state.state = word();
            state.value = word();
        }
        return list;
    }

    // Takes the fields in the order in which Writer writes them. A change on one side needs the
    // same change on the other and a new format version, or cached bytes would be misread.
    void read(Parameter& parameter)
    {
        parameter.name = string();
        parameter.semantic = string();
        // The range ends at D3DXPC_OBJECT, which keeps structs out, just as the type range below
        // leaves out D3DXPT_VOID.
        parameter.parameterClass = static_cast<D3DXPARAMETER_CLASS>(bounded(D3DXPC_SCALAR, D3DXPC_OBJECT, "class"));
        parameter.type = static_cast<D3DXPARAMETER_TYPE>(bounded(D3DXPT_BOOL, D3DXPT_SAMPLERCUBE, "type"));
        parameter.rows = bounded(1, 4, "row count");
        parameter.columns = bounded(1, 4, "column count");
        parameter.elements = bounded(0, maxArrayElements, "element count");
        parameter.shared = bounded(0, 1, "shared flag") != 0;
        parameter.annotations = annotations();
        parameter.defaultValue = words();
        parameter.text = string();
        parameter.texture = word();
        parameter.samplerStates = states();
    }

    static void check(const std::vector<Parameter>& parameters, const Parameter& parameter)
    {
        const bool object = parameter.parameterClass == D3DXPC_OBJECT;
        // A numeric type needs a class other than D3DXPC_OBJECT and any other type needs that
        // class, so equal flags are the mismatch: a float of class object gives true == true.
        if (object == parameter.isNumeric())
            refuse("parameter '" + parameter.name + "' has a class that does not fit its type");
        if (parameter.defaultValue.size() != (parameter.isNumeric() ? parameter.valueCount() : 0))
            refuse("parameter '" + parameter.name + "' has a default of the wrong size");
        // noIndex stands for no texture. For any other value the range test must come before the
        // lookup in parameters.
        if (parameter.texture != noIndex &&
            (!parameter.isSampler() || parameter.texture >= parameters.size() ||
             !parameters[parameter.texture].isTexture()))
            refuse("parameter '" + parameter.name + "' names no texture");
        if (parameter.name.empty())
            refuse("a parameter has no name");
    }

    void read(Shader& shader, const std::vector<Parameter>& parameters)
    {
        // An absent shader consists of this one word, so nothing more may be read for it.
        shader.present = bounded(0, 1, "shader flag") != 0;
        if (!shader.present)
            return;
        const std::uint32_t kind = bounded(0, 1, "shader kind");
        if (kind != static_cast<std::uint32_t>(shader.kind))
            refuse("a shader is of the wrong kind");
        shader.major = bounded(1, 3, "shader model");
        shader.minor = bounded(0, 1, "shader model");
        shader.function = string();
        if (shader.function.empty())
            refuse("a shader has no function name");
        shader.uses = words();
        for (const std::uint32_t used : shader.uses)
            if (used >= parameters.size())
                refuse("a shader uses a parameter that does not exist");
        shader.constants.resize(count(16, "constant"));
        const std::array<std::uint32_t, 4> limits = registerLimits(shader.kind);
        for (ShaderConstant& constant : shader.constants) {
            constant.parameter = word();
            constant.set = static_cast<D3DXREGISTER_SET>(bounded(D3DXRS_BOOL, D3DXRS_SAMPLER, "register set"));
            constant.index = word();
            constant.count = word();
            // The index is tested before the subtraction, which could wrap otherwise. With a limit
            // of 16, index 14 allows a count of 2 (16 - 14) and refuses 3, without the overflow
            // that index + count could have.
            if (constant.parameter >= parameters.size() || constant.count == 0 ||
                constant.index >= limits[constant.set] || constant.count > limits[constant.set] - constant.index)
                refuse("a shader constant is out of range");
            const Parameter& parameter = parameters[constant.parameter];
            // The type alone decides the register set, so an int in a float register is refused,
            // and a texture or string fits no set.
            const bool fits = constant.set == D3DXRS_SAMPLER  ? parameter.isSampler()
                              : constant.set == D3DXRS_BOOL   ? parameter.type == D3DXPT_BOOL
                              : constant.set == D3DXRS_INT4   ? parameter.type == D3DXPT_INT
                                                              : parameter.type == D3DXPT_FLOAT;
            if (!fits)
                refuse("constant '" + parameter.name + "' is in the wrong register set");
        }
    }

    void read(Technique& technique, const std::vector<Parameter>& parameters)
    {
        technique.name = string();
        technique.annotations = annotations();
        // 20 bytes is a pass with two absent shaders: name, annotation count, state count and two
        // shader flags.
        technique.passes.resize(count(20, "pass"));
        for (Pass& pass : technique.passes) {
            pass.name = string();
            pass.annotations = annotations();
            pass.states = states();
            // The kinds must be set before the shaders are read, because read compares them with
            // the kind in the data.
            pass.vertexShader.kind = d3d9rt::ShaderKind::Vertex;
            pass.pixelShader.kind = d3d9rt::ShaderKind::Pixel;
            read(pass.vertexShader, parameters);
            read(pass.pixelShader, parameters);
        }
    }

    const std::uint8_t* bytes_;
    const std::size_t size_;
    std::size_t at_;
    std::vector<std::string> strings_;
};

} // namespace

// The header is left out because it holds the checksum itself. A size that ends within the header
// gives the checksum of no bytes, 0.
std::uint32_t compiledFormChecksum(const std::uint8_t* bytes, std::size_t size)
{
    uLong crc = crc32(0L, Z_NULL, 0);
    // zlib takes at most a uInt per call.
    for (std::size_t at = compiledFormHeaderSize; at < size;) {
        // 1u << 30 fits a uInt, and passing crc back in gives the same result as one call over all
        // the bytes.
        const uInt chunk = static_cast<uInt>(std::min<std::size_t>(size - at, 1u << 30));
        crc = crc32(crc, bytes + at, chunk);
        at += chunk;
    }
    return static_cast<std::uint32_t>(crc);
}

EffectModel readCompiledForm(const std::uint8_t* bytes, std::size_t size)
{
    // The size test comes first, as the words below are read straight from offsets 0, 4, 8 and 12.
    if (bytes == nullptr || size < compiledFormHeaderSize)
        refuse("the data is shorter than a header");
    if (wordAt(bytes) != compiledFormMagic)
        refuse("the data is no compiled effect");
    const std::uint32_t version = wordAt(bytes + 4);
    // An older version is refused as well as a newer one, since Reader knows a single layout.
    if (version != compiledFormVersion)
        refuse("format version " + std::to_string(version) + " is not version " + std::to_string(compiledFormVersion));
    const std::uint32_t stated = wordAt(bytes + 8);
    if (stated != size)
        refuse("the data has " + std::to_string(size) + " bytes, the header says " + std::to_string(stated));
    // A matching checksum says only that the bytes are as written, not that their values agree
    // with each other, so Reader still checks those.
    if (wordAt(bytes + 12) != compiledFormChecksum(bytes, size))
        refuse("the checksum does not match: the data is damaged");
    return Reader(bytes, size).run();
}

} // namespace d3dxfx
