#pragma once
// CameraController: the characters screen's camera, sliding along the row of characters.
//
// The focus is the character nearest the camera: camera local x ÷ step rounded to the nearest index
// (halfway goes to the even one), kept inside the roster. A finger drags the camera (up to
// goingBeyondLimit past either end); letting go slowly snaps it to the focus, a flick flies it as many
// characters on as the flick's share of the screen width times the roster (a flick across the whole
// width goes through the whole roster). Flights publish CameraIsActiveEvent true when they start and
// false when they end or are stopped. Every move writes the focus's data into the screen
// (CharactersScreenManager::UpdateData).

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace game
{

class CharacterSpawner;
class CharactersScreenManager;

class CameraController : public engine::Behaviour
{
public:
    // The nearest integer, a value exactly halfway going to the even neighbour.
    static int RoundHalfEven(float value);
    // The roster index in focus for a camera at local x `localX` over a row `step` apart.
    static int FocusIndex(float localX, float step, int lastIndex);
    // How many characters a flick of `dirX` (viewport fraction, negative = finger to the left) moves
    // the camera on; positive = toward higher indices.
    static int FlickCount(float dirX, int rosterLength);
    // The camera's local x while dragged `dirX` (viewport fraction) from `savedX`.
    static float DraggedX(float savedX, float dirX, float power, float step, int lastIndex,
                          float beyondLimit);

    // Authored.
    engine::ObjectRef<CharacterSpawner> characterSpawner;
    engine::ObjectRef<CharactersScreenManager> charactersScreenManager;
    // Viewport fraction per pointer event below which a release counts as slow.
    float velocityCheck = 0.005f;
    // World units the camera may be dragged past the first and last character.
    float goingBeyondLimit = 1.0f;
    // Seconds of a snap or a flight.
    float timeSwipe = 0.5f;

    int Target() const { return target; }
    // The character nearest the camera now; differs from Target while a drag moves the camera.
    int FocusNow() const;
    // A flight to a target runs.
    bool IsUpdating() const { return isUpdate; }

    // Follows a drag `dir` (viewport fraction since the drag began) times `swipePower`.
    void Move(engine::Vector2 dir, float swipePower);
    // The end of a camera drag: a snap when slow, a flight `FlickCount` characters on otherwise.
    void FastSwipe(engine::Vector2 velocity, engine::Vector2 dir);
    // Slides to the character in focus.
    void Snap();
    // Flies to roster index `t`, the screen's data following the characters passing by.
    void MoveToTarget(int t);
    // Stops any slide or flight where the camera is.
    void Stop();
    // Writes the focus's data into the screen.
    void CheckUpdateData();

protected:
    void Awake() override;

private:
    engine::Routine Updater();
    void SlideTo(int index, bool flight);
    static void Publish(bool active);

    int target = 0;
    float step = 3.0f;
    // The last roster index.
    int charactersCount = 0;
    engine::Vector3 savePos;
    bool isUpdate = false;
    engine::RoutineHandle updater;
};

} // namespace game
