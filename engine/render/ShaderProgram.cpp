/*
 * Builds a GL program from a vertex and a fragment source and frees it again. Build compiles each
 * stage through Compile, which returns 0 and the driver's log on failure, then links the two. Both
 * Build and Delete need the GL context to be current.
 */
#include "engine/render/ShaderProgram.h"

namespace engine::detail
{

namespace
{

GLuint Compile(GLenum kind, const std::string& source, std::string& problem)
{
    GLuint shader = gl::CreateShader(kind);
    const char* text = source.c_str();
    gl::ShaderSource(shader, 1, &text, nullptr);
    gl::CompileShader(shader);
    GLint ok = 0;
    gl::GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok)
    {
        char log[2048] = {};
        gl::GetShaderInfoLog(shader, sizeof log, nullptr, log);
        problem = log;
        gl::DeleteShader(shader);
        return 0;
    }
    return shader;
}

} // namespace

// Overwrites id and leaves the cached slots alone, so call Delete before building again.
bool ShaderProgram::Build(const std::string& header, const std::string& vertex, const std::string& fragment,
                          std::string& problem)
{
    GLuint vs = Compile(GL_VERTEX_SHADER, header + vertex, problem);
    if (!vs)
    {
        problem = "vertex shader: " + problem;
        return false;
    }
    GLuint fs = Compile(GL_FRAGMENT_SHADER, header + fragment, problem);
    if (!fs)
    {
        // No program owns the vertex shader yet, so it must be freed here.
        gl::DeleteShader(vs);
        problem = "fragment shader: " + problem;
        return false;
    }
    id = gl::CreateProgram();
    gl::AttachShader(id, vs);
    gl::AttachShader(id, fs);
    gl::LinkProgram(id);
    // GL only flags attached shaders for deletion; they go when the program does.
    gl::DeleteShader(vs);
    gl::DeleteShader(fs);
    GLint ok = 0;
    gl::GetProgramiv(id, GL_LINK_STATUS, &ok);
    if (!ok)
    {
        char log[2048] = {};
        gl::GetProgramInfoLog(id, sizeof log, nullptr, log);
        problem = std::string("link: ") + log;
        return false;
    }
    return true;
}

void ShaderProgram::Delete()
{
    // An id of 0 means no program, so a second call does nothing.
    if (id)
    {
        gl::DeleteProgram(id);
        *this = {};
    }
}

} // namespace engine::detail
