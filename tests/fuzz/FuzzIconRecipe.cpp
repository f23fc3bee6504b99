// The icon-recipe reader and the rasteriser behind it: any text is read without a crash, and a
// recipe it accepts draws a picture of exactly its size.

#include "engine/assets/Assets.h"
#include "engine/ui/IconRecipe.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string_view>

namespace
{
// Pixel-by-shape-point work per input at most: a large icon of many long polygons is allowed, and
// would only slow the fuzzer down.
constexpr double RasterBudget = 2.0e7;
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::optional<engine::AssetData> document =
        engine::AssetData::Parse(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!document)
    {
        return 0;
    }
    std::optional<engine::IconRecipe> recipe = engine::IconRecipe::Parse(document->Reader("UI/Icons/Fuzz"));
    if (!recipe)
    {
        return 0;
    }
    const int width = recipe->Width();
    const int height = recipe->Height();
    if (width < 1 || height < 1 || width > engine::IconRecipe::MaxSize ||
        height > engine::IconRecipe::MaxSize || recipe->Shapes().empty())
    {
        std::abort();
    }
    double work = 0.0;
    for (const engine::IconShape& shape : recipe->Shapes())
    {
        double points = 1.0 + static_cast<double>(shape.points.size());
        for (const auto& hole : shape.holes)
        {
            points += static_cast<double>(hole.size());
        }
        work += points;
    }
    if (work * width * height > RasterBudget)
    {
        return 0;
    }
    const engine::IconImage image = recipe->Rasterize();
    if (image.width != width || image.height != height ||
        image.pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4)
    {
        std::abort();
    }
    return 0;
}
