#pragma once
// Application: the app's lifecycle as the game sees it. Backends (headless, window) report focus and
// pause changes here; behaviours receive them through OnApplicationFocus / OnApplicationPause.
// Quit is a request: the host loop ends the run after the current frame, raising focus loss first so
// the went-offline saves happen, then quit, then flushing the save store.

#include "engine/core/Event.h"

namespace engine
{

class Application
{
public:
    static void SendFocus(bool hasFocus);
    static void SendPause(bool paused);
    static void SendQuit();

    // True while a window presents frames; the window's run switches it on, tests may too. Visual-only
    // work (posing rigs, building draw lists, queuing text) checks it, so headless battles pay
    // nothing for it. Off in a new world.
    static void SetPresenting(bool presenting);
    static bool IsPresenting();

    static void Quit(int exitCode = 0);
    static bool IsQuitRequested();
    static int ExitCode();
    static bool HasFocus();

    static Event<bool>& FocusChanged();
    static Event<bool>& PauseChanged();
    static Event<>& Quitting();
};

} // namespace engine
