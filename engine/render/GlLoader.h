#pragma once
// GlLoader: the type of the window's GL function loader (SDL_GL_GetProcAddress), without the GL
// headers, so that the window and the apps can hand one to the renderer. The GL table itself
// (Gl.h) stays inside engine/render.

namespace engine::gl
{

using ProcLoader = void* (*)(const char* name);

} // namespace engine::gl
