/*
 * Turns an EffectModel into the bytes that readCompiledForm takes back. Writer first encodes
 * parameters and techniques into its own buffer and collects strings as it meets them, since the
 * string table is complete only then although it comes earlier in the output. A second Writer then
 * puts header, table and that body together and fills in size and checksum last. The write
 * overloads must keep to the field order that the reader expects.
 */
#include "platform/d3dx9/effect/compiled_form.h"

#include <unordered_map>

namespace d3dxfx {
namespace {

// Gathers one body and its strings, so each Writer is good for a single finish.
class Writer {
public:
    std::vector<std::uint8_t> finish(const EffectModel& model)
    {
        word(static_cast<std::uint32_t>(model.parameters.size()));
        for (const Parameter& parameter : model.parameters)
            write(parameter);
        word(static_cast<std::uint32_t>(model.techniques.size()));
        for (const Technique& technique : model.techniques)
            write(technique);

        Writer out;
        out.word(compiledFormMagic);
        out.word(compiledFormVersion);
        out.word(0); // size
        out.word(0); // checksum
        out.word(static_cast<std::uint32_t>(strings_.size()));
        for (const std::string& text : strings_) {
            out.word(static_cast<std::uint32_t>(text.size()));
            out.bytes_.insert(out.bytes_.end(), text.begin(), text.end());
            // Rounding the whole buffer pads just this text, as everything before it ends on a
            // word: the first text starts at 24, so 5 characters end at 29 and are padded to 32.
            out.bytes_.resize((out.bytes_.size() + 3) & ~std::size_t{3}, 0);
        }
        out.bytes_.insert(out.bytes_.end(), bytes_.begin(), bytes_.end());
        // The size is known only now. The checksum covers the bytes from 16 on, so filling in the
        // header does not change it.
        out.put(8, static_cast<std::uint32_t>(out.bytes_.size()));
        out.put(12, compiledFormChecksum(out.bytes_.data(), out.bytes_.size()));
        // A plain return does not move a member of a local object, so without std::move the whole
        // buffer would be copied.
        return std::move(out.bytes_);
    }

private:
    // Lowest byte first on any host: 513 (0x0201) is written as 01 02 00 00.
    void word(std::uint32_t value)
    {
        for (int shift = 0; shift < 32; shift += 8)
            bytes_.push_back(static_cast<std::uint8_t>(value >> shift));
    }
    void put(std::size_t at, std::uint32_t value)
    {
        for (int i = 0; i < 4; ++i)
            bytes_[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
    }
    // Strings go by their index in the table, in order of first appearance.
    void string(const std::string& text)
    {
        // emplace changes nothing when the text is already known, so "a", "b", "a" give 0, 1, 0.
        // The map is only looked up and never walked, because its order is unspecified and the
        // output must be the same for the same effect.
        const auto [found, added] = stringIndex_.emplace(text, static_cast<std::uint32_t>(strings_.size()));
        if (added)
            strings_.push_back(text);
        word(found->second);
    }
    void words(const std::vector<std::uint32_t>& values)
    {
        word(static_cast<std::uint32_t>(values.size()));
        for (const std::uint32_t value : values)
            word(value);
    }

    void write(const std::vector<Annotation>& annotations)
    {
        word(static_cast<std::uint32_t>(annotations.size()));
        for (const Annotation& annotation : annotations) {
            string(annotation.name);
            word(annotation.type);
            word(annotation.bits);
            string(annotation.text);
        }
    }

    void write(const std::vector<StateAssignment>& states)
    {
        word(static_cast<std::uint32_t>(states.size()));
        for (const StateAssignment& state : states) {
            word(state.state);
            word(state.value);
        }
    }

    void write(const Parameter& parameter)
    {
        string(parameter.name);
        string(parameter.semantic);
        word(parameter.parameterClass);
        word(parameter.type);
        word(parameter.rows);
        word(parameter.columns);
        word(parameter.elements);
        word(parameter.shared ? 1 : 0);
        write(parameter.annotations);
        words(parameter.defaultValue);
        string(parameter.text);
        // noIndex is written as it stands, and the reader takes it for no texture.
        word(parameter.texture);
        write(parameter.samplerStates);
    }

    void write(const Shader& shader)
    {
        word(shader.present ? 1 : 0);
        // The reader stops after a 0 flag too, so an absent shader must write nothing more.
        if (!shader.present)
            return;
        word(static_cast<std::uint32_t>(shader.kind));
        word(shader.major);
        word(shader.minor);
        string(shader.function);
        words(shader.uses);
        word(static_cast<std::uint32_t>(shader.constants.size()));
        for (const ShaderConstant& constant : shader.constants) {
            word(constant.parameter);
            word(constant.set);
            word(constant.index);
            word(constant.count);
        }
    }

    void write(const Technique& technique)
    {
        string(technique.name);
        write(technique.annotations);
        word(static_cast<std::uint32_t>(technique.passes.size()));
        for (const Pass& pass : technique.passes) {
            string(pass.name);
            write(pass.annotations);
            write(pass.states);
            write(pass.vertexShader);
            write(pass.pixelShader);
        }
    }

    std::vector<std::uint8_t> bytes_;
    std::vector<std::string> strings_;
    std::unordered_map<std::string, std::uint32_t> stringIndex_;
};

} // namespace

std::vector<std::uint8_t> writeCompiledForm(const EffectModel& model)
{
    return Writer().finish(model);
}

} // namespace d3dxfx
