/*
 * Turns the touch list into pointer events for interface objects, following one finger at a time
 * from press to lift. Process runs in the frame's Pointer stage and drives Press, Move and
 * Release; each ray casts for the front-most object and looks up its parents for a handler. The
 * press and drag targets are fixed at the press and kept as weak handles in the world's state,
 * because handlers may destroy anything between two events. Enter and exit are tracked separately,
 * by comparing the parent chains of the old and new front-most objects.
 */
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/PointerEvents.h"

#include <array>
#include <cstdint>

namespace engine
{

namespace
{

// Deeper hierarchies than this lose enter/exit on their outermost parents, nothing else.
constexpr std::size_t ChainRoom = 32;
// Handlers of one kind on one object; more than this is an authoring slip.
constexpr std::size_t HandlersPerObject = 16;

struct EventSystemState
{
    EventSystemState()
    {
        entered.reserve(ChainRoom);
        chain.reserve(ChainRoom);
    }

    float dragThreshold = 10.0f;
    // RaycastAll returns this list by reference, so the next ray cast overwrites it, including one
    // made from inside a handler.
    std::vector<UiRaycastHit> hits;
    std::vector<UiRaycastHit> canvasHits;
    bool hooked = false;

    // The primary pointer between its press and its lift.
    bool tracking = false;
    int fingerId = 0;
    // Finger ids down at the last routing: an ended touch not among them went down and up in one
    // frame.
    std::uint32_t presentFingers = 0;
    PointerEventData data;
    ObjectRef<GameObject> press;
    ObjectRef<GameObject> drag;
    bool eligibleForClick = false;
    // Objects under the pointer, the front-most target first, then its parents.
    std::vector<ObjectRef<GameObject>> entered;
    std::vector<ObjectRef<GameObject>> chain;
};

EventSystemState& State()
{
    return WorldState<EventSystemState>::Get();
}

// Asked when handlers are gathered and again right before each call, since an earlier handler may
// have disabled or destroyed a later one.
bool Receives(const Component& component)
{
    if (component.IsDestroyRequested() || component.GetGameObject().IsDestroyRequested())
    {
        return false;
    }
    const auto* behaviour = dynamic_cast<const Behaviour*>(&component);
    return behaviour && behaviour->IsActiveAndEnabled();
}

template <class Handler> bool Handles(const GameObject& object)
{
    for (const auto& component : object.Components())
    {
        if (dynamic_cast<Handler*>(component.get()) && Receives(*component))
        {
            return true;
        }
    }
    return false;
}

// The first object from `start` up to the root with a live handler of this kind.
template <class Handler> GameObject* FindHandler(GameObject* start)
{
    for (Transform* t = start ? &start->transform : nullptr; t; t = t->Parent())
    {
        if (Handles<Handler>(t->GetGameObject()))
        {
            return &t->GetGameObject();
        }
    }
    return nullptr;
}

// The event data holds plain pointers, so they are taken from the weak handles anew before every
// handler call; the previous handler may have destroyed the pressed or dragged object.
void RefreshData(EventSystemState& state)
{
    state.data.pointerPress = state.press.Get();
    state.data.pointerDrag = state.drag.Get();
}

// Calls `call` on every live handler of this kind on `object`. The handlers are gathered first as
// weak handles, so a handler that destroys or adds components cannot pull the list from under us.
template <class Handler, class Call> void Execute(const ObjectRef<GameObject>& target, Call call)
{
    GameObject* object = target.Get();
    if (!object || object->IsDestroyRequested())
    {
        return;
    }
    std::array<ObjectRef<Component>, HandlersPerObject> found;
    std::size_t count = 0;
    for (const auto& component : object->Components())
    {
        if (count < found.size() && dynamic_cast<Handler*>(component.get()) && Receives(*component))
        {
            found[count++] = component.get();
        }
    }
    EventSystemState& state = State();
    for (std::size_t i = 0; i < count; ++i)
    {
        Component* component = found[i].Get();
        if (component && Receives(*component))
        {
            RefreshData(state);
            call(*dynamic_cast<Handler*>(component), state.data);
        }
    }
}

// The front-most ray cast target counts even when it has no handler, so it covers whatever lies
// behind it; only its own parents are searched for handlers afterwards.
GameObject* FrontMost(Vector2 position)
{
    const std::vector<UiRaycastHit>& hits = EventSystem::RaycastAll(position);
    return hits.empty() ? nullptr : hits.front().gameObject;
}

bool Contains(const std::vector<ObjectRef<GameObject>>& list, const ObjectRef<GameObject>& object)
{
    for (const ObjectRef<GameObject>& entry : list)
    {
        if (entry == object)
        {
            return true;
        }
    }
    return false;
}

// Leaves what is no longer under the pointer (deepest first), then enters what newly is.
void UpdateEntered(EventSystemState& state, GameObject* over)
{
    // The rest of the chain follows from its first object, so an unchanged front means nothing to
    // do. A parent changed under a resting pointer is therefore noticed only once the front-most
    // object changes.
    if (over ? (!state.entered.empty() && state.entered.front() == over) : state.entered.empty())
    {
        return;
    }
    state.chain.clear();
    for (Transform* t = over ? &over->transform : nullptr; t && state.chain.size() < ChainRoom;
         t = t->Parent())
    {
        state.chain.emplace_back(&t->GetGameObject());
    }
    // Only the difference is told: moving from one button to its sibling exits the first and
    // enters the second, while the panel holding both hears nothing.
    for (const ObjectRef<GameObject>& old : state.entered)
    {
        if (!Contains(state.chain, old))
        {
            Execute<IPointerExitHandler>(old, [](IPointerExitHandler& h, const PointerEventData& e)
                                         { h.OnPointerExit(e); });
        }
    }
    for (const ObjectRef<GameObject>& fresh : state.chain)
    {
        if (!Contains(state.entered, fresh))
        {
            Execute<IPointerEnterHandler>(fresh, [](IPointerEnterHandler& h, const PointerEventData& e)
                                          { h.OnPointerEnter(e); });
        }
    }
    // Swapped after both loops, as each compares against the other list; the two buffers trade
    // places and keep their capacity.
    state.entered.swap(state.chain);
}

void Press(EventSystemState& state, const Touch& touch)
{
    state.tracking = true;
    state.fingerId = touch.fingerId;
    // Starts from blank data so no delta or dragging flag of the previous press leaks into this
    // one.
    state.data = PointerEventData{};
    state.data.pointerId = touch.fingerId;
    state.data.position = touch.position;
    state.data.pressPosition = touch.position;
    state.eligibleForClick = true;

    GameObject* over = FrontMost(touch.position);
    UpdateEntered(state, over);
    GameObject* press = FindHandler<IPointerDownHandler>(over);
    // Without a press handler the click handler becomes the target, so an object that only takes
    // clicks can still be matched at the lift. If a child takes the press and only its parent
    // takes clicks, the two differ and no click follows.
    state.press = press ? press : FindHandler<IPointerClickHandler>(over);
    // Searched on its own, so the drag target may be a scrolling parent while a button inside it
    // holds the press.
    state.drag = FindHandler<IDragHandler>(over);
    Execute<IPointerDownHandler>(state.press, [](IPointerDownHandler& h, const PointerEventData& e)
                                 { h.OnPointerDown(e); });
    Execute<IInitializePotentialDragHandler>(state.drag,
                                             [](IInitializePotentialDragHandler& h, const PointerEventData& e)
                                             { h.OnInitializePotentialDrag(e); });
}

void Move(EventSystemState& state, const Touch& touch)
{
    state.data.delta = touch.deltaPosition;
    state.data.position = touch.position;
    UpdateEntered(state, FrontMost(touch.position));

    if (!state.data.dragging && state.drag)
    {
        const Vector2 moved = touch.position - state.data.pressPosition;
        const float threshold = state.dragThreshold;
        // Compares squares to spare the root, and strictly: with a threshold of 10, a move of (6,
        // 8) gives 100 and is not yet a drag, while (7, 8) gives 113 and is.
        if (moved.x * moved.x + moved.y * moved.y > threshold * threshold)
        {
            state.data.dragging = true;
            Execute<IBeginDragHandler>(state.drag, [](IBeginDragHandler& h, const PointerEventData& e)
                                       { h.OnBeginDrag(e); });
            // Another object took the drag: the press ends here and will not click.
            if (!(state.press == state.drag))
            {
                Execute<IPointerUpHandler>(state.press, [](IPointerUpHandler& h, const PointerEventData& e)
                                           { h.OnPointerUp(e); });
                state.eligibleForClick = false;
                // Cleared so that Release does not send this object a second pointer up.
                state.press.Reset();
            }
        }
    }
    // Not an else of the block above: the frame that begins the drag also delivers its first
    // OnDrag, right after OnBeginDrag.
    if (state.data.dragging && (touch.deltaPosition.x != 0.0f || touch.deltaPosition.y != 0.0f))
    {
        Execute<IDragHandler>(state.drag, [](IDragHandler& h, const PointerEventData& e) { h.OnDrag(e); });
    }
}

// Order matters to handlers: up, then click, then end of drag, then exits. A cancelled pointer
// still gets up and end of drag, so whatever those handlers started can finish, but no click.
void Release(EventSystemState& state, bool cancelled)
{
    Execute<IPointerUpHandler>(state.press,
                               [](IPointerUpHandler& h, const PointerEventData& e) { h.OnPointerUp(e); });
    // Uses the last stored position, because a finger that vanished has no touch left to ask.
    GameObject* over = FrontMost(state.data.position);
    if (!cancelled && state.eligibleForClick && state.press &&
        state.press == FindHandler<IPointerClickHandler>(over))
    {
        Execute<IPointerClickHandler>(state.press, [](IPointerClickHandler& h, const PointerEventData& e)
                                      { h.OnPointerClick(e); });
    }
    if (state.data.dragging)
    {
        Execute<IEndDragHandler>(state.drag,
                                 [](IEndDragHandler& h, const PointerEventData& e) { h.OnEndDrag(e); });
    }
    // Cleared only after the handlers above, which can still see the pressed and dragged objects;
    // the exits that follow no longer do.
    state.tracking = false;
    state.press.Reset();
    state.drag.Reset();
    state.data.dragging = false;
    state.eligibleForClick = false;
    UpdateEntered(state, nullptr);
    // With no exit handler to call, nothing else would have replaced the plain pointers in the
    // event data.
    RefreshData(state);
}

std::uint32_t FingerBit(int fingerId)
{
    // Finger 3 gives 8. Ids outside 0..31 get no bit, as a shift by 32 or more is undefined for
    // this type; they are never remembered as present.
    return fingerId >= 0 && fingerId < 32 ? 1u << static_cast<unsigned>(fingerId) : 0u;
}

bool Lifted(const Touch& touch)
{
    return touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled;
}

} // namespace

float EventSystem::DragThreshold()
{
    return State().dragThreshold;
}

void EventSystem::SetDragThreshold(float pixels)
{
    // A negative value or NaN fails the comparison and becomes 0, where any movement at all starts
    // a drag.
    State().dragThreshold = pixels > 0.0f ? pixels : 0.0f;
}

const std::vector<UiRaycastHit>& EventSystem::RaycastAll(Vector2 screenPoint)
{
    EventSystemState& state = State();
    state.hits.clear();
    const std::vector<Canvas*>& canvases = Canvas::Enabled();
    // The canvas drawn last is in front, so its hits come first.
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it)
    {
        if ((*it)->IsNested())
        {
            // The outer canvas's walk already reaches these objects; casting here too would list
            // them twice.
            continue;
        }
        (*it)->Raycast(screenPoint, state.canvasHits);
        state.hits.insert(state.hits.end(), state.canvasHits.begin(), state.canvasHits.end());
        // An overlay the point misses stops nothing, so the canvases behind it are still asked.
        if ((*it)->blocksCanvasesBehind && !state.canvasHits.empty())
        {
            break;
        }
    }
    return state.hits;
}

std::optional<PointerState> EventSystem::PrimaryPointer()
{
    if (Input::TouchCount() == 0)
    {
        return std::nullopt;
    }
    // The first touch in the list, which need not be the finger Process is tracking.
    const Touch& touch = Input::GetTouch(0);
    PointerState pointer;
    pointer.position = touch.position;
    pointer.pressedThisFrame = touch.phase == TouchPhase::Began;
    pointer.releasedThisFrame = touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled;
    return pointer;
}

void EventSystem::Process()
{
    EventSystemState& state = State();
    const std::uint32_t seenBefore = state.presentFingers;
    state.presentFingers = 0;
    const Touch* tracked = nullptr;
    const Touch* fresh = nullptr;
    for (const Touch& touch : Input::Touches())
    {
        // Only fingers still down count: a finger id freed by a lift may come back the next frame as
        // a new press and lift.
        if (!Lifted(touch))
        {
            state.presentFingers |= FingerBit(touch.fingerId);
        }
        // While one finger is tracked the others are only recorded as present. If finger 1 lands
        // while finger 0 is held, it stays ignored after finger 0 lifts, until it lifts too and
        // presses again.
        if (state.tracking)
        {
            if (touch.fingerId == state.fingerId)
            {
                tracked = &touch;
            }
        }
        else if (!fresh && (touch.phase == TouchPhase::Began ||
                            (touch.phase == TouchPhase::Ended && !(seenBefore & FingerBit(touch.fingerId)))))
        {
            fresh = &touch;
        }
    }

    if (state.tracking && !tracked)
    {
        // The finger went without an end we saw (input reset): let go without a click.
        Release(state, true);
        return;
    }
    if (fresh)
    {
        Press(state, *fresh);
        // A tap that fit inside one frame: press and release run back to back, so its click is not
        // lost.
        if (fresh->phase == TouchPhase::Ended)
        {
            Release(state, false);
        }
        return;
    }
    if (!tracked)
    {
        return;
    }
    // A resting finger costs no ray cast. An ended touch passes this test, so its last position
    // reaches Move before Release decides on the click.
    if (tracked->phase != TouchPhase::Stationary || tracked->deltaPosition.x != 0.0f ||
        tracked->deltaPosition.y != 0.0f)
    {
        Move(state, *tracked);
    }
    if (Lifted(*tracked))
    {
        Release(state, tracked->phase == TouchPhase::Canceled);
    }
}

void EventSystem::EnsureRouting()
{
    EventSystemState& state = State();
    // Every canvas that is enabled calls this; the flag keeps Process from being hooked, and so
    // run, more than once a frame.
    if (!state.hooked)
    {
        state.hooked = true;
        World::AddFrameHook(FrameStage::Pointer, &EventSystem::Process);
    }
}

GameObject* EventSystem::PressedObject()
{
    // Null between presses, and already during a drag once an object other than the pressed one
    // has taken it over.
    return State().press.Get();
}

GameObject* EventSystem::DraggedObject()
{
    // Set from the press on, before the threshold is passed, so a result here does not mean that a
    // drag has begun.
    return State().drag.Get();
}

} // namespace engine
