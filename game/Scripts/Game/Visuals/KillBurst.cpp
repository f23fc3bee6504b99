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
        // Effects spray along their forward axis: turned up, from about the height of a body.
        engine::GameObject* burst = engine::Templates::Instantiate(effect, &GetTransform());
        burst->transform.localPosition = {0.0f, 0.9f, 0.0f};
        burst->transform.localRotation = engine::Quaternion::Euler(-90.0f, 0.0f, 0.0f);
    }
}

} // namespace game
