#pragma once
// PoolingManager: reusable copies of templates (bullets, effects, zombies) so battles do not create
// and destroy objects at a high rate. A copy is free while it is inactive; a user takes one, places
// and activates it, and gives it back by deactivating it. The pools are built again on every full
// scene load, because the copies belong to the scene they were made in.
//
// A copy given back is not handed out again in the frame a search first notices it, nor the next:
// its creation and release steps have settled by then.

#include "engine/core/GameObject.h"

#include <string_view>

namespace game
{

class PoolingManager
{
public:
    // Launch initializer: builds the pools and rebuilds them on every scene load after the first.
    static void Initialize();

    // An inactive copy of the template under the pool container; the caller places and activates it.
    // None (logged) only when no template is registered under the path.
    static engine::GameObject* GetPooledObject(std::string_view templatePath);

    static engine::Transform* PoolContainer();

    // Copies made for a template so far (tests, diagnostics).
    static int PooledCount(std::string_view templatePath);
};

} // namespace game
