#pragma once
// The team page's preview stage: MenuScene::BuildTeamSelectionStage.

#include "Scripts/Scenes/MenuScene.h"
