// Behaviour every save store backend shares, run against the memory and the SQLite backend alike.

#include "engine/save/SaveStore.h"

#include "SaveTestSupport.h"
#include "support/CasePrinting.h"

#include <bit>
#include <cstdint>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <ostream>
#include <random>
#include <string>
#include <tuple>
#include <vector>

namespace engine::test
{
namespace
{

using testing_support::PrintTo;

// Runs the same checks against both SaveStore backends, which a SaveBackend describes by a name
// and a function that opens one. SaveStoreTest opens a new store per test and looks at the order
// of requests, comparing long random runs with a plain map that gets the same changes.
// SaveValueTest crosses the backends with sample values and checks that type and bits survive a
// save and a load.
struct SaveBackend
{
    const char* name;
    // A plain function pointer, so the lambdas below must not capture anything. The caller owns
    // the store; the memory backend ignores the path.
    std::unique_ptr<SaveStore> (*open)(const std::string& path);
};

const SaveBackend backends[] = {
    {"Memory", [](const std::string&) { return MakeMemorySaveStore(); }},
    {"Sqlite", [](const std::string& path) { return OpenSqliteSaveStore(path); }},
};

class SaveStoreTest : public ::testing::TestWithParam<SaveBackend>
{
protected:
    void SetUp() override
    {
        store = GetParam().open(directory.File("save.db"));
        // A fatal failure in SetUp keeps the test body from running, so the bodies can use store
        // without checking it.
        ASSERT_NE(store, nullptr);
    }

    // Declared before store on purpose: members are destroyed in reverse order, so the store is
    // gone before the directory it writes to.
    TemporaryDirectory directory;
    std::unique_ptr<SaveStore> store;
};

// Any type, any bits: floats and doubles include NaNs with payloads, infinities and negative zero.
SaveValue RandomValue(std::mt19937& random)
{
    // Drawn ahead of the switch, so the type and the bits come from separate draws.
    const std::uint32_t bits = random();
    switch (random() % 4)
    {
    case 0:
        return SaveValue(std::in_place_type<bool>, (bits & 1u) != 0);
    case 1:
        return SaveValue(std::in_place_type<std::int32_t>, std::bit_cast<std::int32_t>(bits));
    case 2:
        return SaveValue(std::in_place_type<float>, std::bit_cast<float>(bits));
    default:
        // One draw fills only 32 bits: the first becomes the high half with sign and exponent, a
        // second one the low half.
        return SaveValue(std::in_place_type<double>,
                         std::bit_cast<double>(std::uint64_t{bits} << 32 | std::uint64_t{random()}));
    }
}

// Saves, deletes and wipes in bursts of up to a hundred requests with no wait in between, so the
// SQLite writer gets long batches to apply; a Load and an Exists then have to see exactly what a
// plain map says. Keys include what would break SQL built from text and keys that differ only after
// an embedded NUL.
TEST_P(SaveStoreTest, EveryRequestSeesTheRequestsIssuedBeforeIt)
{
    // The explicit length 8 keeps the embedded NUL, 4 + 1 + 3 characters; without it both keys
    // would end at "slot" and be the same. "coins" and "Coins" catch a comparison that ignores
    // case.
    const std::vector<std::string> keys = {
        "coins",
        "Coins",
        "level.3.stars",
        "",
        "it's",
        "\"; DROP TABLE kv; --",
        "ключ",
        std::string("slot\0one", 8),
        std::string("slot\0two", 8),
    };
    // The model: it receives each change right after the store does, so the two must agree
    // whenever they are compared.
    std::map<std::string, SaveValue> expected;
    auto check = [&](const std::string& key)
    {
        const auto found = expected.find(key);
        const std::optional<SaveValue> model =
            found == expected.end() ? std::nullopt : std::optional<SaveValue>(found->second);
        // Plain equality would not do, since RandomValue can produce a NaN, which never equals
        // itself.
        EXPECT_TRUE(HoldsExactly(store->Load(key), model)) << "key '" << key << "'";
        EXPECT_EQ(store->Exists(key), model.has_value()) << "key '" << key << "'";
    };

    // A fixed seed makes a failure repeatable and gives both backends the same requests. Taking
    // remainders instead of using the standard distributions keeps the sequence the same across
    // libraries.
    std::mt19937 random(20240611u);
    for (int burst = 0; burst < 80; ++burst)
    {
        const int length = 1 + static_cast<int>(random() % 100);
        for (int request = 0; request < length; ++request)
        {
            const std::string& key = keys[random() % keys.size()];
            // 0 to 64 saves, 65 to 97 deletes, 98 and 99 wipe. Wipes are kept to 2 in 100 so that
            // the keys have time to fill up between them.
            const std::uint32_t action = random() % 100;
            if (action < 65)
            {
                const SaveValue value = RandomValue(random);
                store->Save(key, value);
                expected.insert_or_assign(key, value);
            }
            else if (action < 98)
            {
                store->Delete(key);
                expected.erase(key);
            }
            else
            {
                store->DeleteAll();
                expected.clear();
            }
        }
        // Bursts 9, 19 and so on up to 79 compare all keys, eight times in total; the others read
        // back a single random one.
        if (burst % 10 == 9)
        {
            for (const std::string& key : keys)
            {
                check(key);
            }
        }
        else
        {
            check(keys[random() % keys.size()]);
        }
    }
}

TEST_P(SaveStoreTest, DeleteAllRemovesEveryKeyButNotTheSavesAfterIt)
{
    store->Save("coins", SaveValue(std::in_place_type<std::int32_t>, 120));
    store->Save("music", SaveValue(std::in_place_type<bool>, true));
    store->DeleteAll();
    // Issued straight after the wipe with no read in between, so a store that batches requests
    // must still apply them in order.
    store->Save("volume", SaveValue(std::in_place_type<float>, 0.75f));

    EXPECT_FALSE(store->Exists("coins"));
    EXPECT_TRUE(HoldsExactly(store->Load("music"), std::nullopt));
    EXPECT_TRUE(HoldsExactly(store->Load("volume"), SaveValue(std::in_place_type<float>, 0.75f)));
}

INSTANTIATE_TEST_SUITE_P(Backends, SaveStoreTest, ::testing::ValuesIn(backends),
                         [](const auto& instance) { return std::string(instance.param.name); });

// Each parameter is one backend together with one sample value.
class SaveValueTest : public ::testing::TestWithParam<std::tuple<SaveBackend, SampleValue>>
{
};

TEST_P(SaveValueTest, AValueReadsBackWithItsTypeAndExactBits)
{
    const auto& [backend, sample] = GetParam();
    // Comes before the store here too, so that it is destroyed after it.
    TemporaryDirectory directory;
    std::unique_ptr<SaveStore> store = backend.open(directory.File("save.db"));
    ASSERT_NE(store, nullptr);

    store->Save("value", sample.value);

    EXPECT_TRUE(HoldsExactly(store->Load("value"), sample.value));
}

// Combine makes one test per pair, named backend first, such as "Memory_" plus the sample's name.
// Sample names must therefore be unique and fit for a test name.
INSTANTIATE_TEST_SUITE_P(
    Backends, SaveValueTest,
    ::testing::Combine(::testing::ValuesIn(backends), ::testing::ValuesIn(SampleValues())),
    [](const auto& instance)
    { return std::string(std::get<0>(instance.param).name) + "_" + std::get<1>(instance.param).name; });

} // namespace
} // namespace engine::test
