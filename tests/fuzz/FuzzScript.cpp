// The --script reader: any text is read without a crash, and a script it accepts holds only actions
// the runner can play (times in order, finite coordinates, drags that take time, names to look for).

#include "Script.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace
{
// Names the broken promise on stderr (shown when an input is replayed by hand) and stops.
void Require(bool condition, const char* promise)
{
    if (!condition)
    {
        std::fprintf(stderr, "broken: %s\n", promise);
        std::abort();
    }
}

bool IsCoordinate(float value)
{
    return std::isfinite(value) && value >= 0.0f;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using roadsquad::ScriptActionKind;
    const roadsquad::ScriptReadResult read =
        roadsquad::ReadScript(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!read.Ok())
    {
        Require(read.actions.empty() && read.errorLine >= 1 && read.error.find('\n') == std::string::npos,
                "a refusal is one line with its line number and no actions");
        return 0;
    }
    double previous = 0.0;
    int line = 0;
    for (const roadsquad::ScriptAction& action : read.actions)
    {
        Require(std::isfinite(action.seconds) && action.seconds >= previous, "times are finite and in order");
        Require(action.line > line, "lines go forward");
        previous = action.seconds;
        line = action.line;
        switch (action.kind)
        {
        case ScriptActionKind::TapAt:
            Require(IsCoordinate(action.x) && IsCoordinate(action.y), "a tap is at a finite pixel");
            break;
        case ScriptActionKind::Drag:
            Require(IsCoordinate(action.x) && IsCoordinate(action.y) && IsCoordinate(action.toX) &&
                        IsCoordinate(action.toY) && std::isfinite(action.duration) && action.duration > 0.0,
                    "a drag has finite ends and takes time");
            break;
        case ScriptActionKind::TapNamed:
        case ScriptActionKind::Screenshot:
            Require(!action.name.empty(), "a named tap or screenshot has its name");
            break;
        default:
            break;
        }
    }
    return 0;
}
