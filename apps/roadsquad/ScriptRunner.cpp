/*
 * Plays a list of script actions into the running game, frame by frame. ScriptRunner::Start fills
 * the Running state and registers Step as a frame hook; Step first lets Advance finish or move
 * what earlier frames began, then starts the actions that are due. One finger or key is held at a
 * time, and while it is held no further action starts. Named taps and dumps ask the ScriptTargets
 * for the elements at the moment they run, so they see the interface as it is then.
 */
#include "ScriptRunner.h"

#include "engine/core/Application.h"
#include "engine/core/Camera.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <nlohmann/json.hpp>

namespace roadsquad
{

namespace
{
// The script's finger: the mouse and SDL's fingers never use this pointer name.
constexpr std::int64_t ScriptPointer = std::numeric_limits<std::int64_t>::min() + 1;

// Script pixels are top-left, y down; Input's are bottom-left, y up. The one place that converts.
engine::Vector2 ToInput(float x, float y)
{
    return {x, static_cast<float>(engine::Screen::Height()) - y};
}

// Straight into Input, in this same frame.
class DirectInput final : public ScriptInput
{
public:
    void PointerDown(float x, float y) override { engine::Input::TouchDown(ScriptPointer, ToInput(x, y)); }
    void PointerMove(float x, float y) override { engine::Input::TouchMove(ScriptPointer, ToInput(x, y)); }
    void PointerUp(float x, float y) override { engine::Input::TouchUp(ScriptPointer, ToInput(x, y)); }
    void Key(engine::KeyCode key, bool down) override
    {
        if (down)
        {
            engine::Input::KeyDown(key);
        }
        else
        {
            engine::Input::KeyUp(key);
        }
    }
};

// Start fills the first five members by position, so their order must match its initializer.
struct Running
{
    std::vector<ScriptAction> actions;
    // Index of the next action to start; it moves on when an action starts, not when its release
    // is done.
    std::size_t next = 0;
    std::shared_ptr<const ScriptTargets> targets;
    ScriptRunSettings settings;
    bool hooked = false;
    bool active = false;
    // The finger of a tap (released next frame) or a drag (moving until its end).
    bool fingerDown = false;
    bool dragging = false;
    // For a tap both ends are the same point; a drag sets its own end after Press.
    float fromX = 0.0f, fromY = 0.0f, toX = 0.0f, toY = 0.0f;
    double pressedAt = 0.0;
    double duration = 0.0;
    // The key a `key` action holds down until the next frame; None when none.
    engine::KeyCode heldKey = engine::KeyCode::None;
};

Running& State()
{
    return engine::WorldState<Running>::Get();
}

// Without targets the list is empty, so a named tap finds nothing and ends the run, and a dump
// shows an empty ui.
std::vector<ScriptElement> Elements(const Running& running)
{
    return running.targets ? running.targets->VisibleElements() : std::vector<ScriptElement>{};
}

void Emit(const Running& running, const std::string& line)
{
    if (running.settings.output)
    {
        running.settings.output(line);
        return;
    }
    std::fputs(line.c_str(), stdout);
    std::fputc('\n', stdout);
    // Flushed per line so that a program reading the output through a pipe gets each dump at once.
    std::fflush(stdout);
}

// Sets the end to the press point, so a tap is released where it went down. A drag must therefore
// set its end after this call. The clock starts at the actual press, so a drag that begins late
// still takes its full duration.
void Press(Running& running, float x, float y, double now)
{
    running.settings.input->PointerDown(x, y);
    running.fingerDown = true;
    running.fromX = running.toX = x;
    running.fromY = running.toY = y;
    running.pressedAt = now;
}

// Finishes what the last frame started; true when something was released this frame.
bool Advance(Running& running, double now)
{
    bool released = false;
    if (running.heldKey != engine::KeyCode::None)
    {
        running.settings.input->Key(running.heldKey, false);
        running.heldKey = engine::KeyCode::None;
        released = true;
    }
    if (running.fingerDown)
    {
        // A tap counts as complete at once, so it is released on the first step after its press. A
        // drag from x = 100 to 300 over 2 seconds, pressed at 5.0, has progress 0.25 at 5.5 and
        // moves to x = 150.
        double progress = running.dragging ? (now - running.pressedAt) / running.duration : 1.0;
        if (progress >= 1.0)
        {
            // The release uses the exact end point, however far the clock has passed it.
            running.settings.input->PointerUp(running.toX, running.toY);
            running.fingerDown = false;
            running.dragging = false;
            released = true;
        }
        else
        {
            auto t = static_cast<float>(progress);
            running.settings.input->PointerMove(running.fromX + (running.toX - running.fromX) * t,
                                                running.fromY + (running.toY - running.fromY) * t);
        }
    }
    return released;
}

void Step()
{
    Running& running = State();
    // Input's frames go on after the last action, so its release is gone the frame after.
    if (running.settings.beginsInputFrames)
    {
        engine::Input::BeginFrame();
    }
    if (!running.active)
    {
        return;
    }
    double now = engine::Time::RealtimeSinceStartup();
    // Must run before the loop below: a press made there is then held until the next step instead
    // of being released in the same one.
    bool released = Advance(running, now);
    bool shotRequested = false;
    // Several actions can start in one frame, such as a dump followed by a tap, but a press or a
    // held key ends the loop.
    while (running.next < running.actions.size() && !running.fingerDown &&
           running.heldKey == engine::KeyCode::None)
    {
        const ScriptAction& action = running.actions[running.next];
        if (action.seconds > now)
        {
            break;
        }
        // The window keeps one request per drawn frame: a second shot waits for the next frame.
        if (action.kind == ScriptActionKind::Screenshot && shotRequested)
        {
            break;
        }
        bool input = action.kind == ScriptActionKind::TapAt || action.kind == ScriptActionKind::TapNamed ||
                     action.kind == ScriptActionKind::Drag || action.kind == ScriptActionKind::KeyBack ||
                     action.kind == ScriptActionKind::KeyF1;
        // Puts a frame between a release and the next press. Two taps both set for 1.0 press on
        // frame N, release on N+1 and press again on N+2. A dump or screenshot may still share the
        // frame of the release.
        if (input && released)
        {
            break;
        }
        ++running.next;
        switch (action.kind)
        {
        case ScriptActionKind::TapAt:
            Press(running, action.x, action.y, now);
            break;
        case ScriptActionKind::TapNamed:
        {
            // Looked up when the tap starts, with no waiting: an element that appears a frame
            // later counts as not found.
            std::optional<ScriptElement> element = FindScriptElement(Elements(running), action.name);
            if (!element)
            {
                engine::Log::Error("script",
                                   "line {}: tap \"{}\": no visible interface element has that name",
                                   action.line, action.name);
                engine::Application::Quit(ScriptNotFoundExitCode);
                // Stops the script here, so the actions left in the list are not run.
                running.active = false;
                return;
            }
            // Aims at the centre: an element at x = 100 with a width of 50 is pressed at 125.
            Press(running, element->x + element->width * 0.5f, element->y + element->height * 0.5f, now);
            break;
        }
        case ScriptActionKind::Drag:
            Press(running, action.x, action.y, now);
            running.dragging = true;
            running.toX = action.toX;
            running.toY = action.toY;
            running.duration = action.duration;
            break;
        case ScriptActionKind::KeyBack:
        case ScriptActionKind::KeyF1:
            running.heldKey =
                action.kind == ScriptActionKind::KeyBack ? engine::KeyCode::Escape : engine::KeyCode::F1;
            running.settings.input->Key(running.heldKey, true);
            break;
        case ScriptActionKind::Screenshot:
            // Only an accepted request sets the flag, so refused ones do not delay the screenshots
            // after them.
            if (running.settings.input->Screenshot(action.name))
            {
                shotRequested = true;
            }
            else
            {
                engine::Log::Warning("script",
                                     "line {}: screenshot {}: nothing is drawn without the window; skipped",
                                     action.line, action.name);
            }
            break;
        case ScriptActionKind::Dump:
            Emit(running, ScriptDumpLine(now, engine::SceneManager::ActiveScene().name, Elements(running)));
            break;
        case ScriptActionKind::Quit:
            engine::Application::Quit(0);
            running.active = false;
            return;
        }
    }
    // Waits for the last release before going inactive, because Advance is not called once the
    // runner is inactive and the finger or key would stay down.
    if (running.next >= running.actions.size() && !running.fingerDown &&
        running.heldKey == engine::KeyCode::None)
    {
        running.active = false;
    }
}

// Matches whole path segments: Canvas/Menu/Play ends with Play and with Menu/Play, but not with
// lay, since the character before the match must be a slash. The size checks keep the index from
// going below zero.
bool PathEndsWith(const std::string& path, const std::string& name)
{
    if (path.size() < name.size() || path.compare(path.size() - name.size(), name.size(), name) != 0)
    {
        return false;
    }
    return path.size() == name.size() || path[path.size() - name.size() - 1] == '/';
}
} // namespace

std::optional<ScriptElement> FindScriptElement(const std::vector<ScriptElement>& elements,
                                               const std::string& name)
{
    // Goes from back to front because the list is in draw order with the front-most last. The
    // first match of any kind wins, so a front element that matches by text beats one behind it
    // that matches by name.
    for (auto it = elements.rbegin(); it != elements.rend(); ++it)
    {
        if (it->name == name || (it->text && *it->text == name) || PathEndsWith(it->path, name))
        {
            return *it;
        }
    }
    return std::nullopt;
}

std::string ScriptDumpLine(double time, const std::string& scene, const std::vector<ScriptElement>& elements)
{
    // Starts as an array so that a frame with no elements prints [] and not null. The ordered type
    // keeps the keys in the order they are added.
    nlohmann::ordered_json ui = nlohmann::ordered_json::array();
    for (const ScriptElement& element : elements)
    {
        nlohmann::ordered_json entry;
        entry["name"] = element.name;
        entry["path"] = element.path;
        entry["rect"] = {element.x, element.y, element.width, element.height};
        // Keys that do not apply to an element are left out, not written as null.
        if (element.text)
        {
            entry["text"] = *element.text;
        }
        if (element.fill)
        {
            entry["fill"] = *element.fill;
        }
        if (element.interactable)
        {
            entry["interactable"] = *element.interactable;
        }
        ui.push_back(std::move(entry));
    }
    nlohmann::ordered_json line;
    line["time"] = time;
    line["scene"] = scene;
    line["ui"] = std::move(ui);
    // An indent of -1 keeps the output on one line. Invalid UTF-8 in a name or text is replaced,
    // where the default handler would throw.
    return line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void ScriptRunner::Start(std::vector<ScriptAction> actions, std::shared_ptr<const ScriptTargets> targets,
                         ScriptRunSettings settings)
{
    Running& running = State();
    // Resets all progress, including a finger or key still held, but carries hooked over so that a
    // second Start does not register Step twice.
    running = Running{std::move(actions), 0, std::move(targets), std::move(settings), running.hooked};
    if (!running.settings.input)
    {
        running.settings.input = std::make_shared<DirectInput>();
    }
    running.active = true;
    if (!running.hooked)
    {
        engine::World::AddFrameHook(engine::FrameStage::Clocks, &Step);
        running.hooked = true;
    }
}

bool ScriptRunner::Finished()
{
    const Running& running = State();
    // The first test covers runs ended early by a quit or a missing element, where actions may
    // remain in the list.
    return !running.active || running.next >= running.actions.size();
}

} // namespace roadsquad
