#pragma once
// Assets held in memory for the current world: a test writes the records it needs next to what it
// checks, and no folder is made or removed. Write before the record is first loaded (the world keeps
// what it has loaded); World::Reset forgets the source.

#include "engine/assets/AssetSource.h"
#include "engine/assets/Assets.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace testing_support
{

class MemoryAssets
{
public:
    // Puts `json` at `resourcePath` ("Render/Dusk") and has the current world read these assets.
    void Write(const std::string& resourcePath, std::string_view json)
    {
        texts[resourcePath] = std::string(json);
        // A source never changes once made, so each write hands the world a new one.
        engine::Assets::UseSource(std::make_shared<engine::MemoryAssetSource>(texts));
    }

private:
    std::map<std::string, std::string, std::less<>> texts;
};

} // namespace testing_support
