#pragma once
// SdlInput: turns the window's SDL events into engine::Input touches and keys.
//
// Fingers are touches; the mouse is one more touch while its left button is held. SDL's own
// translations between the two (mouse events made from touches, touches made from the mouse) are
// skipped so that one press is one touch. Esc and the Android back key are the back key. Key
// repeats are not presses. Losing focus cancels every touch and releases every key.
//
// The window loop calls BeginFrame once per frame before polling, Handle for every event, and
// SetWindowSize on start and on every resize, in the units of SDL's mouse coordinates.

union SDL_Event;

namespace engine
{

enum class KeyCode;

class SdlInput
{
public:
    static void BeginFrame();
    static void Handle(const SDL_Event& event);
    static void SetWindowSize(int width, int height);

    // The engine key of an SDL key code (SDL_Keycode); KeyCode::None for keys the game has no name for.
    static KeyCode KeyFromSdl(int sdlKeycode);
};

} // namespace engine
