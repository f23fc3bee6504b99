#include "engine/input/SdlInput.h"

#include "engine/core/Camera.h"
#include "engine/input/Input.h"

#include <SDL.h>
#include <algorithm>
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
    return {x * static_cast<float>(Screen::Width()), (1.0f - y) * static_cast<float>(Screen::Height())};
}
} // namespace

Vector2 SdlInput::FromWindowPixels(int x, int y) const
{
    return FromUnit(static_cast<float>(x) / static_cast<float>(windowWidth),
                    static_cast<float>(y) / static_cast<float>(windowHeight));
}

void SdlInput::BeginFrame()
{
    Input::BeginFrame();
}

void SdlInput::SetWindowSize(int width, int height)
{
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
            mouseDown = false;
            Input::TouchUp(MousePointer, FromWindowPixels(event.button.x, event.button.y));
        }
        return;
    case SDL_MOUSEMOTION:
        if (mouseDown && event.motion.which != SDL_TOUCH_MOUSEID)
        {
            Input::TouchMove(MousePointer, FromWindowPixels(event.motion.x, event.motion.y));
        }
        return;
    case SDL_KEYDOWN:
        if (event.key.repeat == 0)
        {
            Input::KeyDown(KeyFromSdl(event.key.keysym.sym));
        }
        return;
    case SDL_KEYUP:
        Input::KeyUp(KeyFromSdl(event.key.keysym.sym));
        return;
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
        {
            mouseDown = false;
            Input::CancelAll();
        }
        return;
    default:
        return;
    }
}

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
    switch (sdlKeycode)
    {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
        return KeyCode::Escape;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return KeyCode::Return;
    case SDLK_SPACE:
        return KeyCode::Space;
    case SDLK_TAB:
        return KeyCode::Tab;
    case SDLK_BACKSPACE:
        return KeyCode::Backspace;
    case SDLK_DELETE:
        return KeyCode::Delete;
    case SDLK_UP:
        return KeyCode::UpArrow;
    case SDLK_DOWN:
        return KeyCode::DownArrow;
    case SDLK_LEFT:
        return KeyCode::LeftArrow;
    case SDLK_RIGHT:
        return KeyCode::RightArrow;
    case SDLK_LSHIFT:
        return KeyCode::LeftShift;
    case SDLK_RSHIFT:
        return KeyCode::RightShift;
    case SDLK_LCTRL:
        return KeyCode::LeftControl;
    case SDLK_RCTRL:
        return KeyCode::RightControl;
    case SDLK_LALT:
        return KeyCode::LeftAlt;
    case SDLK_RALT:
        return KeyCode::RightAlt;
    default:
        return KeyCode::None;
    }
}

} // namespace engine
