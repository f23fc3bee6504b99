// The catalogue scan on small trees written for each test: which files become assets, and what it
// reports about names that clash and types that cannot be read.

#include "tools/catalog_gen/CatalogTree.h"

#include "engine/assets/Assets.h"
#include "support/CasePrinting.h"

#include <atomic>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{

using testing_support::PrintTo;

namespace fs = std::filesystem;

// A resource tree in a fresh temporary folder, removed with the object.
class TemporaryTree
{
public:
    TemporaryTree()
    {
        // Tells apart the trees made within one process.
        static std::atomic<int> counter = 0;
        // Test cases run as separate processes side by side: the process id keeps their trees apart.
        root = fs::temp_directory_path() /
               ("catalog-tree-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        // Process ids are reused, so a folder left by a run that ended early could have the same
        // name.
        fs::remove_all(root);
        fs::create_directories(root);
    }
    ~TemporaryTree() { fs::remove_all(root); }
    // Not copyable, since each copy would remove the folder in its destructor while the other
    // still used it.
    TemporaryTree(const TemporaryTree&) = delete;
    TemporaryTree& operator=(const TemporaryTree&) = delete;

    // Creates missing parent folders, so tests can name a deep path directly. The default text is
    // a record with a readable type, which causes no warning.
    void Write(const std::string& relativePath, const std::string& text = R"({"type": "TestRecord"})") const
    {
        fs::path file = root / relativePath;
        fs::create_directories(file.parent_path());
        // The temporary stream closes at the end of the statement, so the file is complete before
        // a scan reads it.
        std::ofstream(file, std::ios::binary) << text;
    }

    fs::path root;
};

std::vector<std::string> PathsOf(const catalog_gen::CatalogFolder& folder)
{
    std::vector<std::string> paths;
    for (const catalog_gen::CatalogAsset* asset : catalog_gen::CollectAssetsRecursive(folder))
    {
        paths.push_back(asset->path);
    }
    return paths;
}

// The engine's own listing is the expected value, and the comparison covers the order as well as
// the set. By full path, "A B" and "A-1" come before everything in "A/", and "A0" after it; a walk
// that finished a folder's own files first would give another order.
TEST(CatalogScan, TakesExactlyTheFilesTheEngineLists)
{
    TemporaryTree tree;
    // Names where full-path order differs from folder-by-folder order (' ' and '-' sort before '/').
    for (const char* file : {"A/B.json", "A B.json", "A-1.json", "A0.json", "A/B C/D.json", "A/B-D.json",
                             "Z/Deep/Er/Asset.json"})
    {
        tree.Write(file);
    }
    tree.Write("A/notes.txt", "not an asset");
    // Holds a proper record, so only the ending of its name can keep it out.
    tree.Write("A/Backup.json.bak");
    fs::create_directories(tree.root / "Empty Folder");

    std::vector<std::string> listed =
        engine::Assets::List(engine::FolderAssetSource(tree.root.string()), "", true);

    catalog_gen::CatalogScan scan = catalog_gen::ScanCatalog(tree.root, "Catalog");
    // The message is evaluated only on failure, so front() is not called on an empty list.
    EXPECT_TRUE(scan.errors.empty()) << scan.errors.front();
    EXPECT_EQ(PathsOf(scan.root), listed);
    std::vector<std::string> folders;
    for (const catalog_gen::CatalogFolder& folder : scan.root.subfolders)
    {
        folders.push_back(folder.path);
    }
    // The empty folder gets no node, and "A/B C" is missing because it sits below A.
    EXPECT_EQ(folders, (std::vector<std::string>{"A", "Z"}));
}

struct ClashCase
{
    const char* name;
    std::vector<const char*> files;
    // Every one of these must appear in the single error.
    std::vector<const char*> mentioned;
};

class CatalogClash : public testing::TestWithParam<ClashCase>
{
};

// Exactly one error is expected: reporting the clash once from each side would fail, and so would
// follow-up errors.
TEST_P(CatalogClash, IsOneErrorNamingBothSides)
{
    TemporaryTree tree;
    for (const char* file : GetParam().files)
    {
        tree.Write(file);
    }
    catalog_gen::CatalogScan scan = catalog_gen::ScanCatalog(tree.root, "Catalog");
    ASSERT_EQ(scan.errors.size(), 1u);
    EXPECT_NE(scan.errors[0].find(": error: "), std::string::npos) << scan.errors[0];
    for (const char* text : GetParam().mentioned)
    {
        EXPECT_NE(scan.errors[0].find(text), std::string::npos)
            << scan.errors[0] << "\nshould mention " << text;
    }
}

// Characters that identifiers cannot hold become underscores, so "Main Mixer" and "Main-Mixer"
// both turn into Main_Mixer. In the fourth case the first asset is named like its folder and gets
// an underscore in front, which makes it equal to the second. In the last case "Unload All"
// becomes Unload_All and is fine; just "UnloadAll" meets the folder operation.
INSTANTIATE_TEST_SUITE_P(
    NamesThatMeet, CatalogClash,
    testing::Values(
        ClashCase{"TwoAssets",
                  {"Sounds/Main Mixer.json", "Sounds/Main-Mixer.json"},
                  {"\"Sounds/Main Mixer\"", "\"Sounds/Main-Mixer\"", "Catalog::Sounds::Main_Mixer"}},
        ClashCase{"AnAssetAndAFolder",
                  {"Sounds/Music.json", "Sounds/Music/Theme.json"},
                  {"the asset \"Sounds/Music\"", "the folder \"Sounds/Music\"", "Catalog::Sounds::Music"}},
        ClashCase{"TwoFolders",
                  {"Level 1/A.json", "Level_1/B.json"},
                  {"\"Level 1\"", "\"Level_1\"", "Catalog::Level_1"}},
        ClashCase{"ANamePushedOntoAnotherByTheUnderscoreInFront",
                  {"Upgrade Settings/Upgrade Settings.json", "Upgrade Settings/_Upgrade Settings.json"},
                  {"\"Upgrade Settings/Upgrade Settings\"", "\"Upgrade Settings/_Upgrade Settings\"",
                   "Catalog::Upgrade_Settings::_Upgrade_Settings"}},
        ClashCase{"AnAssetAndAFolderOperation",
                  {"Sounds/Unload All.json", "Sounds/UnloadAll.json"},
                  {"folder operation UnloadAll", "\"Sounds/UnloadAll\""}}),
    [](const testing::TestParamInfo<ClashCase>& testCase) { return std::string(testCase.param.name); });

struct UnreadableTypeCase
{
    const char* name;
    const char* text;
    // The type name the descriptor keeps.
    const char* typeName;
};

class CatalogUnreadableType : public testing::TestWithParam<UnreadableTypeCase>
{
};

// A type that cannot be read costs the asset its type but not its place in the catalogue, and it
// is a warning, not an error. The second, proper file shows that its neighbour is not affected.
TEST_P(CatalogUnreadableType, KeepsTheAssetUntypedWithAWarningNamingTheFile)
{
    TemporaryTree tree;
    tree.Write("Level Settings/Level 1.json", GetParam().text);
    tree.Write("Level Settings/Level 2.json");

    catalog_gen::CatalogScan scan = catalog_gen::ScanCatalog(tree.root, "Catalog");
    EXPECT_TRUE(scan.errors.empty());
    ASSERT_EQ(scan.warnings.size(), 1u);
    std::string file = (tree.root / "Level Settings/Level 1.json").string();
    // Searching backwards from position 0 can match only at the start, so this checks that the
    // warning begins with the file's full path.
    EXPECT_EQ(scan.warnings[0].rfind(file + ": warning: ", 0), 0u) << scan.warnings[0];

    ASSERT_EQ(scan.root.subfolders.size(), 1u);
    const std::vector<catalog_gen::CatalogAsset>& assets = scan.root.subfolders[0].assets;
    // Level 1 sorts before Level 2, so index 0 is the unreadable one.
    ASSERT_EQ(assets.size(), 2u);
    EXPECT_FALSE(assets[0].typed);
    EXPECT_EQ(assets[0].typeName, GetParam().typeName);
    EXPECT_TRUE(assets[1].typed);
}

// The name is kept only when the text yields one: "Level Settings" is a string but no class name,
// so it stays for the descriptor while the asset is untyped. The cut-off JSON gives an empty name
// although its type field was already complete.
INSTANTIATE_TEST_SUITE_P(Files, CatalogUnreadableType,
                         testing::Values(UnreadableTypeCase{"NoTypeField", R"({"value": 1})", ""},
                                         UnreadableTypeCase{"TypeNotAText", R"({"type": 3})", ""},
                                         UnreadableTypeCase{"NotAnObject", R"(["LevelSettings"])", ""},
                                         UnreadableTypeCase{"BrokenJson", R"({"type": "LevelSettings",)", ""},
                                         UnreadableTypeCase{"TypeNotAClassName",
                                                            R"({"type": "Level Settings"})",
                                                            "Level Settings"}),
                         [](const testing::TestParamInfo<UnreadableTypeCase>& testCase)
                         { return std::string(testCase.param.name); });

} // namespace
