// Assets: listing and loading typed records from the fixture tree in tests/data/Resources, and the
// errors a broken or unsafe asset gives (logged with path and field, never a crash).

#include "engine/assets/Assets.h"

#include "engine/core/Log.h"
#include "support/WorldFixture.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace
{

using engine::Asset;
using engine::AssetReader;
using engine::Assets;
using engine::Log;
using engine::LogLevel;
using testing::ElementsAre;
using testing::IsEmpty;

struct TestWeapon : Asset
{
    // This is the text an asset's "type" field must hold for the record to be made as this class.
    static constexpr std::string_view TypeName = "TestWeapon";
    // The initial values double as the fallback: a field that is missing or refused leaves them in
    // place. The broken cases below expect exactly 1 and 6.
    float damage = 1.0f;
    int magazine = 6;
    std::vector<std::string> modes;
    std::vector<int> burstSizes;

    void Read(AssetReader& reader) override
    {
        reader.Read("damage", damage);
        reader.Read("magazine", magazine);
        // The final false makes the field optional, so leaving it out logs nothing. A value of the
        // wrong kind is still reported.
        reader.Read("modes", modes, false);
        reader.Read("burstSizes", burstSizes, false);
    }
};

struct TestHeavyWeapon : TestWeapon
{
    static constexpr std::string_view TypeName = "TestHeavyWeapon";
    float spinUpSeconds = 0.0f;

    void Read(AssetReader& reader) override
    {
        // The base call fills the weapon's own fields. Without it a heavy weapon would keep
        // magazine 6 instead of the 200 in its file.
        TestWeapon::Read(reader);
        reader.Read("spinUpSeconds", spinUpSeconds);
    }
};

struct TestArmor : Asset
{
    static constexpr std::string_view TypeName = "TestArmor";
    int protection = 0;

    void Read(AssetReader& reader) override { reader.Read("protection", protection); }
};

// Converts a nested value itself, as records with formats of their own do; a bad one throws.
struct TestTurret : Asset
{
    static constexpr std::string_view TypeName = "TestTurret";
    float turnSpeed = 90.0f;

    void Read(AssetReader& reader) override
    {
        if (const std::optional<AssetReader> barrel = reader.Object("barrel"))
        {
            std::string speed;
            barrel->Read("turnSpeed", speed);
            // The conversion throws before the assignment takes place, so turnSpeed keeps 90. Text
            // that is no number does this, and so does the empty string left behind when the field
            // could not be read.
            turnSpeed = std::stof(speed);
        }
    }
};

std::vector<std::string> NamesOf(const std::vector<TestWeapon*>& records)
{
    // The order of the records is kept, so comparing the names also checks the order in which they
    // were returned.
    std::vector<std::string> names;
    for (const TestWeapon* record : records)
    {
        names.push_back(record->name);
    }
    return names;
}

// True when one error line names both the asset and the fragment (a field, a problem).
bool LoggedError(const Log::Capture& capture, std::string_view path, std::string_view fragment)
{
    // The match is a plain substring search, which is why field names are passed with their
    // quotes, as in "damage". A warning holding the same words does not count.
    return std::any_of(capture.Lines().begin(), capture.Lines().end(),
                       [&](const engine::LogLine& line)
                       {
                           return line.level == LogLevel::Error &&
                                  line.message.find(path) != std::string::npos &&
                                  line.message.find(fragment) != std::string::npos;
                       });
}

// Used for failure output, to show what was logged when an expected line is absent.
std::vector<std::string> Messages(const Log::Capture& capture)
{
    std::vector<std::string> messages;
    for (const engine::LogLine& line : capture.Lines())
    {
        messages.push_back(line.message);
    }
    return messages;
}

class AssetsFixture : public testing_support::WorldFixture
{
protected:
    void SetUp() override
    {
        WorldFixture::SetUp();
        Assets::SetRoot(ROADSQUAD_TEST_DATA_DIR "/Resources");
        Assets::RegisterType<TestWeapon>();
        // Naming TestWeapon as the base lets a heavy weapon be loaded as a TestWeapon and turn up
        // when a folder is searched for that type.
        Assets::RegisterType<TestHeavyWeapon>(TestWeapon::TypeName);
        Assets::RegisterType<TestArmor>();
        Assets::RegisterType<TestTurret>();
    }
};

// Gives the plain tests a suite of their own, while the parameterised suites below derive from the
// same fixture separately.
class AssetTree : public AssetsFixture
{
};

TEST_F(AssetTree, ListGivesResourcePathsInFullPathOrder)
{
    // Sorting uses the whole path, so Heavy/Minigun stands between Axe and Pistol instead of
    // following the files that lie directly in Armory.
    EXPECT_THAT(Assets::List("Armory", true), ElementsAre("Armory/Axe", "Armory/Heavy/Minigun",
                                                          "Armory/Pistol", "Armory/Rifle", "Armory/Vest"));
    // Without recursion the contents of Heavy drop out, and the folder itself is not listed as an
    // entry either.
    EXPECT_THAT(Assets::List("Armory", false),
                ElementsAre("Armory/Axe", "Armory/Pistol", "Armory/Rifle", "Armory/Vest"));
    EXPECT_THAT(Assets::List("Armory/Heavy", true), ElementsAre("Armory/Heavy/Minigun"));
}

TEST_F(AssetTree, LoadReadsTheRecordAndHandsOutTheSameObjectEveryTime)
{
    Log::Capture capture;

    TestWeapon* rifle = Assets::Load<TestWeapon>("Armory/Rifle");

    ASSERT_NE(rifle, nullptr);
    EXPECT_EQ(rifle->name, "Rifle");
    EXPECT_EQ(rifle->path, "Armory/Rifle");
    EXPECT_EQ(rifle->typeName, "TestWeapon");
    EXPECT_EQ(rifle->damage, 12.5f);
    EXPECT_EQ(rifle->magazine, 30);
    EXPECT_THAT(rifle->modes, ElementsAre("single", "burst"));
    // Loading by path and searching the folder both hand back the one record kept for that path,
    // so a change made through one pointer is seen through the other.
    EXPECT_EQ(Assets::Load<TestWeapon>("Armory/Rifle"), rifle);
    EXPECT_THAT(Assets::LoadAll<TestWeapon>("Armory"), testing::Contains(rifle));
    EXPECT_EQ(capture.Count(LogLevel::Error), 0);
}

TEST_F(AssetTree, LoadAllFiltersByTypeAndIncludesTypesRegisteredUnderTheBaseName)
{
    Log::Capture capture;

    std::vector<TestWeapon*> weapons = Assets::LoadAll<TestWeapon>("Armory");
    std::vector<TestHeavyWeapon*> heavy = Assets::LoadAll<TestHeavyWeapon>("Armory");
    std::vector<TestArmor*> armor = Assets::LoadAll<TestArmor>("Armory");

    // The order is that of the paths, not the names. Minigun comes second because its path starts
    // with Armory/Heavy, and the comparison with weapons[1] below depends on that.
    EXPECT_THAT(NamesOf(weapons), ElementsAre("Axe", "Minigun", "Pistol", "Rifle"));
    ASSERT_EQ(heavy.size(), 1u);
    EXPECT_EQ(heavy[0], weapons[1]);
    EXPECT_EQ(heavy[0]->spinUpSeconds, 1.5f);
    EXPECT_EQ(heavy[0]->magazine, 200);
    ASSERT_EQ(armor.size(), 1u);
    EXPECT_EQ(armor[0]->protection, 4);
    EXPECT_EQ(Assets::Load<TestWeapon>("Armory/Heavy/Minigun"), heavy[0]);
    // Records of another type are passed over silently when a folder is searched, whereas loading
    // one by its path as the wrong type is an error.
    EXPECT_EQ(capture.Count(LogLevel::Error), 0);
}

TEST_F(AssetTree, LoadingARecordAsAnotherTypeIsLoggedAndGivesNone)
{
    Log::Capture capture;

    EXPECT_EQ(Assets::Load<TestArmor>("Armory/Rifle"), nullptr);
    // The relation runs one way: a heavy weapon may be loaded as a weapon, but a plain weapon is
    // not a heavy one.
    EXPECT_EQ(Assets::Load<TestHeavyWeapon>("Armory/Rifle"), nullptr);

    EXPECT_TRUE(LoggedError(capture, "Armory/Rifle", "TestArmor"));
    // A refused request leaves the asset usable under its proper type.
    EXPECT_NE(Assets::Load<TestWeapon>("Armory/Rifle"), nullptr);
}

TEST_F(AssetTree, EachWorldLoadsItsOwnCopy)
{
    TestWeapon* rifle = Assets::Load<TestWeapon>("Armory/Rifle");
    // The change goes into the shared record in memory, not into the file, so 12.5 can come back
    // only through a fresh read.
    rifle->damage = 99.0f;

    // The world's loaded records go with the reset, so rifle must not be used after this point.
    // The types are not registered again, which shows that registration outlasts a world.
    engine::World::Reset();
    Assets::SetRoot(ROADSQUAD_TEST_DATA_DIR "/Resources"); // a new world reads the default tree

    EXPECT_FALSE(Assets::IsLoaded("Armory/Rifle"));
    EXPECT_EQ(Assets::Load<TestWeapon>("Armory/Rifle")->damage, 12.5f);
}

// --- Broken assets -------------------------------------------------------------------------------

struct BrokenCase
{
    // Becomes the suffix of the test's name, so it has to be made of letters and digits without
    // spaces.
    const char* name;
    const char* path;
    // What the error line names besides the path: the field, or the problem.
    const char* fragment;
    // Whether a record still comes out, and then what it holds: the default for each field that failed.
    bool loads;
    // The cases that give no record leave both numbers at zero, and the test compares them only
    // when a record came out.
    float damage = 0.0f;
    int magazine = 0;
};

// GoogleTest finds this overload by the argument's namespace and uses it to print the parameter;
// without it a failure would show the raw bytes of the struct.
void PrintTo(const BrokenCase& brokenCase, std::ostream* out)
{
    *out << brokenCase.path;
}

// A failed field falls back alone while its neighbours keep what the file says. MissingField has
// damage 1 by default beside magazine 8 from the file, and OversizedWholeNumber has damage 2 from
// the file beside the default magazine 6. The list cases keep both numbers, since the failure lies
// in the list.
const BrokenCase brokenCases[] = {
    {"MissingFile", "Broken/Absent", "missing", false},
    {"MalformedJson", "Broken/Malformed", "not valid JSON", false},
    {"NoTypeField", "Broken/NoType", "\"type\"", false},
    {"MistypedTypeField", "Broken/MistypedType", "\"type\"", false},
    {"UnknownType", "Broken/UnknownType", "TestWepon", false},
    {"MissingField", "Broken/MissingField", "\"damage\"", true, 1.0f, 8},
    {"MistypedField", "Broken/MistypedField", "\"damage\"", true, 1.0f, 8},
    {"MistypedListItem", "Broken/MistypedList", "modes[1]", true, 2.0f, 8},
    {"OversizedWholeNumber", "Broken/OversizedNumber", "\"magazine\"", true, 2.0f, 6},
    {"OversizedWholeNumberInAList", "Broken/OversizedListNumber", "burstSizes[1]", true, 2.0f, 8},
};

class BrokenAssets : public AssetsFixture, public testing::WithParamInterface<BrokenCase>
{
};

TEST_P(BrokenAssets, AreLoggedOnceNamingThePathAndTheFieldAndKeepTheDefaults)
{
    const BrokenCase& broken = GetParam();
    Log::Capture capture;

    TestWeapon* record = Assets::Load<TestWeapon>(broken.path);

    EXPECT_TRUE(LoggedError(capture, broken.path, broken.fragment))
        << testing::PrintToString(Messages(capture));
    // Checks both directions: a case that should give nothing must not produce a record, and one
    // that should load must not come back null.
    ASSERT_EQ(record != nullptr, broken.loads);
    if (record)
    {
        EXPECT_EQ(record->damage, broken.damage);
        EXPECT_EQ(record->magazine, broken.magazine);
        // One bad item drops the whole list. For modes[1] the good item before it is not kept
        // either.
        EXPECT_TRUE(record->modes.empty());
        EXPECT_TRUE(record->burstSizes.empty());
    }

    // The count is taken after the first load, so the second has to add nothing, whether the first
    // gave a record or failed altogether.
    int errors = capture.Count(LogLevel::Error);
    Assets::Load<TestWeapon>(broken.path);
    EXPECT_EQ(capture.Count(LogLevel::Error), errors) << "a broken asset is reported once";
}

INSTANTIATE_TEST_SUITE_P(Assets, BrokenAssets, testing::ValuesIn(brokenCases),
                         [](const testing::TestParamInfo<BrokenCase>& param) { return param.param.name; });

TEST_F(AssetTree, LoadAllOverAFolderOfBrokenFilesLogsEachAndReturnsWhatLoaded)
{
    Log::Capture capture;

    std::vector<TestWeapon*> weapons = Assets::LoadAll<TestWeapon>("Broken");

    // These are the cases marked as loading, in path order. The turret lies in the same folder but
    // is left out because it is no TestWeapon.
    EXPECT_THAT(NamesOf(weapons), ElementsAre("MissingField", "MistypedField", "MistypedList",
                                              "OversizedListNumber", "OversizedNumber"));
    for (const BrokenCase& broken : brokenCases)
    {
        // No file exists for this path, so listing the folder cannot come across it and no error
        // is due.
        if (std::string_view(broken.path) != "Broken/Absent")
        {
            EXPECT_TRUE(LoggedError(capture, broken.path, broken.fragment)) << broken.path;
        }
    }
}

TEST_F(AssetTree, ARecordWhoseOwnConversionThrowsIsLoggedInsteadOfThrowing)
{
    Log::Capture capture;

    TestTurret* turret = Assets::Load<TestTurret>("Broken/Turret");

    // The exception from the record's own Read ends up as an error line naming the asset. The
    // record is still handed out, holding what it had before the throw.
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "Broken/Turret"))
        << testing::PrintToString(Messages(capture));
    ASSERT_NE(turret, nullptr);
    EXPECT_EQ(turret->turnSpeed, 90.0f);
}

// --- Where the tree is kept ------------------------------------------------------------------------

// The fixture tree held in memory: the text of every JSON file under tests/data/Resources.
std::map<std::string, std::string, std::less<>> TreeTexts()
{
    const std::filesystem::path root = ROADSQUAD_TEST_DATA_DIR "/Resources";
    // The transparent comparator std::less<> allows a lookup by string_view without building a
    // string first.
    std::map<std::string, std::string, std::less<>> texts;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root))
    {
        if (entry.path().extension() == ".json")
        {
            // The key is the path below the root without its extension, such as Armory/Rifle.
            // generic_string writes forward slashes on every platform, matching the paths the
            // tests ask for.
            std::filesystem::path relative = std::filesystem::relative(entry.path(), root);
            relative.replace_extension();
            std::stringstream text;
            // Binary mode keeps the bytes as they are on disk, so both kinds of source parse the
            // same text.
            text << std::ifstream(entry.path(), std::ios::binary).rdbuf();
            texts[relative.generic_string()] = text.str();
        }
    }
    return texts;
}

enum class Kept
{
    InFolder,
    InMemory,
};

void PrintTo(Kept kept, std::ostream* out)
{
    *out << (kept == Kept::InFolder ? "in a folder" : "in memory");
}

class AssetSources : public AssetsFixture, public testing::WithParamInterface<Kept>
{
protected:
    void SetUp() override
    {
        // The base SetUp points the world at the folder, and UseSource then replaces it. In the
        // other order SetRoot would put the folder back and the memory case would test nothing
        // new.
        AssetsFixture::SetUp();
        if (GetParam() == Kept::InMemory)
        {
            Assets::UseSource(std::make_shared<engine::MemoryAssetSource>(TreeTexts()));
        }
    }
};

TEST_P(AssetSources, ListExistsAndLoadGiveTheSameTreeWhereverItIsKept)
{
    Log::Capture capture;

    EXPECT_THAT(Assets::List("Armory", true), ElementsAre("Armory/Axe", "Armory/Heavy/Minigun",
                                                          "Armory/Pistol", "Armory/Rifle", "Armory/Vest"));
    EXPECT_THAT(Assets::List("Armory", false),
                ElementsAre("Armory/Axe", "Armory/Pistol", "Armory/Rifle", "Armory/Vest"));
    EXPECT_THAT(Assets::List("", false), IsEmpty()) << "the top holds folders only";
    // Five assets lie under Armory and ten under Broken: the nine broken cases that have a file,
    // and the turret.
    EXPECT_EQ(Assets::List("", true).size(), 15u);
    EXPECT_TRUE(Assets::Exists("Armory/Heavy/Minigun"));
    EXPECT_FALSE(Assets::Exists("Armory/Heavy")) << "a folder is no asset";
    EXPECT_FALSE(Assets::Exists("Armory/Readme")) << "only JSON files are assets";
    // Listing a folder that exists gives no warning, even when nothing lies directly in it, and
    // neither does asking whether an absent asset exists.
    EXPECT_EQ(capture.Count(LogLevel::Warning), 0);

    // Three ways of naming no folder: an asset, the first letters of a folder's name, and a folder
    // that is not there. A source holding nothing but path texts must match whole segments, or Arm
    // would list everything under Armory.
    for (const char* noFolder : {"Armory/Rifle", "Arm", "Armory/Light"})
    {
        EXPECT_THAT(Assets::List(noFolder, true), IsEmpty()) << noFolder;
        EXPECT_TRUE(capture.Contains(LogLevel::Warning, noFolder)) << noFolder;
    }

    ASSERT_NE(Assets::Load<TestHeavyWeapon>("Armory/Heavy/Minigun"), nullptr);
    EXPECT_EQ(Assets::Load<TestHeavyWeapon>("Armory/Heavy/Minigun")->magazine, 200);
    EXPECT_EQ(Assets::Load<TestWeapon>("Broken/Absent"), nullptr);
    EXPECT_EQ(Assets::Load<TestWeapon>("Broken/Malformed"), nullptr);
    // The wording of both problems is the same whichever source supplies the texts.
    EXPECT_TRUE(LoggedError(capture, "Broken/Absent", "missing"));
    EXPECT_TRUE(LoggedError(capture, "Broken/Malformed", "not valid JSON"));
}

INSTANTIATE_TEST_SUITE_P(Assets, AssetSources, testing::Values(Kept::InFolder, Kept::InMemory),
                         [](const testing::TestParamInfo<Kept>& param)
                         { return param.param == Kept::InFolder ? "InFolder" : "InMemory"; });

TEST_F(AssetTree, EachWorldReadsItsOwnSource)
{
    const std::map<std::string, std::string, std::less<>> rifle = {
        {"Armory/Rifle", R"({"type": "TestWeapon", "damage": 3, "magazine": 5})"}};
    // The damage of 3 differs from the 12.5 in the folder's file, so the value read tells which
    // source answered.
    Assets::UseSource(std::make_shared<engine::MemoryAssetSource>(rifle));
    std::shared_ptr<const engine::AssetSource> memory = Assets::Source();
    float otherWorldsDamage = 0.0f;
    // Each thread works on a world of its own, so setting the root here leaves the main thread's
    // source alone. The reset at the end clears this thread's world.
    std::thread other(
        [&]
        {
            Assets::SetRoot(ROADSQUAD_TEST_DATA_DIR "/Resources");
            otherWorldsDamage = Assets::Load<TestWeapon>("Armory/Rifle")->damage;
            engine::World::Reset();
        });
    // The join must come before otherWorldsDamage is read: it orders the two threads, so the plain
    // float needs no lock.
    other.join();

    EXPECT_EQ(Assets::Load<TestWeapon>("Armory/Rifle")->damage, 3.0f);
    EXPECT_EQ(otherWorldsDamage, 12.5f);
    // Neither the other thread's SetRoot nor its reset has touched the source of this world.
    EXPECT_EQ(Assets::Source(), memory);
    engine::World::Reset();
    EXPECT_NE(Assets::Source(), memory) << "a reset world reads the default tree again";
}

// --- Reading nested values -------------------------------------------------------------------------

TEST(AssetReaderNesting, NestedValuesNameTheirPlaceAndAKeptValueOutlivesItsDocument)
{
    Log::Capture capture;
    // Declared outside the block because it must still be readable after the document it was taken
    // from is gone.
    engine::AssetData kept;
    {
        std::optional<engine::AssetData> data =
            engine::AssetData::Parse(R"({"layers": [{"filter": {"cutoff": "high"}}, 3], "name": "hiss"})");
        ASSERT_TRUE(data);
        const AssetReader reader = data->Reader("Sounds/Test");
        const std::optional<AssetReader> layers = reader.Array("layers");
        ASSERT_TRUE(layers);
        ASSERT_EQ(layers->Size(), 2u);
        EXPECT_EQ(layers->Item(1).Kind(), engine::AssetKind::Number);
        EXPECT_EQ(layers->Item(1).AsFloat(), 3.0f);
        // An index past the end reads as Null, while an absent field of an object is Missing.
        EXPECT_EQ(layers->Item(2).Kind(), engine::AssetKind::Null) << "past the end";
        EXPECT_EQ(reader.KindOf("name"), engine::AssetKind::Text);
        EXPECT_EQ(reader.KindOf("absent"), engine::AssetKind::Missing);

        const std::optional<AssetReader> filter = layers->Item(0).Object("filter");
        ASSERT_TRUE(filter);
        float cutoff = 1.0f;
        // A failed read returns false and leaves the variable as it was, so a caller can set the
        // default first and ignore the result.
        EXPECT_FALSE(filter->Read("cutoff", cutoff));
        EXPECT_EQ(cutoff, 1.0f);
        // The place is built up on the way down, so the line leads from the asset through list
        // item 0 and its filter to the field.
        EXPECT_TRUE(capture.Contains(LogLevel::Error, "\"Sounds/Test: layers[0]: filter\": field \"cutoff\""))
            << testing::PrintToString(Messages(capture));

        EXPECT_FALSE(reader.Array("absent", false));
        // The one error is still the one about cutoff.
        EXPECT_EQ(capture.Count(LogLevel::Error), 1) << "an optional field may be missing";
        EXPECT_FALSE(reader.Object("name", false));
        EXPECT_TRUE(capture.Contains(LogLevel::Error, "field \"name\" should be an object"))
            << "present but of another kind is reported even when optional";
        // Keep gives data that stands by itself. The readers made so far belong to data, which
        // ends with this block.
        kept = layers->Item(0).Keep();
    }
    EXPECT_EQ(kept.Reader("Kept").KindOf("filter"), engine::AssetKind::Object);
    std::string problem;
    // The second argument is optional and receives the reason for a failure; the calls above leave
    // it out.
    EXPECT_FALSE(engine::AssetData::Parse(R"({"open": )", &problem));
    EXPECT_FALSE(problem.empty());
}

// --- Texts that are not JSON ----------------------------------------------------------------------

struct ParseCase
{
    const char* name;
    // Held as a string rather than a literal because two of the texts are built at run time from
    // 100000 characters.
    std::string text;
    // What the problem says: its place and reason.
    std::vector<std::string> said;
};

void PrintTo(const ParseCase& parseCase, std::ostream* out)
{
    *out << parseCase.name;
}

class UnparsableText : public testing::TestWithParam<ParseCase>
{
};

TEST_P(UnparsableText, GivesNoDocumentAndSaysWhereNeverThrowing)
{
    std::string problem;
    std::optional<engine::AssetData> data;
    // The assignment happens inside the macro so that the result can still be checked after it.
    EXPECT_NO_THROW(data = engine::AssetData::Parse(GetParam().text, &problem));
    EXPECT_FALSE(data);
    for (const std::string& said : GetParam().said)
    {
        EXPECT_NE(problem.find(said), std::string::npos) << said << " in " << problem;
    }
    // Even the texts of 100000 characters must give a short message, so what is quoted from the
    // input has to be cut.
    EXPECT_LT(problem.size(), 600u);
}

INSTANTIATE_TEST_SUITE_P(
    Assets, UnparsableText,
    testing::Values(
        ParseCase{"NumberTooLargeForADouble", "{\n  \"damage\": 1e999\n}", {"line 2, column", "1e999"}},
        ParseCase{"NegativeNumberTooLarge", "[-1e400]", {"line 1, column", "-1e400"}},
        ParseCase{"CutShort", "{\"damage\": ", {"line 1, column"}},
        ParseCase{"NestedTooDeep", std::string(100000, '['), {"nested deeper than 64"}},
        ParseCase{"LongUnendedText", "[\"" + std::string(100000, 'x'), {"line 1, column", "..."}}),
    [](const testing::TestParamInfo<ParseCase>& param) { return std::string(param.param.name); });

TEST_F(AssetTree, AnAssetThatIsNotJsonIsLoggedOnceWithItsPlaceAndTreatedAsMissing)
{
    Assets::UseSource(
        std::make_shared<engine::MemoryAssetSource>(std::map<std::string, std::string, std::less<>>{
            {"Armory/Rifle", "{\"type\": \"TestWeapon\", \"damage\": 1e999}"}}));
    Log::Capture capture;

    EXPECT_EQ(Assets::Load<TestWeapon>("Armory/Rifle"), nullptr);
    // The search meets the same asset again, and the count below shows that its failure is not
    // logged a second time.
    EXPECT_THAT(Assets::LoadAll<TestWeapon>("Armory"), IsEmpty());

    ASSERT_EQ(capture.Count(LogLevel::Error), 1) << testing::PrintToString(Messages(capture));
    EXPECT_TRUE(LoggedError(capture, "Armory/Rifle", "not valid JSON at line 1, column"));
    EXPECT_TRUE(LoggedError(capture, "Armory/Rifle", "treated as missing"));
}

// --- Numbers in their ranges -----------------------------------------------------------------------

struct RangeCase
{
    const char* name;
    const char* json;
    // What is read: the default (6 and 1.5) when refused.
    int count;
    // Compared exactly with what was read, so a refused case has to repeat the test's starting
    // values.
    float speed;
    // What the one line says; empty when nothing is refused.
    std::vector<std::string> said;
};

void PrintTo(const RangeCase& rangeCase, std::ostream* out)
{
    *out << rangeCase.name;
}

// Builds on the plain world fixture, since the texts are parsed directly and no asset tree is
// read.
class RangedNumbers : public testing_support::WorldFixture, public testing::WithParamInterface<RangeCase>
{
};

TEST_P(RangedNumbers, OutsideTheRangeAreRefusedWithValueAndRangeAndKeepTheDefault)
{
    const RangeCase& c = GetParam();
    std::optional<engine::AssetData> data = engine::AssetData::Parse(c.json);
    ASSERT_TRUE(data);
    const AssetReader reader = data->Reader("Armory/Ranged");
    Log::Capture capture;
    // These starting values are what a refused read must leave behind, and the messages quote them
    // as "using 6" and "using 1.5".
    int count = 6;
    float speed = 1.5f;

    // The whole-number range includes both ends, so 1 and 200 pass and 201 does not. Both reads
    // are optional because most cases give just one of the fields.
    reader.Read("count", count, engine::IntRange{1, 200}, false);
    // Above leaves the lower end out and keeps the upper one: 0 is refused and 100 is accepted.
    reader.Read("speed", speed, engine::FloatRange::Above(0.0f, 100.0f), false);

    EXPECT_EQ(count, c.count);
    EXPECT_EQ(speed, c.speed);
    // Exactly one line is allowed for a refusal, so the fragments checked below must all stand in
    // that same line.
    ASSERT_EQ(capture.Count(LogLevel::Error), c.said.empty() ? 0 : 1)
        << testing::PrintToString(Messages(capture));
    for (const std::string& said : c.said)
    {
        EXPECT_TRUE(LoggedError(capture, "Armory/Ranged", said))
            << said << testing::PrintToString(Messages(capture));
    }
}

// A number can fail before its range is looked at. One billion fits an int and is refused by
// 1..200, but 1e10 does not fit and is reported as no proper whole number. In the same way 1e300
// is a valid double but lies beyond a float's limit near 3.4e38.
INSTANTIATE_TEST_SUITE_P(
    Assets, RangedNumbers,
    testing::Values(RangeCase{"InsideBothEnds", R"({"count": 200, "speed": 100})", 200, 100.0f, {}},
                    RangeCase{"LowestWholeNumber", R"({"count": 1})", 1, 1.5f, {}},
                    RangeCase{"CountAboveTheTop",
                              R"({"count": 201})",
                              6,
                              1.5f,
                              {"field \"count\" is 201, outside 1..200; using 6"}},
                    RangeCase{"CountBillion", R"({"count": 1000000000})", 6, 1.5f, {"1000000000", "1..200"}},
                    RangeCase{
                        "CountBeyondAnInt", R"({"count": 1e10})", 6, 1.5f, {"\"count\"", "whole number"}},
                    RangeCase{"SpeedAtTheOpenEnd",
                              R"({"speed": 0})",
                              6,
                              1.5f,
                              {"field \"speed\" is 0, outside above 0 up to 100; using 1.5"}},
                    RangeCase{"SpeedNegative", R"({"speed": -3})", 6, 1.5f, {"is -3"}},
                    RangeCase{"SpeedBeyondAFloat", R"({"speed": 1e300})", 6, 1.5f, {"1e+300", "too large"}},
                    RangeCase{"SpeedAsText", R"({"speed": "NaN"})", 6, 1.5f, {"\"speed\"", "\"NaN\""}},
                    RangeCase{"SpeedAsList", R"({"speed": [1, 2]})", 6, 1.5f, {"a list of 2"}}),
    [](const testing::TestParamInfo<RangeCase>& param) { return std::string(param.param.name); });

TEST_F(AssetTree, AProblemReadAgainAndAgainIsLoggedOncePerWorldWithItsTextsCut)
{
    const std::string longName(5000, 'z');
    std::optional<engine::AssetData> data =
        engine::AssetData::Parse(R"({"count": 0, "name": ")" + longName + R"("})");
    ASSERT_TRUE(data);
    const AssetReader reader = data->Reader("Armory/Again");
    Log::Capture capture;
    // Each pass raises three problems: a count of 0 outside 1..10, a name too long to accept and
    // the spawner's own report. A hundred passes raise 300, of which three lines may remain.
    for (int use = 0; use < 100; ++use)
    {
        int count = 6;
        reader.Read("count", count, engine::IntRange{1, 10});
        std::string name;
        reader.Read("name", name);
        EXPECT_EQ(count, 6);
        EXPECT_TRUE(name.empty());
        // Code outside the readers can report through the same once-per-world filter. The text it
        // passes is cut as well.
        Assets::ReportOnce("spawner", "\"" + longName + "\" gives no zombie");
    }
    ASSERT_EQ(capture.Count(LogLevel::Error), 3) << testing::PrintToString(Messages(capture));
    for (const engine::LogLine& line : capture.Lines())
    {
        // The name alone has 5000 characters, so this limit holds only when long texts are
        // shortened in the message.
        EXPECT_LT(line.message.size(), 1100u) << line.message.substr(0, 200);
    }
    EXPECT_TRUE(LoggedError(capture, "Armory/Again", "5000 characters"));

    // What has been reported is remembered per world. The capture runs on, so the repeated report
    // makes the fourth line.
    engine::World::Reset();
    Assets::ReportOnce("spawner", "\"" + longName + "\" gives no zombie");
    EXPECT_EQ(capture.Count(LogLevel::Error), 4) << "a new world reports again";
}

// --- Paths that leave the resource tree ----------------------------------------------------------

class UnsafePaths : public AssetsFixture, public testing::WithParamInterface<std::string>
{
protected:
    // The root is Armory, so each of these names a file that exists, just outside or beside the tree.
    void SetUp() override
    {
        AssetsFixture::SetUp();
        // Must follow the base SetUp, which sets the wider root. With Armory as the root,
        // ../Broken/MissingField points at a real file, so a refusal cannot be mistaken for a file
        // that is not there.
        Assets::SetRoot(ROADSQUAD_TEST_DATA_DIR "/Resources/Armory");
    }
};

TEST_P(UnsafePaths, AreRefusedAndLoggedWithoutTouchingTheFile)
{
    const std::string& path = GetParam();
    Log::Capture capture;

    // The four ways of reaching an asset are tried in turn, since a path refused by one of them
    // could still get through another.
    EXPECT_FALSE(Assets::Exists(path));
    EXPECT_FALSE(Assets::LoadData(path).has_value());
    EXPECT_EQ(Assets::Load<TestWeapon>(path), nullptr);
    EXPECT_THAT(Assets::List(path, true), IsEmpty());

    EXPECT_TRUE(LoggedError(capture, path, "not"));
    // An ordinary path still works afterwards, so the refusals come from the paths and not from a
    // wrong root.
    EXPECT_TRUE(Assets::Exists("Rifle"));
}

// Paths are judged by how they are written, not by where they end up: Heavy/../Rifle resolves to a
// file inside the root and is refused all the same. The backslash form and the absolute path are
// refused too.
INSTANTIATE_TEST_SUITE_P(Assets, UnsafePaths,
                         testing::Values("../Broken/MissingField", "Heavy/../Rifle",
                                         "Heavy/../../Armory/Rifle", "./Rifle", "Heavy\\Minigun",
                                         ROADSQUAD_TEST_DATA_DIR "/Resources/Armory/Rifle", ".."));

} // namespace
