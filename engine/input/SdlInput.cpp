/*
 * Translates SDL events into Input calls, with positions as screen pixels counted from the bottom
 * left. Handle does the reading: finger positions arrive as fractions of the window, mouse
 * positions are first divided by the stored window size, and both then go through FromUnit.
 * WindowPoint and SdlFromKey run the same mappings backward for made-up events, so a change to one
 * direction needs the matching change in the other.
 */
#include "engine/input/SdlInput.h"

#include "engine/core/Camera.h"
#include "engine/input/Input.h"

#include <SDL.h>
#include <algorithm>
#include <cmath>
#include <limits>

namespace engine
{

namespace
{
// The mouse's pointer name; SDL's finger ids are never this.
constexpr std::int64_t MousePointer = std::numeric_limits<std::int64_t>::min();

// Window coordinates (origin top-left, y down) scaled to 0..1, as screen pixels (origin bottom-left).
Vector2 FromUnit(float x, float y)
{
    // On a 1000 by 500 screen, (0.25, 0.2) becomes (250, 400), since y is flipped.
    return {x * static_cast<float>(Screen::Width()), (1.0f - y) * static_cast<float>(Screen::Height())};
}

// One row of the table that KeyFromSdl and SdlFromKey both search from the top, which makes the
// order of rows matter.
struct NamedKey
{
    int sdl;
    KeyCode key;
};

// Keys with a name of their own; where two SDL keys share one, the first is the one made up for it.
constexpr NamedKey NamedKeys[] = {
    {SDLK_ESCAPE, KeyCode::Escape},       {SDLK_AC_BACK, KeyCode::Escape},
    {SDLK_RETURN, KeyCode::Return},       {SDLK_KP_ENTER, KeyCode::Return},
    {SDLK_SPACE, KeyCode::Space},         {SDLK_TAB, KeyCode::Tab},
    {SDLK_BACKSPACE, KeyCode::Backspace}, {SDLK_DELETE, KeyCode::Delete},
    {SDLK_UP, KeyCode::UpArrow},          {SDLK_DOWN, KeyCode::DownArrow},
    {SDLK_LEFT, KeyCode::LeftArrow},      {SDLK_RIGHT, KeyCode::RightArrow},
    {SDLK_LSHIFT, KeyCode::LeftShift},    {SDLK_RSHIFT, KeyCode::RightShift},
    {SDLK_LCTRL, KeyCode::LeftControl},   {SDLK_RCTRL, KeyCode::RightControl},
    {SDLK_LALT, KeyCode::LeftAlt},        {SDLK_RALT, KeyCode::RightAlt},
};
} // namespace

Vector2 SdlInput::FromWindowPixels(int x, int y) const
{
    // Goes through fractions because the window's mouse units and the screen's pixels can differ
    // in number. With an 800 by 600 window and a 1600 by 1200 screen, mouse (200, 150) is (0.25,
    // 0.25) and becomes (400, 900).
    return FromUnit(static_cast<float>(x) / static_cast<float>(windowWidth),
                    static_cast<float>(y) / static_cast<float>(windowHeight));
}

void SdlInput::WindowPoint(float x, float y, int& windowX, int& windowY) const
{
    // The nearest point inside the window to the one Handle scales onto that pixel.
    auto scale = [](float value, int screen, int window)
    {
        // Both sides count from the top left here, so y is not flipped. From a 1600 pixel screen
        // to an 800 unit window, 400 gives 200, while 1600 gives 800 and is clamped to 799, the
        // last position inside.
        long point = std::lround(value / static_cast<float>(screen) * static_cast<float>(window));
        return static_cast<int>(std::clamp(point, 0L, static_cast<long>(window - 1)));
    };
    windowX = scale(x, Screen::Width(), windowWidth);
    windowY = scale(y, Screen::Height(), windowHeight);
}

void SdlInput::BeginFrame()
{
    // mouseDown is not touched here, so a mouse press carries on across frames.
    Input::BeginFrame();
}

void SdlInput::SetWindowSize(int width, int height)
{
    // The minimum of 1 keeps FromWindowPixels from dividing by zero and the upper bound of
    // WindowPoint's clamp from falling below 0.
    windowWidth = std::max(1, width);
    windowHeight = std::max(1, height);
}

void SdlInput::Handle(const SDL_Event& event)
{
    switch (event.type)
    {
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
    {
        if (event.tfinger.touchId == SDL_MOUSE_TOUCHID)
        {
            return; // made from the mouse, which is handled as itself
        }
        // SDL already gives finger positions as 0..1, so the window size plays no part.
        Vector2 position = FromUnit(event.tfinger.x, event.tfinger.y);
        std::int64_t pointer = event.tfinger.fingerId;
        if (event.type == SDL_FINGERDOWN)
        {
            Input::TouchDown(pointer, position);
        }
        else if (event.type == SDL_FINGERMOTION)
        {
            Input::TouchMove(pointer, position);
        }
        else
        {
            Input::TouchUp(pointer, position);
        }
        return;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        // Mouse events that SDL made from a touch are dropped, as the finger events already report
        // that touch; buttons other than the left one make no touch.
        if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT)
        {
            return;
        }
        if (event.type == SDL_MOUSEBUTTONDOWN)
        {
            mouseDown = true;
            Input::TouchDown(MousePointer, FromWindowPixels(event.button.x, event.button.y));
        }
        else if (mouseDown)
        {
            // A release counts only after a press taken here. If focus was lost in between, the
            // touch is already cancelled and the late release is ignored.
            mouseDown = false;
            Input::TouchUp(MousePointer, FromWindowPixels(event.button.x, event.button.y));
        }
        return;
    case SDL_MOUSEMOTION:
        // Motion with the button up has no touch to move, so hovering is not reported.
        if (mouseDown && event.motion.which != SDL_TOUCH_MOUSEID)
        {
            Input::TouchMove(MousePointer, FromWindowPixels(event.motion.x, event.motion.y));
        }
        return;
    case SDL_KEYDOWN:
        // After CancelAll, Input no longer knows a key as held, so a repeat let through here would
        // count as a new press.
        if (event.key.repeat == 0)
        {
            // Keys without an engine name arrive as None, which Input ignores.
            Input::KeyDown(KeyFromSdl(event.key.keysym.sym));
        }
        return;
    case SDL_KEYUP:
        Input::KeyUp(KeyFromSdl(event.key.keysym.sym));
        return;
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
        {
            // Cleared together with the touch, so that motion with the button still down is not
            // passed on until a new press.
            mouseDown = false;
            Input::CancelAll();
        }
        return;
    default:
        return;
    }
}

// Letters, digits and function keys are mapped by their offset within a run: SDLK_c is SDLK_a + 2,
// which gives KeyCode::A + 2, or C. This works only while KeyCode lists each run without gaps and
// in the same order as SDL. The remaining keys are looked up in the table.
KeyCode SdlInput::KeyFromSdl(int sdlKeycode)
{
    if (sdlKeycode >= SDLK_a && sdlKeycode <= SDLK_z)
    {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (sdlKeycode - SDLK_a));
    }
    if (sdlKeycode >= SDLK_0 && sdlKeycode <= SDLK_9)
    {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (sdlKeycode - SDLK_0));
    }
    if (sdlKeycode >= SDLK_F1 && sdlKeycode <= SDLK_F12)
    {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (sdlKeycode - SDLK_F1));
    }
    for (const NamedKey& named : NamedKeys)
    {
        if (named.sdl == sdlKeycode)
        {
            return named.key;
        }
    }
    return KeyCode::None;
}

// Undoes the offsets of KeyFromSdl, then takes the first matching row, so Return gives SDLK_RETURN
// and not the keypad's Enter. Keys found in neither, such as None, give SDLK_UNKNOWN.
int SdlInput::SdlFromKey(KeyCode key)
{
    auto index = static_cast<int>(key);
    if (key >= KeyCode::A && key <= KeyCode::Z)
    {
        return SDLK_a + (index - static_cast<int>(KeyCode::A));
    }
    if (key >= KeyCode::Alpha0 && key <= KeyCode::Alpha9)
    {
        return SDLK_0 + (index - static_cast<int>(KeyCode::Alpha0));
    }
    if (key >= KeyCode::F1 && key <= KeyCode::F12)
    {
        return SDLK_F1 + (index - static_cast<int>(KeyCode::F1));
    }
    // The first of the table's keys for it: Esc rather than the Android back key.
    for (const NamedKey& named : NamedKeys)
    {
        if (named.key == key)
        {
            return named.sdl;
        }
    }
    return SDLK_UNKNOWN;
}

} // namespace engine
