#include "Scripts/UI/Main_Menu/Map_Screen/WorldMapStage.h"

namespace game
{

void MenuScene::BuildWorldMaps(engine::GameObject& /*menuScreen*/, engine::GameObject& /*mainCamera*/) {}

} // namespace game
