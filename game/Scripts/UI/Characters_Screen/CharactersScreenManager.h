#pragma once
// CharactersScreenManager: the characters screen, a team editor over the 3D row of characters.
//
// Horizontal swipes move the camera (CameraController) from character to character; the character in
// focus shows its name, stats and an indicator (red locked, yellow available, green in the team).
// Swiping up on an available character lifts its icon; dropping it on the row of team icons at the
// top adds the character there, before or after the icon nearest the drop. Team icons
// (CharacterPreview) are tapped to fly to their character, dragged to reorder, or dragged down out of
// the row to remove the character.
//
// The team is the roster's selected flags; the row shows it. The row holds at most the team page's
// slot count (SelectionManager::SlotCount), so the two screens together never pick more units than
// slots, and it is rebuilt in roster order on every TeamChangeEvent made elsewhere. Icon positions are
// screen pixels (origin bottom-left); the lifted icon is a child of the screen's root.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Subscription.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/UiActions.h"

#include <string>
#include <vector>

namespace engine
{
class Button;
class GameObject;
class Graphic;
class Image;
class RectTransform;
class Text;
} // namespace engine

namespace game
{

class CameraController;
class CharacterPreview;
struct CameraIsActiveEvent;

class CharactersScreenManager : public engine::Behaviour,
                                public engine::IPointerDownHandler,
                                public engine::IPointerUpHandler,
                                public engine::IBeginDragHandler,
                                public engine::IDragHandler,
                                public engine::IEndDragHandler
{
public:
    // Authored.
    engine::ObjectRef<engine::GameObject> locationScreen;
    engine::ObjectRef<engine::GameObject> teamSelectionScreen;
    engine::ObjectRef<CameraController> cameraController;
    // Authored: the button that runs ClosePanelButton.
    engine::ObjectRef<engine::Button> closeButton;
    engine::ObjectRef<engine::RectTransform> selectedCharactersRoot;
    // Resource paths of the team icon (with a CharacterPreview) and of the placeholder.
    std::string characterPreviewIcon;
    std::string waitPreviewIcon;
    engine::ObjectRef<engine::Image> dimmingPanel;
    engine::ObjectRef<engine::Text> characterName;
    engine::ObjectRef<engine::Text> health;
    engine::ObjectRef<engine::Text> movementSpeed;
    engine::ObjectRef<engine::Text> meleeDamage;
    engine::ObjectRef<engine::Text> weaponDamage;
    engine::ObjectRef<engine::Text> fireRate;
    engine::ObjectRef<engine::Image> indicatorImage;
    // Authored, optional: the indicator's word, and the view of the row (a locked character in focus
    // shows as a silhouette, as on the team page).
    engine::ObjectRef<engine::Text> indicatorText;
    engine::ObjectRef<engine::Graphic> characterView;
    std::vector<engine::UiAction> onEnable;
    std::vector<engine::UiAction> onDisable;
    // The 3D row and its camera, awake only while the screen shows (set when the menu is built).
    engine::ObjectRef<engine::GameObject> stage;

    // Tuning: viewport fractions, except limitForSelect (canvas units below the row that still count
    // as on it).
    float swipePower = 2.0f;
    float limitForSelect = 50.0f;
    float minYPosForYSwipe = 0.5f;
    float maxYPosForYSwipe = 0.8f;
    float limitYForYSwipe = 0.1f;
    float limitXForYSwipe = 0.2f;

    static constexpr engine::Color LockedColor{0.88f, 0.28f, 0.24f, 1.0f};
    static constexpr engine::Color AvailableColor{1.0f, 0.78f, 0.24f, 1.0f};
    static constexpr engine::Color InTeamColor{0.30f, 0.80f, 0.36f, 1.0f};
    // "Health: " and the like with the value in general decimal form (as many digits as needed).
    static std::string StatLine(const char* title, float value);

    CameraController* GetCameraController() const { return cameraController.Get(); }
    // The team icons in row order (the lifted or dragged icon not among them).
    const std::vector<engine::ObjectRef<CharacterPreview>>& PreviewIcons() const { return previewIcons; }
    bool HasPlaceholder() const { return static_cast<bool>(waitPreview); }

    // Shows roster entry `target`'s name, stats and indicator.
    void UpdateData(int target);

    void OnPointerDown(const engine::PointerEventData& event) override;
    void OnPointerUp(const engine::PointerEventData& event) override;
    void OnBeginDrag(const engine::PointerEventData& event) override;
    void OnDrag(const engine::PointerEventData& event) override;
    void OnEndDrag(const engine::PointerEventData& event) override;

    // Adds roster entry `target` with `icon` at the placeholder's place; refused (false) when the
    // entry is locked, already in the team or the team is full.
    bool SelectCharacter(int target, CharacterPreview* icon);
    void DeselectCharacter(int index);
    // A team icon starts being dragged out of its place.
    void DetachPreviewIcon(int index);
    // Moves the placeholder next to the icon nearest `pos` (pixels) while `pos` is on the row.
    void CheckNewSelection(engine::Vector2 pos);
    void EndIconDrag();
    void ClosePanelButton();

    // Pixels (origin bottom-left): the height from which an icon counts as on the row.
    float RowLimit() const;
    // An icon's centre in pixels, and placing one there as a child of the screen's root.
    static engine::Vector2 IconPosition(const engine::GameObject& icon);
    void PlaceIcon(engine::GameObject& icon, engine::Vector2 pixels);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void HandleCameraIsActive(const CameraIsActiveEvent& event);
    void HandleTeamChange();
    void RebuildRow();
    bool Shows(int index) const;
    CharacterPreview* CreateIcon(int index);
    // Lays the row out in previewIcons order, the placeholder before the icon at `placeholderAt`
    // (at the end when past the last; none when negative).
    void ArrangeRow(int placeholderAt);
    void DestroyPlaceholder();
    void DestroyIcon(engine::GameObject& icon);
    engine::Vector2 Viewport(engine::Vector2 pixels) const;
    void SetDimming(float alpha);
    int CameraTarget() const;

    engine::Vector2 screenSize;
    engine::Vector2 mousePos1;
    engine::Vector2 mousePos2;
    engine::Vector2 pos1;
    engine::Vector2 pos2;
    engine::Vector2 velocity;
    engine::Vector2 dir;
    bool isFirstVelocityCheck = true;
    bool swipeIconIsActive = false;
    bool dragIsBegin = false;
    bool cameraIsActive = false;
    engine::ObjectRef<CharacterPreview> characterPreviewIconTransform;
    std::vector<engine::ObjectRef<CharacterPreview>> previewIcons;
    engine::ObjectRef<engine::GameObject> waitPreview;
    int saveLastPosIndex = 0;
    bool isOnTheLeft = false;
    // Its own Select and Deselect must not rebuild the row it is arranging.
    bool changingTeam = false;
    engine::Subscription closeClick;
    engine::Subscription cameraActive;
    engine::Subscription teamChange;
};

} // namespace game
