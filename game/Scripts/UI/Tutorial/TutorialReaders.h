#pragma once
// TutorialReaders: the screen readers of the tutorial steps and their press indicator. Process-wide,
// once, from ScreenReaders::Register.

namespace game
{

class TutorialReaders
{
public:
    static void Register();
};

} // namespace game
