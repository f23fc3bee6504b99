#pragma once
// NoTeamText: the message that floats up from the finger when a battle was asked for without a team
// (LevelManager::onPlayWithoutTeam). It appears at the pointer (moved in from a side as far as it
// takes to be seen whole), opaque and punched in scale, then rises by yScreenPercentOffset of the
// screen's height while it fades out over two seconds, and hides. The label's object is shown only
// while the message runs.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Subscription.h"
#include "engine/tween/Tween.h"

namespace engine
{
class Text;
}

namespace game
{

class NoTeamText : public engine::Behaviour
{
public:
    // Seconds of the rise and the fade, and of the punch at the start.
    static constexpr float FloatTime = 2.0f;
    static constexpr float PunchTime = 0.3f;
    // How far the punch swells the scale.
    static constexpr float PunchStrength = 0.2f;

    // Authored: the label (its own object is shown and hidden), and how far it rises, as a fraction
    // of the screen's height.
    engine::ObjectRef<engine::Text> text;
    float yScreenPercentOffset = 0.1f;

    void Show();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Hide();

    engine::Sequence tween;
    engine::Subscription playWithoutTeam;
};

} // namespace game
