/*
 * Keeps three things in step: the roster's selected flags, the ordered list of team icons and the
 * camera's focus. A drag passes through begin, move and end handlers that share the viewport
 * positions and flags kept here; it either moves the camera or, once an icon is lifted, carries
 * that icon and a placeholder. The placeholder's place is remembered as the nearest icon's index
 * plus a side, and the drop reads it back as an insert position. Changes to the team made here
 * edit the list directly, while changes from elsewhere rebuild it.
 */
#include "Scripts/UI/Characters_Screen/CharactersScreenManager.h"

#include "Corvel/Systems/PubSubSystem/PubSubManager.h"
#include "Scripts/Events/CameraIsActiveEvent.h"
#include "Scripts/Events/TeamChangeEvent.h"
#include "Scripts/Game/Characters/Units/UnitManager.h"
#include "Scripts/Game/Characters/Units/UnitSettings.h"
#include "Scripts/Game/Characters/Units/UnitUpgradeSettings.h"
#include "Scripts/UI/Characters_Screen/CameraController.h"
#include "Scripts/UI/Characters_Screen/CharacterPreview.h"
#include "Scripts/UI/Main_Menu/Team_Selection/SelectionManager.h"
#include "engine/assets/Templates.h"
#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

namespace game
{

namespace
{
// Gives null for an index outside the roster, -1 included, so callers test the result and not the
// range.
UnitSettings* EntryAt(int index)
{
    const auto& roster = UnitManager::UnitDataArray();
    return index >= 0 && index < static_cast<int>(roster.size()) ? roster[static_cast<std::size_t>(index)]
                                                                 : nullptr;
}

void SetText(const engine::ObjectRef<engine::Text>& label, std::string text)
{
    if (engine::Text* shown = label.Get())
    {
        shown->text = std::move(text);
    }
}

// Pixels per canvas unit for the canvas the object sits on; 1 when it has no RectTransform or
// canvas, so that units and pixels then count as equal.
float ScaleOf(const engine::GameObject& object)
{
    const auto* rect = object.GetComponent<engine::RectTransform>();
    const engine::Canvas* canvas = rect ? rect->GetCanvas() : nullptr;
    return canvas ? canvas->ScaleFactor() : 1.0f;
}
} // namespace

std::string CharactersScreenManager::StatLine(const char* title, float value)
{
    // Shortest form that reads back as the same float: 100, 1.5, 0.35.
    return fmt::format("{}{}", title, value);
}

void CharactersScreenManager::Awake()
{
    screenSize = {static_cast<float>(engine::Screen::Width()), static_cast<float>(engine::Screen::Height())};
    RebuildRow();
    if (engine::Button* button = closeButton.Get())
    {
        closeClick = button->onClick.Add<&CharactersScreenManager::ClosePanelButton>(this);
    }
    cameraActive = PubSubManager::RegisterListener<CameraIsActiveEvent>(
        engine::Action<const CameraIsActiveEvent&>::Bind<&CharactersScreenManager::HandleCameraIsActive>(
            this));
    teamChange = PubSubManager::RegisterListener<TeamChangeEvent>(
        Action::Bind<&CharactersScreenManager::HandleTeamChange>(this));
    UpdateData(CameraTarget());
}

void CharactersScreenManager::OnEnable()
{
    if (engine::GameObject* row = stage.Get())
    {
        row->SetActive(true);
    }
    // The team may have changed while the screen was away.
    screenSize = {static_cast<float>(engine::Screen::Width()), static_cast<float>(engine::Screen::Height())};
    UpdateData(CameraTarget());
    engine::UiActions::InvokeAll(onEnable);
}

void CharactersScreenManager::OnDisable()
{
    // A flight cut off by closing would leave the screen thinking the camera still flies.
    if (cameraIsActive)
    {
        if (CameraController* camera = cameraController.Get())
        {
            camera->Stop();
        }
    }
    if (engine::GameObject* row = stage.Get())
    {
        row->SetActive(false);
    }
    engine::UiActions::InvokeAll(onDisable);
}

void CharactersScreenManager::OnDestroy()
{
    // The callbacks are bound to this object, so the subscriptions must end before it goes.
    closeClick.Reset();
    cameraActive.Reset();
    teamChange.Reset();
}

// The flag changes only here, so a flight counts as running until an event with IsActive false
// arrives; the drag handlers ignore the finger until then.
void CharactersScreenManager::HandleCameraIsActive(const CameraIsActiveEvent& event)
{
    cameraIsActive = event.IsActive;
}

// An event raised by this screen's own Select or Deselect is ignored, because the caller is in the
// middle of editing previewIcons and a rebuild would replace the icons under it.
void CharactersScreenManager::HandleTeamChange()
{
    if (changingTeam)
    {
        return;
    }
    RebuildRow();
    UpdateData(CameraTarget());
}

// Falls back to roster entry 0 when there is no camera controller.
int CharactersScreenManager::CameraTarget() const
{
    const CameraController* camera = cameraController.Get();
    return camera ? camera->Target() : 0;
}

// An index outside the roster leaves the last shown character in place. An entry without stats
// still updates the indicator and the silhouette, but not the name and numbers.
void CharactersScreenManager::UpdateData(int target)
{
    const UnitSettings* entry = EntryAt(target);
    if (!entry)
    {
        return;
    }
    if (engine::Image* indicator = indicatorImage.Get())
    {
        // Locked is tested first, so it wins over the selected flag; the text below uses the same
        // order and the two must stay alike.
        indicator->color = !entry->IsUnlocked()  ? LockedColor
                           : entry->IsSelected() ? InTeamColor
                                                 : AvailableColor;
    }
    SetText(indicatorText, !entry->IsUnlocked() ? "LOCKED" : entry->IsSelected() ? "IN TEAM" : "AVAILABLE");
    if (engine::Graphic* view = characterView.Get())
    {
        view->color = entry->IsUnlocked() ? engine::Color::White() : engine::Color::Black();
    }
    const UnitUpgradeSettings* stats = entry->Stats();
    if (!stats)
    {
        return;
    }
    SetText(characterName, "Name: " + stats->name);
    SetText(health, StatLine("Health: ", stats->Health()));
    SetText(movementSpeed, StatLine("Movement Speed: ", stats->Speed()));
    SetText(meleeDamage, StatLine("Melee Damage: ", stats->MeleeDamage()));
    SetText(weaponDamage, StatLine("Weapon Damage: ", stats->WeaponDamage()));
    SetText(fireRate, StatLine("FireRate: ", stats->FireRate()));
}

// --- The row of team icons ---------------------------------------------------------------------------

float CharactersScreenManager::RowLimit() const
{
    const engine::RectTransform* row = selectedCharactersRoot.Get();
    if (!row)
    {
        return 0.0f;
    }
    // The tolerance is in canvas units and the rectangle in pixels, hence the scale. A row whose
    // lower edge is at 900 pixels, with a tolerance of 50 and a scale of 2, accepts icons from 800
    // pixels up.
    return row->ScreenRect().y - limitForSelect * ScaleOf(row->GetGameObject());
}

engine::Vector2 CharactersScreenManager::IconPosition(const engine::GameObject& icon)
{
    const auto* rect = icon.GetComponent<engine::RectTransform>();
    return rect ? rect->ScreenRect().Center() : engine::Vector2{};
}

void CharactersScreenManager::PlaceIcon(engine::GameObject& icon, engine::Vector2 pixels)
{
    // Called on each drag event, so the icon is moved to the screen's root only when it is not
    // there yet.
    if (icon.transform.Parent() != &GetTransform())
    {
        icon.transform.SetParent(&GetTransform(), false);
    }
    if (auto* rect = icon.GetComponent<engine::RectTransform>())
    {
        // Both anchors at the parent's lower left corner make anchoredPosition count from there,
        // and the middle pivot puts the icon's centre on the finger. Pixels are divided by the
        // scale: 600 pixels at a scale of 2 become 300 units.
        rect->anchorMin = {0.0f, 0.0f};
        rect->anchorMax = {0.0f, 0.0f};
        rect->pivot = {0.5f, 0.5f};
        rect->anchoredPosition = pixels * (1.0f / ScaleOf(GetGameObject()));
    }
}

// Makes the icon directly as a child of the row but does not list it; RebuildRow does that. An
// instance without a CharacterPreview is destroyed again, so no stray object stays in the row.
CharacterPreview* CharactersScreenManager::CreateIcon(int index)
{
    const UnitSettings* entry = EntryAt(index);
    engine::RectTransform* row = selectedCharactersRoot.Get();
    if (!entry || !row)
    {
        return nullptr;
    }
    engine::GameObject* object = engine::Templates::Instantiate(characterPreviewIcon, &row->GetTransform());
    CharacterPreview* icon = object ? object->GetComponent<CharacterPreview>() : nullptr;
    if (!icon)
    {
        engine::Log::Error("ui", "team icon template \"{}\" gives no CharacterPreview", characterPreviewIcon);
        if (object)
        {
            engine::World::Destroy(object);
        }
        return nullptr;
    }
    icon->SetData(this, entry->UnitIcon(), index, RowLimit());
    return icon;
}

// Starts from nothing: old icons and the placeholder go first, then selected entries are added in
// roster order until the slots are full. An order the player arranged by dragging is therefore
// lost here.
void CharactersScreenManager::RebuildRow()
{
    for (const auto& held : previewIcons)
    {
        if (CharacterPreview* icon = held.Get())
        {
            DestroyIcon(icon->GetGameObject());
        }
    }
    previewIcons.clear();
    DestroyPlaceholder();
    const auto& roster = UnitManager::UnitDataArray();
    // A negative slot count is raised to 0 before the cast, since as an unsigned number it would
    // become a huge limit.
    const auto limit = static_cast<std::size_t>(std::max(SelectionManager::SlotCount(), 0));
    for (std::size_t index = 0; index < roster.size() && previewIcons.size() < limit; ++index)
    {
        if (roster[index]->IsSelected())
        {
            if (CharacterPreview* icon = CreateIcon(static_cast<int>(index)))
            {
                previewIcons.emplace_back(icon);
            }
        }
    }
}

// With three icons, a placeholder at 1 gives icon 0, placeholder, icon 1, icon 2; at 3 it comes
// last. With a negative place an existing placeholder is not touched, so callers passing -1
// destroy it beforehand.
void CharactersScreenManager::ArrangeRow(int placeholderAt)
{
    engine::RectTransform* rowRect = selectedCharactersRoot.Get();
    if (!rowRect)
    {
        return;
    }
    engine::Transform& row = rowRect->GetTransform();
    engine::GameObject* placeholder = waitPreview.Get();
    // Taken out and put back in order: a child joins at the end of the row.
    std::vector<engine::GameObject*> order;
    const int count = static_cast<int>(previewIcons.size());
    for (int i = 0; i < count; ++i)
    {
        if (placeholder && i == placeholderAt)
        {
            order.push_back(placeholder);
        }
        if (CharacterPreview* icon = previewIcons[static_cast<std::size_t>(i)].Get())
        {
            order.push_back(&icon->GetGameObject());
        }
    }
    if (placeholder && placeholderAt >= count)
    {
        order.push_back(placeholder);
    }
    for (engine::GameObject* object : order)
    {
        object->transform.SetParent(&GetTransform(), false);
    }
    for (engine::GameObject* object : order)
    {
        object->transform.SetParent(&row, false);
    }
}

void CharactersScreenManager::DestroyIcon(engine::GameObject& icon)
{
    // Out of the row at once: the layout must not keep its place until the end of the frame.
    icon.transform.SetParent(&GetTransform(), false);
    icon.SetActive(false);
    engine::World::Destroy(&icon);
}

void CharactersScreenManager::DestroyPlaceholder()
{
    if (engine::GameObject* placeholder = waitPreview.Get())
    {
        DestroyIcon(*placeholder);
    }
    waitPreview.Reset();
}

// Runs for each move of a carried icon. Off the row, or with all slots taken, the placeholder is
// removed; otherwise it is created once and then only moved. The chosen place stays in
// saveLastPosIndex and isOnTheLeft for the drop to use.
void CharactersScreenManager::CheckNewSelection(engine::Vector2 pos)
{
    if (!(pos.y >= RowLimit()) || static_cast<int>(previewIcons.size()) >= SelectionManager::SlotCount())
    {
        DestroyPlaceholder();
        return;
    }
    if (!waitPreview)
    {
        engine::RectTransform* row = selectedCharactersRoot.Get();
        waitPreview = engine::Templates::Instantiate(waitPreviewIcon, row ? &row->GetTransform() : nullptr);
        if (!waitPreview)
        {
            return;
        }
    }
    int nearest = 0;
    float best = 0.0f;
    for (std::size_t i = 0; i < previewIcons.size(); ++i)
    {
        const CharacterPreview* icon = previewIcons[i].Get();
        if (!icon)
        {
            continue;
        }
        const engine::Vector2 offset = IconPosition(icon->GetGameObject()) - pos;
        // The squared distance orders the icons just as the real one would, so no root is needed.
        const float distance = offset.x * offset.x + offset.y * offset.y;
        if (i == 0 || distance < best)
        {
            best = distance;
            nearest = static_cast<int>(i);
        }
    }
    saveLastPosIndex = nearest;
    // An empty row keeps index 0 and the left side, which gives place 0.
    isOnTheLeft = true;
    if (!previewIcons.empty())
    {
        if (const CharacterPreview* icon = previewIcons[static_cast<std::size_t>(nearest)].Get())
        {
            isOnTheLeft = pos.x < IconPosition(icon->GetGameObject()).x;
        }
    }
    // Left of nearest icon 1 the placeholder takes place 1, before it; right of it, place 2, after
    // it.
    ArrangeRow(isOnTheLeft ? saveLastPosIndex : saveLastPosIndex + 1);
    UpdateData(CameraTarget());
}

bool CharactersScreenManager::Shows(int index) const
{
    return std::any_of(previewIcons.begin(), previewIcons.end(),
                       [index](const engine::ObjectRef<CharacterPreview>& held)
                       { return held && held.Get()->Index() == index; });
}

// Takes charge of the icon: it ends up either in the row or destroyed, so a caller must not go on
// using it after a false result. Removing the placeholder first does no harm to the drop, because
// the place is held in saveLastPosIndex and isOnTheLeft.
bool CharactersScreenManager::SelectCharacter(int target, CharacterPreview* icon)
{
    DestroyPlaceholder();
    UnitSettings* entry = EntryAt(target);
    bool added = false;
    bool joined = false;
    if (entry && icon && !entry->IsSelected() && entry->IsUnlocked() &&
        UnitManager::teamCount() < SelectionManager::SlotCount())
    {
        // Raised only around the call, so that HandleTeamChange skips the event for this change
        // and still reacts to later ones.
        changingTeam = true;
        entry->Select();
        changingTeam = false;
        // Another listener of the change (the team page's row) may have sent it out again.
        joined = entry->IsSelected();
    }
    if (joined && !Shows(target))
    {
        const auto size = static_cast<int>(previewIcons.size());
        int at = isOnTheLeft ? saveLastPosIndex : saveLastPosIndex + 1;
        // The row may have shrunk since the place was saved, and inserting past the end is
        // undefined. With two icons, a saved index of 1 on the right gives 2, which appends; a
        // saved index of 2 is brought back to 2 whatever the side.
        if (saveLastPosIndex >= size || at > size)
        {
            at = size;
        }
        previewIcons.insert(previewIcons.begin() + at, engine::ObjectRef<CharacterPreview>(icon));
        // The dropped icon is not yet a child of the row; laying everything out again moves it
        // there in list order.
        ArrangeRow(-1);
        added = true;
    }
    if (!added && icon)
    {
        // Nowhere to go: the icon does not stay floating over the screen.
        DestroyIcon(icon->GetGameObject());
    }
    UpdateData(CameraTarget());
    return added;
}

// Only clears the flag and drops the list entry; the icon object itself is not destroyed, which
// lets a dragged icon outlive its removal from the row.
void CharactersScreenManager::DeselectCharacter(int index)
{
    if (UnitSettings* entry = EntryAt(index))
    {
        changingTeam = true;
        entry->Deselect();
        changingTeam = false;
    }
    // Entries whose icon no longer exists go too, and that test must come first because the index
    // is read through the reference.
    std::erase_if(previewIcons, [index](const engine::ObjectRef<CharacterPreview>& held)
                  { return !held || held.Get()->Index() == index; });
    UpdateData(CameraTarget());
}

// Turns the icon's place into a placeholder while the icon is carried. The place has to be looked
// up before DeselectCharacter erases the entry. Taking out icon 2 of four leaves three, and the
// placeholder at 2 stands before the icon that was at 3.
void CharactersScreenManager::DetachPreviewIcon(int index)
{
    swipeIconIsActive = true;
    int place = 0;
    for (std::size_t i = 0; i < previewIcons.size(); ++i)
    {
        if (const CharacterPreview* icon = previewIcons[i].Get(); icon && icon->Index() == index)
        {
            place = static_cast<int>(i);
        }
    }
    DeselectCharacter(index);
    DestroyPlaceholder();
    engine::RectTransform* row = selectedCharactersRoot.Get();
    waitPreview = engine::Templates::Instantiate(waitPreviewIcon, row ? &row->GetTransform() : nullptr);
    // Index and left side together point back at the old place, so a drop with no further move
    // returns the icon there.
    saveLastPosIndex = place;
    isOnTheLeft = true;
    ArrangeRow(place);
}

void CharactersScreenManager::EndIconDrag()
{
    swipeIconIsActive = false;
    DestroyPlaceholder();
}

void CharactersScreenManager::ClosePanelButton()
{
    if (engine::GameObject* shown = locationScreen.Get())
    {
        shown->SetActive(true);
    }
    if (engine::GameObject* hidden = teamSelectionScreen.Get())
    {
        hidden->SetActive(false);
    }
}

// --- The finger on the screen ------------------------------------------------------------------------

engine::Vector2 CharactersScreenManager::Viewport(engine::Vector2 pixels) const
{
    // Fractions make swipe limits independent of resolution: 480 pixels on a screen 1920 wide is
    // 0.25. A size of zero gives 0 instead of a division by zero.
    return {screenSize.x > 0.0f ? pixels.x / screenSize.x : 0.0f,
            screenSize.y > 0.0f ? pixels.y / screenSize.y : 0.0f};
}

void CharactersScreenManager::SetDimming(float alpha)
{
    if (engine::Image* panel = dimmingPanel.Get())
    {
        panel->color.a = std::clamp(alpha, 0.0f, 1.0f);
    }
}

void CharactersScreenManager::OnPointerDown(const engine::PointerEventData&)
{
    if (cameraIsActive)
    {
        if (CameraController* camera = cameraController.Get())
        {
            camera->Stop();
        }
    }
}

// A release after a drag is left to OnEndDrag. A plain press and release hands the camera a swipe
// with no speed and no distance.
void CharactersScreenManager::OnPointerUp(const engine::PointerEventData& event)
{
    if (event.dragging)
    {
        return;
    }
    if (CameraController* camera = cameraController.Get())
    {
        camera->FastSwipe({}, {});
    }
}

void CharactersScreenManager::OnBeginDrag(const engine::PointerEventData& event)
{
    if (cameraIsActive)
    {
        return;
    }
    dragIsBegin = true;
    mousePos1 = Viewport(event.position);
}

void CharactersScreenManager::OnDrag(const engine::PointerEventData& event)
{
    CameraController* camera = cameraController.Get();
    if (cameraIsActive || !dragIsBegin || !camera)
    {
        return;
    }
    const engine::Vector2 pointer = Viewport(event.position);
    // The first move of a drag only seeds both samples, so the velocity starts at zero and not at
    // a jump from the previous drag. Later it is the step between the last two events, in viewport
    // fractions per event, not per second.
    if (isFirstVelocityCheck)
    {
        isFirstVelocityCheck = false;
        pos1 = pointer;
        pos2 = pointer;
        velocity = {};
    }
    else
    {
        pos1 = pos2;
        pos2 = pointer;
        velocity = pos2 - pos1;
    }
    mousePos2 = pointer;
    // The whole way since the drag began, unlike the velocity; the swipe test and the camera both
    // use it.
    dir = mousePos2 - mousePos1;

    // With the default limits, a drag from (0.5, 0.45) to (0.55, 0.6) lifts an icon: it ends above
    // 0.5, began below 0.8, drifted 0.05 sideways and rose 0.15. The swipeIconIsActive test keeps
    // one drag from lifting a second icon.
    if (!swipeIconIsActive && mousePos2.y > minYPosForYSwipe && mousePos1.y < maxYPosForYSwipe &&
        dir.x < limitXForYSwipe && dir.y > limitYForYSwipe)
    {
        // The character the finger dragged into focus, not the one the last snap or flight ended on.
        const int target = camera->FocusNow();
        const UnitSettings* entry = EntryAt(target);
        if (entry && entry->IsUnlocked() && !entry->IsSelected())
        {
            engine::GameObject* object =
                engine::Templates::Instantiate(characterPreviewIcon, &GetTransform());
            if (CharacterPreview* icon = object ? object->GetComponent<CharacterPreview>() : nullptr)
            {
                icon->SetData(this, entry->UnitIcon(), target, RowLimit());
                characterPreviewIconTransform = icon;
                swipeIconIsActive = true;
                // From here on the finger carries the icon and Move is no longer called, so the
                // camera is told to settle now.
                camera->Snap();
            }
            else if (object)
            {
                engine::World::Destroy(object);
            }
        }
    }

    // Read again after the lift above, so the event that creates the icon also places it under the
    // finger.
    CharacterPreview* lifted = swipeIconIsActive ? characterPreviewIconTransform.Get() : nullptr;
    if (lifted)
    {
        const engine::Vector2 pixels{mousePos2.x * screenSize.x, mousePos2.y * screenSize.y};
        PlaceIcon(lifted->GetGameObject(), pixels);
        // Dimming begins above the middle of the screen: at a height of 0.8 the alpha is 0.3, and
        // below 0.5 it is clamped to 0.
        SetDimming(mousePos2.y - 0.5f);
        CheckNewSelection(pixels);
    }
    else
    {
        camera->Move(dir, swipePower);
    }
}

// Ends the drag either as a drop of the lifted icon or as a swipe that passes the last velocity
// and the whole distance to the camera.
void CharactersScreenManager::OnEndDrag(const engine::PointerEventData&)
{
    CameraController* camera = cameraController.Get();
    if (cameraIsActive || !dragIsBegin || !camera)
    {
        return;
    }
    CharacterPreview* lifted = swipeIconIsActive ? characterPreviewIconTransform.Get() : nullptr;
    if (lifted)
    {
        SetDimming(0.0f);
        swipeIconIsActive = false;
        // Index and position are read before either branch, as both can destroy the icon. The
        // icon's centre decides whether it was dropped on the row.
        const int target = lifted->Index();
        const engine::Vector2 at = IconPosition(lifted->GetGameObject());
        if (at.y >= RowLimit() && UnitManager::teamCount() < SelectionManager::SlotCount())
        {
            SelectCharacter(target, lifted);
        }
        else
        {
            DestroyIcon(lifted->GetGameObject());
            DeselectCharacter(target);
        }
        characterPreviewIconTransform.Reset();
    }
    else
    {
        camera->FastSwipe(velocity, dir);
    }
    // Makes the next drag seed its velocity samples afresh.
    isFirstVelocityCheck = true;
    dragIsBegin = false;
    DestroyPlaceholder();
}

} // namespace game
