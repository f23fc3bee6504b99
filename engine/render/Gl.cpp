/*
 * Defines one pointer per table entry, null until Load fills it through the loader; calling
 * through them is valid only once Load has returned true.
 */
#include "engine/render/Gl.h"

namespace engine::gl
{

#define ENGINE_GL_DEFINE(type, name) type name = nullptr;
ENGINE_GL_FUNCTIONS(ENGINE_GL_DEFINE)
#undef ENGINE_GL_DEFINE

bool Load(ProcLoader loader, std::string& missing)
{
// The return is part of the expansion, so the first null lookup ends Load with earlier pointers
// set and later ones untouched.
#define ENGINE_GL_LOAD(type, name)                                                                           \
    name = reinterpret_cast<type>(loader("gl" #name));                                                       \
    if (!name)                                                                                               \
    {                                                                                                        \
        missing = "gl" #name;                                                                                \
        return false;                                                                                        \
    }
    ENGINE_GL_FUNCTIONS(ENGINE_GL_LOAD)
#undef ENGINE_GL_LOAD
    return true;
}

} // namespace engine::gl
