#pragma once
// Host component of the social adapter: starts the social client when created and whenever the
// app resumes from a pause, and reports an app activation once the client is up.

#include "engine/core/Component.h"

namespace game
{

class SocialEventsManagerBehaviour : public engine::Behaviour
{
public:
    // True while a client start is pending; a start-up meanwhile does nothing.
    bool isInitializing = false;

    // Start-up: initializes the client (or reports an activation at once when it already is).
    void StartUp();

protected:
    void Awake() override { StartUp(); }
    void OnApplicationPause(bool paused) override;

private:
    void OnInitialized();
};

} // namespace game
