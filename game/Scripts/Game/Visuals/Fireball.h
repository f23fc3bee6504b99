#pragma once
// Fireball: what an explosion looks like: a white-hot core that flashes and is gone, a lumpy ball of
// flame that swells and fades, dark smoke that rises, grows and thins, and chunks of debris thrown
// out on arcs, tumbling and falling back, all low-poly meshes (a few shared ones, whatever the number
// of explosions). It plays from the start every time its object is activated (pooled blasts too)
// and is over within `seconds`, the life of the effect it belongs to.
//
// Presentation only: the parts are made on the first presented frame and moved in world space, so
// a blast turned any way still burns upward; no random numbers are drawn (the spread of the debris
// follows from where the blast is).

#include "Scripts/Game/Visuals/SceneVisual.h"
#include "engine/core/Object.h"

#include <array>

namespace engine
{
class MeshRenderer;
}

namespace game
{

class Fireball : public SceneVisual
{
public:
    static constexpr int DebrisCount = 10;

    // Radius of the swollen ball of flame, world units. [Limit: > 0]
    float radius = 1.5f;
    // Seconds from the flash to the last wisp of smoke. [Limit: > 0]
    float seconds = 1.5f;

    // Seconds since the blast went off (counted on presented frames).
    float Age() const { return age; }

    enum Part
    {
        Core,
        Flame,
        Smoke,
        FirstChunk,
        PartCount = FirstChunk + DebrisCount,
    };
    // A part's renderer; none before the build.
    engine::MeshRenderer* PartRenderer(int part) const;

protected:
    void BuildVisual() override;
    void UpdateVisual(float deltaSeconds) override;
    void OnEnable() override;

private:
    void Show();

    std::array<engine::ObjectRef<engine::MeshRenderer>, PartCount> parts;
    float age = 0.0f;
};

} // namespace game
