// The interface atlas while no icons are drawn into it: no sprites, no pixels. Sprite images lay
// out as usual and draw nothing.
#include "engine/ui/SpriteAtlas.h"

namespace engine
{

const SpriteFrame* SpriteAtlas::Find(std::string_view)
{
    return nullptr;
}

const std::vector<std::uint8_t>& SpriteAtlas::Pixels()
{
    static const std::vector<std::uint8_t> none;
    return none;
}

int SpriteAtlas::AtlasSize()
{
    return 0;
}

std::uint32_t SpriteAtlas::Version()
{
    return 0;
}

} // namespace engine
