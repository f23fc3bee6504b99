/*
 * Measures how many pixels the closed upgrade drawer covers at the bottom of the screen and tests
 * whether points and living units project above them. DrawerStripHeight follows the assets from
 * the battle screen to the drawer's template and its strip, then scales the authored height to the
 * screen. The caller passes that height to AreUnitsFramed, which puts each living unit's position
 * through IsPointFramed. The height holds for one screen size and interface scale and has to be
 * measured again when either changes.
 */
#include "Simulation/Framing.h"

#include "Scripts/Game/Characters/Units/Unit.h"
#include "Scripts/Game/Characters/Units/UnitManager.h"
#include "engine/assets/Assets.h"
#include "engine/core/Camera.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"

#include <optional>
#include <string>
#include <vector>

namespace game
{

namespace
{
// These names are matched exactly against the assets; renaming a node there without changing them
// here makes the strip height 0.
constexpr const char* BattleScreenPath = "Gameplay/UI/Battle Screen";
constexpr const char* DrawerNodeName = "Upgrade Screen";
constexpr const char* StripNodeName = "Strip";

// Looks at direct children only and returns the first match; children without a name are passed
// over.
std::optional<engine::AssetReader> ChildNamed(const engine::AssetReader& node, const std::string& name)
{
    std::optional<engine::AssetReader> children = node.Array("children", false);
    // Testing `children` in the condition lets a node without children fall through to the empty
    // result.
    for (std::size_t i = 0; children && i < children->Size(); ++i)
    {
        engine::AssetReader child = children->Item(i);
        std::string childName;
        if (child.Read("name", childName, false) && childName == name)
        {
            return child;
        }
    }
    return std::nullopt;
}

std::optional<engine::AssetReader> ComponentOfType(const engine::AssetReader& node, const std::string& type)
{
    std::optional<engine::AssetReader> components = node.Array("components", false);
    for (std::size_t i = 0; components && i < components->Size(); ++i)
    {
        engine::AssetReader component = components->Item(i);
        std::string typeName;
        if (component.Read("type", typeName, false) && typeName == type)
        {
            return component;
        }
    }
    return std::nullopt;
}

// The node's rect height (its sizeDelta's y); none when it has no such field.
std::optional<float> RectHeight(const engine::AssetReader& node)
{
    std::optional<engine::AssetReader> rect = node.Object("rect", false);
    std::vector<float> size;
    // Anything but exactly two numbers counts as no height.
    if (rect && rect->Read("sizeDelta", size, false) && size.size() == 2)
    {
        return size[1];
    }
    return std::nullopt;
}
} // namespace

float Framing::DrawerStripHeight()
{
    std::optional<engine::AssetData> screen = engine::Assets::LoadData(BattleScreenPath);
    if (!screen)
    {
        // With a height of 0 the whole screen counts as lying above the strip.
        return 0.0f;
    }
    engine::AssetReader screenReader = screen->Reader(BattleScreenPath);
    std::optional<engine::AssetReader> root = screenReader.Object("root");
    if (!root)
    {
        return 0.0f;
    }
    // Used when the root has no Canvas or the canvas lacks a usable resolution; `match` likewise
    // stays 0 when it is not authored.
    engine::Vector2 reference{1080.0f, 1920.0f};
    float match = 0.0f;
    if (std::optional<engine::AssetReader> canvas = ComponentOfType(*root, "Canvas"))
    {
        std::vector<float> resolution;
        if (canvas->Read("referenceResolution", resolution, false) && resolution.size() == 2)
        {
            reference = {resolution[0], resolution[1]};
        }
        canvas->Read("matchWidthOrHeight", match, false);
    }
    // The drawer is an asset of its own: the battle screen's node only names it in `template`, so
    // a second load is needed to reach the strip.
    std::optional<engine::AssetReader> drawerNode = ChildNamed(*root, DrawerNodeName);
    std::string drawerPath;
    if (!drawerNode || !drawerNode->Read("template", drawerPath, false))
    {
        root->Error(DrawerNodeName, "no upgrade drawer to measure the strip of");
        return 0.0f;
    }
    std::optional<engine::AssetData> drawer = engine::Assets::LoadData(drawerPath);
    std::optional<engine::AssetReader> drawerRoot =
        drawer ? drawer->Reader(drawerPath).Object("root") : std::nullopt;
    std::optional<engine::AssetReader> strip =
        drawerRoot ? ChildNamed(*drawerRoot, StripNodeName) : std::nullopt;
    std::optional<float> height = strip ? RectHeight(*strip) : std::nullopt;
    if (!height)
    {
        engine::Log::Error("sim", "{}: no strip with a height to frame the squad above", drawerPath);
        return 0.0f;
    }
    const engine::Vector2 screenPixels{static_cast<float>(engine::Screen::Width()),
                                       static_cast<float>(engine::Screen::Height())};
    // Turns canvas units into screen pixels, the unit IsPointFramed compares in: a height of 200
    // with a scale factor of 0.5 and an interface scale of 1 gives 100.
    return *height * engine::Canvas::ScaleFactorFor(screenPixels, reference, match) *
           engine::Canvas::InterfaceScale();
}

bool Framing::IsPointFramed(const engine::Camera& camera, engine::Vector3 worldPoint, float stripHeight)
{
    const engine::Vector3 point = camera.WorldToScreenPoint(worldPoint);
    // The depth test is needed because a point behind the camera can still project to an x and y
    // inside the view. The edges count as inside, so a point exactly at `stripHeight` is framed.
    return point.z > 0.0f && point.x >= 0.0f && point.x <= static_cast<float>(engine::Screen::Width()) &&
           point.y >= stripHeight && point.y <= static_cast<float>(engine::Screen::Height());
}

bool Framing::AreUnitsFramed(const engine::Camera& camera, float stripHeight)
{
    for (const engine::ObjectRef<Unit>& entry : UnitManager::Units())
    {
        const Unit* unit = entry.Get();
        // References to units that no longer exist and dead units are passed over; a single living
        // unit out of view decides the answer.
        if (unit && !unit->IsDead() && !IsPointFramed(camera, unit->GetTransform().Position(), stripHeight))
        {
            return false;
        }
    }
    return true;
}

} // namespace game
