#include "Scripts/UI/Main_Menu/Map_Screen/MapScreenReaders.h"

namespace game
{

void MapScreenReaders::Register() {}

} // namespace game
