#pragma once
// ChainTutorialController: a step that starts the moment its previous step completes. A previous step
// that completed while the scene was being made (before any tap) starts nothing: the chain's later
// steps would find their screens not yet set up.

#include "Scripts/UI/Tutorial/System/TutorialController.h"

namespace game
{

class ChainTutorialController : public TutorialController
{
public:
    // Authored.
    engine::ObjectRef<TutorialController> previousTutorial;

    void Init() override;
    // Lets go of the previous step; derived steps call it first.
    void HandleButtonPress() override;

protected:
    void OnDestroy() override;

private:
    void HandlePreviousComplete();

    engine::Subscription previous;
};

} // namespace game
