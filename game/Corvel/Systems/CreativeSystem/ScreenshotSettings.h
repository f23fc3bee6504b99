#pragma once
// ScreenshotSettings ("Creative System/Screenshots Settings/<device>"): the size of the store
// screenshots taken for one device, and the key that takes them.

#include "engine/assets/Assets.h"

#include <string>
#include <vector>

namespace game
{

class ScreenshotSettings : public engine::Asset
{
public:
    static constexpr const char* TypeName = "ScreenshotSettings";

    // Width and height in pixels.
    int width = 1080;
    int height = 1920;
    std::string screenshotKey;

    void Read(engine::AssetReader& reader) override
    {
        std::vector<int> resolution;
        if (reader.Read("resolution", resolution) && resolution.size() == 2)
        {
            width = resolution[0];
            height = resolution[1];
        }
        else
        {
            reader.Error("resolution", "must be [width, height]");
        }
        reader.Read("screenshotKey", screenshotKey);
    }
};

} // namespace game
