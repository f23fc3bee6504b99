#include "engine/ui/Image.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteAtlas.h"

namespace engine
{

void Image::SetNativeSize()
{
    const SpriteFrame* frame = SpriteAtlas::Find(sprite);
    RectTransform* rect = GetGameObject().GetComponent<RectTransform>();
    if (!frame || !rect)
    {
        return;
    }
    // The native size is pixels at a scale of 1, so canvas units.
    rect->anchorMax = rect->anchorMin;
    rect->sizeDelta = frame->nativeSize;
}

} // namespace engine
