#pragma once
// Script: a run driven from a text file (--script FILE). One action a line, `SECONDS ACTION [ARGS]`,
// in time order; SECONDS are on the run's clock since launch (virtual time in headless runs).
// `#` starts a comment (outside double quotes), blank lines are skipped, names with blanks are
// written in double quotes.
//
//   tap X Y                        a one-finger tap at screen pixels, origin top-left, y down
//   tap NAME                       a tap at the centre of the front-most visible interface element
//                                  whose name, text or path ending is NAME
//   drag X1 Y1 X2 Y2 SECONDS       press, move linearly over SECONDS, release
//   key back                       the back key (Esc) for one frame
//   key f1                         F1 for one frame (opens and closes the debug console, --debug)
//   dump                           one JSON line on stdout: the time, the scene, the visible elements
//   screenshot PATH                the next drawn frame as a PNG at PATH (window only; skipped with a
//                                  warning headless)
//   quit                           ends the run as a normal quit
//
// Reading is pure: text in, the actions or the first problem with its line number out.

#include <string>
#include <string_view>
#include <vector>

namespace roadsquad
{

enum class ScriptActionKind
{
    TapAt,
    TapNamed,
    Drag,
    KeyBack,
    KeyF1,
    Dump,
    Screenshot,
    Quit,
};

struct ScriptAction
{
    // Seconds on the run's clock since launch.
    double seconds = 0.0;
    ScriptActionKind kind = ScriptActionKind::Dump;
    // Screen pixels, origin top-left, y down: the tap, or the drag's start.
    float x = 0.0f;
    float y = 0.0f;
    // The drag's end, in the same pixels, and how long it takes (seconds of the run's clock, above 0).
    float toX = 0.0f;
    float toY = 0.0f;
    double duration = 0.0;
    // The element a TapNamed looks for; the file a Screenshot writes.
    std::string name;
    // 1-based line of the file.
    int line = 0;
};

struct ScriptReadResult
{
    std::vector<ScriptAction> actions;
    // Set when the text is wrong: what is wrong on `errorLine` (1-based).
    std::string error;
    int errorLine = 0;
    bool Ok() const { return error.empty(); }
};

ScriptReadResult ReadScript(std::string_view text);

// Reads the file; on failure `problem` is one line naming the file and (when the text is wrong)
// the line: "FILE:LINE: what is wrong".
bool LoadScript(const std::string& path, std::vector<ScriptAction>& actions, std::string& problem);

} // namespace roadsquad
