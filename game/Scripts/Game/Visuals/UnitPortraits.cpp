/*
 * Builds head-and-shoulders pictures from flat vector shapes and enters them, with their aliases,
 * in the sprite atlas. Register hands the atlas two makers: one walks the unit records and adds a
 * living and a dead sprite for each, the other links ability icon paths to recipe names. Recipe
 * stacks shapes from back to front in a Bust, which holds them until Finish applies the dead look
 * and emits them in that order. Coordinates are fractions of the picture's side with y growing
 * downwards, so the same numbers serve any picture size.
 */
#include "Scripts/Game/Visuals/UnitPortraits.h"

#include "Scripts/Game/Characters/Units/UnitManager.h"
#include "Scripts/Game/Visuals/SoldierRig.h"
#include "engine/assets/Assets.h"
#include "engine/ui/SpriteAtlas.h"

#include <cmath>
#include <string>

namespace game
{

namespace
{

using engine::Color;
using engine::IconShape;
using engine::IconShapeKind;
using engine::Vector2;

constexpr Color Outline{0.13f, 0.11f, 0.12f, 1.0f};
constexpr Color EyeColor{0.1f, 0.08f, 0.08f, 1.0f};
constexpr Color BadgeTop{0.62f, 0.85f, 1.0f, 1.0f};
constexpr Color BadgeBottom{0.27f, 0.55f, 0.86f, 1.0f};
constexpr Color CrossColor{0.86f, 0.16f, 0.14f, 1.0f};
constexpr float BadgeRadius = 0.46f;

// Weighs the channels by brightness, then squeezes the result into 0.08 to 0.88, so colours within
// 0 to 1 never end up pure black or white. BadgeTop gives 0.7975 * 0.8 + 0.08, about 0.72 in all
// three channels; alpha is kept.
Color Grey(Color c)
{
    float luma = (0.3f * c.r + 0.59f * c.g + 0.11f * c.b) * 0.8f + 0.08f;
    return {luma, luma, luma, c.a};
}

Color Lighter(Color c, float amount)
{
    return Color::Lerp(c, Color::White(), amount);
}

// The part after the last slash: "Unit Settings/0_Rifle" gives "0_Rifle", and a name without a
// slash comes back whole. The result is a view into the caller's text and must not outlive it.
std::string_view LastName(std::string_view path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// Collects shapes in drawing order, later ones on top. The shape methods return a reference into a
// growing vector, so it holds only until the next shape is added: finish changing one shape before
// making another.
class Bust
{
public:
    explicit Bust(bool deadLook) : recipe(UnitPortraits::Size, UnitPortraits::Size), dead(deadLook) {}

    IconShape& Circle(Vector2 center, float radius, Color color)
    {
        IconShape& shape = Next(IconShapeKind::Circle, color);
        shape.center = center;
        shape.radii = {radius, radius};
        return shape;
    }

    IconShape& Ellipse(Vector2 center, Vector2 radii, Color color)
    {
        IconShape& shape = Next(IconShapeKind::Ellipse, color);
        shape.center = center;
        shape.radii = radii;
        return shape;
    }

    IconShape& Box(Vector2 low, Vector2 high, float radius, Color color)
    {
        IconShape& shape = Next(IconShapeKind::Rect, color);
        shape.points = {low, high};
        shape.cornerRadius = radius;
        return shape;
    }

    // The upper half of an ellipse, flat side down: domes of helmets and caps.
    IconShape& Dome(Vector2 center, Vector2 radii, Color color)
    {
        IconShape& shape = Next(IconShapeKind::Polygon, color);
        constexpr int Steps = 24;
        for (int i = 0; i <= Steps; ++i)
        {
            // The angle runs from 0 to pi in 24 steps, giving 25 points from the left end over the
            // top to the right end. Sine is subtracted because y grows downwards: step 12 lands on
            // the crown at center.y - radii.y.
            float angle = engine::Mathf::PI * static_cast<float>(i) / Steps;
            shape.points.push_back(
                {center.x - std::cos(angle) * radii.x, center.y - std::sin(angle) * radii.y});
        }
        return shape;
    }

    IconShape& Line(std::vector<Vector2> points, float width, Color color)
    {
        IconShape& shape = Next(IconShapeKind::Line, color);
        shape.points = std::move(points);
        shape.width = width;
        return shape;
    }

    IconShape& Ring(Vector2 center, float radius, float width, Color color)
    {
        IconShape& shape = Next(IconShapeKind::Arc, color);
        shape.center = center;
        shape.radii = {radius, radius};
        shape.width = width;
        return shape;
    }

    void Outlined(IconShape& shape, float width = 0.025f)
    {
        shape.outlineColor = Outline;
        shape.outlineWidth = width;
    }

    // Shapes are kept until the end so that each can still be changed after it was made.
    engine::IconRecipe Finish()
    {
        // Greying touches the fill colours only; outlines keep theirs. The loop appends to recipe,
        // so calling Finish twice on one Bust would add its shapes a second time.
        for (std::size_t i = 0; i < shapes.size(); ++i)
        {
            IconShape& shape = shapes[i];
            if (dead && i < greyed)
            {
                shape.color = Grey(shape.color);
                if (shape.colorBottom)
                {
                    shape.colorBottom = Grey(*shape.colorBottom);
                }
            }
            recipe.Add(shape);
        }
        return recipe;
    }

    // Shapes from here on keep their colours in the dead look.
    void StopGreying() { greyed = shapes.size(); }

    // Open to callers so that DeadCross can put in a canvas of another size before Finish fills
    // it.
    engine::IconRecipe recipe;

private:
    IconShape& Next(IconShapeKind kind, Color color)
    {
        IconShape& shape = shapes.emplace_back();
        shape.kind = kind;
        shape.color = color;
        return shape;
    }

    std::vector<IconShape> shapes;
    // Index of the first shape that keeps its colours. The largest size_t value means no limit, so
    // a dead bust is greyed throughout unless StopGreying is called.
    std::size_t greyed = static_cast<std::size_t>(-1);
    bool dead;
};

// Has to run after the face, since it covers the top of the head. There is no default case: a
// headwear value not listed adds no shape.
void Headwear(Bust& bust, const SoldierLook& look)
{
    const Color hat = look.headwear;
    switch (look.hat)
    {
    case SoldierHeadwear::Helmet:
        bust.Outlined(bust.Dome({0.5f, 0.43f}, {0.23f, 0.2f}, hat));
        bust.Outlined(bust.Box({0.25f, 0.4f}, {0.75f, 0.46f}, 0.03f, hat));
        bust.Line({{0.36f, 0.3f}, {0.47f, 0.27f}}, 0.03f, Lighter(hat, 0.35f)); // a glint on the dome
        break;
    case SoldierHeadwear::Cap:
        // Drawn before the dome so that the dome hides its inner end. It reaches out to x 0.8 on
        // one side only, which makes the cap look to the right.
        bust.Outlined(bust.Box({0.47f, 0.38f}, {0.8f, 0.43f}, 0.025f, hat)); // the peak
        bust.Outlined(bust.Dome({0.5f, 0.41f}, {0.19f, 0.15f}, hat));
        break;
    case SoldierHeadwear::Beret:
    {
        IconShape& beret = bust.Ellipse({0.46f, 0.32f}, {0.22f, 0.085f}, hat);
        // Pivot and centre are the same point, so the beret tilts in place instead of swinging off
        // the head.
        beret.rotateDegrees = -14.0f;
        beret.pivot = {0.46f, 0.32f};
        bust.Outlined(beret);
        break;
    }
    case SoldierHeadwear::Bandana:
        bust.Outlined(bust.Box({0.31f, 0.3f}, {0.69f, 0.39f}, 0.04f, hat));
        bust.Outlined(bust.Line({{0.68f, 0.35f}, {0.8f, 0.43f}}, 0.05f, hat), 0.02f);
        break;
    case SoldierHeadwear::Hood:
        bust.Outlined(bust.Dome({0.5f, 0.42f}, {0.22f, 0.19f}, hat));
        bust.Line({{0.32f, 0.41f}, {0.68f, 0.41f}}, 0.04f, Lighter(hat, 0.15f));
        break;
    }
}

void AddRoster()
{
    for (const std::string& path : engine::Assets::List(UnitManager::UnitDataPath, false))
    {
        std::optional<engine::AssetData> data = engine::Assets::LoadData(path);
        // A record that does not load is passed over, and the rest of the roster still gets its
        // portraits.
        if (!data)
        {
            continue;
        }
        engine::AssetReader reader = data->Reader(path);
        std::string skin;
        std::string unitName;
        std::string icon;
        std::string iconDead;
        reader.Read("skin", skin, false);
        reader.Read("unitName", unitName, false);
        reader.Read("unitIcon", icon, false);
        reader.Read("unitIconDead", iconDead, false);
        const std::string name = "Portrait " + std::string(LastName(path));
        for (bool dead : {false, true})
        {
            const std::string sprite = dead ? name + " Dead" : name;
            // If the sprite is not added, its aliases are skipped as well; the loop still goes on
            // to the other look.
            if (!engine::SpriteAtlas::Add(sprite, UnitPortraits::Recipe(LastName(skin), dead)))
            {
                continue;
            }
            const std::string& authored = dead ? iconDead : icon;
            if (!authored.empty())
            {
                engine::SpriteAtlas::AddAlias(authored, sprite);
            }
            if (!unitName.empty())
            {
                engine::SpriteAtlas::AddAlias(
                    dead ? "Portrait " + unitName + " Dead" : "Portrait " + unitName, sprite);
            }
        }
    }
}

// Ability records name their pictures "Ability Icons/<name>"; the icon recipes are "Ability <name>".
void AddAbilityIconNames()
{
    constexpr std::string_view Prefix = "Ability Icons/";
    for (const std::string& path : engine::Assets::List("Abilities Settings", false))
    {
        std::optional<engine::AssetData> data = engine::Assets::LoadData(path);
        std::string icon;
        // The order matters: the reader needs loaded data, and the prefix test needs the icon that
        // Read fills in. "Ability Icons/Heal" becomes an alias of "Ability Heal", while a path in
        // another folder is left alone.
        if (!data || !data->Reader(path).Read("abilityIcon", icon, false) || !icon.starts_with(Prefix))
        {
            continue;
        }
        // Without a recipe of that name the alias is not made and the button shows its plain face.
        engine::SpriteAtlas::AddAlias(icon, "Ability " + icon.substr(Prefix.size()));
    }
}

// The red cross of a dead unit's portrait, over everything drawn before it.
void Cross(Bust& bust)
{
    // Must come before the two strokes, or the cross of a dead portrait would turn grey with
    // everything else.
    bust.StopGreying();
    bust.Outlined(bust.Line({{0.3f, 0.3f}, {0.7f, 0.7f}}, 0.09f, CrossColor), 0.02f);
    bust.Outlined(bust.Line({{0.7f, 0.3f}, {0.3f, 0.7f}}, 0.09f, CrossColor), 0.02f);
}

} // namespace

void UnitPortraits::Register()
{
    engine::SpriteAtlas::AddMaker(&AddRoster);
    engine::SpriteAtlas::AddMaker(&AddAbilityIconNames);
}

engine::IconRecipe UnitPortraits::Recipe(std::string_view skin, bool dead)
{
    const SoldierLook& look = SoldierRig::LookOf(skin);
    Bust bust(dead);
    IconShape& badge = bust.Circle({0.5f, 0.5f}, BadgeRadius, BadgeTop);
    badge.colorBottom = BadgeBottom;

    // Half the torso's width. At a bulk of 1 the torso spans x 0.2 to 0.8, the vest 0.314 to 0.686
    // and the backpack 0.16 to 0.84, so all three widen together.
    const float half = 0.3f * look.bulk;
    if (look.backpack)
    {
        // Straps over the shoulders, drawn first so the torso hides their lower ends.
        bust.Outlined(
            bust.Box({0.5f - half - 0.04f, 0.7f}, {0.5f + half + 0.04f, 1.0f}, 0.12f, look.trousers));
    }
    // Torso and vest run on to y 1.05, below the picture's edge, so their bottom outlines never
    // show inside the badge.
    bust.Outlined(bust.Box({0.5f - half, 0.72f}, {0.5f + half, 1.05f}, 0.14f, look.uniform));
    bust.Outlined(bust.Box({0.5f - half * 0.62f, 0.76f}, {0.5f + half * 0.62f, 1.05f}, 0.06f, look.vest),
                  0.018f);
    bust.Box({0.5f - 0.07f, 0.6f}, {0.5f + 0.07f, 0.75f}, 0.03f, Color::Lerp(look.skinTone, Outline, 0.2f));
    if (look.hat == SoldierHeadwear::Hood)
    {
        // The hood falls behind the head onto the shoulders.
        bust.Outlined(bust.Ellipse({0.5f, 0.5f}, {0.24f, 0.25f}, look.headwear));
    }
    bust.Outlined(bust.Ellipse({0.5f, 0.49f}, {0.165f, 0.185f}, look.skinTone));
    bust.Circle({0.5f - 0.06f, 0.5f}, 0.022f, EyeColor);
    bust.Circle({0.5f + 0.06f, 0.5f}, 0.022f, EyeColor);
    bust.Line({{0.46f, 0.6f}, {0.54f, 0.6f}}, 0.018f, Color::Lerp(look.skinTone, Outline, 0.5f));
    // For a hood this adds only the front over the brow; its back was drawn before the head so
    // that the face lies between the two.
    Headwear(bust, look);

    // Whatever reaches past the badge is trimmed by it, then the badge gets its rim.
    IconShape& trim = bust.Ring({0.5f, 0.5f}, BadgeRadius + 0.02f + 0.2f, 0.4f, Color::White());
    // With its width centred on radius 0.68, the ring clears everything from 0.48 to 0.88 away
    // from the centre, which takes in the corners at about 0.71. The rim drawn next ends at
    // exactly 0.48, so the two meet without a gap.
    trim.cut = true;
    bust.Ring({0.5f, 0.5f}, BadgeRadius, 0.04f, Outline);
    if (dead)
    {
        Cross(bust);
    }
    return bust.Finish();
}

engine::IconRecipe UnitPortraits::DeadCross(int side)
{
    // Nothing needs greying here, so the bust is a living one and StopGreying inside Cross has no
    // effect. The cross keeps its place and proportions at any side because its points are
    // fractions.
    Bust bust(false);
    bust.recipe = engine::IconRecipe(side, side);
    Cross(bust);
    return bust.Finish();
}

} // namespace game
