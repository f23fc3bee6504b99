/*
 * Turns authored template records into game objects. Register makes the asset types known, then
 * gives engine::Templates one builder for each path listed in TemplatesFolder. A builder runs
 * Build, which loads the record, picks the function for its kind and adds the optional model last.
 * The record is kept as raw data, so each kind reads only the fields it uses, and a field that is
 * absent leaves the component's own default in place.
 */
#include "Scripts/Game/Abilities/AbilityTemplates.h"

#include "Generated/LayerIds.h"
#include "Scripts/Game/Abilities/AbilityBehaviours/AbilityDeviceVisual.h"
#include "Scripts/Game/Abilities/AbilityBehaviours/DestroyWhenRetired.h"
#include "Scripts/Game/Abilities/AbilityBehaviours/ExplosiveToyCar.h"
#include "Scripts/Game/Abilities/AbilityBehaviours/FlyingDrone.h"
#include "Scripts/Game/Abilities/AbilityBehaviours/GravityBomb.h"
#include "Scripts/Game/Abilities/AbilityEffects/AbilityEffectAreaShot.h"
#include "Scripts/Game/Abilities/AbilityEffects/AbilityEffectDeathShot.h"
#include "Scripts/Game/Abilities/AbilityEffects/AbilityEffectExplosion.h"
#include "Scripts/Game/Abilities/AbilityEffects/AbilityEffectExplosiveToyCars.h"
#include "Scripts/Game/Abilities/AbilityEffects/AbilityEffectFlyingDrone.h"
#include "Scripts/Game/Abilities/AbilityEffects/AbilityEffectGravityBomb.h"
#include "Scripts/Game/Abilities/AbilityEffects/AbilityEffectLightningStrike.h"
#include "Scripts/Game/Abilities/AbilityEffects/AbilityEffectRandomCarpetBombing.h"
#include "Scripts/Game/Abilities/AbilityFilters/AbilityFilterByCharacterType.h"
#include "Scripts/Game/Abilities/AbilitySettings.h"
#include "Scripts/Game/Visuals/EffectRanges.h"
#include "Scripts/Game/Visuals/Visuals.h"
#include "Scripts/Game/Weapons/Projectiles/Bullet.h"
#include "Scripts/Helpers/DestroyAfterTime.h"
#include "Scripts/Helpers/DisableAfterTime.h"
#include "engine/assets/Assets.h"
#include "engine/assets/Templates.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

#include <mutex>
#include <string>

namespace game
{

namespace
{
constexpr std::string_view LogTag = "abilities";

// Sane ranges of the authored numbers (seconds, world units, per second, degrees). Templates are built
// per copy, so particle counts bound memory; a drone that fires with no pause would shoot every frame.
using namespace EffectRanges;
// Ranges made with Above leave out 0 itself: a body radius, fire rate or mass must be greater than
// 0, while a blast radius or an agent speed may be 0.
constexpr engine::FloatRange BodyRadiusRange = engine::FloatRange::Above(0.0f, 10.0f);
constexpr engine::IntRange CleaveCountRange{0, 1000};
constexpr engine::FloatRange AgentSpeedRange{0.0f, 1000.0f};
constexpr engine::FloatRange AngularSpeedRange{0.0f, 10000.0f};
constexpr engine::FloatRange BlastRadiusRange{0.0f, 100.0f};
constexpr engine::FloatRange FireRateRange = engine::FloatRange::Above(0.0f, 60.0f);
constexpr engine::FloatRange DistanceRange{0.0f, 100.0f};
constexpr engine::FloatRange MassRange = engine::FloatRange::Above(0.0f, 10000.0f);

// The authored record behind a template, kept as read: the builder picks the fields its kind uses.
// Loaded once per world, so objects made in battle read no files.
class AbilityTemplateSettings final : public engine::Asset
{
public:
    static constexpr const char* TypeName = "AbilityTemplateSettings";
    engine::AssetData data;
    // Keeps the data beyond this call, because Build makes a new reader from it for each copy of
    // the template.
    void Read(engine::AssetReader& reader) override { data = reader.Keep(); }
};

// Returns the part after the last slash, so "A/B/Car" gives "Car". Without a slash rfind returns
// npos, and npos + 1 wraps to 0, so the whole path becomes the name.
std::string NameOf(const std::string& path)
{
    return path.substr(path.rfind('/') + 1);
}

// Touches `out` only after both the read and the length check have passed, so a malformed colour
// never leaves it half changed. Three numbers get an alpha of 1: [1, 0.5, 0] becomes (1, 0.5, 0,
// 1).
void ReadColor(const engine::AssetReader& reader, std::string_view field, engine::Color& out)
{
    std::vector<float> values;
    if (!reader.Read(field, values, ColorRange, false))
    {
        return;
    }
    if (values.size() != 3 && values.size() != 4)
    {
        reader.Error(field, "must be a colour [r, g, b] or [r, g, b, a]; keeping the default");
        return;
    }
    out = {values[0], values[1], values[2], values.size() == 4 ? values[3] : 1.0f};
}

// A particle effect on `object` from the fields of `reader` (all optional).
engine::ParticleSystem* AddParticles(engine::GameObject& object, const engine::AssetReader& reader)
{
    auto* particles = object.AddComponent<engine::ParticleSystem>();
    reader.Read("duration", particles->duration, EffectSecondsRange, false);
    reader.Read("looping", particles->looping, false);
    reader.Read("playOnAwake", particles->playOnAwake, false);
    reader.Read("burstCount", particles->burstCount, ParticleCountRange, false);
    reader.Read("emissionRate", particles->emissionRate, EmissionRateRange, false);
    reader.Read("shapeAngle", particles->shapeAngle, AngleRange, false);
    reader.Read("shapeRadius", particles->shapeRadius, EffectSizeRange, false);
    reader.Read("gravityModifier", particles->gravityModifier, GravityModifierRange, false);
    reader.Read("maxParticles", particles->maxParticles, ParticleCountRange, false);
    // One authored number sets a whole range: it becomes the maximum and half of it the minimum,
    // so a startSpeed of 6 gives speeds from 3 to 6. The pair is written only when the field was
    // read; otherwise the component's own minimum and maximum stay, whatever their ratio. Size and
    // lifetime below work the same way.
    float speed = particles->startSpeed.max;
    if (reader.Read("startSpeed", speed, EffectSpeedRange, false))
    {
        particles->startSpeed = {speed * 0.5f, speed};
    }
    float size = particles->startSize.max;
    if (reader.Read("startSize", size, EffectSizeRange, false))
    {
        particles->startSize = {size * 0.5f, size};
    }
    // This is the life of a single particle. The similar field "lifeTime", read by AddLifeTime,
    // ends the whole object.
    float lifetime = particles->startLifetime.max;
    if (reader.Read("particleLifetime", lifetime, EffectSecondsRange, false))
    {
        particles->startLifetime = {lifetime * 0.5f, lifetime};
    }
    ReadColor(reader, "color", particles->startColor);
    return particles;
}

// A nested effect ("muzzleFlash": {...}) as a child; none when the field is absent.
engine::ParticleSystem* AddChildParticles(engine::GameObject& parent, const engine::AssetReader& reader,
                                          std::string_view field, std::string name)
{
    const std::optional<engine::AssetReader> nested = reader.Object(field, false);
    if (!nested)
    {
        return nullptr;
    }
    const engine::AssetReader& nestedReader = *nested;
    engine::GameObject* child = engine::GameObject::Create(std::move(name), &parent.transform);
    // The offset is relative to the parent, since the child was created under its transform.
    nestedReader.Read("offset", child->transform.localPosition, false);
    return AddParticles(*child, nestedReader);
}

// Gives the object a timer that ends it: pooled objects are disabled so that they can be used
// again, the others are destroyed.
void AddLifeTime(engine::GameObject& object, const engine::AssetReader& reader, bool pooled)
{
    float lifeTime = 0.0f;
    // Written as !(lifeTime > 0) so that NaN is turned away along with 0 and negative values. In
    // those cases, as with an absent field, no timer is added and something else has to end the
    // object.
    if (!reader.Read("lifeTime", lifeTime, LifeTimeRange, false) || !(lifeTime > 0.0f))
    {
        return;
    }
    if (pooled)
    {
        object.AddComponent<DisableAfterTime>()->lifeTime = lifeTime;
    }
    else
    {
        object.AddComponent<DestroyAfterTime>()->lifeTime = lifeTime;
    }
}

void BuildVisual(engine::GameObject& object, const engine::AssetReader& reader)
{
    bool pooled = false;
    reader.Read("pooled", pooled, false);
    AddParticles(object, reader);
    AddLifeTime(object, reader, pooled);
    float fireball = 0.0f;
    if (reader.Read("fireball", fireball, false) && fireball > 0.0f)
    {
        // Read again because AddLifeTime keeps its value to itself. A lifeTime of 2 passes 2 on to
        // the fireball; 0 or no field passes 1.5, although AddLifeTime then adds no timer to the
        // object.
        float lifeTime = 0.0f;
        reader.Read("lifeTime", lifeTime, false);
        Visuals::AttachFireball(object, fireball, lifeTime > 0.0f ? lifeTime : 1.5f);
    }
}

void BuildBullet(engine::GameObject& object, const engine::AssetReader& reader)
{
    object.layer = LayerIds::ProjectileIndex;
    auto* body = object.AddComponent<engine::Rigidbody>();
    // Without gravity and with rotation frozen, physics neither bends the bullet's path downwards
    // nor makes it tumble.
    body->useGravity = false;
    body->freezeRotation = true;
    auto* sphere = object.AddComponent<engine::SphereCollider>();
    // As a trigger the sphere reports what it meets without pushing it or being stopped by it,
    // which a bullet that may pass through several targets needs.
    sphere->isTrigger = true;
    reader.Read("radius", sphere->radius, BodyRadiusRange, false);
    auto* bullet = object.AddComponent<Bullet>();
    bullet->myRigidbody = body;
    // Speed and cleaveCount are read without the closing false, which makes them required, unlike
    // the optional fields around them.
    reader.Read("speed", bullet->speed, BulletSpeedRange);
    reader.Read("cleaveCount", bullet->cleaveCount, CleaveCountRange);
    reader.Read("impactPrefab", bullet->impactPrefab, false);
    reader.Read("impactUp", bullet->impactUp, false);
    reader.Read("disableOutOfScreen", bullet->disableOutOfScreen, false);
    // Layers of the swept ray test; 0 leaves the hits to the trigger, one per collider it passes.
    reader.Read("enemyLayer", bullet->enemyLayer, false);
    // Passing false selects DestroyAfterTime, so an expired bullet is destroyed and not merely
    // disabled.
    AddLifeTime(object, reader, false);
    object.AddComponent<DestroyWhenRetired>();
}

void BuildToyCar(engine::GameObject& object, const engine::AssetReader& reader)
{
    auto* agent = object.AddComponent<engine::NavMeshAgent>();
    reader.Read("speed", agent->speed, AgentSpeedRange, false);
    reader.Read("acceleration", agent->acceleration, AgentSpeedRange, false);
    reader.Read("angularSpeed", agent->angularSpeed, AngularSpeedRange, false);
    reader.Read("agentRadius", agent->radius, BodyRadiusRange, false);
    reader.Read("agentHeight", agent->height, BodyRadiusRange, false);
    // No stopping distance and no automatic braking: the agent drives right up to its goal at
    // speed instead of slowing down and halting short of it.
    agent->stoppingDistance = 0.0f;
    agent->autoBraking = false;

    // The parts are nested as Lamp, Lights, Glow, so lampOffset moves all three together. Glow
    // exists only when the record has a "lights" field, but the Lights object is always made, so
    // lightsHolder is set either way.
    engine::GameObject* lamp = engine::GameObject::Create("Lamp", &object.transform);
    reader.Read("lampOffset", lamp->transform.localPosition, false);
    engine::GameObject* lights = engine::GameObject::Create("Lights", &lamp->transform);
    AddChildParticles(*lights, reader, "lights", "Glow");

    auto* car = object.AddComponent<ExplosiveToyCar>();
    // These pointers tie the car to the agent and the objects made above, which is why the
    // component comes after them.
    car->navMeshAgent = agent;
    car->lamp = lamp;
    car->lightsHolder = lights;
    reader.Read("rotationSpeed", car->rotationSpeed, AngularSpeedRange, false);
    reader.Read("explosionRadius", car->explosionRadius, BlastRadiusRange);
}

void BuildDrone(engine::GameObject& object, const engine::AssetReader& reader)
{
    engine::GameObject* shadow = engine::GameObject::Create("Shadow", &object.transform);
    engine::GameObject* muzzle = engine::GameObject::Create("Muzzle", &object.transform);
    reader.Read("muzzleOffset", muzzle->transform.localPosition, false);
    // Attached to the muzzle, so the flash sits at the point given to the drone as its
    // bulletSpawnPoint. The result is null when the record has no "muzzleFlash" field.
    engine::ParticleSystem* flash = AddChildParticles(*muzzle, reader, "muzzleFlash", "Muzzle Flash");
    if (flash)
    {
        // Set after the nested record has been read, so it overrides a playOnAwake written there:
        // the flash must not go off just because the drone appears.
        flash->playOnAwake = false;
    }

    auto* drone = object.AddComponent<FlyingDrone>();
    drone->shadow = shadow;
    drone->bulletSpawnPoint = muzzle;
    // May be null, as the flash is optional; code that uses it has to allow for that.
    drone->muzzleFlash = flash;
    // The fire rate and the bullet prefab are the drone's two required fields; the other numbers
    // fall back to FlyingDrone's defaults.
    reader.Read("fireRate", drone->fireRate, FireRateRange);
    reader.Read("inaccuracyAmount", drone->inaccuracyAmount, DistanceRange, false);
    reader.Read("bulletPrefab", drone->bulletPrefab);
    SFX::Read(reader, "shootSfx", drone->shootSfx, false);
    reader.Read("height", drone->height, DistanceRange, false);
    reader.Read("maxSpeed", drone->maxSpeed, AgentSpeedRange, false);
    reader.Read("noiseScale", drone->noiseScale, DistanceRange, false);
    reader.Read("noiseAmplitude", drone->noiseAmplitude, DistanceRange, false);
    reader.Read("floatingRadius", drone->floatingRadius, DistanceRange, false);
}

void BuildBomb(engine::GameObject& object, const engine::AssetReader& reader)
{
    // Bombs share the bullets' layer, so a change to that layer's collision rules affects both.
    object.layer = LayerIds::ProjectileIndex;
    auto* body = object.AddComponent<engine::Rigidbody>();
    reader.Read("mass", body->mass, MassRange, false);
    // Continuous detection keeps a fast falling bomb from passing through thin ground between two
    // physics steps.
    body->collisionDetectionMode = engine::CollisionDetectionMode::Continuous;
    auto* sphere = object.AddComponent<engine::SphereCollider>();
    reader.Read("radius", sphere->radius, BodyRadiusRange, false);
    auto* bomb = object.AddComponent<GravityBomb>();
    // The bomb is handed its own body and collider here, so both must be added before this point.
    bomb->rb = body;
    bomb->bombCollider = sphere;
    reader.Read("armDelay", bomb->armDelay, EffectSecondsRange, false);
    SFX::Read(reader, "activationSFX", bomb->activationSFX, false);
    AddLifeTime(object, reader, false);
}

// The low-poly model a window shows for the object ("model"); none without the field.
void AddModel(engine::GameObject& object, const engine::AssetReader& reader)
{
    std::string model;
    if (!reader.Read("model", model, false))
    {
        return;
    }
    // Checked before the component is added, so an unknown name costs the object its model but
    // leaves the rest of it intact.
    if (!AbilityDeviceVisual::IsKnownModel(model))
    {
        reader.Error("model", fmt::format("names no model ('{}'); the object shows no model", model));
        return;
    }
    object.AddComponent<AbilityDeviceVisual>()->model = model;
}

// Makes one new object for each call. Null comes back only when the record cannot be loaded; past
// that point an object is always returned, whatever its kind says.
engine::GameObject* Build(const std::string& path)
{
    const AbilityTemplateSettings* settings = engine::Assets::Load<AbilityTemplateSettings>(path);
    if (!settings)
    {
        return nullptr;
    }
    const engine::AssetReader reader = settings->data.Reader(path);
    // Starts empty, so a record that gives no kind matches none of the names below, is logged as
    // unknown and is built as a Visual.
    std::string kind;
    reader.Read("kind", kind);
    engine::GameObject* object = engine::GameObject::Create(NameOf(path));
    if (kind == "Bullet")
    {
        BuildBullet(*object, reader);
    }
    else if (kind == "ExplosiveToyCar")
    {
        BuildToyCar(*object, reader);
    }
    else if (kind == "FlyingDrone")
    {
        BuildDrone(*object, reader);
    }
    else if (kind == "GravityBomb")
    {
        BuildBomb(*object, reader);
    }
    else
    {
        // Both the real Visual kind and unknown kinds reach this branch; only the unknown ones are
        // logged.
        if (kind != "Visual")
        {
            engine::Log::Error(LogTag, "{}: unknown template kind '{}'; built as a Visual", path, kind);
        }
        BuildVisual(*object, reader);
    }
    // Runs after the kind's own builder and for every kind, so a new kind gets the "model" field
    // without further work.
    AddModel(*object, reader);
    return object;
}
} // namespace

void AbilityTemplates::Register()
{
    // The flag is static, so the types are registered once per process even if several threads
    // call Register together. The loop over the templates lies outside call_once and runs on each
    // call.
    static std::once_flag types;
    std::call_once(types,
                   []
                   {
                       engine::Assets::RegisterType<AbilityTemplateSettings>();
                       engine::Assets::RegisterType<AbilitySettings>();
                       // The base's name is passed along because AbilitySettings refers to filters
                       // and effects by their base classes, not by the concrete ones. A new filter
                       // or effect type needs its own line in this block.
                       engine::Assets::RegisterType<AbilityFilterByCharacterType>(
                           AbilityFilterBase::TypeName);
                       const std::string_view effect = AbilityEffectBase::TypeName;
                       engine::Assets::RegisterType<AbilityEffectAreaShot>(effect);
                       engine::Assets::RegisterType<AbilityEffectDeathShot>(effect);
                       engine::Assets::RegisterType<AbilityEffectExplosion>(effect);
                       engine::Assets::RegisterType<AbilityEffectLightningStrike>(effect);
                       engine::Assets::RegisterType<AbilityEffectRandomCarpetBombing>(effect);
                       engine::Assets::RegisterType<AbilityEffectExplosiveToyCars>(effect);
                       engine::Assets::RegisterType<AbilityEffectFlyingDrone>(effect);
                       engine::Assets::RegisterType<AbilityEffectGravityBomb>(effect);
                   });
    for (const std::string& path : engine::Assets::List(TemplatesFolder, false))
    {
        // The path is captured by value because the builder is kept beyond this loop, where a
        // reference to the loop's string would dangle. Nothing is built by the loop itself; the
        // lambda calls Build when it is invoked.
        engine::Templates::Register(path, [path] { return Build(path); });
    }
}

} // namespace game
