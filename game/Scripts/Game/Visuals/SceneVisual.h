#pragma once
// SceneVisual: the look of something that has no pose to play (a road tile, a bullet, a rocket):
// meshes built in code on the first frame a window presents while the object is active, and,
// for the few that move on their own (a rocket's flame), a small update on every presented frame.
// Headless battles build nothing and update nothing; they only pay for this component existing.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Mesh.h"

#include <string>

namespace game
{

class SceneVisual : public engine::Behaviour
{
public:
    bool IsBuilt() const { return built; }

    // Builds what is pending and updates what asks for it; the late-update hook calls it with the
    // frame's game time while a window presents.
    static void PresentFrame(float deltaSeconds);
    // Visuals of the world whose object is active, built or not.
    static int ActiveCount();

protected:
    // Makes the meshes (child objects with renderers); runs once per object.
    virtual void BuildVisual() = 0;
    // Every presented frame after the build, while `updates` is set.
    virtual void UpdateVisual(float /*deltaSeconds*/) {}
    bool updates = false;

    // A child of `parent`, on its layer, showing `mesh` at `position`.
    static engine::GameObject* AddMeshPart(engine::Transform& parent, std::string name,
                                           engine::SharedMesh mesh, engine::Vector3 position = {});

    void OnEnable() override;
    void OnDisable() override;

private:
    bool built = false;
};

} // namespace game
