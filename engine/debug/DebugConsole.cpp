/*
 * Holds a per-world list of named options and builds a panel of buttons from it on demand.
 * Enabling creates a persistent canvas whose host behaviour polls input and toggles the panel;
 * opening builds the backdrop, rows and captions from scratch, and closing destroys them. A press
 * goes from the button's handler to Run or Step by option name, after which the captions are
 * recomputed. ConsoleState is shared by all of this, and its panel handle doubles as the open
 * flag. Options may be registered before or after enabling, but an open panel shows new ones only
 * once it is reopened.
 */
#include "engine/debug/DebugConsole.h"

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <utility>

namespace engine
{

namespace
{

// The look of the game's own panels: dark rounded boxes, bright rounded buttons, white text.
constexpr Color Hex(unsigned rgb, unsigned alpha = 0xFF)
{
    // Each byte is scaled to 0..1: 0x3D8BFF gives about 0.24, 0.55 and 1.0, and an alpha of 0x8C
    // gives about 0.55.
    return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f, static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
            static_cast<float>(rgb & 0xFF) / 255.0f, static_cast<float>(alpha) / 255.0f};
}
constexpr Color BackdropColor = Hex(0x000000, 0x8C);
constexpr Color PanelColor = Hex(0x16202B, 0xFA);
constexpr Color PanelBorderColor = Hex(0xFFFFFF, 0x30);
constexpr Color ActionColor = Hex(0x3D8BFF);
constexpr Color StepColor = Hex(0xF08A24);
constexpr Color CloseColor = Hex(0x4A5563);
constexpr Color ButtonBorderColor = Hex(0x000000, 0x40);
constexpr Color TitleColor = Hex(0xFFC83D);

// Canvas units at the game's reference resolution (a 540 x 960 screen shows them at half size).
constexpr float ReferenceWidth = 1080.0f;
constexpr float ReferenceHeight = 1920.0f;
constexpr float PanelWidth = 880.0f;
constexpr float Padding = 48.0f;
constexpr float TitleHeight = 110.0f;
constexpr float RowHeight = 130.0f;
constexpr float RowGap = 24.0f;
constexpr float StepButtonWidth = 150.0f;
constexpr float TextSize = 44.0f;
constexpr float TitleSize = 56.0f;
constexpr float StepTextSize = 64.0f;

// A caption the panel keeps up to date after every press.
struct Caption
{
    // A handle rather than a raw pointer, so RefreshCaptions can skip a text that no longer
    // exists.
    ObjectRef<Text> text;
    std::string option;
};

// One instance per world, fetched through State(). The canvas lasts as long as the console is
// enabled; backdrop, panel and captions belong to one opening and are cleared together in Close.
struct ConsoleState
{
    std::vector<DebugOption> options;
    bool enabled = false;
    ObjectRef<GameObject> canvasObject;
    ObjectRef<GameObject> backdrop;
    ObjectRef<GameObject> panel;
    std::vector<Caption> captions;
};

ConsoleState& State()
{
    return WorldState<ConsoleState>::Get();
}

// Names match exactly, including case. The pointer goes into the options vector, so it must not be
// kept across a registration or across a callback that may register options.
DebugOption* FindOption(std::string_view name)
{
    std::vector<DebugOption>& options = State().options;
    auto found =
        std::find_if(options.begin(), options.end(), [&](const DebugOption& o) { return o.name == name; });
    return found == options.end() ? nullptr : &*found;
}

// Recomputes all captions, not just the pressed one, because an action may change an integer that
// other rows show. If the action closed the panel, the list is empty and nothing happens.
void RefreshCaptions()
{
    for (const Caption& caption : State().captions)
    {
        if (Text* text = caption.text.Get())
        {
            text->text = DebugConsole::Caption(caption.option);
        }
    }
}

// Looks at F1 and at the fingers every frame; a third finger down among held ones is the gesture.
class DebugConsoleHost final : public Behaviour
{
protected:
    void Update() override
    {
        int fingers = 0;
        for (const Touch& touch : Input::Touches())
        {
            // Ended and cancelled touches can still be in the list, but those fingers have already
            // lifted and must not count.
            if (touch.phase != TouchPhase::Ended && touch.phase != TouchPhase::Canceled)
            {
                ++fingers;
            }
        }
        // Fires on the crossing, not while held: going from 2 to 3 fingers or from 0 to 3 toggles
        // once, 3 to 4 does nothing, and the count must drop below 3 before it can fire again.
        const bool threeFingers = fingers >= 3 && heldFingers < 3;
        heldFingers = fingers;
        // One combined test, so F1 and the gesture in the same frame toggle once instead of
        // opening and closing again.
        if (Input::GetKeyDown(KeyCode::F1) || threeFingers)
        {
            DebugConsole::Toggle();
        }
    }

private:
    int heldFingers = 0;
};

// One button of the panel: runs its option, steps it, or closes the panel.
class DebugConsoleButton final : public Behaviour
{
public:
    // The name is stored, not a DebugOption pointer, so the button survives the options vector
    // being reallocated or the option being replaced while the panel is open.
    std::string option;
    // 0 runs an action; -1 / +1 step an integer; closing has no option.
    int steps = 0;
    Subscription click;

    void HandleClick()
    {
        // Close destroys this button's own object, but not until the end of the frame, so
        // returning through this handler is still valid.
        if (option.empty())
        {
            DebugConsole::Close();
            return;
        }
        if (steps == 0)
        {
            DebugConsole::Run(option);
        }
        else
        {
            DebugConsole::Step(option, steps);
        }
        RefreshCaptions();
    }
};

RectTransform* AddRect(const std::string& name, Transform& parent)
{
    return GameObject::Create(name, &parent)->AddComponent<RectTransform>();
}

// A box `height` units tall, its top `top` units below the parent's top, between `left` and `right`
// units in from the parent's sides.
void PlaceRow(RectTransform& rect, float top, float height, float left, float right)
{
    // Anchored to the parent's full top edge, so sizeDelta.x is the parent's width change. The
    // minus button has insets 0 and 634 in a 784 wide row: its width is 784 - 634 = 150, and its
    // centre moves by -317 from 392 to 75, which puts it flush left.
    rect.anchorMin = {0.0f, 1.0f};
    rect.anchorMax = {1.0f, 1.0f};
    rect.pivot = {0.5f, 1.0f};
    rect.anchoredPosition = {(left - right) * 0.5f, -top};
    rect.sizeDelta = {-(left + right), height};
}

// With the anchors on the parent's corners, a zero sizeDelta makes the rect exactly the parent's
// size, and it follows when the parent is resized.
void Stretch(RectTransform& rect)
{
    rect.anchorMin = {0.0f, 0.0f};
    rect.anchorMax = {1.0f, 1.0f};
    rect.sizeDelta = {0.0f, 0.0f};
}

Text* AddText(const std::string& name, Transform& parent, std::string text, float size, Color color)
{
    RectTransform* rect = AddRect(name, parent);
    Stretch(*rect);
    auto* label = rect->GetGameObject().AddComponent<Text>();
    label->text = std::move(text);
    label->fontSize = size;
    label->color = color;
    // Long captions may shrink to half the requested size, so a 44 unit label goes no lower than
    // 22.
    label->bestFit = true;
    label->minSize = size * 0.5f;
    return label;
}

Image* AddRounded(GameObject& object, Color color, float radius, float border, Color borderColor)
{
    auto* image = object.AddComponent<Image>();
    image->type = ImageType::Rounded;
    image->color = color;
    image->cornerRadius = radius;
    image->borderWidth = border;
    image->borderColor = borderColor;
    return image;
}

// A rounded button with a centred label; the label is kept up to date when it shows an option.
GameObject& AddButton(const std::string& name, Transform& parent, Color color, std::string caption,
                      std::string option, int steps, bool captionFollowsOption, float textSize = TextSize)
{
    GameObject& object = *GameObject::Create(name, &parent);
    object.AddComponent<RectTransform>();
    Image* image = AddRounded(object, color, 40.0f, 6.0f, ButtonBorderColor);
    auto* button = object.AddComponent<Button>();
    button->targetGraphic = image;
    button->normalColor = color;
    // A quarter of the way to black: a channel of 0.8 becomes 0.6 while pressed.
    button->pressedColor = Color::Lerp(color, Color::Black(), 0.25f);
    auto* handler = object.AddComponent<DebugConsoleButton>();
    // Copied, not moved, because the caption entry below may still need the name. An empty name
    // marks the close button for HandleClick.
    handler->option = option;
    handler->steps = steps;
    handler->click = button->onClick.Add<&DebugConsoleButton::HandleClick>(handler);
    Text* label = AddText("Label", object.transform, std::move(caption), textSize, Color::White());
    if (captionFollowsOption)
    {
        State().captions.push_back({label, std::move(option)});
    }
    return object;
}

// Expects no panel to be open, which Open checks. Captions evaluate the options' value callbacks
// during the loop below, so those callbacks must not register options, or the loop's references
// would dangle.
void BuildPanel()
{
    ConsoleState& state = State();
    GameObject* canvasObject = state.canvasObject.Get();
    if (!canvasObject)
    {
        return;
    }
    state.captions.clear();

    // The backdrop takes every tap that misses the panel, so the screen under the console gets none.
    RectTransform* backdrop = AddRect("Debug Console Backdrop", canvasObject->transform);
    Stretch(*backdrop);
    backdrop->GetGameObject().AddComponent<Image>()->color = BackdropColor;

    const float rows = static_cast<float>(state.options.size() + 1); // and the close button
    // Must agree with the running top below. With 3 options there are 4 rows: 96 + 110 + 4 * 154 =
    // 822. The rows start at 182, the close button at 182 + 3 * 154 = 644 and ends at 774, leaving
    // the bottom padding of 48.
    const float height = Padding * 2.0f + TitleHeight + rows * (RowHeight + RowGap);
    // Parented to the backdrop, so Close removes the whole panel by destroying the backdrop alone.
    RectTransform* panel = AddRect("Debug Console", backdrop->GetTransform());
    panel->sizeDelta = {PanelWidth, height};
    AddRounded(panel->GetGameObject(), PanelColor, 56.0f, 6.0f, PanelBorderColor);

    RectTransform* title = AddRect("Debug Console Title", panel->GetTransform());
    PlaceRow(*title, Padding, TitleHeight, Padding, Padding);
    AddText("Title Text", title->GetTransform(), "DEBUG CONSOLE", TitleSize, TitleColor);

    float top = Padding + TitleHeight + RowGap;
    for (const DebugOption& option : state.options)
    {
        if (option.kind == DebugOption::Kind::Action)
        {
            GameObject& button = AddButton(option.name, panel->GetTransform(), ActionColor,
                                           DebugConsole::Caption(option.name), option.name, 0, true);
            PlaceRow(*button.GetComponent<RectTransform>(), top, RowHeight, Padding, Padding);
        }
        else
        {
            RectTransform* row = AddRect(option.name, panel->GetTransform());
            PlaceRow(*row, top, RowHeight, Padding, Padding);
            RectTransform* value = AddRect("Value", row->GetTransform());
            // Leaves room for a step button and a gap on both sides: 784 - 2 * 174 = 436 units for
            // the value.
            PlaceRow(*value, 0.0f, RowHeight, StepButtonWidth + RowGap, StepButtonWidth + RowGap);
            Text* text = AddText("Value Text", value->GetTransform(), DebugConsole::Caption(option.name),
                                 TextSize, Color::White());
            // The step buttons have fixed labels, so the value text is registered here by hand to
            // be refreshed after a press.
            state.captions.push_back({text, option.name});
            GameObject& minus = AddButton("Minus Button", row->GetTransform(), StepColor, "-", option.name,
                                          -1, false, StepTextSize);
            PlaceRow(*minus.GetComponent<RectTransform>(), 0.0f, RowHeight, 0.0f,
                     PanelWidth - Padding * 2.0f - StepButtonWidth);
            GameObject& plus = AddButton("Plus Button", row->GetTransform(), StepColor, "+", option.name, +1,
                                         false, StepTextSize);
            PlaceRow(*plus.GetComponent<RectTransform>(), 0.0f, RowHeight,
                     PanelWidth - Padding * 2.0f - StepButtonWidth, 0.0f);
        }
        top += RowHeight + RowGap;
    }
    GameObject& close = AddButton("Close Console", panel->GetTransform(), CloseColor, "CLOSE", {}, 0, false);
    PlaceRow(*close.GetComponent<RectTransform>(), top, RowHeight, Padding, Padding);

    // Setting the panel handle is what makes IsOpen true.
    state.backdrop = &backdrop->GetGameObject();
    state.panel = &panel->GetGameObject();
}

} // namespace

void DebugConsole::AddAction(std::string name, std::function<void()> action, std::string shows)
{
    DebugOption option;
    option.kind = DebugOption::Kind::Action;
    option.name = std::move(name);
    option.action = std::move(action);
    option.shows = std::move(shows);
    // A replaced option keeps its place in the panel's order. The whole option is overwritten, so
    // an integer can become an action without leftovers of its old bounds or callback.
    if (DebugOption* existing = FindOption(option.name))
    {
        *existing = std::move(option);
        return;
    }
    State().options.push_back(std::move(option));
}

void DebugConsole::AddInteger(std::string name, std::function<int&()> value, int step, int minimum,
                              int maximum)
{
    DebugOption option;
    option.kind = DebugOption::Kind::Integer;
    option.name = std::move(name);
    option.value = std::move(value);
    option.step = step;
    // Bounds given in reverse are swapped, since std::clamp in Step is undefined when the lower
    // bound exceeds the upper.
    option.minimum = std::min(minimum, maximum);
    option.maximum = std::max(minimum, maximum);
    if (DebugOption* existing = FindOption(option.name))
    {
        *existing = std::move(option);
        return;
    }
    State().options.push_back(std::move(option));
}

const std::vector<DebugOption>& DebugConsole::Options()
{
    return State().options;
}

bool DebugConsole::Run(std::string_view name)
{
    DebugOption* option = FindOption(name);
    // An unknown name, an integer option and an action without a callable all give false, and
    // nothing is logged.
    if (!option || option->kind != DebugOption::Kind::Action || !option->action)
    {
        return false;
    }
    Log::Info("debug", "debug console: {}", option->name);
    // A copy, so an action that registers options again cannot pull the callable from under itself.
    std::function<void()> action = option->action;
    action();
    return true;
}

bool DebugConsole::Step(std::string_view name, int steps)
{
    DebugOption* option = FindOption(name);
    if (!option || option->kind != DebugOption::Kind::Integer || !option->value)
    {
        return false;
    }
    // The callback returns a reference, so the write below changes the owner's variable directly.
    int& value = option->value();
    // In 64 bits, so a large step times many presses cannot wrap before the clamp.
    const long long stepped = static_cast<long long>(value) + static_cast<long long>(option->step) * steps;
    // From 950 with step 100 and maximum 1000, one press gives 1050, clamped to 1000. A value
    // already out of bounds is pulled back in too, even with zero steps.
    value = static_cast<int>(std::clamp<long long>(stepped, option->minimum, option->maximum));
    return true;
}

// Reads the current value at each call and caches nothing. An unknown name comes back unchanged,
// and an integer without a callback shows "?".
std::string DebugConsole::Caption(std::string_view name)
{
    const DebugOption* option = FindOption(name);
    if (!option)
    {
        return std::string(name);
    }
    if (option->kind == DebugOption::Kind::Integer)
    {
        return option->name + ": " + (option->value ? std::to_string(option->value()) : std::string("?"));
    }
    // If the shown option is missing, is not an integer or has no callback, the label falls back
    // to the plain name. The lookup is by name at call time, so the action may be registered
    // before its integer.
    const DebugOption* shown = option->shows.empty() ? nullptr : FindOption(option->shows);
    if (shown && shown->kind == DebugOption::Kind::Integer && shown->value)
    {
        return option->name + " (" + std::to_string(shown->value()) + ")";
    }
    return option->name;
}

void DebugConsole::SetEnabled(bool enabled)
{
    ConsoleState& state = State();
    // Repeated calls change nothing, so enabling twice cannot create a second canvas.
    if (enabled == state.enabled)
    {
        return;
    }
    state.enabled = enabled;
    if (!enabled)
    {
        // Close comes first so the panel's handles and captions are dropped before the canvas
        // above them is destroyed.
        Close();
        if (GameObject* canvasObject = state.canvasObject.Get())
        {
            World::Destroy(canvasObject);
        }
        state.canvasObject.Reset();
        return;
    }
    GameObject* canvasObject = GameObject::Create("Debug Console Canvas");
    auto* canvas = canvasObject->AddComponent<Canvas>();
    canvas->referenceResolution = {ReferenceWidth, ReferenceHeight};
    canvas->SetSortingOrder(SortingOrder);
    canvas->blocksCanvasesBehind = true;
    // The host sits on the canvas object, so input is polled only while the console is enabled.
    canvasObject->AddComponent<DebugConsoleHost>();
    canvasObject->DontDestroyOnLoad();
    state.canvasObject = canvasObject;
}

bool DebugConsole::IsEnabled()
{
    return State().enabled;
}

bool DebugConsole::IsOpen()
{
    // Derived from the handle instead of a separate flag, so the two cannot disagree.
    return State().panel.Get() != nullptr;
}

void DebugConsole::Open()
{
    // The second check keeps a repeated call from stacking another backdrop and panel on the
    // canvas.
    if (!IsEnabled() || IsOpen())
    {
        return;
    }
    BuildPanel();
}

// Does nothing harmful when already closed, and does not check the enabled flag, which SetEnabled
// has already cleared when it calls this.
void DebugConsole::Close()
{
    ConsoleState& state = State();
    if (GameObject* backdrop = state.backdrop.Get())
    {
        // Gone at the end of the frame; the handles go now, so the console counts as closed at once.
        World::Destroy(backdrop);
    }
    state.backdrop.Reset();
    state.panel.Reset();
    state.captions.clear();
}

// On a disabled console this ends in Open, which returns without building anything.
void DebugConsole::Toggle()
{
    if (IsOpen())
    {
        Close();
    }
    else
    {
        Open();
    }
}

GameObject* DebugConsole::Panel()
{
    return State().panel.Get();
}

} // namespace engine
