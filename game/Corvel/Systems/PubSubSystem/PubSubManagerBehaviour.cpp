/*
 * Polls the shared counter map once per frame until a type's counter is zero or less.
 */
#include "Corvel/Systems/PubSubSystem/PubSubManagerBehaviour.h"

namespace game
{

engine::Routine PubSubManagerBehaviour::WaitForEventCoroutine(engine::TypeId type)
{
    while (true)
    {
        auto found = events.find(type);
        // A type with no entry keeps waiting.
        if (found != events.end() && found->second <= 0)
        {
            co_return;
        }
        co_await engine::NextFrame();
    }
}

} // namespace game
