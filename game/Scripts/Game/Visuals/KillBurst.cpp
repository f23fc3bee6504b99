#include "Scripts/Game/Visuals/KillBurst.h"

#include "engine/assets/Templates.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace game
{

void KillBurst::BuildVisual()
{
    for (const char* effect : {"Effects/Blood Splash", "Effects/Coin Burst"})
    {
        if (!engine::Templates::IsRegistered(effect))
        {
            engine::Log::Warning("visuals", "no effect template \"{}\"; kills show without it", effect);
            continue;
        }
        engine::Templates::Instantiate(effect, &GetTransform());
    }
}

} // namespace game
