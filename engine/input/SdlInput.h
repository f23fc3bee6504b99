#pragma once
// SdlInput: turns the window's SDL events into engine::Input touches and keys.
//
// Fingers are touches; the mouse is one more touch while its left button is held. SDL's own
// translations between the two (mouse events made from touches, touches made from the mouse) are
// skipped so that one press is one touch. Esc and the Android back key are the back key. Key
// repeats are not presses. Losing focus cancels every touch and releases every key.
//
// One translator belongs to one window (the window's run owns it): it knows that window's size and
// whether the mouse button is held over it, and feeds the current world's Input. The window loop
// calls BeginFrame once per frame before polling, Handle for every event, and SetWindowSize on start
// and on every resize, in the units of SDL's mouse coordinates.
//
// Events the program makes up itself (a scripted run's mouse and keys) are built with WindowPoint and
// SdlFromKey, the inverses of what Handle reads, so that they come back as the same screen pixel and key.

#include "engine/core/Camera.h"

union SDL_Event;

namespace engine
{

enum class KeyCode;

class SdlInput
{
public:
    void BeginFrame();
    void Handle(const SDL_Event& event);
    void SetWindowSize(int width, int height);

    // The point in SDL's mouse coordinates that Handle reads as screen pixel (x, y) given from the top
    // left (the drawable's pixels): the one to put into a made-up mouse event.
    void WindowPoint(float x, float y, int& windowX, int& windowY) const;

    // The engine key of an SDL key code (SDL_Keycode); KeyCode::None for keys the game has no name for.
    static KeyCode KeyFromSdl(int sdlKeycode);
    // The SDL key code (SDL_Keycode) that KeyFromSdl reads as `key`; 0 (SDLK_UNKNOWN) for KeyCode::None.
    static int SdlFromKey(KeyCode key);

private:
    Vector2 FromWindowPixels(int x, int y) const;

    int windowWidth = Screen::DefaultWidth;
    int windowHeight = Screen::DefaultHeight;
    bool mouseDown = false;
};

} // namespace engine
