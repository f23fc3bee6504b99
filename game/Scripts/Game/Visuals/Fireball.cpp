#include "Scripts/Game/Visuals/Fireball.h"

#include "engine/core/GameObject.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace game
{

namespace
{

using engine::Color;
using engine::MeshBuilder;
using engine::MeshPlacement;
using engine::Quaternion;
using engine::Vector3;

// Channels above 1 outshine the lighting: fire glows on every face.
constexpr Color CoreColor{2.8f, 2.3f, 0.9f, 1.0f};
constexpr Color FlameColor{3.0f, 1.45f, 0.35f, 1.0f};
constexpr Color FlameDeep{2.4f, 0.7f, 0.15f, 1.0f};
constexpr Color SmokeColor{0.3f, 0.29f, 0.28f, 1.0f};
constexpr Color SmokeLight{0.42f, 0.4f, 0.38f, 1.0f};
constexpr Color Rubble{0.22f, 0.2f, 0.18f, 1.0f};
constexpr Color Ember{2.6f, 1.1f, 0.25f, 1.0f};

constexpr float Gravity = 9.81f;

// A ball of unit radius with lobes bulging out of it, so it reads as a billow, not a planet.
void Billow(MeshBuilder& b, Color main, Color lobes, int segments)
{
    b.Sphere(segments, segments / 2 + 1, 1.0f, main);
    const Vector3 bulges[] = {{0.55f, 0.3f, 0.2f},   {-0.5f, 0.35f, -0.3f}, {0.1f, 0.6f, -0.45f},
                              {-0.2f, -0.25f, 0.6f}, {0.35f, -0.3f, -0.5f}, {-0.1f, 0.7f, 0.35f}};
    for (const Vector3& bulge : bulges)
    {
        b.Sphere(7, 4, 0.55f, lobes, MeshPlacement{bulge});
    }
}

// A jagged chunk: two boxes at odd angles.
void Chunk(MeshBuilder& b, Color color)
{
    b.Box({0.22f, 0.14f, 0.18f}, color, MeshPlacement{{}, Quaternion::Euler(15.0f, 30.0f, 5.0f)});
    b.Box({0.14f, 0.12f, 0.16f}, color,
          MeshPlacement{{0.06f, 0.05f, 0.0f}, Quaternion::Euler(-20.0f, 0.0f, 40.0f)});
}

float Ease(float t)
{
    t = engine::Mathf::Clamp01(t);
    return t * t * (3.0f - 2.0f * t);
}

float EaseOut(float t)
{
    t = engine::Mathf::Clamp01(t);
    return 1.0f - (1.0f - t) * (1.0f - t);
}

// 1 until `from`, 0 from `to` on, smoothly between.
float FadeBetween(float u, float from, float to)
{
    return 1.0f - Ease((u - from) / (to - from));
}

std::uint32_t HashOf(Vector3 position)
{
    auto cell = [](float v)
    { return static_cast<std::uint32_t>(static_cast<std::int32_t>(std::floor(v * 4.0f))); };
    std::uint32_t h =
        cell(position.x) * 73856093u ^ cell(position.y) * 19349663u ^ cell(position.z) * 83492791u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    return h ^ (h >> 15);
}

// The debris' fixed spread: up and out on a golden-angle spiral, each with its own speed and spin.
struct Throw
{
    Vector3 direction;
    float speed;
    Vector3 spin; // degrees per second
};

Throw ThrowOf(int chunk)
{
    const float golden = 2.39996f;
    const float angle = golden * static_cast<float>(chunk);
    const float rise = 0.45f + 0.45f * std::fmod(0.618f * static_cast<float>(chunk + 1), 1.0f);
    const float out = std::sqrt(1.0f - rise * rise);
    const float speed = 0.75f + 0.5f * std::fmod(0.37f * static_cast<float>(chunk * 3 + 1), 1.0f);
    return {{std::cos(angle) * out, rise, std::sin(angle) * out},
            speed,
            {360.0f + 90.0f * static_cast<float>(chunk % 4), 200.0f * static_cast<float>(chunk % 3), 150.0f}};
}

} // namespace

engine::MeshRenderer* Fireball::PartRenderer(int part) const
{
    return part >= 0 && part < PartCount ? parts[static_cast<std::size_t>(part)].Get() : nullptr;
}

void Fireball::OnEnable()
{
    SceneVisual::OnEnable();
    age = 0.0f;
}

void Fireball::BuildVisual()
{
    engine::Transform& root = GetTransform();
    const engine::SharedMesh core =
        MeshBuilder::Shared("Fireball Core", [](MeshBuilder& b) { b.Sphere(10, 6, 1.0f, CoreColor); });
    const engine::SharedMesh flame =
        MeshBuilder::Shared("Fireball Flame", [](MeshBuilder& b) { Billow(b, FlameColor, FlameDeep, 10); });
    const engine::SharedMesh smoke =
        MeshBuilder::Shared("Fireball Smoke", [](MeshBuilder& b) { Billow(b, SmokeColor, SmokeLight, 8); });
    const engine::SharedMesh rubble =
        MeshBuilder::Shared("Fireball Rubble", [](MeshBuilder& b) { Chunk(b, Rubble); });
    const engine::SharedMesh ember =
        MeshBuilder::Shared("Fireball Ember", [](MeshBuilder& b) { Chunk(b, Ember); });
    const char* names[] = {"Fireball Core", "Fireball Flame", "Fireball Smoke"};
    for (int part = 0; part < PartCount; ++part)
    {
        const engine::SharedMesh& mesh = part == Core    ? core
                                         : part == Flame ? flame
                                         : part == Smoke ? smoke
                                         : part % 3 == 0 ? ember
                                                         : rubble;
        engine::GameObject* object =
            AddMeshPart(root, part < FirstChunk ? names[part] : "Fireball Debris", mesh);
        parts[static_cast<std::size_t>(part)] = object->GetComponent<engine::MeshRenderer>();
    }
    updates = true;
    Show();
}

void Fireball::UpdateVisual(float deltaSeconds)
{
    age += deltaSeconds;
    Show();
}

void Fireball::Show()
{
    const float life = std::max(seconds, 0.05f);
    const float u = age / life;
    const Vector3 at = GetTransform().Position();
    const Quaternion turn = Quaternion::Euler(0.0f, static_cast<float>(HashOf(at) % 360u), 0.0f);
    auto place = [&](int part, Vector3 position, float scale, float alpha, Quaternion rotation)
    {
        engine::MeshRenderer* renderer = parts[static_cast<std::size_t>(part)].Get();
        if (!renderer)
        {
            return;
        }
        // A clear tint is not drawn at all; between, the part blends.
        renderer->tint = {1.0f, 1.0f, 1.0f, alpha > 0.01f && scale > 0.001f ? std::min(alpha, 1.0f) : 0.0f};
        engine::Transform& transform = renderer->GetTransform();
        transform.SetPosition(position);
        transform.SetRotation(rotation);
        const float s = std::max(scale, 0.001f);
        transform.localScale = {s, s, s};
    };

    // The flash: a white-hot ball at once, gone within the first fifth.
    place(Core, at, radius * (0.45f + 0.35f * EaseOut(u / 0.08f)), FadeBetween(u, 0.08f, 0.22f), turn);
    // The flame swells fast, hangs, and burns out from the top down.
    const float swell = EaseOut(u / 0.25f);
    place(Flame, at + Vector3{0.0f, radius * 0.35f * Ease(u / 0.6f), 0.0f}, radius * (0.35f + 0.65f * swell),
          FadeBetween(u, 0.22f, 0.55f), turn * Quaternion::Euler(0.0f, 40.0f * u, 0.0f));
    // Smoke takes over from the flame, rising, growing and thinning.
    const float smokeAlpha = u < 0.12f ? 0.0f : 0.6f * FadeBetween(u, 0.4f, 1.0f);
    place(Smoke, at + Vector3{0.0f, radius * (0.2f + 1.1f * EaseOut(u)), 0.0f},
          radius * (0.55f + 0.6f * EaseOut((u - 0.1f) / 0.9f)), smokeAlpha,
          turn * Quaternion::Euler(0.0f, -30.0f * u, 0.0f));

    // Debris on ballistic arcs from the edge of the flash, resting where it lands.
    const float t = age;
    for (int chunk = 0; chunk < DebrisCount; ++chunk)
    {
        const Throw thrown = ThrowOf(chunk);
        const Vector3 direction = turn * thrown.direction;
        const float speed = thrown.speed * (3.5f + 2.5f * radius);
        const Vector3 start = at + direction * (radius * 0.3f);
        // Flight stops where the arc meets the ground; the chunk lies there as it landed.
        const float up = direction.y * speed;
        const float height = std::max(start.y - 0.05f, 0.0f);
        const float landing = (up + std::sqrt(up * up + 2.0f * Gravity * height)) / Gravity;
        const float flown = std::min(t, landing);
        Vector3 position = start + direction * (speed * flown);
        position.y = std::max(position.y - 0.5f * Gravity * flown * flown, 0.05f);
        const Vector3 spin = thrown.spin * flown;
        const float size = radius * 0.45f * (1.0f - Ease((u - 0.6f) / 0.3f));
        place(FirstChunk + chunk, position, size, 1.0f, Quaternion::Euler(spin.x, spin.y, spin.z));
    }
}

} // namespace game
