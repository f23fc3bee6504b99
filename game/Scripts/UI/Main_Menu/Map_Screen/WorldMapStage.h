#pragma once
// The world maps' stage: MenuScene::BuildWorldMaps registers the world maps' templates for this
// world and stands the maps' root in front of the menu's main camera (the camera looking down on the
// maps' ground, framed to its field of view), handing it to the main page's LocationsScreenManager.

#include "Scripts/Scenes/MenuScene.h"
