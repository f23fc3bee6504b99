#pragma once
// Mesh: triangles with a colour per vertex, built in code (our low-poly look needs no textures).
// The window uploads a mesh once and draws every renderer that shares it in one instanced call, so
// meshes are made once and shared, never per object.

#include "engine/core/Math.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine
{

struct MeshVertex
{
    Vector3 position;
    // Unit length; flat shading repeats a vertex per face with that face's normal.
    Vector3 normal = Vector3::Up();
    Color color;
};

class Mesh
{
public:
    std::string name;
    std::vector<MeshVertex> vertices;
    // Three per triangle, counter-clockwise seen from the front.
    std::vector<std::uint32_t> indices;

    // Unique per mesh in the process: the window keys its uploaded buffers by it.
    std::uint64_t Id() const { return id; }
    // Raised whenever the contents change after the first draw, so the window uploads them again.
    std::uint32_t Version() const { return version; }
    void MarkChanged() { ++version; }

    Mesh();

private:
    std::uint64_t id;
    std::uint32_t version = 0;
};

using SharedMesh = std::shared_ptr<const Mesh>;

} // namespace engine
