#pragma once
// NotificationsSettings ("Notifications System/Settings"): the local reminder the game would schedule.

#include "engine/assets/Assets.h"

#include <string>

namespace game
{

class NotificationsSettings : public engine::Asset
{
public:
    static constexpr const char* TypeName = "NotificationsSettings";

    std::string actionText;
    std::string bodyText;
    // Hours from scheduling to the reminder.
    int additionalHours = 24;

    void Read(engine::AssetReader& reader) override
    {
        reader.Read("actionText", actionText);
        reader.Read("bodyText", bodyText);
        reader.Read("additionalHours", additionalHours);
    }
};

} // namespace game
