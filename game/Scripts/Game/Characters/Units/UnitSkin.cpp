/*
 * Registers a factory for each skin record and builds the model from it: a scaled root with an
 * animator, a weapon slot child, the UnitInfo that points to the slot, and the visuals. A record
 * that cannot be loaded is replaced by default values.
 */
#include "Scripts/Game/Characters/Units/UnitSkin.h"

#include "Generated/ResourceCatalog.h"
#include "Scripts/Game/Characters/Units/UnitInfo.h"
#include "Scripts/Game/Visuals/Visuals.h"
#include "engine/animation/Animator.h"
#include "engine/assets/Templates.h"
#include "engine/core/GameObject.h"

namespace game
{

void UnitSkin::Read(engine::AssetReader& reader)
{
    reader.Read("weaponSlot", weaponSlot, false);
    reader.Read("scale", scale, false);
}

void UnitSkin::Validate(engine::AssetReader& reader)
{
    // The fallback comes from a fresh UnitSkin, so it follows the header's default.
    reader.RequirePositive("scale", scale, UnitSkin().scale);
}

void UnitSkin::RegisterTemplates()
{
    for (const auto& skin : ResourceCatalog::Unit_Skins::GetContents<UnitSkin>())
    {
        std::string path(skin.path);
        // The path is captured by value because the loop's string is gone by the time the factory
        // runs.
        engine::Templates::Register(path, [path] { return Build(path); });
    }
}

engine::GameObject* UnitSkin::Build(const std::string& resourcePath)
{
    const UnitSkin defaults;
    const UnitSkin* loaded = engine::Assets::Load<UnitSkin>(resourcePath);
    const UnitSkin& skin = loaded ? *loaded : defaults;

    const std::size_t slash = resourcePath.rfind('/');
    // Named after the last path segment: "Unit Skins/Rifleman" gives "Rifleman", and a path
    // without a slash is used whole.
    engine::GameObject* root = engine::GameObject::Create(
        slash == std::string::npos ? resourcePath : resourcePath.substr(slash + 1));
    root->transform.localScale = engine::Vector3::One() * skin.scale;
    // The controller comes with the weapon; the unit installs it.
    root->AddComponent<engine::Animator>();

    engine::GameObject* slot = engine::GameObject::Create(WeaponSlotName, &root->transform);
    slot->transform.localPosition = skin.weaponSlot;
    root->AddComponent<UnitInfo>()->slotWeapon = &slot->transform;
    Visuals::AttachSoldier(*root, resourcePath);
    return root;
}

} // namespace game
