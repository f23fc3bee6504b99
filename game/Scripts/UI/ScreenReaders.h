#pragma once
// ScreenReaders: how the game's interface components read their authored fields from JSON screens
// (engine::ScreenTemplates), and the screens of the game registered for each world.

#include "engine/assets/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/ui/ScreenTemplates.h"

namespace game
{

// Registers the reader of component T under `typeName`: the component is added to the object, then
// `read(component, fields, build)` fills it.
template <class T, class Read> void AddReader(const char* typeName, Read read)
{
    engine::ScreenTemplates::RegisterComponent(
        typeName, [read](engine::GameObject& object, const engine::AssetReader& fields,
                         engine::ScreenBuild& build) { read(*object.AddComponent<T>(), fields, build); });
}

class ScreenReaders
{
public:
    // The readers of the game's components, the engine's own and the layer names; once per process.
    static void Register();
    // Registers every screen of the game with the current world's templates.
    static void RegisterScreens();
};

} // namespace game
