#pragma once
// ScriptRunner: plays a script's actions (Script.h) into the running game, one frame at a time.
//
// It runs as a hook of the frame's Clocks stage, so what it feeds is seen by that same frame's
// behaviours. Actions run in order, each at its time or once the one before it is over, whichever is
// later: a tap is a press one frame and a release the next; a drag presses, moves linearly over its
// seconds and releases; `key back` holds Esc (`key f1` F1) for one frame. A press never shares a frame with
// the release before it. Taps and drags are one finger. Where they go is the run's ScriptInput: engine::Input
// at once by default (headless runs have no window), or the window's event queue, whose events the
// next frame reads through the window's own input path.
//
// The interface elements come from ScriptTargets, so the runner knows nothing of how the interface is
// built. `tap NAME` that finds no element logs an error and quits the run with ScriptNotFoundExitCode.

#include "Script.h"
#include "engine/input/Input.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace roadsquad
{

// One visible interface element, as a script sees it.
struct ScriptElement
{
    std::string name;
    // Names from the root down, '/'-separated.
    std::string path;
    // Screen pixels, origin top-left, y down.
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    // What applies to the element: its text, its fill amount (0..1), whether it takes taps.
    std::optional<std::string> text;
    std::optional<float> fill;
    std::optional<bool> interactable;
};

// Where the elements come from; the default shows none.
class ScriptTargets
{
public:
    virtual ~ScriptTargets() = default;
    // Every visible element, in draw order (the front-most last).
    virtual std::vector<ScriptElement> VisibleElements() const { return {}; }
};

// Where the script's finger and keys go. Positions are screen pixels, origin top-left, y down.
class ScriptInput
{
public:
    virtual ~ScriptInput() = default;
    virtual void PointerDown(float x, float y) = 0;
    virtual void PointerMove(float x, float y) = 0;
    virtual void PointerUp(float x, float y) = 0;
    // Esc for `key back`, F1 for `key f1`.
    virtual void Key(engine::KeyCode key, bool down) = 0;
    // Saves the next drawn frame at `path`; false where nothing is drawn.
    virtual bool Screenshot(const std::string& /*path*/) { return false; }
};

inline constexpr int ScriptNotFoundExitCode = 3;

// The front-most element whose name or text is `name`, or whose path ends with it (whole segments);
// none when there is none.
std::optional<ScriptElement> FindScriptElement(const std::vector<ScriptElement>& elements,
                                               const std::string& name);
// The `dump` line: {"time": T, "scene": "...", "ui": [...]}, without a newline.
std::string ScriptDumpLine(double time, const std::string& scene, const std::vector<ScriptElement>& elements);

struct ScriptRunSettings
{
    // The headless loop has no input backend: the runner then starts Input's frame itself.
    bool beginsInputFrames = false;
    // Where the finger and keys go; engine::Input directly when unset.
    std::shared_ptr<ScriptInput> input;
    // Where `dump` lines go (one call per line, no newline); stdout when unset.
    std::function<void(const std::string&)> output;
};

class ScriptRunner
{
public:
    // Plays `actions` in the current world from its next frame on. `targets` is kept (none: no elements).
    static void Start(std::vector<ScriptAction> actions, std::shared_ptr<const ScriptTargets> targets,
                      ScriptRunSettings settings);
    // True once every action has run.
    static bool Finished();
};

} // namespace roadsquad
