#pragma once
// The characters screen's component readers (ScreenTemplates), registered once per process.

namespace game
{

class CharactersScreenReaders
{
public:
    static void Register();
};

} // namespace game
