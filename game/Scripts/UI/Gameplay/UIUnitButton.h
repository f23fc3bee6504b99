#pragma once
// UIUnitButton: one squad unit's button on the drawer's strip: its portrait, two health bars (the
// instant one and a trailing one that follows after a short lag), its ability button, a mark when
// something can be bought for it, and its living or dead look.
//
// A tap selects the unit (and opens the drawer): press and release within 1 % of the screen diagonal
// of each other. A longer movement is the drawer's drag and selects nothing. The release comes to
// the pressed button wherever the finger is then.
//
// The button listens to its unit's damage and death and to currency changes, and lets go of all of
// them when it goes.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "engine/ui/PointerEvents.h"

#include <array>

namespace engine
{
class Image;
class Transform;
} // namespace engine

namespace game
{

class Ability;
class Unit;
class UpgradeSettings;

class UIUnitButton : public engine::Behaviour,
                     public engine::IPointerDownHandler,
                     public engine::IPointerUpHandler
{
public:
    // The largest press-to-release movement of a tap, as a fraction of the screen diagonal.
    static constexpr float TapTolerance = 0.01f;
    // The trailing health bar waits this long after a hit, then catches up over HealthBarDelayTime.
    static constexpr float HealthBarDelay = 0.2f;
    static constexpr float HealthBarDelayTime = 0.5f;

    // --- Authored (all optional) ------------------------------------------------------------------------
    engine::ObjectRef<engine::Image> currentUnitHealthBar;
    engine::ObjectRef<engine::Image> currentUnitHealthBarDelay;
    engine::ObjectRef<Ability> ability;
    engine::ObjectRef<engine::Image> unitIcon;
    engine::ObjectRef<engine::Image> unitIconDead;
    // Shown while another unit is selected in the open drawer.
    engine::ObjectRef<engine::GameObject> darkener;
    engine::ObjectRef<engine::GameObject> upgradeAvailableMark;
    // Shown while the unit lives, respectively after it died.
    engine::ObjectRef<engine::GameObject> activeState;
    engine::ObjectRef<engine::GameObject> deadState;

    // (the unit, this button's transform, open the drawer).
    engine::Event<Unit*, engine::Transform*, bool> onSelect;

    void Init(Unit* unit);
    void Select();
    void UpdateDarkener(bool enable);
    void UpdateHealthBar();
    void HandleCurrencyUpdate(float amount, float deltaAmount);
    void HandleUnitDied();

    void OnPointerDown(const engine::PointerEventData& event) override;
    void OnPointerUp(const engine::PointerEventData& event) override;

    Unit* GetUnit() const { return unit.Get(); }
    // Whether something of the unit's six upgrades is affordable now (what the mark shows).
    bool UpgradeAvailable() const;

protected:
    void LateUpdate() override;
    void OnDestroy() override;

private:
    engine::ObjectRef<Unit> unit;
    // The unit's six upgrade records, looked up once (records live as long as the world's assets).
    std::array<UpgradeSettings*, 6> records{};
    engine::Vector2 clickPos;
    engine::TweenHandle healthBarDelayTween;
    // The trailing bar's fill while its tween runs (and until the image has its last value).
    float trailingFill = 1.0f;
    bool trailingMoves = false;
    engine::Subscription unitDamage;
    engine::Subscription unitDeath;
    engine::Subscription currencyChange;
};

} // namespace game
