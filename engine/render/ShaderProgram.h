#pragma once
// ShaderProgram: one linked GL program of a render pass, with its uniform locations cached. Private
// to engine/render (it carries the GL headers).

#include "engine/core/Math.h"
#include "engine/render/Gl.h"

#include <array>
#include <string>

namespace engine::detail
{

struct ShaderProgram
{
    GLuint id = 0;
    // Uniform locations by the address of their name (always a literal here), so a frame asks the
    // driver for none of them again.
    struct Slot
    {
        const char* name = nullptr;
        GLint location = -1;
    };
    mutable std::array<Slot, 16> slots{};

    // Compiles and links `vertex` and `fragment` (each after the dialect's `header`); on failure
    // false with the driver's log in `problem`, and the program may hold a failed id (Delete frees it).
    bool Build(const std::string& header, const std::string& vertex, const std::string& fragment,
               std::string& problem);
    // Frees the program; the slots forget their locations.
    void Delete();

    GLint Uniform(const char* name) const
    {
        for (Slot& slot : slots)
        {
            if (slot.name == name)
            {
                return slot.location;
            }
            if (!slot.name)
            {
                slot = {name, gl::GetUniformLocation(id, name)};
                return slot.location;
            }
        }
        return gl::GetUniformLocation(id, name);
    }
    void Set(const char* name, float value) const { gl::Uniform1f(Uniform(name), value); }
    void Set(const char* name, Vector2 value) const { gl::Uniform2f(Uniform(name), value.x, value.y); }
    void Set(const char* name, Vector3 value) const
    {
        gl::Uniform3f(Uniform(name), value.x, value.y, value.z);
    }
    void Set(const char* name, Color value) const { gl::Uniform3f(Uniform(name), value.r, value.g, value.b); }
    void SetRgba(const char* name, Color value) const
    {
        gl::Uniform4f(Uniform(name), value.r, value.g, value.b, value.a);
    }
    void Set(const char* name, const Matrix4x4& value) const
    {
        gl::UniformMatrix4fv(Uniform(name), 1, GL_FALSE, value.values);
    }
    void SetSampler(const char* name, int unit) const { gl::Uniform1i(Uniform(name), unit); }
};

} // namespace engine::detail
