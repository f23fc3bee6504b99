/*
 * Draws what one camera sees from a draw list shared by all cameras. DrawScene fixes the order and
 * the depth and blend state, and the helpers mostly rely on that state, binding just their own
 * program and arrays. The helpers read instances from the device's buffers and pass only counts
 * and offsets, so the same draw list must have been uploaded beforehand.
 */
#include "engine/render/RenderPasses.h"

#include <cmath>
#include <cstddef>

namespace engine::detail
{

namespace
{

Color Scaled(Color color, float factor)
{
    // Alpha is left alone, since only brightness is meant to scale.
    return {color.r * factor, color.g * factor, color.b * factor, color.a};
}

// Uniforms belong to a single program, so every scene pass calls this again after its own
// UseProgram.
void SetLighting(const ShaderProgram& program, const Palette& palette, const View& view)
{
    // Palettes may give a direction of any length; Validate has already replaced one too short to
    // normalize.
    Vector3 light = palette.lightDirection.Normalized();
    program.Set("uLightDirection", light);
    program.Set("uLightColor", Scaled(palette.lightColor, palette.lightIntensity));
    program.Set("uAmbientSky", palette.ambientSky);
    program.Set("uAmbientGround", palette.ambientGround);
    program.Set("uFogColor", palette.fogColor);
    program.Set("uFogRange", Vector2{palette.fogStart, palette.fogEnd});
    program.Set("uCameraPosition", view.position);
}

// One instanced call per batch of the wanted kind (opaque or fading).
void DrawMeshes(RenderDevice& device, const DrawList& drawList, const Palette& palette, const View& view,
                bool transparent)
{
    const ShaderProgram& mesh = device.mesh;
    // Program and shared uniforms are set at the first matching batch, so a list without fading
    // meshes costs no state changes in the second pass.
    bool started = false;
    for (const MeshBatch& batch : drawList.Batches())
    {
        if (batch.transparent != transparent)
        {
            continue;
        }
        if (!started)
        {
            gl::UseProgram(mesh.id);
            SetLighting(mesh, palette, view);
            mesh.Set("uViewProjection", view.viewProjection);
            mesh.Set("uRim", palette.rimLight);
            started = true;
        }
        GpuMesh& gpu = device.Upload(*batch.mesh);
        gl::BindVertexArray(gpu.vertexArray);
        // VertexAttribPointer records whichever array buffer is bound at the time, so the instance
        // buffer must be bound before the pointers are set.
        gl::BindBuffer(GL_ARRAY_BUFFER, device.instanceBuffer);
        // All batches share one instance buffer, and GL ES 3.0 has no base-instance draw, so the
        // pointers are moved to the batch's start instead. A batch with first = 10 begins ten
        // MeshInstance sizes into the buffer.
        auto base = static_cast<std::size_t>(batch.first) * sizeof(MeshInstance);
        constexpr GLsizei stride = sizeof(MeshInstance);
        for (GLuint column = 0; column < 4; ++column)
        {
            // The matrix takes attributes 3 to 6, one column of four floats each; column 2 goes to
            // attribute 5 at 32 bytes into the instance.
            gl::VertexAttribPointer(3 + column, 4, GL_FLOAT, GL_FALSE, stride,
                                    reinterpret_cast<const void*>(base + column * 4 * sizeof(float)));
        }
        gl::VertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, stride,
                                reinterpret_cast<const void*>(base + offsetof(MeshInstance, tint)));
        device.DrawElementsInstanced(GL_TRIANGLES, gpu.indexCount, static_cast<GLsizei>(batch.count));
    }
}

// A square under the camera, large enough to reach past the fog in every direction.
void DrawGround(RenderDevice& device, const Palette& palette, const View& view)
{
    const ShaderProgram& ground = device.ground;
    gl::UseProgram(ground.id);
    SetLighting(ground, palette, view);
    ground.Set("uViewProjection", view.viewProjection);
    // The square follows the camera in x and z but stays at the ground's height, so its edge is
    // never reached by walking.
    ground.Set("uCenter", Vector3{view.position.x, palette.groundHeight, view.position.z});
    // Camera height is added so that the square keeps its reach from high up. With fogEnd 110 and
    // the camera at height 10 the half size is 110 * 1.5 + 10 = 175.
    ground.Set("uHalfSize", palette.fogEnd * 1.5f + std::abs(view.position.y));
    ground.Set("uGroundColor", palette.groundColor);
    ground.Set("uTileSize", palette.groundTileSize);
    ground.Set("uVariation", palette.groundVariation);
    gl::BindVertexArray(device.groundArray);
    device.DrawArrays(GL_TRIANGLES, 6);
}

// Soft discs on the ground, pulled toward the camera in depth so that they never fight with it.
void DrawShadows(RenderDevice& device, const DrawList& drawList, const Palette& palette, const View& view)
{
    if (drawList.Shadows().empty())
    {
        return;
    }
    const ShaderProgram& shadow = device.shadow;
    gl::Enable(GL_POLYGON_OFFSET_FILL);
    // Negative values bring the discs nearer in depth, and the first one grows with the surface's
    // slope to the view.
    gl::PolygonOffset(-1.0f, -4.0f);
    gl::UseProgram(shadow.id);
    SetLighting(shadow, palette, view);
    shadow.Set("uViewProjection", view.viewProjection);
    shadow.Set("uShadowColor", palette.shadowColor);
    shadow.Set("uShadowOpacity", palette.shadowOpacity);
    gl::BindVertexArray(device.shadowArray);
    device.DrawArraysInstanced(GL_TRIANGLES, 6, static_cast<GLsizei>(drawList.Shadows().size()));
    // Switched off again so that fading meshes and particles are not shifted as well.
    gl::Disable(GL_POLYGON_OFFSET_FILL);
}

// Camera-facing squares, fogged like everything else.
void DrawParticles(RenderDevice& device, const DrawList& drawList, const Palette& palette, const View& view)
{
    if (drawList.Particles().empty())
    {
        return;
    }
    const ShaderProgram& particle = device.particle;
    gl::UseProgram(particle.id);
    SetLighting(particle, palette, view);
    particle.Set("uViewProjection", view.viewProjection);
    // The camera's own axes span each square, which is what keeps it facing the viewer.
    particle.Set("uCameraRight", view.right);
    particle.Set("uCameraUp", view.up);
    gl::BindVertexArray(device.particleArray);
    device.DrawArraysInstanced(GL_TRIANGLES, 6, static_cast<GLsizei>(drawList.Particles().size()));
}

} // namespace

void DrawSky(RenderDevice& device, const Palette& palette, const View& view)
{
    const ShaderProgram& sky = device.sky;
    gl::Enable(GL_DEPTH_TEST);
    // The sky lies at the far plane, the same depth the buffer was cleared to, so a strict "less"
    // test would reject it everywhere.
    gl::DepthFunc(GL_LEQUAL);
    gl::DepthMask(GL_FALSE);
    gl::UseProgram(sky.id);
    SetLighting(sky, palette, view);
    sky.Set("uForward", view.forward);
    // Scaled to the view's half extents, so forward plus or minus these vectors reaches the edges
    // of the picture at distance one.
    sky.Set("uRight", view.right * view.halfExtents.x);
    sky.Set("uUp", view.up * view.halfExtents.y);
    sky.Set("uSkyTop", palette.skyTop);
    sky.Set("uSkyHorizon", palette.skyHorizon);
    gl::BindVertexArray(device.emptyArray);
    device.DrawArrays(GL_TRIANGLES, 3);
}

// Nearest first, so hidden pixels are never shaded (it matters most on software GL).
void DrawScene(RenderDevice& device, const DrawList& drawList, const Palette& palette, const View& view,
               bool backdrop)
{
    gl::Enable(GL_DEPTH_TEST);
    gl::DepthFunc(GL_LEQUAL);
    gl::DepthMask(GL_TRUE);
    DrawMeshes(device, drawList, palette, view, false);
    if (backdrop)
    {
        DrawGround(device, palette, view);
        DrawSky(device, palette, view);
    }

    gl::Enable(GL_BLEND);
    gl::BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Set here too because DrawSky, which also turns writes off, is skipped without a backdrop.
    // The depth test stays on, so opaque meshes still hide blended ones.
    gl::DepthMask(GL_FALSE);
    if (backdrop)
    {
        DrawShadows(device, drawList, palette, view);
    }
    // Fading renderers blend over everything opaque and hide nothing behind them.
    DrawMeshes(device, drawList, palette, view, true);
    DrawParticles(device, drawList, palette, view);
    gl::Disable(GL_BLEND);
    gl::DepthMask(GL_TRUE);
    // The screen passes do not switch the depth test themselves, so leaving it on would let scene
    // depth interfere with flat layers.
    gl::Disable(GL_DEPTH_TEST);
    // Unbound so that a later element buffer binding cannot change the last array used here.
    gl::BindVertexArray(0);
}

} // namespace engine::detail
