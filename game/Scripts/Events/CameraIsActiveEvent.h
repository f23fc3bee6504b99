#pragma once
// CameraIsActiveEvent: the characters-screen camera started or stopped moving.

namespace game
{

struct CameraIsActiveEvent
{
    bool IsActive = false;
};

} // namespace game
