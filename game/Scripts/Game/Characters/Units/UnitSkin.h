#pragma once
// UnitSkin: the model a roster entry wears, stored at its template path ("Unit Skins/Rifleman" is
// both the template and this record). The model carries the animator the unit drives (its
// controller comes with the weapon) and the slot the weapon hangs from.
//
//   {"type": "UnitSkin", "weaponSlot": [0.22, 1.25, 0.35], "scale": 1.0}
//
// The slot is in the model's own space, world units; its forward is the model's forward.

#include "engine/assets/Assets.h"
#include "engine/core/Math.h"

#include <string>

namespace engine
{
class GameObject;
}

namespace game
{

class UnitSkin : public engine::Asset
{
public:
    static constexpr const char* TypeName = "UnitSkin";
    static constexpr const char* Folder = "Unit Skins";
    static constexpr const char* WeaponSlotName = "Weapon Slot";

    engine::Vector3 weaponSlot{0.22f, 1.25f, 0.35f};
    // Uniform size of the model. [Limit: > 0]
    float scale = 1.0f;

    void Read(engine::AssetReader& reader) override;
    void Validate(engine::AssetReader& reader) override;

    // Registers a template for every skin record of the resource tree.
    static void RegisterTemplates();
    static engine::GameObject* Build(const std::string& resourcePath);
};

} // namespace game
