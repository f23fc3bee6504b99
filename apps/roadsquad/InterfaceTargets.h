#pragma once
// InterfaceTargets: the script's view of the running world's interface (ScriptTargets).
//
// It lists every object with a RectTransform below an active, enabled Canvas, in draw order (the
// canvases in the order they were enabled, each back to front), that is active in the hierarchy, not
// fully transparent (an enabled Graphic's colour alpha above 0) and at least partly on the screen.
// Paths are the object names from the canvas's object down; rectangles are screen pixels with the
// origin at the top-left. Read when a script asks (a dump, a named tap), never per frame.

#include "ScriptRunner.h"

namespace roadsquad
{

class InterfaceTargets final : public ScriptTargets
{
public:
    std::vector<ScriptElement> VisibleElements() const override;
};

} // namespace roadsquad
