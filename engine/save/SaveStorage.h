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

// Groups the writes into the current store made while it lives (SaveStore::BeginGroup). Keep it on
// the stack around one change that must be saved whole.
class SaveGroup
{
public:
    SaveGroup();
    ~SaveGroup();
    SaveGroup(const SaveGroup&) = delete;
    SaveGroup& operator=(const SaveGroup&) = delete;

private:
    // The store the group was opened on, so a store replaced meanwhile is not closed a group it never had.
    SaveStore* store;
};

} // namespace engine
