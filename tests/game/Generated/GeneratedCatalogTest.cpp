// A catalogue generated from the fixture tree beside this file (FixtureResources), with record types
// of its own: the generated names, the folder lists, typed lookups, loading and unloading.

#include "Generated/TestResourceCatalog.h"
#include "engine/assets/Assets.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <string>
#include <type_traits>
#include <vector>

namespace game
{

// The fixture's record types. They live in namespace game because the catalogue declares them there.
class CatalogTestRecord : public engine::Asset
{
public:
    // The class's own name as a constant: SetUp hands it over as the base's name when it registers
    // the derived record, and the typed-contents test compares descriptor type names with its
    // counterpart in the derived class.
    static constexpr const char* TypeName = "CatalogTestRecord";
    // A start value that the gun's file does not hold: the load test expects 4, so a record made
    // without Read running would show up as -1.
    int value = -1;
    void Read(engine::AssetReader& reader) override { reader.Read("value", value); }
};

// Adds no data and inherits Read, so it differs from its base only in its class and its name. That
// is enough to tell an exact type match from a match through the base.
class CatalogTestDerivedRecord : public CatalogTestRecord
{
public:
    static constexpr const char* TypeName = "CatalogTestDerivedRecord";
};

} // namespace game

namespace
{

using game::CatalogTestDerivedRecord;
using game::CatalogTestRecord;
using game::ResourceDescriptor;
using game::ResourceDescriptorBase;
using game::ResourceList;
using game::TestResourceCatalog;

// Record types as the generator chose them from each file's "type".
static_assert(std::is_same_v<decltype(TestResourceCatalog::Weapons::_4_Lazer_Gun),
                             const ResourceDescriptor<CatalogTestRecord>>);
// decltype of a static member gives its declared type, const included, so this compares the exact
// descriptor type. A Grenade declared with the base record would stop the build here instead of
// failing a test.
static_assert(std::is_same_v<decltype(TestResourceCatalog::Weapons::Grenade),
                             const ResourceDescriptor<CatalogTestDerivedRecord>>);
// A file without a type has no record class to load, so its accessor is the plain base descriptor.
static_assert(std::is_same_v<decltype(TestResourceCatalog::Untyped), const ResourceDescriptorBase>);

// World, asset root and registered types are reached through static calls and outlive a single
// test, so they are set up afresh for each one. Tests that load records need this fixture; without
// the registrations the engine would not know the two record types.
class GeneratedCatalog : public testing::Test
{
protected:
    void SetUp() override
    {
        // The reset goes first, so that the root and the types set below it are what the test
        // finds.
        engine::World::Reset();
        engine::Assets::SetRoot(ROADSQUAD_CATALOG_FIXTURE_DIR);
        engine::Assets::RegisterType<CatalogTestRecord>();
        // The base's name goes along because the tests also load derived files through descriptors
        // of the base record.
        engine::Assets::RegisterType<CatalogTestDerivedRecord>(CatalogTestRecord::TypeName);
    }
    void TearDown() override { engine::World::Reset(); }
};

// Takes both kinds of list the catalogue gives: the untyped one holds pointers to descriptors, the
// typed one descriptors by value. The order is kept, so comparing the result with another list
// checks order as well as content.
template <class Descriptors> std::vector<std::string> PathsOf(const Descriptors& descriptors)
{
    std::vector<std::string> paths;
    for (const auto& descriptor : descriptors)
    {
        // decltype gives a const reference here, which is_pointer_v would answer with false even
        // for pointers, hence the decay. The branch not taken is not instantiated, so each element
        // type needs to compile only with its own kind of access.
        if constexpr (std::is_pointer_v<std::decay_t<decltype(descriptor)>>)
        {
            paths.emplace_back(descriptor->path);
        }
        else
        {
            paths.emplace_back(descriptor.path);
        }
    }
    return paths;
}

// The type the engine reads from a file, "" when it has none.
std::string TypeInFile(const std::string& resourcePath)
{
    // Empty when the file gives no data; the function then returns "" like for a file without a
    // type.
    std::optional<engine::AssetData> json = engine::Assets::LoadData(resourcePath);
    std::string type;
    // The kind is asked first, so a "type" that is missing or not a text leaves the result at ""
    // and is not read at all.
    if (json && json->Reader(resourcePath).KindOf("type") == engine::AssetKind::Text)
    {
        json->Reader(resourcePath).Read("type", type);
    }
    return type;
}

// One folder of the fixture tree: its path as Assets::List takes it, "" being the root, and the
// two static functions of the class generated for it.
struct FolderCase
{
    const char* folder;
    ResourceList (*contents)();
    ResourceList (*contentsRecursive)();
};

// GoogleTest finds this overload by argument type and names the folder in a failure, where it
// would otherwise print the raw bytes of the pointers.
void PrintTo(const FolderCase& folder, std::ostream* out)
{
    *out << "folder \"" << folder.folder << "\"";
}

// The test base comes from GeneratedCatalog, so only the parameter interface is added;
// TestWithParam would bring in a second testing::Test.
class GeneratedCatalogFolder : public GeneratedCatalog, public testing::WithParamInterface<FolderCase>
{
};

TEST_P(GeneratedCatalogFolder, ListsTheFilesOfItsFolderInPathOrderWithTheirNamesAndTypes)
{
    const FolderCase& folder = GetParam();
    // Equality of the vectors covers a missing file, an extra one, a duplicate and a wrong order
    // at once. The flag false asks the engine for the folder's own files, true for those of its
    // subfolders too.
    EXPECT_EQ(PathsOf(folder.contents()), engine::Assets::List(folder.folder, false));
    EXPECT_EQ(PathsOf(folder.contentsRecursive()), engine::Assets::List(folder.folder, true));
    for (const ResourceDescriptorBase* descriptor : folder.contentsRecursive())
    {
        std::string path(descriptor->path);
        // The name is what follows the last slash: "Weapons/Guns/Level 1" has it at index 12, so
        // the rest from 13 is "Level 1". Without a slash rfind gives npos, and npos + 1 wraps to
        // 0, which leaves the whole path.
        EXPECT_EQ(descriptor->name, path.substr(path.rfind('/') + 1)) << path;
        EXPECT_EQ(descriptor->typeName, TypeInFile(path)) << path;
    }
}

// Besides the root and a nested folder, the cases hold names that are awkward in C++: spaces, a
// subfolder named like its parent, which needs another class name because a class cannot have a
// member class of its own name, and a folder named like a record type.
INSTANTIATE_TEST_SUITE_P(
    Fixture, GeneratedCatalogFolder,
    testing::Values(
        FolderCase{"", &TestResourceCatalog::GetContents, &TestResourceCatalog::GetContentsRecursive},
        FolderCase{"Weapons", &TestResourceCatalog::Weapons::GetContents,
                   &TestResourceCatalog::Weapons::GetContentsRecursive},
        FolderCase{"Weapons/Guns", &TestResourceCatalog::Weapons::Guns::GetContents,
                   &TestResourceCatalog::Weapons::Guns::GetContentsRecursive},
        FolderCase{"Upgrade Settings", &TestResourceCatalog::Upgrade_Settings::GetContents,
                   &TestResourceCatalog::Upgrade_Settings::GetContentsRecursive},
        FolderCase{"Upgrade Settings/Upgrade Settings",
                   &TestResourceCatalog::Upgrade_Settings::_Upgrade_Settings::GetContents,
                   &TestResourceCatalog::Upgrade_Settings::_Upgrade_Settings::GetContentsRecursive},
        FolderCase{"CatalogTestRecord", &TestResourceCatalog::CatalogTestRecord::GetContents,
                   &TestResourceCatalog::CatalogTestRecord::GetContentsRecursive}));

// A generated accessor, held by address, and the path it has to carry.
struct AccessorCase
{
    const ResourceDescriptorBase* descriptor;
    const char* path;
};

void PrintTo(const AccessorCase& accessor, std::ostream* out)
{
    *out << "accessor of \"" << accessor.path << "\"";
}

// No engine set-up is needed: the test reads a field of the generated descriptor and loads
// nothing.
class GeneratedCatalogAccessor : public testing::TestWithParam<AccessorCase>
{
};

TEST_P(GeneratedCatalogAccessor, NamesTheAssetAtItsPath)
{
    EXPECT_EQ(GetParam().descriptor->path, GetParam().path);
}

// Identifiers differ from paths where C++ demands it: a space becomes an underscore and a leading
// digit gets one in front, so "4_Lazer Gun" turns into _4_Lazer_Gun. Two spaces give two
// underscores, and "Level 1" occurs in two folders that must stay apart.
INSTANTIATE_TEST_SUITE_P(
    TrickyNames, GeneratedCatalogAccessor,
    testing::Values(AccessorCase{&TestResourceCatalog::_2_CIty, "2_CIty"},
                    AccessorCase{&TestResourceCatalog::Weapons::_4_Lazer_Gun, "Weapons/4_Lazer Gun"},
                    AccessorCase{&TestResourceCatalog::Upgrade_Settings::Upgrade_Rocket_Launcher__Accuracy,
                                 "Upgrade Settings/Upgrade Rocket Launcher  Accuracy"},
                    AccessorCase{&TestResourceCatalog::Upgrade_Settings::_Upgrade_Settings::Level_1,
                                 "Upgrade Settings/Upgrade Settings/Level 1"},
                    AccessorCase{&TestResourceCatalog::Weapons::Guns::Level_1, "Weapons/Guns/Level 1"},
                    AccessorCase{&TestResourceCatalog::CatalogTestRecord::Default,
                                 "CatalogTestRecord/Default"}));

TEST_F(GeneratedCatalog, ADescriptorLoadsItsRecordOnceUntilUnloaded)
{
    const auto& gun = TestResourceCatalog::Weapons::_4_Lazer_Gun;
    EXPECT_FALSE(gun.IsLoaded());
    CatalogTestRecord* record = gun.Load();
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->value, 4);
    EXPECT_TRUE(gun.IsLoaded());
    // A second Load hands out the object already loaded; a fresh copy would have another address.
    EXPECT_EQ(gun.Load(), record);
    EXPECT_EQ(gun.LoadAsset(), record);

    gun.Unload();
    EXPECT_FALSE(gun.IsLoaded());
    // Only success is checked, not the address: the old object is gone, and the new one may well
    // land in the same place.
    ASSERT_NE(gun.Load(), nullptr);
    EXPECT_TRUE(gun.IsLoaded());
}

TEST_F(GeneratedCatalog, TypedContentsKeepTheDescriptorsOfThatTypeOrDerivedFromIt)
{
    // Asking for the derived class leaves out files of the base class, so two paths remain.
    EXPECT_EQ(
        PathsOf(TestResourceCatalog::GetContentsRecursive<CatalogTestDerivedRecord>()),
        (std::vector<std::string>{"Upgrade Settings/Upgrade Rocket Launcher  Accuracy", "Weapons/Grenade"}));
    // The folder's own files only, so "Weapons/Guns/Level 1" is absent, while the derived Grenade
    // counts as a CatalogTestRecord.
    EXPECT_EQ(PathsOf(TestResourceCatalog::Weapons::GetContents<CatalogTestRecord>()),
              (std::vector<std::string>{"Weapons/4_Lazer Gun", "Weapons/Grenade", "Weapons/Zapper"}));

    // Everything typed, without the untyped file; a derived record loads as its own class.
    std::vector<ResourceDescriptor<CatalogTestRecord>> records =
        TestResourceCatalog::GetContentsRecursive<CatalogTestRecord>();
    // The engine's list supplies the expected order, and erasing one value from it keeps that
    // order.
    std::vector<std::string> expected = engine::Assets::List("", true);
    std::erase(expected, "Untyped");
    EXPECT_EQ(PathsOf(records), expected);
    for (const ResourceDescriptor<CatalogTestRecord>& descriptor : records)
    {
        CatalogTestRecord* record = descriptor.Load();
        ASSERT_NE(record, nullptr) << descriptor.path;
        // Both sides are bools, so this fails in either direction: a derived file loaded as the
        // plain base, or a base file loaded as the derived class.
        EXPECT_EQ(dynamic_cast<CatalogTestDerivedRecord*>(record) != nullptr,
                  descriptor.typeName == CatalogTestDerivedRecord::TypeName)
            << descriptor.path;
    }
}

TEST_F(GeneratedCatalog, UnloadAllDropsTheFolderAndUnloadAllRecursiveItsSubfoldersToo)
{
    // Loads every typed record first, so that whatever is missing from the lists below was dropped
    // by an unload.
    for (const ResourceDescriptor<CatalogTestRecord>& descriptor :
         TestResourceCatalog::GetContentsRecursive<CatalogTestRecord>())
    {
        ASSERT_NE(descriptor.Load(), nullptr) << descriptor.path;
    }
    // Asks the descriptors anew on every call, so each use shows the state after the last unload.
    // The walk includes the untyped file, which nothing here loads.
    auto loadedPaths = []
    {
        std::vector<std::string> loaded;
        for (const ResourceDescriptorBase* descriptor : TestResourceCatalog::GetContentsRecursive())
        {
            if (descriptor->IsLoaded())
            {
                loaded.emplace_back(descriptor->path);
            }
        }
        return loaded;
    };

    // Drops the three files directly in Weapons; the one in Weapons/Guns stays.
    TestResourceCatalog::Weapons::UnloadAll();
    EXPECT_EQ(loadedPaths(), (std::vector<std::string>{"2_CIty", "CatalogTestRecord/Default",
                                                       "Upgrade Settings/Upgrade Rocket Launcher  Accuracy",
                                                       "Upgrade Settings/Upgrade Settings/Level 1",
                                                       "Weapons/Guns/Level 1"}));

    // Here the nested "Level 1" goes together with the file of the folder itself.
    TestResourceCatalog::Upgrade_Settings::UnloadAllRecursive();
    EXPECT_EQ(loadedPaths(),
              (std::vector<std::string>{"2_CIty", "CatalogTestRecord/Default", "Weapons/Guns/Level 1"}));

    TestResourceCatalog::UnloadAllRecursive();
    EXPECT_TRUE(loadedPaths().empty());
}

} // namespace
