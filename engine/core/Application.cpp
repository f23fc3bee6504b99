/*
 * Holds the app's focus, presenting and quit state and passes changes on. Each Send method reaches
 * the world's broadcast first and the event's subscribers second, while Quit merely records a flag
 * and an exit code to be polled.
 */
#include "engine/core/Application.h"

#include "engine/core/WorldData.h"

namespace engine
{

using detail::Data;

namespace
{
struct PresentingState
{
    bool presenting = false;
};
} // namespace

void Application::SendFocus(bool hasFocus)
{
    // Stored before anyone is told, so a handler that calls HasFocus already sees the new value.
    Data().hasFocus = hasFocus;
    World::BroadcastFocus(hasFocus);
    Data().focusChanged.Invoke(hasFocus);
}

void Application::SendPause(bool paused)
{
    World::BroadcastPause(paused);
    Data().pauseChanged.Invoke(paused);
}

void Application::SendQuit()
{
    World::BroadcastQuit();
    Data().quitting.Invoke();
}

void Application::SetPresenting(bool presenting)
{
    WorldState<PresentingState>::Get().presenting = presenting;
}

bool Application::IsPresenting()
{
    return WorldState<PresentingState>::Get().presenting;
}

void Application::Quit(int exitCode)
{
    // Raises no event itself; Quitting fires from SendQuit.
    Data().quitRequested = true;
    Data().exitCode = exitCode;
}

bool Application::IsQuitRequested()
{
    return Data().quitRequested;
}

int Application::ExitCode()
{
    return Data().exitCode;
}

bool Application::HasFocus()
{
    return Data().hasFocus;
}

Event<bool>& Application::FocusChanged()
{
    return Data().focusChanged;
}

Event<bool>& Application::PauseChanged()
{
    return Data().pauseChanged;
}

Event<>& Application::Quitting()
{
    return Data().quitting;
}

} // namespace engine
