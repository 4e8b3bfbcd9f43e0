#pragma once

// The value of one parameter of an effect, or of a shared parameter of a pool: the words of a
// numeric parameter, the texture of a texture parameter (holding a reference).

#include "platform/d3dx9/effect/d3dx9_effect.h"

#include <cstdint>
#include <vector>

namespace d3dxfx {

class ParameterValue {
public:
    explicit ParameterValue(std::vector<std::uint32_t> words) : words_(std::move(words)) {}
    ~ParameterValue() { setTexture(nullptr); }
    ParameterValue(const ParameterValue&) = delete;
    ParameterValue& operator=(const ParameterValue&) = delete;

    std::vector<std::uint32_t>& words() { return words_; }
    IDirect3DBaseTexture9* texture() const { return texture_; }
    // Holds a reference on the new texture and lets go of the old one.
    void setTexture(IDirect3DBaseTexture9* texture);

private:
    std::vector<std::uint32_t> words_;
    IDirect3DBaseTexture9* texture_ = nullptr;
};

} // namespace d3dxfx
