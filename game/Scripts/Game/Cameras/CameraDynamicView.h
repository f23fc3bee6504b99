#pragma once
// CameraDynamicView: keeps the battle view alive. From the scene's start it moves the camera holder
// to the next authored viewpoint, waits a random few seconds and moves on, round and round. While the
// upgrade drawer is open the camera is pulled back; IsBack tells the ability effects how far, so
// that they place their visuals where the player can see them.
//
// At the end of a battle the view can be settled: the viewpoint changes end (their waits are still
// drawn, so the shared random stream runs on as it would without the ending), the holder turns back
// to the straight view, and each frame the camera eases toward looking at a given point from a
// given distance (the squad cheering at the gates, the last soldier falling). It keeps its angle;
// only where it stands changes.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Subscription.h"
#include "engine/tween/Tween.h"

#include <vector>

namespace game
{

class CameraDynamicView : public engine::Behaviour
{
public:
    // Local z of the forward operator with the drawer open and closed, and the time to get there.
    static constexpr float OpenForwardZ = 5.0f;
    static constexpr float ClosedForwardZ = 14.0f;
    static constexpr float ToggleTime = 3.0f;

    // 0 with the normal view, 1 with the camera pulled back for the open drawer, in between while it
    // moves.
    static float IsBack();

    // --- Authored --------------------------------------------------------------------------------------
    // Viewpoints: each gives a local position and rotation for the camera holder.
    std::vector<engine::ObjectRef<engine::GameObject>> points;
    // The parent of the camera that travels between the viewpoints.
    engine::ObjectRef<engine::GameObject> cameraHolder;
    // A further parent whose local z sets how far forward the camera sits.
    engine::ObjectRef<engine::GameObject> cameraForwardPositionOperator;
    // Seconds of one viewpoint change, and the bounds of the pause between changes (game time).
    float transitionTime = 3.0f;
    float minWait = 5.0f;
    float maxWait = 20.0f;

    // The viewpoint the next change goes to.
    int PointIndex() const { return pointIndex; }

    // Seconds the settled camera takes to cover most (63%) of the way to its aim.
    static constexpr float SettleEaseTime = 0.6f;
    // Seconds the holder takes to turn back to the straight view.
    static constexpr float SettleTurnTime = 1.0f;

    // Settles the view on `point` (world): the camera `distance` world units from it, the point shown
    // on the screen's middle line at `screenHeight` (0 the bottom edge, 1 the top). Called again (every
    // frame) it follows a moving point. The first call ends the viewpoint changes for good.
    void SettleOn(engine::Vector3 point, float distance, float screenHeight = 0.5f);
    bool IsSettled() const { return settled; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void OnDestroy() override;
    void LateUpdate() override;

private:
    engine::Routine ViewpointsRoutine();
    void ChangeViewpoint();
    void HandlePanelToggle(bool isOpen);

    int pointIndex = 0;
    bool settled = false;
    engine::Vector3 settlePoint;
    float settleDistance = 0.0f;
    float settleHeight = 0.5f;
    engine::TweenHandle isBackTween;
    engine::Subscription panelToggle;
};

} // namespace game
