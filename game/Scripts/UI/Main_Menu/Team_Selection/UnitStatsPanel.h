#pragma once
// UnitStatsPanel: one stat line of the team screen's viewer: the stat's icon, its name and its value.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <string>

namespace engine
{
class Image;
class Text;
} // namespace engine

namespace game
{

class UnitStatsPanel : public engine::Behaviour
{
public:
    // Authored.
    engine::ObjectRef<engine::Image> iconImage;
    engine::ObjectRef<engine::Text> titleText;
    engine::ObjectRef<engine::Text> valueText;

    // `icon` is an atlas sprite; the value is written with two decimals ("12.50").
    void Show(const std::string& icon, const std::string& title, float value);
};

} // namespace game
