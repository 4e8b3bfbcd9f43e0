#pragma once

// Textures as the targets of the framework's device (g_d3dDevice): render targets, depth targets
// and sampled textures. Two target values stand for targets that are no textures; the device layer
// below keeps the surfaces they select.

#include "platform/d3d9/d3d9.h"

class CTexture;

namespace Render {

// Targets that are not textures: the back buffer (and, for setDepthFor, the default depth
// surface), and a depth surface sized like render target 0 (setDepthFor only).
extern CTexture* const backBufferTarget;
extern CTexture* const currentTarget;

// Level 0 of the texture, or the surface a target value selects, as render target `index`;
// false when the texture has no 2D texture or the device refuses.
bool setRenderTarget(CTexture* target, unsigned index);
// Level 0 of the texture, or the surface a target value selects, as the depth-stencil surface.
bool setDepthFor(CTexture* target);
// The texture's Direct3D texture on the sampler stage; none for null or a target value.
HRESULT setTexture(unsigned stage, CTexture* texture);

} // namespace Render
