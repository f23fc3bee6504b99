#pragma once
// Window: the SDL2 window backend. One portrait window (540 x 960 by default, resizable, high-DPI
// aware: the viewport is the drawable size) with an OpenGL ES 3.0 context, or desktop GL 3.3 core
// where ES is missing, and the renderer drawing into it.
//
// RunWindow drives the same World frame as the headless backend, on the real clock. While the window
// has lost focus or is minimised the game does not advance and is silent; the focus-loss broadcast
// runs when that begins. Closing the window ends the run through Platform::EndRun.
//
// A scripted run's mouse and keys are put into SDL's event queue (InjectPointer, InjectKey) rather
// than into Input, so they take the window's own input path; the frame after they are put there reads
// them, as it would a real mouse's.

#include "engine/render/Renderer.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace engine
{

enum class KeyCode;

// What a made-up mouse event does with the left button.
enum class PointerAction
{
    Press,
    Move,
    Release,
};

struct WindowSettings
{
    // Size in screen points (the drawable may hold more pixels on high-DPI screens).
    int width = 540;
    int height = 960;
    std::string title = "Road Squad";
    // Hidden windows still render (benchmarks).
    bool hidden = false;
};

struct WindowRunConfig
{
    // Frames to run; none runs until the window closes or the game quits.
    std::optional<long> frames;
    // When set, the last frame is saved here as a PNG before the run ends.
    std::string screenshotPath;
    // When set, every frame advances both clocks by this many seconds instead of by the real clock,
    // so that a run plays the same however fast the machine is (screenshots, smoke tests).
    std::optional<float> fixedStep;
    // Called every frame after the world's frame and before drawing (game-to-screen glue).
    std::function<void()> beforeDraw;
};

class Window
{
public:
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Opens the window, its GL context and the renderer. None with a reason when it cannot;
    // `noDisplay` then tells whether the reason is that there is no display at all.
    static std::unique_ptr<Window> Open(const WindowSettings& settings, std::string& problem,
                                        bool& noDisplay);

    Renderer& GetRenderer() { return renderer; }
    // Pixels of the drawable (the viewport).
    int DrawableWidth() const { return drawableWidth; }
    int DrawableHeight() const { return drawableHeight; }
    // "OpenGL ES" or "OpenGL", with the renderer's description.
    std::string Description() const;
    // The video driver in use ("x11", "wayland", "offscreen").
    std::string VideoDriver() const;

    // Draws the current world once and shows it.
    void DrawAndPresent();
    // Saves the frame just drawn (before it is shown) as a PNG.
    bool SaveScreenshot(const std::string& path, std::string& problem) const;
    // Saves the next frame Run draws at `path` (logged either way); a later request replaces it.
    void RequestScreenshot(std::string path) { requestedScreenshot = std::move(path); }

    // The frame loop (see the header comment). Returns the exit code the game asked for (0 when the
    // frames ran out or the window was closed).
    int Run(const WindowRunConfig& config);

    // Puts a left-button press, a move with it held, or its release at drawable pixel (x, y), origin
    // top left, into the event queue. For use while Run is on (its frames read the queue).
    void InjectPointer(PointerAction action, float x, float y);
    // Puts a press or release of `key` into the event queue likewise.
    void InjectKey(KeyCode key, bool down);

private:
    Window() = default;
    void UpdateDrawableSize();
    void Draw();
    void Present();

    struct Native;
    std::unique_ptr<Native> native;
    Renderer renderer;
    bool gles = true;
    int drawableWidth = 0;
    int drawableHeight = 0;
    std::string requestedScreenshot;
};

} // namespace engine
