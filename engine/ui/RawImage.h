#pragma once
// RawImage: a Graphic that shows a RenderTexture (a live 3D preview of a unit drawn by a camera with
// a CameraTarget), tinted by Graphic::color. Each RawImage costs its own draw call (the texture is
// not in the interface atlas), so keep them few. Headless runs and a texture not drawn yet show
// nothing; the rectangle is laid out and hit like any other.

#include "engine/core/RenderTexture.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

#include <memory>

namespace engine
{

class RawImage : public Graphic
{
public:
    // Shared with the CameraTarget that draws into it.
    std::shared_ptr<RenderTexture> texture;
    // The part of the texture shown, in texture coordinates (0..1, origin bottom-left).
    Rect uvRect{0.0f, 0.0f, 1.0f, 1.0f};
};

} // namespace engine
