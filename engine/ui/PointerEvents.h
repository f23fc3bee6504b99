#pragma once
// Pointer events of the interface: the primary pointer (the first touch of engine::Input; the
// window's mouse is a touch while its button is held) turned into press, release, click, drag and
// enter/exit calls on interface objects.
//
// Routing (EventSystem, run in the frame's Pointer stage):
// - A press goes to the front-most raycast target under the pointer (Canvas::Raycast over every
//   active canvas, the front one first: see Canvas::Enabled); the handler is the first component on
//   that object or its ancestors that takes presses. Release, drag and end-drag go to the object
//   that got the press (or the drag), wherever the pointer is then.
// - A drag begins when the pointer has moved more than DragThreshold() pixels from the press: begin
//   drag goes to the first handler of drags on the pressed object or its ancestors (a scroll view
//   behind a button). When that is another object than the press's, the press is released at once
//   and gives no click: scrolling from a button does not press it.
// - Click follows a release over the same press handler without a drag that took over.
// - Enter and exit follow the front-most target under a pressed pointer: every object from that
//   target up to the root is entered, and left again when the pointer moves off it or lifts.
// - Initialize-potential-drag goes, right after the press, to the object that would take a drag (a
//   scroll view stops its glide when a finger lands on it).
// Handlers are interfaces a Behaviour also derives from; they are called only while the behaviour is
// active and enabled, and an object whose destruction was requested gets no more calls. The routing
// holds weak handles, so a handler may destroy its own object (or any other) mid-event.
// The primary pointer is followed by its finger id from its press to its lift; other fingers are
// ignored meanwhile. A press and lift within one frame counts as a press followed by a release.
// A cancelled touch (focus loss) releases without a click.

#include "engine/core/Math.h"
#include "engine/ui/Canvas.h"

#include <optional>
#include <vector>

namespace engine
{

class GameObject;

struct PointerEventData
{
    int pointerId = 0;
    // Screen pixels, origin bottom-left, y up (as engine::Input gives them).
    Vector2 position;
    Vector2 pressPosition;
    // Pixels moved since the previous frame.
    Vector2 delta;
    // What got the press and the drag; none when nothing did.
    GameObject* pointerPress = nullptr;
    GameObject* pointerDrag = nullptr;
    bool dragging = false;
};

// The primary pointer as code that polls it sees it (the drawer's drag).
struct PointerState
{
    // Screen pixels, origin bottom-left, y up.
    Vector2 position;
    bool pressedThisFrame = false;
    bool releasedThisFrame = false;
};

class IPointerDownHandler
{
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& event) = 0;
};

class IPointerUpHandler
{
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEventData& event) = 0;
};

class IPointerClickHandler
{
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData& event) = 0;
};

class IBeginDragHandler
{
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(const PointerEventData& event) = 0;
};

class IDragHandler
{
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(const PointerEventData& event) = 0;
};

class IEndDragHandler
{
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(const PointerEventData& event) = 0;
};

class IInitializePotentialDragHandler
{
public:
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(const PointerEventData& event) = 0;
};

class IPointerEnterHandler
{
public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(const PointerEventData& event) = 0;
};

class IPointerExitHandler
{
public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(const PointerEventData& event) = 0;
};

class EventSystem
{
public:
    // Pixels the pointer must move from its press before a drag begins (per world; default 10).
    static float DragThreshold();
    static void SetDragThreshold(float pixels);

    // Every hit under a screen point over every active canvas, front to back (the front canvas as
    // Canvas::Enabled orders them first), up to the first canvas that blocks those behind it and was
    // hit. The buffer is the event system's own and is reused by the next call.
    static const std::vector<UiRaycastHit>& RaycastAll(Vector2 screenPoint);

    // The primary pointer of this frame: the first touch of engine::Input; none when no finger is down
    // and none lifted this frame.
    static std::optional<PointerState> PrimaryPointer();

    // Routes this frame's pointer events; registered with the Pointer stage on first use of the
    // interface (a Canvas waking does it). Tests may call it to run a frame's routing by hand, once
    // per frame of input (a second call would see the same moves again). Allocates nothing once its
    // buffers have grown.
    static void Process();
    // Adds Process to this world's Pointer stage, once per world.
    static void EnsureRouting();

    // What holds the primary pointer's press and drag now; none between presses (or once gone).
    static GameObject* PressedObject();
    static GameObject* DraggedObject();
};

} // namespace engine
