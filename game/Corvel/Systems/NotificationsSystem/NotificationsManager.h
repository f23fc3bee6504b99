#pragma once
// NotificationsManager: local reminders. Not started on this platform; every operation does nothing.

namespace game
{

class NotificationsManager
{
public:
    static constexpr const char* SettingsPath = "Notifications System/Settings";

    static void RegisterForNotifications() {}
    static void ClearLocalNotifications() {}
    static void ScheduleNotification() {}
};

} // namespace game
