#include "Scripts/UI/Main_Menu/Team_Selection/TeamSelectionReaders.h"

namespace game
{

void TeamSelectionReaders::Register() {}

} // namespace game
