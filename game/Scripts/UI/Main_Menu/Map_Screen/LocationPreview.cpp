/*
 * Fills one location card and passes its clicks on. SetData chooses the picture and the lock from
 * the location's state at that moment, so a later unlock shows only after another call. A press
 * travels from the button through HandleClick to the listeners of onClick.
 */
#include "Scripts/UI/Main_Menu/Map_Screen/LocationPreview.h"

#include "Scripts/Game/Level_Generation/LocationSettings.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

#include <string>

namespace game
{

void LocationPreview::Awake()
{
    if (engine::Button* button = GetGameObject().GetComponent<engine::Button>())
    {
        click = button->onClick.Add<&LocationPreview::HandleClick>(this);
    }
}

void LocationPreview::OnDestroy()
{
    click.Reset();
    onClick.Clear();
}

void LocationPreview::SetData(LocationSettings* newLocation)
{
    location = newLocation;
    // No location counts as locked.
    const bool unlocked = location && location->IsUnlocked();
    if (engine::GameObject* lock = isLock.Get())
    {
        lock->SetActive(!unlocked);
    }
    engine::Image* icon = locationIcon.Get();
    if (icon && location && !location->LocationIcon().empty())
    {
        // The atlas names a sprite after its recipe's file, without the folders above it.
        const std::string& picture = unlocked ? location->LocationIcon() : location->LockedLocationSprite();
        // "UI/Icons/Forest" becomes "Forest"; a name without a slash stays whole, since npos + 1
        // wraps to 0.
        icon->sprite = picture.substr(picture.rfind('/') + 1);
        icon->SetNativeSize();
    }
}

void LocationPreview::HandleClick()
{
    onClick.Invoke(location);
}

} // namespace game
