/*
 * Builds weapon, projectile and effect objects out of JSON records. Register declares the record
 * types, then hands the template registry one factory per asset path found in the three folders. A
 * factory fetches its record through CachedData, creates an object named after the path and copies
 * the fields into its components through range-checked reads; the weapon and projectile factories
 * first use the record's "kind" to choose the component. ShotCount reads the same weapon records
 * without building anything, and Register passes it to the unit settings as their source of
 * magazine sizes.
 */
#include "Scripts/Game/Weapons/WeaponTemplates.h"

#include "Generated/LayerIds.h"
#include "Generated/LayerMaskIds.h"
#include "Scripts/Game/Characters/Units/UnitSettings.h"
#include "Scripts/Game/SFX/SoundManager.h"
#include "Scripts/Game/Visuals/EffectRanges.h"
#include "Scripts/Game/Visuals/Visuals.h"
#include "Scripts/Game/Weapons/Projectiles/Rocket.h"
#include "Scripts/Game/Weapons/Projectiles/SelfAimingBullet.h"
#include "Scripts/Game/Weapons/RocketLauncher.h"
#include "Scripts/Game/Weapons/Shotgun.h"
#include "Scripts/Game/Weapons/SniperRiffle.h"
#include "Scripts/Helpers/DestroyAfterTime.h"
#include "Scripts/Helpers/DisableAfterTime.h"
#include "engine/assets/Assets.h"
#include "engine/assets/Templates.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

#include <mutex>
#include <string>
#include <vector>

namespace game
{

namespace
{
constexpr std::string_view LogTag = "Weapons";

// Sane ranges of the authored numbers (world units, seconds, world units per second). A shot needs a
// magazine and a bullet that moves; effects are built per copy, so their counts bound memory too.
constexpr engine::IntRange ShotCountRange{1, 10000};
constexpr engine::IntRange PelletCountRange{1, 100};
constexpr engine::FloatRange WeaponRangeRange{0.0f, 1000.0f};
constexpr engine::FloatRange ShakePowerRange{0.0f, 10.0f};
constexpr engine::FloatRange ArcHeightRange{0.0f, 100.0f};
constexpr engine::IntRange CleaveCountRange{0, 1000};
constexpr engine::FloatRange ProjectileRadiusRange = engine::FloatRange::Above(0.0f, 10.0f);
constexpr engine::FloatRange DamageRadiusRange{0.0f, 100.0f};
using namespace EffectRanges;

// The authored records behind the templates. They keep their JSON as read: the factories pick the
// fields of the component the "kind" names, so one record type serves every kind of its folder.
class TemplateSettings : public engine::Asset
{
public:
    // The kept JSON has to live in the asset itself, because CachedData hands out a pointer to
    // this member rather than a copy.
    engine::AssetData data;
    void Read(engine::AssetReader& reader) override { data = reader.Keep(); }
};
class WeaponSettings final : public TemplateSettings
{
public:
    static constexpr const char* TypeName = "WeaponSettings";
};
class ProjectileSettings final : public TemplateSettings
{
public:
    static constexpr const char* TypeName = "ProjectileSettings";
};
class EffectSettings final : public TemplateSettings
{
public:
    static constexpr const char* TypeName = "EffectSettings";
};

// Loaded once per world by the asset loader and kept there.
template <class T> const engine::AssetData* CachedData(std::string_view path)
{
    // The result points into the loaded asset, so it is good only while that asset stays loaded.
    // It is null when Load yields nothing, and the callers test for that before they make a
    // reader.
    const T* settings = engine::Assets::Load<T>(path);
    return settings ? &settings->data : nullptr;
}

std::string TypeOf(const engine::AssetReader& reader)
{
    // Starts empty, so a record without a "kind" matches none of the names the factories compare
    // with. It then ends in their fallback branch, which logs the empty name and builds the basic
    // component.
    std::string type;
    reader.Read("kind", type);
    return type;
}

// The pooled sphere body every bullet and rocket flies with.
void AddBody(engine::GameObject& object, const engine::AssetReader& reader, bool trigger, bool gravity)
{
    object.layer = LayerIds::ProjectileIndex;
    auto* body = object.AddComponent<engine::Rigidbody>();
    body->useGravity = gravity;
    body->freezeRotation = true;
    // Speculative continuous detection looks ahead along the body's motion, so a quick projectile
    // does not skip past a thin collider between two physics steps.
    body->collisionDetectionMode = engine::CollisionDetectionMode::ContinuousSpeculative;
    auto* sphere = object.AddComponent<engine::SphereCollider>();
    // Bullets pass true here and only report overlaps; rockets pass false and collide as solid
    // bodies.
    sphere->isTrigger = trigger;
    reader.Read("radius", sphere->radius, ProjectileRadiusRange, false);
}

void ReadProjectile(Projectile& projectile, const engine::AssetReader& reader)
{
    reader.Read("cleaveCount", projectile.cleaveCount, CleaveCountRange);
    reader.Read("impactPrefab", projectile.impactPrefab);
    reader.Read("impactUp", projectile.impactUp, false);
    reader.Read("disableOutOfScreen", projectile.disableOutOfScreen, false);
    // Set in code and not read from the record, so both projectile branches get the same enemy
    // mask whatever the asset holds.
    projectile.enemyLayer = LayerMaskIds::Enemy;
}

// Works in two branches. A rocket is finished and returned early, since it has its own body
// settings, trail and timer; the other kinds share the bullet code below. A path without a record
// gives null before any object is created.
engine::GameObject* BuildProjectile(const std::string& path)
{
    const engine::AssetData* data = CachedData<ProjectileSettings>(path);
    if (!data)
    {
        return nullptr;
    }
    const engine::AssetReader reader = data->Reader(path);
    const std::string type = TypeOf(reader);
    // The name is the last part of the path: "Projectiles/Rifle Bullet" gives "Rifle Bullet".
    // Without a slash rfind returns npos, and npos + 1 wraps to 0, so the whole path becomes the
    // name.
    engine::GameObject* object = engine::GameObject::Create(path.substr(path.rfind('/') + 1));
    // Zero stands for no time limit: both branches below add a timer component only for a value
    // above zero.
    float lifeTime = 0.0f;
    reader.Read("lifeTime", lifeTime, LifeTimeRange, false);
    if (type == "Rocket")
    {
        // Solid and under gravity, the reverse of the bullets, which are weightless triggers.
        AddBody(*object, reader, false, true);
        auto* rocket = object->AddComponent<Rocket>();
        ReadProjectile(*rocket, reader);
        reader.Read("damageRadius", rocket->damageRadius, DamageRadiusRange);
        // The trail is a child of the rocket, so it follows the flight; the rocket also keeps a
        // pointer to it in trailEffect.
        engine::GameObject* trail = engine::GameObject::Create("Trail", &object->transform);
        auto* smoke = trail->AddComponent<engine::ParticleSystem>();
        smoke->looping = true;
        smoke->startColor = engine::Color{0.6f, 0.6f, 0.6f, 0.8f};
        rocket->trailEffect = trail;
        if (lifeTime > 0.0f)
        {
            // Rockets get the destroying timer, while bullets further down get the disabling one,
            // because a disabled object still exists and can be fired again from a pool.
            object->AddComponent<DestroyAfterTime>()->lifeTime = lifeTime;
        }
        Visuals::AttachProjectile(*object, path);
        return object;
    }
    AddBody(*object, reader, true, false);
    // Held as the base type, so the shared reads after the branches fill a plain and a self-aiming
    // bullet alike.
    Bullet* bullet = nullptr;
    if (type == "SelfAimingBullet")
    {
        bullet = object->AddComponent<SelfAimingBullet>();
    }
    else
    {
        if (type != "Bullet")
        {
            // An unknown kind is logged and still yields a working object, so a misspelt record
            // does not leave the caller with null.
            engine::Log::Error(LogTag, "{}: unknown projectile type '{}'; built as a Bullet", path, type);
        }
        bullet = object->AddComponent<Bullet>();
    }
    ReadProjectile(*bullet, reader);
    reader.Read("speed", bullet->speed, BulletSpeedRange);
    if (lifeTime > 0.0f)
    {
        object->AddComponent<DisableAfterTime>()->lifeTime = lifeTime;
    }
    Visuals::AttachProjectile(*object, path);
    return object;
}

engine::GameObject* BuildEffect(const std::string& path)
{
    const engine::AssetData* data = CachedData<EffectSettings>(path);
    if (!data)
    {
        return nullptr;
    }
    const engine::AssetReader reader = data->Reader(path);
    engine::GameObject* object = engine::GameObject::Create(path.substr(path.rfind('/') + 1));
    auto* particles = object->AddComponent<engine::ParticleSystem>();
    reader.Read("duration", particles->duration, EffectSecondsRange, false);
    reader.Read("burstCount", particles->burstCount, ParticleCountRange, false);
    reader.Read("emissionRate", particles->emissionRate, EmissionRateRange, false);
    reader.Read("shapeAngle", particles->shapeAngle, AngleRange, false);
    // These locals exist because the record holds one number where the component holds a min and
    // max pair. The pair is replaced only when Read reports success; otherwise the component keeps
    // its own.
    float speed = particles->startSpeed.min;
    if (reader.Read("startSpeed", speed, EffectSpeedRange, false))
    {
        // The authored number is the upper end and half of it the lower: a startSpeed of 8 gives
        // speeds from 4 to 8. Size and particle lifetime follow the same pattern.
        particles->startSpeed = {speed * 0.5f, speed};
    }
    float size = particles->startSize.min;
    if (reader.Read("startSize", size, EffectSizeRange, false))
    {
        particles->startSize = {size * 0.5f, size};
    }
    float particleLife = particles->startLifetime.max;
    if (reader.Read("particleLifetime", particleLife, EffectSecondsRange, false))
    {
        particles->startLifetime = {particleLife * 0.5f, particleLife};
    }
    std::vector<float> color;
    if (reader.Read("startColor", color, ColorRange, false))
    {
        // The length must be checked before indexing. Three values get an alpha of 1, four bring
        // their own, and another length is reported while startColor stays as the component has
        // it.
        if (color.size() == 3 || color.size() == 4)
        {
            particles->startColor = {color[0], color[1], color[2], color.size() == 4 ? color[3] : 1.0f};
        }
        else
        {
            reader.Error("startColor", "must be [r, g, b] or [r, g, b, a]; white is used");
        }
    }
    reader.Read("gravityModifier", particles->gravityModifier, GravityModifierRange, false);
    reader.Read("shapeRadius", particles->shapeRadius, EffectSizeRange, false);
    reader.Read("maxParticles", particles->maxParticles, ParticleCountRange, false);
    // Assigned whether or not the field is present, so a record without it plays on awake even if
    // the component's own default differs.
    bool playOnAwake = true;
    reader.Read("playOnAwake", playOnAwake, false);
    particles->playOnAwake = playOnAwake;
    // Declared outside the test because the fireball below needs it too.
    float lifeTime = 0.0f;
    if (reader.Read("lifeTime", lifeTime, LifeTimeRange, false) && lifeTime > 0.0f)
    {
        object->AddComponent<DisableAfterTime>()->lifeTime = lifeTime;
    }
    float fireball = 0.0f;
    if (reader.Read("fireball", fireball, false) && fireball > 0.0f)
    {
        // The fireball lasts as long as the effect object, or 1.5 seconds when the effect has no
        // limit: a lifeTime of 0.8 passes 0.8, a lifeTime of 0 passes 1.5.
        Visuals::AttachFireball(*object, fireball, lifeTime > 0.0f ? lifeTime : 1.5f);
    }
    return object;
}

// The branches add the component and read the fields only that kind has; everything the weapons
// share is read afterwards through the base pointer. A new kind therefore needs just its own
// branch, as long as it sets weapon.
engine::GameObject* BuildWeapon(const std::string& path)
{
    const engine::AssetData* data = CachedData<WeaponSettings>(path);
    if (!data)
    {
        return nullptr;
    }
    const engine::AssetReader reader = data->Reader(path);
    const std::string type = TypeOf(reader);
    engine::GameObject* object = engine::GameObject::Create(path.substr(path.rfind('/') + 1));
    // The muzzle is a child with a local offset, so the spawn point assigned further down moves
    // and turns with the weapon.
    engine::GameObject* muzzle = engine::GameObject::Create("Muzzle", &object->transform);
    reader.Read("muzzleOffset", muzzle->transform.localPosition, false);
    Weapon* weapon = nullptr;
    if (type == "Shotgun")
    {
        auto* shotgun = object->AddComponent<Shotgun>();
        reader.Read("shotBulletCount", shotgun->shotBulletCount, PelletCountRange);
        weapon = shotgun;
    }
    else if (type == "SniperRiffle")
    {
        weapon = object->AddComponent<SniperRiffle>();
    }
    else if (type == "RocketLauncher")
    {
        auto* launcher = object->AddComponent<RocketLauncher>();
        reader.Read("maxHeight", launcher->maxHeight, ArcHeightRange);
        reader.Read("minHeight", launcher->minHeight, ArcHeightRange);
        weapon = launcher;
    }
    else
    {
        if (type != "Weapon")
        {
            engine::Log::Error(LogTag, "{}: unknown weapon type '{}'; built as a Weapon", path, type);
        }
        weapon = object->AddComponent<Weapon>();
    }
    weapon->projectileSpawnPoint = &muzzle->transform;
    reader.Read("shotCount", weapon->shotCount, ShotCountRange);
    reader.Read("range", weapon->range, WeaponRangeRange);
    reader.Read("power", weapon->power, ShakePowerRange);
    reader.Read("projectilePrefab", weapon->projectilePrefab);
    reader.Read("animator", weapon->animator, false);
    reader.Read("muzzleFlashPrefab", weapon->muzzleFlashPrefab, false);
    SFX::Read(reader, "sfx", weapon->sfx, false);
    auto* source = object->AddComponent<engine::AudioSource>();
    // Shots are gameplay effects: the sound-effects switch silences them with the rest.
    source->outputAudioMixerGroup = SoundManager::GameplayMixerGroup();
    // Binds the sounds read above to this weapon's own source, which already has its mixer group
    // at this point.
    weapon->sfx.SetAudioSource(source);
    return object;
}

void RegisterFolder(std::string_view folder, engine::GameObject* (*build)(const std::string&))
{
    for (const std::string& path : engine::Assets::List(folder, false))
    {
        // The path is captured by value because the loop's string dies with the list, while the
        // stored factory may run long after.
        engine::Templates::Register(path, [path, build] { return build(path); });
    }
}
} // namespace

void WeaponTemplates::Register()
{
    static std::once_flag types;
    // The record types are registered once per process, however often Register runs. The folder
    // passes stay outside, because templates belong to the current world and have to be registered
    // again for each new one.
    std::call_once(types,
                   []
                   {
                       engine::Assets::RegisterType<WeaponSettings>();
                       engine::Assets::RegisterType<ProjectileSettings>();
                       engine::Assets::RegisterType<EffectSettings>();
                   });
    RegisterFolder(WeaponsFolder, &BuildWeapon);
    RegisterFolder(ProjectilesFolder, &BuildProjectile);
    RegisterFolder(EffectsFolder, &BuildEffect);
    UnitSettings::SetWeaponShotCountSource(&WeaponTemplates::ShotCount);
}

// Has three outcomes: 1 without a record, the authored count when it is accepted, and the weapon's
// default when it is not. A record with a shotCount of 30 gives 30.
int WeaponTemplates::ShotCount(std::string_view weaponTemplatePath)
{
    const engine::AssetData* data = CachedData<WeaponSettings>(weaponTemplatePath);
    int shotCount = 1;
    if (!data)
    {
        return shotCount;
    }
    // A refused count reads as the weapon's own default, the magazine it is built with.
    shotCount = Weapon::DefaultShotCount;
    const engine::AssetReader reader = data->Reader(weaponTemplatePath);
    // Uses the same key and range as BuildWeapon. Change them together, or the unit roster will
    // show another magazine size than the weapon is built with.
    reader.Read("shotCount", shotCount, ShotCountRange);
    return shotCount;
}

} // namespace game
