#include "Scripts/UI/Main_Menu/Team_Selection/TeamSelectionStage.h"

namespace game
{

void MenuScene::BuildTeamSelectionStage(engine::GameObject& /*menuScreen*/) {}

} // namespace game
