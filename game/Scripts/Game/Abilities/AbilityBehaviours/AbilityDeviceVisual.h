#pragma once
// AbilityDeviceVisual: what the abilities' one-off objects look like: a toy car with a roof lamp, a
// quad-rotor drone, a gravity bomb, the nuke's falling rocket and the death shot's glowing slug.
// Low-poly meshes built in code the first time a window shows the object; headless battles build
// nothing. The template names the model.

#include "Scripts/Game/Visuals/SceneVisual.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

#include <string>
#include <vector>

namespace game
{

class AbilityDeviceVisual : public SceneVisual
{
public:
    // Authored: "Toy Car", "Drone", "Gravity Bomb", "Rocket" or "Death Shot".
    std::string model;

    static bool IsKnownModel(const std::string& name);

protected:
    void BuildVisual() override;
    void UpdateVisual(float deltaSeconds) override;

private:
    std::vector<engine::ObjectRef<engine::GameObject>> rotors;
};

} // namespace game
