// The record loader over one asset: the record type the text names picks the record class, as at
// launch; the records it names come from the real resource tree. A screen is also built.

#include "Game.h"
#include "engine/assets/AssetSource.h"
#include "engine/assets/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/ScreenTemplates.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>

namespace
{

constexpr std::string_view FuzzedPath = "Fuzz/Record";

// The real tree, read once: a fresh world per input must not pay for the disk.
std::shared_ptr<const engine::MemoryAssetSource> LoadTree()
{
    std::map<std::string, std::string, std::less<>> texts;
    const std::filesystem::path root = ROADSQUAD_ASSETS_DIR;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root))
    {
        if (!entry.is_regular_file() || entry.path().extension() != ".json")
        {
            continue;
        }
        std::string path = std::filesystem::relative(entry.path(), root).replace_extension().generic_string();
        std::ifstream file(entry.path(), std::ios::binary);
        std::stringstream text;
        text << file.rdbuf();
        texts.emplace(std::move(path), text.str());
    }
    return std::make_shared<const engine::MemoryAssetSource>(std::move(texts));
}

// The real tree with the fuzzed text at FuzzedPath.
class OverlaySource final : public engine::AssetSource
{
public:
    OverlaySource(std::shared_ptr<const engine::MemoryAssetSource> base, std::string fuzzed)
        : tree(std::move(base)), text(std::move(fuzzed))
    {
    }

    std::optional<std::string> Read(std::string_view resourcePath) const override
    {
        return resourcePath == FuzzedPath ? std::optional<std::string>(text) : tree->Read(resourcePath);
    }
    bool Exists(std::string_view resourcePath) const override
    {
        return resourcePath == FuzzedPath || tree->Exists(resourcePath);
    }
    std::optional<std::vector<std::string>> List(std::string_view folder, bool recursive) const override
    {
        return tree->List(folder, recursive);
    }
    std::string Where(std::string_view resourcePath) const override { return tree->Where(resourcePath); }

private:
    std::shared_ptr<const engine::MemoryAssetSource> tree;
    std::string text;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const std::shared_ptr<const engine::MemoryAssetSource> tree = LoadTree();
    // One world for the whole run, set up as at launch: registering the screens alone reads every
    // screen of the tree, far too slow to repeat per input. The records the fuzzed one names stay
    // loaded, as they would in the game.
    static const bool launched = []
    {
        engine::World::Reset();
        engine::Assets::UseSource(tree);
        game::Game::RegisterContent();
        return true;
    }();
    (void)launched;
    engine::Assets::UseSource(
        std::make_shared<OverlaySource>(tree, std::string(reinterpret_cast<const char*>(data), size)));
    engine::Asset* record = engine::Assets::LoadRecord(FuzzedPath, {});
    if (record != nullptr && record->typeName == "UiScreen")
    {
        if (engine::GameObject* screen = engine::ScreenTemplates::Build(FuzzedPath))
        {
            engine::World::DestroyImmediate(screen);
            // A frame, as the game runs after a screen goes: the routines its components started end.
            engine::World::Frame(1.0f / 60.0f);
        }
    }
    // The record (with a screen's expanded tree) goes, so the next input is read afresh.
    engine::Assets::Unload(FuzzedPath);
    return 0;
}
