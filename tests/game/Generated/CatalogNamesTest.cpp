// The naming rule of the resource catalogue on the names that are hard to get right.

#include "tools/catalog_gen/CatalogNames.h"

#include "support/CasePrinting.h"

#include <gtest/gtest.h>
#include <string>

namespace
{

using testing_support::PrintTo;

struct NameCase
{
    const char* name;
    // Identifier of the node the member is declared in ("" for a name taken on its own).
    const char* enclosing;
    const char* identifier;
};

class CatalogName : public testing::TestWithParam<NameCase>
{
};

TEST_P(CatalogName, BecomesTheExpectedIdentifier)
{
    const NameCase& name = GetParam();
    EXPECT_EQ(catalog_gen::ToMemberIdentifier(name.name, name.enclosing), name.identifier);
}

INSTANTIATE_TEST_SUITE_P(
    TrickyNames, CatalogName,
    testing::Values(NameCase{"Level 1", "", "Level_1"}, NameCase{"2_CIty", "", "_2_CIty"},
                    NameCase{"4_Lazer Gun", "", "_4_Lazer_Gun"},
                    NameCase{"Upgrade Rocket Launcher  Accuracy", "", "Upgrade_Rocket_Launcher__Accuracy"},
                    NameCase{"Mouse ScrollWheel", "", "Mouse_ScrollWheel"},
                    NameCase{"a.b-c(d)", "", "a_b_c_d_"},
                    // A multi-byte UTF-8 character is one character: "É" and "é" each become one underscore.
                    NameCase{"\xC3\x89p\xC3\xA9\x65", "", "_p_e"}, NameCase{"delete", "", "_delete"},
                    NameCase{"Default", "", "Default"},
                    // A member may not be named like its class: the subfolder gets an underscore in front.
                    NameCase{"Upgrade Settings", "Upgrade_Settings", "_Upgrade_Settings"},
                    NameCase{"Upgrade-Settings", "Upgrade_Settings", "_Upgrade_Settings"},
                    NameCase{"Upgrade Settings", "Unit_Settings", "Upgrade_Settings"}));

TEST(CatalogRecordTypeName, OnlyPlainIdentifiersNameARecordClass)
{
    EXPECT_TRUE(catalog_gen::IsPlainIdentifier("OfflineSettings"));
    EXPECT_TRUE(catalog_gen::IsPlainIdentifier("_Internal2"));
    EXPECT_FALSE(catalog_gen::IsPlainIdentifier(""));
    EXPECT_FALSE(catalog_gen::IsPlainIdentifier("Level Settings"));
    EXPECT_FALSE(catalog_gen::IsPlainIdentifier("2DSettings"));
    EXPECT_FALSE(catalog_gen::IsPlainIdentifier("game::LevelSettings"));
    EXPECT_FALSE(catalog_gen::IsPlainIdentifier("class"));
}

} // namespace
