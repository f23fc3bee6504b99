// Touches and keys as the game polls them: phases and deltas frame by frame, reused finger ids,
// key edges, and the SDL events of the window turned into the same state.

#include "engine/input/Input.h"

#include "engine/core/Camera.h"
#include "engine/input/SdlInput.h"
#include "support/WorldFixture.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <utility>

namespace
{

using engine::Input;
using engine::KeyCode;
using engine::TouchPhase;
using engine::Vector2;

// Feeds scripted touches, keys and SDL events into the engine's static input state and checks what
// a polling game would read back. A frame opens with BeginFrame, which ages the state left by the
// frame before; the events follow, and then the queries. The first tests call Input directly, the
// later ones pass SDL events through SdlInput, which converts window coordinates and key codes and
// ends in the same state. BeginFrame must come before a frame's events, or their one-frame phases
// and key edges would be aged away before being read.
class InputTest : public testing_support::WorldFixture
{
};

TEST_F(InputTest, ATouchBeginsMovesRestsEndsAndIsGoneTheFrameAfter)
{
    Input::BeginFrame();
    Input::TouchDown(7, {100, 200});
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);

    // No event follows this call, so the touch stays listed but rests: Began lasts a single frame.
    Input::BeginFrame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, (Vector2{0, 0}));

    Input::BeginFrame();
    Input::TouchMove(7, {110, 190});
    // The delta runs from where the touch was when the frame began: (100, 200) to (130, 180) is
    // (30, -20), while the last step alone would be (20, -10).
    Input::TouchMove(7, {130, 180});
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, (Vector2{30, -20})) << "moves within a frame add up";

    Input::BeginFrame();
    Input::TouchUp(7, {130, 180});
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    // An ended touch stays readable for the frame of its lift and is dropped by the next
    // BeginFrame.
    Input::BeginFrame();
    EXPECT_EQ(Input::TouchCount(), 0);
}

TEST_F(InputTest, FingerIdsAreTheLowestFreeSoALiftedFingersIdIsReused)
{
    Input::BeginFrame();
    // The platform's pointer ids 100 and 200 are mapped to the small finger ids 0 and 1.
    Input::TouchDown(100, {1, 1});
    Input::TouchDown(200, {2, 2});
    Input::BeginFrame();
    Input::TouchUp(100, {1, 1});
    // Drops the touch that ended, which frees finger id 0 before pointer 300 lands.
    Input::BeginFrame();
    Input::TouchDown(300, {3, 3});
    ASSERT_EQ(Input::TouchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 1) << "touches stay in the order they went down";
    EXPECT_EQ(Input::GetTouch(1).fingerId, 0);
    // Pointer 100 once owned finger id 0, which pointer 300 now has. A stale mapping would drag
    // the new touch to (9, 9).
    Input::TouchMove(100, {9, 9});
    EXPECT_EQ(Input::GetTouch(1).position, (Vector2{3, 3})) << "a lifted pointer moves nothing";
}

TEST_F(InputTest, KeysArePressedHeldAndReleasedOnTheirFramesOnly)
{
    Input::BeginFrame();
    Input::KeyDown(KeyCode::Space);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
    EXPECT_TRUE(Input::GetKey(KeyCode::Space));
    Input::BeginFrame();
    Input::KeyDown(KeyCode::Space); // a repeat while held is no new press
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Space));
    EXPECT_TRUE(Input::GetKey(KeyCode::Space));
    Input::BeginFrame();
    // The release edge appears and the held state goes in the same frame.
    Input::KeyUp(KeyCode::Space);
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Space));
    EXPECT_FALSE(Input::GetKey(KeyCode::Space));
    Input::BeginFrame();
    EXPECT_FALSE(Input::GetKeyUp(KeyCode::Space));
}

TEST_F(InputTest, LosingFocusCancelsTouchesAndReleasesKeys)
{
    Input::BeginFrame();
    Input::TouchDown(1, {5, 5});
    Input::KeyDown(KeyCode::W);
    Input::BeginFrame();
    Input::CancelAll();
    // A canceled touch behaves like an ended one: readable this frame, gone after the next
    // BeginFrame.
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::W));
    Input::BeginFrame();
    EXPECT_EQ(Input::TouchCount(), 0);
    EXPECT_FALSE(Input::GetKey(KeyCode::W));
}

// --- SDL events ----------------------------------------------------------------------------------------

SDL_Event MouseButton(Uint32 type, int x, int y, Uint32 which = 0)
{
    SDL_Event event{};
    event.type = type;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.which = which;
    event.button.x = x;
    event.button.y = y;
    return event;
}

// Fills in the keycode but leaves the scancode zero, so the mapping under test has to work from
// the keycode.
SDL_Event Key(Uint32 type, SDL_Keycode key, Uint8 repeat = 0)
{
    SDL_Event event{};
    event.type = type;
    event.key.keysym.sym = key;
    event.key.repeat = repeat;
    return event;
}

TEST_F(InputTest, TheMouseIsOneTouchInScreenPixelsFromTheBottomLeft)
{
    engine::SdlInput sdl;
    sdl.SetWindowSize(270, 480); // half the screen's pixels
    sdl.BeginFrame();
    sdl.Handle(MouseButton(SDL_MOUSEBUTTONDOWN, 0, 0));
    sdl.Handle(MouseButton(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_TOUCH_MOUSEID));
    ASSERT_EQ(Input::TouchCount(), 1) << "mouse events made from touches are not a second touch";
    // The window's top left has y 0 in SDL but the full screen height here, because input's y runs
    // upward.
    EXPECT_EQ(Input::GetTouch(0).position, (Vector2{0, static_cast<float>(engine::Screen::Height())}));

    sdl.BeginFrame();
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = 135;
    motion.motion.y = 240;
    sdl.Handle(motion);
    // Window points are doubled, (135, 240) to (270, 480), and y is then flipped: 960 - 480 is 480
    // again.
    EXPECT_EQ(Input::GetTouch(0).position, (Vector2{270, 480}));
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);

    sdl.BeginFrame();
    sdl.Handle(MouseButton(SDL_MOUSEBUTTONUP, 270, 480));
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    // The window's bottom right, (270, 480), doubles to (540, 960), and the flip makes y 0.
    EXPECT_EQ(Input::GetTouch(0).position, (Vector2{540, 0}));
}

TEST_F(InputTest, FingersAreTouchesAndTouchesMadeFromTheMouseAreSkipped)
{
    engine::SdlInput sdl;
    sdl.BeginFrame();
    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    finger.tfinger.touchId = 1;
    finger.tfinger.fingerId = 42;
    finger.tfinger.x = 0.5f;
    finger.tfinger.y = 0.25f;
    sdl.Handle(finger);
    // The reverse of the mouse case: SDL marks touches it makes from the mouse with this id. The
    // new finger id 43 would show up as a second touch if it were let through.
    finger.tfinger.touchId = SDL_MOUSE_TOUCHID;
    finger.tfinger.fingerId = 43;
    sdl.Handle(finger);
    ASSERT_EQ(Input::TouchCount(), 1);
    // Finger positions are fractions of the window from the top left: 0.5 of 540 is 270, and 0.25
    // down from 960 leaves 720.
    EXPECT_EQ(Input::GetTouch(0).position, (Vector2{270, 720}));
}

TEST_F(InputTest, EscAndTheAndroidBackKeyAreTheBackKeyAndRepeatsAreNoPresses)
{
    engine::SdlInput sdl;
    for (SDL_Keycode back : {SDLK_ESCAPE, SDLK_AC_BACK})
    {
        sdl.BeginFrame();
        sdl.Handle(Key(SDL_KEYDOWN, back));
        EXPECT_TRUE(Input::BackKeyDown());
        sdl.BeginFrame();
        sdl.Handle(Key(SDL_KEYUP, back));
        EXPECT_FALSE(Input::BackKeyDown());
    }
    sdl.BeginFrame();
    // A repeat with no press before it leaves the key neither pressed nor held.
    sdl.Handle(Key(SDL_KEYDOWN, SDLK_q, 1));
    EXPECT_FALSE(Input::GetKey(KeyCode::Q));
    EXPECT_EQ(engine::SdlInput::KeyFromSdl(SDLK_q), KeyCode::Q);
    EXPECT_EQ(engine::SdlInput::KeyFromSdl(SDLK_7), KeyCode::Alpha7);
    EXPECT_EQ(engine::SdlInput::KeyFromSdl(SDLK_F12), KeyCode::F12);
    EXPECT_EQ(engine::SdlInput::KeyFromSdl(SDLK_CAPSLOCK), KeyCode::None);
}

// Made-up events (a scripted run in the window) are built with the inverses, so they come back as
// the screen pixel and key they were made for, whatever the window's points per pixel.
TEST_F(InputTest, AMadeUpMouseEventComesBackAsTheScreenPixelItWasMadeFor)
{
    engine::SdlInput sdl;
    // The same size as the screen, half of it and double it, so the scale is tested both ways.
    for (auto [width, height] : {std::pair{540, 960}, std::pair{270, 480}, std::pair{1080, 1920}})
    {
        sdl.SetWindowSize(width, height);
        for (Vector2 pixel : {Vector2{0, 0}, Vector2{100, 200}, Vector2{539, 959}, Vector2{270, 480}})
        {
            int x = 0;
            int y = 0;
            sdl.WindowPoint(pixel.x, pixel.y, x, y);
            sdl.BeginFrame();
            sdl.Handle(MouseButton(SDL_MOUSEBUTTONDOWN, x, y));
            ASSERT_EQ(Input::TouchCount(), 1);
            const Vector2 seen = Input::GetTouch(0).position;
            // Top-left pixels in, bottom-left out; a half-size window is a pixel's rounding off at most.
            const float slack = width < engine::Screen::Width() ? 1.001f : 1e-3f;
            EXPECT_NEAR(seen.x, pixel.x, slack) << width << "x" << height;
            EXPECT_NEAR(seen.y, static_cast<float>(engine::Screen::Height()) - pixel.y, slack)
                << width << "x" << height;
            // The release and the extra BeginFrame clear the touch, so the next pixel again finds
            // exactly one.
            sdl.BeginFrame();
            sdl.Handle(MouseButton(SDL_MOUSEBUTTONUP, x, y));
            sdl.BeginFrame();
        }
    }
}

TEST_F(InputTest, EveryNamedKeyHasAnSdlKeyThatReadsBackAsIt)
{
    // Walks the enum by value, so a key added between Escape and F12 without an SDL counterpart
    // fails here and prints its index.
    for (int index = static_cast<int>(KeyCode::Escape); index <= static_cast<int>(KeyCode::F12); ++index)
    {
        const auto key = static_cast<KeyCode>(index);
        const int sdlKey = engine::SdlInput::SdlFromKey(key);
        EXPECT_NE(sdlKey, SDLK_UNKNOWN) << index;
        EXPECT_EQ(engine::SdlInput::KeyFromSdl(sdlKey), key) << index;
    }
    // Pins the exact SDL key, since the round trip would also pass with another key that reads
    // back as Escape.
    EXPECT_EQ(engine::SdlInput::SdlFromKey(KeyCode::Escape), SDLK_ESCAPE);
    EXPECT_EQ(engine::SdlInput::SdlFromKey(KeyCode::None), SDLK_UNKNOWN);
}

} // namespace
