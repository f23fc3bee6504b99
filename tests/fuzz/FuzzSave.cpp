// The save store over a damaged save file: whatever bytes lie in save.db, opening it and reading
// every kind of value neither crashes nor hangs, and the store then keeps what it is given.

#include "engine/save/SaveStore.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <unistd.h>

namespace
{

// Names the broken promise on stderr (shown when an input is replayed by hand) and stops.
void Require(bool condition, const char* promise)
{
    if (!condition)
    {
        std::fprintf(stderr, "broken: %s\n", promise);
        std::abort();
    }
}

// Keys the game writes, of every kind: framework keys and per-record keys. The first five are
// written over below, one per kind, the sixth is deleted.
constexpr const char* GameKeys[] = {
    "TMP_CRI",
    "mscstngs",
    "TMP_M",
    "TMP_CA",
    "TMP_LTO",
    "ParkLevel 1lvlstate",
    "0_RifleudisSelected",
    "TMP_UP_Riffle Health",
    "gmsintlzd",
    "ParkLevel 2shownlvlstate",
    "1_RocketeerudisUnlckd",
    "",
};

const std::filesystem::path& Directory()
{
    static const std::filesystem::path directory =
        std::filesystem::temp_directory_path() / ("roadsquad-fuzz-save-" + std::to_string(::getpid()));
    return directory;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::filesystem::path& directory = Directory();
    std::filesystem::remove_all(directory);
    std::filesystem::create_directories(directory);
    const std::filesystem::path file = directory / "save.db";
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    {
        std::unique_ptr<engine::SaveStore> store = engine::OpenSqliteSaveStore(file.string());
        Require(store != nullptr, "the store opens");
        for (const char* key : GameKeys)
        {
            std::optional<engine::SaveValue> value = store->Load(key);
            Require(value.has_value() == store->Exists(key), "a loaded key exists");
        }
        // Each kind written over whatever the file held reads back as written; a group lands whole.
        const engine::SaveValue written[] = {false, std::int32_t{-7}, 2.5f, 1e300};
        for (std::size_t i = 0; i < std::size(written); ++i)
        {
            store->Save(GameKeys[i + 1], written[i]);
        }
        store->BeginGroup();
        store->Save(GameKeys[0], std::int32_t{123});
        store->Delete(GameKeys[5]);
        store->EndGroup();
        for (std::size_t i = 0; i < std::size(written); ++i)
        {
            Require(store->Load(GameKeys[i + 1]) == written[i], "a value reads back as written");
        }
        Require(store->Load(GameKeys[0]) == engine::SaveValue(std::int32_t{123}), "a grouped write lands");
        Require(!store->Exists(GameKeys[5]), "a grouped delete lands");
        store->Flush();
    }
    std::filesystem::remove_all(directory);
    return 0;
}
