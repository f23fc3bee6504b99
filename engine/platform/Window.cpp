/*
 * Opens an SDL window with a GL context and runs the game in it frame by frame. Open works in
 * stages; when one fails it returns null, and the destructor undoes just the stages that were
 * reached. Run turns queued events into input, advances the world, draws, saves any screenshot
 * asked for and presents, in that order. While focus is lost it redraws without advancing the
 * world. Injected pointer and key events go through the same SDL queue, so Run handles them like
 * real ones.
 */
#include "engine/platform/Window.h"

#include "engine/audio/AudioDevice.h"
#include "engine/core/Application.h"
#include "engine/core/Camera.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/SdlInput.h"
#include "engine/platform/Display.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Font.h"

#include <SDL.h>
#include <algorithm>
#include <cstdlib>
#include <stb_image_write.h>
#include <vector>

namespace engine
{

namespace
{
// A frame that took very long (a debugger break, a dragged window) counts as this much.
constexpr double MaxFrameSeconds = 0.25;
// How often a window without focus wakes to redraw and look at events.
constexpr int SuspendedWaitMilliseconds = 100;

void* LoadGlFunction(const char* name)
{
    return SDL_GL_GetProcAddress(name);
}
} // namespace

// Keeps SDL's types out of the header. The null handles and the flag record how far Open got,
// which is what the destructor goes by.
struct Window::Native
{
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    bool videoStarted = false;
    // The run's translator of events into Input; made-up events are placed with its help.
    SdlInput input;
};

// Tears down in reverse order of opening: the renderer while its context still exists, then the
// context, the window, the sound and haptic devices, and video last.
Window::~Window()
{
    if (!native)
    {
        return;
    }
    if (native->context)
    {
        renderer.Shutdown();
        SDL_GL_DeleteContext(native->context);
    }
    if (native->window)
    {
        SDL_DestroyWindow(native->window);
    }
    Haptics::Close();
    AudioDevice::Close();
    // Quits video only if this window started it, because SDL counts starts and quits of a
    // subsystem.
    if (native->videoStarted)
    {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

std::unique_ptr<Window> Window::Open(const WindowSettings& settings, std::string& problem, bool& noDisplay)
{
    noDisplay = false;
    // The constructor is private, so std::make_unique cannot reach it. From here on each early
    // return destroys this object, and with it whatever was opened so far.
    std::unique_ptr<Window> result(new Window());
    result->native = std::make_unique<Native>();
    Native& native = *result->native;

    const char* requested = std::getenv("SDL_VIDEODRIVER");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    // An empty variable is treated like an unset one. The hint has to be set before video starts,
    // since that is when SDL picks its driver.
    if ((!requested || !*requested) && (!wayland || !*wayland))
    {
        // Probing Wayland without a compositor prints its own complaint; skip it when none is announced.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11,kmsdrm");
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    {
        noDisplay = true;
        problem = std::string("video does not start: ") + SDL_GetError();
        return nullptr;
    }
    native.videoStarted = true;
    const char* driver = SDL_GetCurrentVideoDriver();
    // SDL may return null for the driver and getenv null for the variable. Both become "", as a
    // string_view must not be built from a null pointer.
    if (!Display::IsUsable(driver ? driver : "", requested ? requested : ""))
    {
        noDisplay = true;
        problem = std::string("the video driver \"") + (driver ? driver : "none") + "\" shows nothing";
        return nullptr;
    }
    // Sound and haptics are optional: without them the game plays silent and still.
    AudioDevice::Open();
    Haptics::Open();

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                   (settings.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
    // ES 3.0 first (what phones and the browser have); desktop GL 3.3 core where ES is missing.
    for (bool es : {true, false})
    {
        // Clears what the ES attempt set, so that the desktop attempt starts from SDL's defaults.
        // Attributes must be set before the window is created, which is why each attempt makes a
        // window of its own.
        SDL_GL_ResetAttributes();
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                            es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        // The scene draws into an image of its own with depth; the window needs colour only.
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
        SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
        native.window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                         SDL_WINDOWPOS_CENTERED, settings.width, settings.height, flags);
        if (!native.window)
        {
            problem = std::string("the window does not open: ") + SDL_GetError();
            continue;
        }
        native.context = SDL_GL_CreateContext(native.window);
        if (native.context)
        {
            result->gles = es;
            break;
        }
        // The second attempt overwrites the first one's reason. If ES fails and desktop GL then
        // works, the ES reason stays in problem, so callers should read it only when the result is
        // null.
        problem = std::string(es ? "no OpenGL ES 3.0 context" : "no OpenGL 3.3 core context") + ": " +
                  SDL_GetError();
        SDL_DestroyWindow(native.window);
        native.window = nullptr;
    }
    if (!native.context)
    {
        return nullptr;
    }
    // The context must be current before the renderer is initialized, because looking up GL
    // functions and calling them both depend on it.
    SDL_GL_MakeCurrent(native.window, native.context);
    if (!result->renderer.Initialize(&LoadGlFunction, result->gles, problem))
    {
        return nullptr;
    }
    result->UpdateDrawableSize();
    // Baked now rather than on the first frame with text, and a missing font is named at start.
    Font::Default();
    Log::Info("window", "{}x{} window ({}x{} pixels) on {} with {}", settings.width, settings.height,
              result->drawableWidth, result->drawableHeight, result->VideoDriver(), result->Description());
    return result;
}

std::string Window::Description() const
{
    return std::string(gles ? "OpenGL ES: " : "OpenGL: ") + renderer.Description();
}

std::string Window::VideoDriver() const
{
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver ? driver : "none";
}

// Keeps the stored size and the cameras' Screen size in step. Call it after each size change,
// before the next draw.
void Window::UpdateDrawableSize()
{
    SDL_GL_GetDrawableSize(native->window, &drawableWidth, &drawableHeight);
    // A reported size of 0 is raised to 1, so that dividing width by height stays defined.
    drawableWidth = std::max(drawableWidth, 1);
    drawableHeight = std::max(drawableHeight, 1);
    // The cameras' maths use the screen size for their aspect and pixel conversions.
    Screen::SetSize(drawableWidth, drawableHeight);
}

void Window::Draw()
{
    renderer.RenderFrame(drawableWidth, drawableHeight);
}

void Window::Present()
{
    SDL_GL_SwapWindow(native->window);
}

void Window::DrawAndPresent()
{
    Draw();
    Present();
}

// Reads the frame back from GL, so it must run after Draw and before Present: once the buffers are
// swapped, the back buffer's contents are undefined.
bool Window::SaveScreenshot(const std::string& path, std::string& problem) const
{
    std::vector<std::uint8_t> pixels;
    if (!renderer.ReadPixels(drawableWidth, drawableHeight, pixels))
    {
        problem = "the frame cannot be read back";
        return false;
    }
    // Four bytes per pixel, so a row is drawableWidth * 4 bytes; at 540 pixels wide that is 2160.
    if (!stbi_write_png(path.c_str(), drawableWidth, drawableHeight, 4, pixels.data(), drawableWidth * 4))
    {
        problem = "cannot write " + path;
        return false;
    }
    return true;
}

int Window::Run(const WindowRunConfig& config)
{
    Application::SetPresenting(true);
    UpdateDrawableSize();
    SdlInput& input = native->input;
    // Starts each run with fresh input state, so nothing carries over from an earlier Run on this
    // window.
    input = SdlInput{};
    {
        int width = 0;
        int height = 0;
        SDL_GetWindowSize(native->window, &width, &height);
        input.SetWindowSize(width, height);
    }
    if (Platform::SleepTimeout() == -1)
    {
        SDL_DisableScreenSaver();
    }
    // Read once, when the run starts: a later SetVSyncCount does not change the swap interval of
    // this run. Any count above 0 gives an interval of 1.
    SDL_GL_SetSwapInterval(Platform::VSyncCount() > 0 ? 1 : 0);

    bool running = true;
    bool suspended = false;
    long frame = 0;
    const Uint64 ticksPerSecond = SDL_GetPerformanceFrequency();
    Uint64 last = SDL_GetPerformanceCounter();

    // Minimising can raise both a minimised and a focus-lost event. Returning when the state is
    // unchanged makes the focus broadcast and the sound switch happen once per real change.
    auto suspend = [&](bool value)
    {
        if (suspended == value)
        {
            return;
        }
        suspended = value;
        AudioDevice::SetSuspended(suspended);
        Application::SendFocus(!suspended);
        // A pause must not count as one long frame.
        last = SDL_GetPerformanceCounter();
    };

    // The loop compares the frame count only after drawing, so without this check a count of 0
    // would still run one frame.
    if (config.frames && *config.frames <= 0)
    {
        running = false;
    }
    while (running)
    {
        // Comes before the polling, so that the events handled below belong to the new frame.
        input.BeginFrame();
        SDL_Event event;
        while (SDL_PollEvent(&event))
        {
            input.Handle(event);
            if (event.type == SDL_QUIT)
            {
                running = false;
            }
            else if (event.type == SDL_WINDOWEVENT)
            {
                switch (event.window.event)
                {
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    UpdateDrawableSize();
                    // The event carries the size in window points, while UpdateDrawableSize asks
                    // SDL for pixels; on a high-DPI screen the two differ.
                    input.SetWindowSize(event.window.data1, event.window.data2);
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                case SDL_WINDOWEVENT_MINIMIZED:
                    suspend(true);
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                case SDL_WINDOWEVENT_RESTORED:
                    suspend(false);
                    break;
                default:
                    break;
                }
            }
        }
        if (!running)
        {
            break;
        }
        if (Platform::QuitOnSignal())
        {
            break;
        }
        if (suspended)
        {
            // Keep the window's picture fresh without moving the game on.
            DrawAndPresent();
            // With a null event pointer SDL leaves the event in the queue for the next round's
            // polling. The wait ends early when one arrives, so regaining focus need not take the
            // full 100 ms.
            SDL_WaitEventTimeout(nullptr, SuspendedWaitMilliseconds);
            continue;
        }

        Uint64 now = SDL_GetPerformanceCounter();
        // Time since the previous frame began, in seconds. After a 3 second stall the clamp below
        // passes 0.25 to the world; a fixed step ignores the measured time altogether.
        double seconds = static_cast<double>(now - last) / static_cast<double>(ticksPerSecond);
        last = now;
        World::Frame(config.fixedStep ? *config.fixedStep
                                      : static_cast<float>(std::clamp(seconds, 0.0, MaxFrameSeconds)));
        ++frame;
        if (config.beforeDraw)
        {
            config.beforeDraw();
        }
        Draw();
        if (!requestedScreenshot.empty())
        {
            std::string problem;
            if (SaveScreenshot(requestedScreenshot, problem))
            {
                Log::Info("window", "screenshot of frame {} saved to {}", frame, requestedScreenshot);
            }
            else
            {
                Log::Error("window", "no screenshot at {}: {}", requestedScreenshot, problem);
            }
            requestedScreenshot.clear();
        }
        // Decided after the world has advanced, so a quit requested during this frame still gets
        // its picture drawn, saved and shown. With frames set to 3, frame reaches 3 on the third
        // pass and the loop ends there.
        bool lastFrame = Application::IsQuitRequested() || (config.frames && frame >= *config.frames);
        if (lastFrame && !config.screenshotPath.empty())
        {
            std::string problem;
            if (SaveScreenshot(config.screenshotPath, problem))
            {
                Log::Info("window", "screenshot of frame {} saved to {}", frame, config.screenshotPath);
            }
            else
            {
                Log::Error("window", "no screenshot: {}", problem);
            }
        }
        Present();
        if (lastFrame)
        {
            break;
        }

        // Without vertical sync the frame rate the game asks for is kept by waiting.
        int target = Platform::TargetFrameRate();
        if (target > 0 && Platform::VSyncCount() == 0)
        {
            double frameSeconds = 1.0 / target;
            // Measured from the start of this frame, so the time taken by updating and drawing
            // counts towards the target.
            double spent =
                static_cast<double>(SDL_GetPerformanceCounter() - last) / static_cast<double>(ticksPerSecond);
            if (spent < frameSeconds)
            {
                // At a target of 60 a frame has 16.67 ms; if 10 ms are spent, 6.67 remain and the
                // cast cuts that to a 6 ms delay.
                SDL_Delay(static_cast<Uint32>((frameSeconds - spent) * 1000.0));
            }
        }
    }
    Application::SetPresenting(false);
    Platform::EndRun();
    // Closing the window only clears running, so without a quit request the result is 0.
    return Application::IsQuitRequested() ? Application::ExitCode() : 0;
}

void Window::InjectPointer(PointerAction action, float x, float y)
{
    int windowX = 0;
    int windowY = 0;
    // SDL mouse events are placed in window points, so the drawable pixel is converted first.
    native->input.WindowPoint(x, y, windowX, windowY);
    SDL_Event event{};
    if (action == PointerAction::Move)
    {
        event.type = SDL_MOUSEMOTION;
        event.motion.windowID = SDL_GetWindowID(native->window);
        // Marks the left button as held during the move, making it a drag.
        event.motion.state = SDL_BUTTON_LMASK;
        event.motion.x = windowX;
        event.motion.y = windowY;
    }
    else
    {
        bool press = action == PointerAction::Press;
        event.type = press ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        event.button.windowID = SDL_GetWindowID(native->window);
        event.button.button = SDL_BUTTON_LEFT;
        event.button.state = press ? SDL_PRESSED : SDL_RELEASED;
        event.button.clicks = 1;
        event.button.x = windowX;
        event.button.y = windowY;
    }
    event.common.timestamp = SDL_GetTicks();
    // A negative result is an error. SDL returns 0 when an event filter drops the event, and that
    // is not logged.
    if (SDL_PushEvent(&event) < 0)
    {
        Log::Warning("window", "a mouse event cannot be queued: {}", SDL_GetError());
    }
}

void Window::InjectKey(KeyCode key, bool down)
{
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.windowID = SDL_GetWindowID(native->window);
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.sym = SdlInput::SdlFromKey(key);
    // The scancode is looked up from the key symbol, so it follows the current keyboard layout.
    event.key.keysym.scancode = SDL_GetScancodeFromKey(event.key.keysym.sym);
    event.common.timestamp = SDL_GetTicks();
    if (SDL_PushEvent(&event) < 0)
    {
        Log::Warning("window", "a key event cannot be queued: {}", SDL_GetError());
    }
}

} // namespace engine
