#pragma once
// SaveStorage: which store the current world saves into. A world starts with a memory store (tests
// and the simulator never touch the player's saves); the game installs its SQLite store at start-up.

#include "engine/save/SaveStore.h"

#include <memory>

namespace engine
{

class SaveStorage
{
public:
    static SaveStore& Current();
    // Replaces the world's store; the old one is flushed and closed.
    static void Use(std::unique_ptr<SaveStore> store);
    static void Flush();
};

} // namespace engine
