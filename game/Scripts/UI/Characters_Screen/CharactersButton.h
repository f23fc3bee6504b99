#pragma once
// CharactersButton: the team page's button that opens the characters screen over the menu.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Subscription.h"

namespace engine
{
class GameObject;
}

namespace game
{

class CharactersButton : public engine::Behaviour
{
public:
    // Authored: the characters screen (hidden until opened).
    engine::ObjectRef<engine::GameObject> charactersScreen;

    void Open();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    engine::Subscription click;
};

} // namespace game
