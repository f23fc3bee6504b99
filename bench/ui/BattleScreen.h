/*
 * Builds a fixed tree of interface objects whose texts, sizes and fill amounts come from constants
 * and loop indices, so two builds in the same content give the same screen. MakeBattleScreen is
 * the entry point: it creates the canvas root, hangs the HUD and the drawer below it, then calls
 * UnitButton and UpgradeRow in loops to fill the two masked areas. Those go through UiImage and
 * UiLabel, which in turn go through UiRect, so each object gets its RectTransform before its image
 * or text. Callers rely on that when they fetch the RectTransform again without a null check. The
 * BattleScreen that comes back holds plain pointers into the tree.
 */
#pragma once
// A canvas shaped like the battle screen with the upgrade drawer open, built from the engine's
// interface pieces alone: the HUD bar (coins, level, progress), a strip of eight unit buttons (each a
// rounded background, two health bars, two portraits, an ability button with its radial gauge and
// labels) and six upgrade rows in a clipped column (label, level, price, buy and max buttons). The
// sprites are the game's own icons and portraits: the world needs the game's content registered.

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <string>

namespace bench_support
{

// Handles to the parts a caller may want to change between frames, such as the coin text or the
// progress fill. The pointers are null until MakeBattleScreen sets them, and the struct does not
// own or free what they point to, so don't use them once the world holding the canvas has been
// reset.
struct BattleScreen
{
    engine::Canvas* canvas = nullptr;
    engine::Text* coins = nullptr;
    engine::Image* progress = nullptr;
};

// Creates the object as a child of `parent` and returns the RectTransform rather than the object;
// the other helpers reach the object again through GetGameObject(). Only sizeDelta is set, so
// anchors, pivot and position keep the engine's defaults until the caller changes them.
inline engine::RectTransform* UiRect(const std::string& name, engine::Transform& parent, engine::Vector2 size)
{
    auto* rect = engine::GameObject::Create(name, &parent)->AddComponent<engine::RectTransform>();
    rect->sizeDelta = size;
    return rect;
}

// Colour and type are set here, but a Sprite image still needs its `sprite` name from the caller.
inline engine::Image* UiImage(const std::string& name, engine::Transform& parent, engine::Vector2 size,
                              engine::Color color, engine::ImageType type = engine::ImageType::Solid)
{
    engine::RectTransform* rect = UiRect(name, parent, size);
    auto* image = rect->GetGameObject().AddComponent<engine::Image>();
    image->color = color;
    image->type = type;
    // Rounded images start with a radius of 24 and a border of 4. Bars, gauges and round buttons
    // override these after the call, so the overrides must come after UiImage returns.
    if (type == engine::ImageType::Rounded)
    {
        image->cornerRadius = 24.0f;
        image->borderWidth = 4.0f;
        image->borderColor = {0.1f, 0.1f, 0.15f, 1.0f};
    }
    return image;
}

// Every label gets the same outline and bestFit, so that they share one text setup. Alignment is
// left at its default; callers that need another set it on the returned pointer.
inline engine::Text* UiLabel(const std::string& name, engine::Transform& parent, engine::Vector2 size,
                             const std::string& text, float fontSize)
{
    engine::RectTransform* rect = UiRect(name, parent, size);
    auto* label = rect->GetGameObject().AddComponent<engine::Text>();
    label->text = text;
    label->fontSize = fontSize;
    label->outlineWidth = 3.0f;
    label->bestFit = true;
    return label;
}

// Zeroes sizeDelta as well as setting the anchors, so a caller that wants an inset must assign
// sizeDelta after this call, as the upgrade viewport does.
inline void Stretch(engine::RectTransform& rect, engine::Vector2 anchorMin, engine::Vector2 anchorMax)
{
    rect.anchorMin = anchorMin;
    rect.anchorMax = anchorMax;
    rect.sizeDelta = {0.0f, 0.0f};
}

// `index` picks the names and varies the figures, so the eight buttons differ from one another. It
// must be 0 to 7, because the name table is read without a bounds check.
inline engine::Image* UnitButton(engine::Transform& strip, int index)
{
    static const char* const units[] = {"0_Rifle",     "1_Rocketeer", "2_Sniper",  "3_Uzi",
                                        "4_Lazer Gun", "5_Bomber",    "6_Minigun", "7_Shotgun"};
    engine::Image* button = UiImage("Unit Button", strip, {240.0f, 330.0f}, {0.25f, 0.3f, 0.4f, 1.0f},
                                    engine::ImageType::Rounded);
    engine::Transform& t = button->GetTransform();
    engine::Image* portraitBack =
        UiImage("Portrait", t, {150.0f, 150.0f}, {1, 1, 1, 1}, engine::ImageType::Sprite);
    // The std::string comes first because two C strings cannot be joined with +. Index 0 gives
    // "Portrait 0_Rifle Dead" here and "Portrait 0_Rifle" for the frame, which sits at the same
    // position and is 20 units larger each way.
    portraitBack->sprite = std::string("Portrait ") + units[index] + " Dead";
    portraitBack->GetGameObject().GetComponent<engine::RectTransform>()->anchoredPosition = {0.0f, 60.0f};
    engine::Image* portrait =
        UiImage("Portrait Frame", t, {170.0f, 170.0f}, {1, 1, 1, 1}, engine::ImageType::Sprite);
    portrait->sprite = std::string("Portrait ") + units[index];
    portrait->preserveAspect = true;
    portrait->GetGameObject().GetComponent<engine::RectTransform>()->anchoredPosition = {0.0f, 60.0f};
    for (int bar = 0; bar < 2; ++bar)
    {
        engine::Image* back =
            UiImage("Health Back", t, {200.0f, 22.0f}, {0.1f, 0.1f, 0.1f, 0.8f}, engine::ImageType::Rounded);
        back->cornerRadius = 11.0f;
        back->borderWidth = 0.0f;
        back->GetGameObject().GetComponent<engine::RectTransform>()->anchoredPosition = {
            // The bars sit at y -50 and -80; being 22 high, they leave a gap of 8 between them.
            0.0f, -50.0f - 30.0f * bar};
        engine::Image* fill =
            UiImage("Health Fill", back->GetTransform(), {200.0f, 22.0f},
                    bar == 0 ? engine::Color{0.3f, 0.9f, 0.3f, 1.0f} : engine::Color{0.9f, 0.8f, 0.2f, 1.0f},
                    engine::ImageType::Rounded);
        // Half the height of 22, which makes the ends full half circles. The ability button (55 of
        // 110) and its gauge (48 of 96) become circles the same way.
        fill->cornerRadius = 11.0f;
        fill->borderWidth = 0.0f;
        fill->fillMethod = engine::FillMethod::Horizontal;
        // Runs from 0.30 for the first button to 0.79 for the eighth, so the fills are all partial
        // and all different; the gauge below goes from 0.1 to 0.8.
        fill->SetFillAmount(0.3f + 0.07f * static_cast<float>(index));
    }
    engine::Image* ability = UiImage("Ability Button", t, {110.0f, 110.0f}, {0.15f, 0.15f, 0.2f, 1.0f},
                                     engine::ImageType::Rounded);
    ability->cornerRadius = 55.0f;
    ability->GetGameObject().GetComponent<engine::RectTransform>()->anchoredPosition = {70.0f, 140.0f};
    engine::Image* gauge = UiImage("Gauge", ability->GetTransform(), {96.0f, 96.0f}, {0.3f, 0.7f, 1.0f, 0.9f},
                                   engine::ImageType::Rounded);
    gauge->cornerRadius = 48.0f;
    gauge->borderWidth = 0.0f;
    gauge->fillMethod = engine::FillMethod::Radial360;
    gauge->SetFillAmount(0.1f + 0.1f * static_cast<float>(index));
    engine::Image* icon = UiImage("Ability Icon", ability->GetTransform(), {70.0f, 70.0f}, {1, 1, 1, 1},
                                  engine::ImageType::Sprite);
    icon->sprite = "Bolt";
    UiLabel("Name", t, {220.0f, 44.0f}, "Rifleman " + std::to_string(index + 1), 36.0f)
        ->GetGameObject()
        .GetComponent<engine::RectTransform>()
        ->anchoredPosition = {0.0f, -130.0f};
    UiLabel("Level", t, {80.0f, 50.0f}, std::to_string(index + 3), 44.0f)
        ->GetGameObject()
        .GetComponent<engine::RectTransform>()
        ->anchoredPosition = {-80.0f, 140.0f};
    return button;
}

// `index` must be 0 to 5, the size of both tables, which are read in step: entry 2 pairs the label
// "Fire Rate" with the icon "Stat Fire Rate". Level and price also follow it, from "Lv 2" and 130
// in the first row to "Lv 7" and 215 in the last.
inline void UpgradeRow(engine::Transform& column, int index)
{
    static const char* const names[] = {"Health", "Damage", "Fire Rate", "Reload", "Accuracy", "Ability"};
    static const char* const icons[] = {"Stat Health",      "Stat Weapon Damage", "Stat Fire Rate",
                                        "Stat Reload Time", "Stat Accuracy",      "Stat Ability"};
    engine::Image* row = UiImage("Upgrade Row " + std::to_string(index + 1), column, {1000.0f, 150.0f},
                                 {0.2f, 0.22f, 0.3f, 1.0f}, engine::ImageType::Rounded);
    auto* layout = row->GetGameObject().AddComponent<engine::HorizontalLayoutGroup>();
    layout->padding = {20.0f, 20.0f, 15.0f, 15.0f};
    layout->spacing = 16.0f;
    layout->childAlignment = engine::TextAnchor::MiddleLeft;
    engine::Transform& t = row->GetTransform();
    engine::Image* icon = UiImage("Icon", t, {110.0f, 110.0f}, {1, 1, 1, 1}, engine::ImageType::Sprite);
    icon->sprite = icons[index];
    UiLabel("Label", t, {300.0f, 60.0f}, names[index], 48.0f)->alignment = engine::TextAnchor::MiddleLeft;
    UiLabel("Level", t, {120.0f, 60.0f}, "Lv " + std::to_string(index + 2), 44.0f);
    engine::Image* buy =
        UiImage("Upgrade Button", t, {230.0f, 110.0f}, {0.2f, 0.7f, 0.3f, 1.0f}, engine::ImageType::Rounded);
    UiLabel("Price", buy->GetTransform(), {200.0f, 80.0f}, std::to_string(130 + 17 * index), 52.0f);
    engine::Image* max = UiImage("Max Upgrade Button", t, {150.0f, 110.0f}, {0.9f, 0.6f, 0.1f, 1.0f},
                                 engine::ImageType::Rounded);
    UiLabel("Offer", max->GetTransform(), {120.0f, 80.0f}, "+2", 52.0f);
}

// Needs a current world, since the objects are created straight into it. Each call builds another
// complete canvas.
inline BattleScreen MakeBattleScreen()
{
    BattleScreen screen;
    engine::GameObject* root = engine::GameObject::Create("Canvas");
    screen.canvas = root->AddComponent<engine::Canvas>();

    engine::RectTransform* hud = UiRect("HUD", root->transform, {0.0f, 0.0f});
    Stretch(*hud, {0.0f, 0.0f}, {1.0f, 1.0f});
    engine::Image* bar = UiImage("Top Bar", hud->GetTransform(), {0.0f, 160.0f}, {0.0f, 0.0f, 0.0f, 0.4f});
    auto* barRect = bar->GetGameObject().GetComponent<engine::RectTransform>();
    barRect->anchorMin = {0.0f, 1.0f};
    barRect->anchorMax = {1.0f, 1.0f};
    barRect->pivot = {0.5f, 1.0f};
    screen.coins = UiLabel("Coins Text", bar->GetTransform(), {300.0f, 90.0f}, "152", 72.0f);
    screen.coins->alignment = engine::TextAnchor::MiddleRight;
    screen.coins->GetGameObject().GetComponent<engine::RectTransform>()->anchoredPosition = {350.0f, 0.0f};
    UiLabel("Level Text", bar->GetTransform(), {300.0f, 90.0f}, "Level 4", 64.0f)
        ->GetGameObject()
        .GetComponent<engine::RectTransform>()
        ->anchoredPosition = {-330.0f, 0.0f};
    engine::Image* track = UiImage("Level Progress Bar", bar->GetTransform(), {360.0f, 36.0f},
                                   {0.1f, 0.1f, 0.1f, 0.9f}, engine::ImageType::Rounded);
    track->cornerRadius = 18.0f;
    // The fill is 8 units smaller than its track in both directions, and its radius of 14 is again
    // half its height.
    screen.progress = UiImage("Fill", track->GetTransform(), {352.0f, 28.0f}, {0.95f, 0.75f, 0.2f, 1.0f},
                              engine::ImageType::Rounded);
    screen.progress->cornerRadius = 14.0f;
    screen.progress->borderWidth = 0.0f;
    screen.progress->fillMethod = engine::FillMethod::Horizontal;
    screen.progress->SetFillAmount(0.4f);

    engine::Image* drawer = UiImage("Upgrade Screen", root->transform, {0.0f, 1400.0f},
                                    {0.08f, 0.1f, 0.14f, 0.92f}, engine::ImageType::Rounded);
    auto* drawerRect = drawer->GetGameObject().GetComponent<engine::RectTransform>();
    drawerRect->anchorMin = {0.0f, 0.0f};
    drawerRect->anchorMax = {1.0f, 0.0f};
    drawerRect->pivot = {0.5f, 0.0f};
    drawer->GetGameObject().AddComponent<engine::CanvasGroup>();

    engine::RectTransform* strip = UiRect("Strip", drawer->GetTransform(), {0.0f, 360.0f});
    strip->anchorMin = {0.0f, 1.0f};
    strip->anchorMax = {1.0f, 1.0f};
    strip->pivot = {0.5f, 1.0f};
    strip->GetGameObject().AddComponent<engine::RectMask2D>();
    engine::RectTransform* content = UiRect("Content", strip->GetTransform(), {0.0f, 0.0f});
    content->anchorMin = {0.0f, 0.0f};
    // Both x anchors are 0, so the strip gives the content no width; fitWidth below lets the
    // layout supply it. Eight buttons of 240, seven gaps of 20 and 40 of padding come to 2100, and
    // the mask on the strip clips what does not fit.
    content->anchorMax = {0.0f, 1.0f};
    content->pivot = {0.0f, 0.5f};
    auto* stripLayout = content->GetGameObject().AddComponent<engine::HorizontalLayoutGroup>();
    stripLayout->padding = {20.0f, 20.0f, 15.0f, 15.0f};
    stripLayout->spacing = 20.0f;
    stripLayout->childAlignment = engine::TextAnchor::MiddleLeft;
    stripLayout->fitWidth = true;
    for (int i = 0; i < 8; ++i)
    {
        UnitButton(content->GetTransform(), i);
    }

    engine::RectTransform* viewport = UiRect("Rows", drawer->GetTransform(), {0.0f, 0.0f});
    Stretch(*viewport, {0.0f, 0.0f}, {1.0f, 1.0f});
    // Set after Stretch, which would otherwise reset it to zero. The 420 taken from the height
    // covers the strip's 360 plus 60 of margin, and the offset below moves the area down, away
    // from the strip.
    viewport->sizeDelta = {-40.0f, -420.0f};
    viewport->anchoredPosition = {0.0f, -190.0f};
    viewport->GetGameObject().AddComponent<engine::RectMask2D>();
    engine::RectTransform* column = UiRect("Column", viewport->GetTransform(), {0.0f, 0.0f});
    column->anchorMin = {0.0f, 1.0f};
    column->anchorMax = {1.0f, 1.0f};
    column->pivot = {0.5f, 1.0f};
    auto* rows = column->GetGameObject().AddComponent<engine::VerticalLayoutGroup>();
    rows->spacing = 14.0f;
    rows->controlChildWidth = true;
    // The column starts with no height of its own and takes it from the rows: six of 150 and five
    // gaps of 14 make 970.
    rows->fitHeight = true;
    for (int i = 0; i < 6; ++i)
    {
        UpgradeRow(column->GetTransform(), i);
    }
    return screen;
}

} // namespace bench_support
