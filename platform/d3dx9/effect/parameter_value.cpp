/*
 * Swaps the held texture; AddRef comes before Release so that setting the same texture again
 * cannot destroy it.
 */
#include "platform/d3dx9/effect/parameter_value.h"

namespace d3dxfx {

void ParameterValue::setTexture(IDirect3DBaseTexture9* texture)
{
    if (texture != nullptr)
        texture->AddRef();
    if (texture_ != nullptr)
        texture_->Release();
    texture_ = texture;
}

} // namespace d3dxfx
