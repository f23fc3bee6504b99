#pragma once
// The world maps' stage: MenuScene::BuildWorldMaps.

#include "Scripts/Scenes/MenuScene.h"
