/*
 * Clamps each texture's size to at least 1 and moves its read-back from wanted to ready.
 */
#include "engine/core/RenderTexture.h"

#include <algorithm>
#include <atomic>
#include <utility>

namespace engine
{

namespace
{
// Counts from 1, atomically, so textures created on different threads still get distinct ids.
std::atomic<std::uint64_t> nextTextureId{1};
}

RenderTexture::RenderTexture(int textureWidth, int textureHeight)
    : width(std::max(textureWidth, 1)), height(std::max(textureHeight, 1)),
      id(nextTextureId.fetch_add(1, std::memory_order_relaxed))
{
}

void RenderTexture::RequestReadBack()
{
    readBackWanted = true;
    readBackReady = false;
    readBack.clear();
}

void RenderTexture::CompleteReadBack(std::vector<std::uint8_t> rgba)
{
    readBack = std::move(rgba);
    readBackWanted = false;
    readBackReady = true;
}

} // namespace engine
