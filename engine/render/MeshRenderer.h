#pragma once
// MeshRenderer: draws a shared mesh at its object's transform, tinted. Enabled renderers of active
// objects are listed per world in enable order (RenderWorld), which is all the window needs to draw
// a frame; headless runs keep the list and draw nothing.

#include "engine/core/Component.h"
#include "engine/render/Mesh.h"

#include <vector>

namespace engine
{

class MeshRenderer : public Behaviour
{
public:
    SharedMesh mesh;
    // Multiplies the vertex colours (hit flashes, fades, team colours).
    Color tint;
    // Drops a soft round shadow on the ground under the object (characters, props).
    bool castsBlobShadow = false;
    float blobShadowRadius = 0.5f;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

class RenderWorld
{
public:
    // Enabled renderers of active objects, in the order they were enabled.
    static const std::vector<MeshRenderer*>& Renderers();
};

} // namespace engine
