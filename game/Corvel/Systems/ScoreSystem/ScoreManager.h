#pragma once
// ScoreManager: the framework's score and high score, loaded at launch. Nothing in this game reads or
// changes them; they are kept so saves from other builds stay meaningful.

namespace game
{

class ScoreManager
{
public:
    static void Initialize();
    static int Score();
    static int Highscore();
};

} // namespace game
