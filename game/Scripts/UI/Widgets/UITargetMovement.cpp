/*
 * Moves a coin in two legs with chained tweens. Init stores the flight's settings and runs the
 * first leg, a move to stop alongside a two-step scale; the end of the second scale step, not of
 * the move, calls FlyToTarget. That runs the second leg and hands control back through arrival.
 * The callbacks share their state through the component's fields and reach it by handle.
 */
#include "Scripts/UI/Widgets/UITargetMovement.h"

#include "Scripts/UI/Widgets/UIScreenPoint.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"

#include <utility>

namespace game
{

namespace
{
engine::Vector2 Lerp(engine::Vector2 from, engine::Vector2 to, float t)
{
    // Unclamped: a t outside 0..1 lands beyond the end points.
    return from + (to - from) * t;
}
} // namespace

void UITargetMovement::Init(engine::Transform* moveTarget, engine::Vector3 moveToPosition, float time,
                            float appearTime, std::function<void()> onComplete)
{
    engine::GameObject& coin = GetGameObject();
    // A repeated Init drops the coin's earlier tweens, so two flights never pull it at once.
    engine::Tween::Kill(&coin);
    target = moveTarget ? &moveTarget->GetGameObject() : nullptr;
    stop = {moveToPosition.x, moveToPosition.y};
    flightTime = time;
    appearDuration = appearTime;
    arrival = std::move(onComplete);

    coin.transform.localScale = engine::Vector3::Zero();
    const engine::Vector2 from = UIScreenPoint::Get(coin);
    // The callbacks hold this handle rather than the raw pointer, since they can run after the
    // component is gone; Get then gives null and they do nothing.
    const engine::ObjectRef<UITargetMovement> self(this);
    engine::Tween::Value(&coin, 0.0f, 1.0f, appearTime,
                         [self, from](float t)
                         {
                             if (UITargetMovement* movement = self.Get())
                             {
                                 UIScreenPoint::Set(movement->GetGameObject(), Lerp(from, movement->stop, t));
                             }
                         });
    // Swell and settle take half of appearTime each, so together they span the move: 0.4 s splits
    // into 0.2 and 0.2.
    engine::Tween::Scale(coin.transform, 1.3f, appearTime * 0.5f)
        .OnComplete(
            [self]
            {
                UITargetMovement* movement = self.Get();
                if (!movement)
                {
                    return;
                }
                engine::Tween::Scale(movement->GetTransform(), 1.0f, movement->appearDuration * 0.5f)
                    .SetEase(engine::Ease::InQuad)
                    .OnComplete(
                        [self]
                        {
                            if (UITargetMovement* settled = self.Get())
                            {
                                settled->FlyToTarget();
                            }
                        });
            });
}

void UITargetMovement::FlyToTarget()
{
    engine::GameObject& coin = GetGameObject();
    const engine::Vector2 from = stop;
    // A target destroyed during the pop-up counts as none: the coin stays at stop for flightTime
    // seconds and the arrival still runs.
    const engine::Vector2 to = target ? UIScreenPoint::Get(*target.Get()) : stop;
    const engine::ObjectRef<UITargetMovement> self(this);
    engine::Tween::Value(&coin, 0.0f, 1.0f, flightTime,
                         [self, from, to](float t)
                         {
                             if (UITargetMovement* movement = self.Get())
                             {
                                 UIScreenPoint::Set(movement->GetGameObject(), Lerp(from, to, t));
                             }
                         })
        .SetEase(engine::Ease::InQuad)
        .OnComplete(
            [self]
            {
                UITargetMovement* movement = self.Get();
                if (!movement || !movement->arrival)
                {
                    return;
                }
                // The arrival may destroy the coin (and this component with it).
                std::function<void()> call = std::move(movement->arrival);
                // A moved-from std::function has an unspecified value, so it is emptied
                // explicitly; the test above then holds for any later call.
                movement->arrival = nullptr;
                call();
            });
    // Runs beside the move and only shapes the size, up to 2 in the first half and back to 1 in
    // the second; the arrival hangs on the move alone.
    engine::Tween::Scale(coin.transform, 2.0f, flightTime * 0.5f)
        .SetEase(engine::Ease::InQuad)
        .OnComplete(
            [self]
            {
                if (UITargetMovement* movement = self.Get())
                {
                    engine::Tween::Scale(movement->GetTransform(), 1.0f, movement->flightTime * 0.5f)
                        .SetEase(engine::Ease::OutQuad);
                }
            });
}

} // namespace game
