// TypeId: one identity per type, with the short readable name log lines use.

#include "engine/core/TypeId.h"

#include <gtest/gtest.h>
#include <unordered_map>

namespace game
{
// Shares its short name with the struct in the nested namespace below, which sets up the name
// clash.
struct CurrencyManager
{
};
namespace ai
{
struct CurrencyManager
{
};
struct Squad
{
    // Nested in a class, so the name has both a namespace and an enclosing class to lose.
    struct Member
    {
    };
};
} // namespace ai
template <class T> struct Pool
{
};
} // namespace game

namespace
{

struct LocalRecord
{
};

using engine::TypeId;

// In Pool<int> the template argument stays in the short name while the namespace in front goes.
TEST(TypeIds, NamesDropNamespacesAndEnclosingClasses)
{
    EXPECT_EQ(TypeId::Of<game::CurrencyManager>().Name(), "CurrencyManager");
    EXPECT_EQ(TypeId::Of<game::ai::Squad::Member>().Name(), "Member");
    EXPECT_EQ(TypeId::Of<LocalRecord>().Name(), "LocalRecord");
    EXPECT_EQ(TypeId::Of<int>().Name(), "int");
    EXPECT_EQ(TypeId::Of<game::Pool<int>>().Name(), "Pool<int>");
}

// A default-constructed TypeId stands for no type and must differ from that of a real one.
TEST(TypeIds, TheNoneTypeIsInvalidAndNamedAsNone)
{
    TypeId none;

    EXPECT_FALSE(none.IsValid());
    EXPECT_EQ(none.Name(), "<none>");
    EXPECT_TRUE(TypeId::Of<int>().IsValid());
    EXPECT_NE(none, TypeId::Of<int>());
}

TEST(TypeIds, EachTypeHasOneIdentityEvenWhenShortNamesClash)
{
    TypeId shop = TypeId::Of<game::CurrencyManager>();
    TypeId brain = TypeId::Of<game::ai::CurrencyManager>();

    EXPECT_EQ(shop, TypeId::Of<game::CurrencyManager>());
    EXPECT_EQ(shop.Hash(), TypeId::Of<game::CurrencyManager>().Hash());
    EXPECT_NE(shop, brain);
    // Equal names with unequal identities: a short name is fit for display but not as a key.
    EXPECT_EQ(shop.Name(), brain.Name());
    EXPECT_NE(TypeId::Of<game::Pool<int>>(), TypeId::Of<game::Pool<float>>());

    // Three increments over two types leave two entries. The last one builds its TypeId afresh and
    // must land on shop's entry, which needs hash and equality to agree.
    std::unordered_map<TypeId, int> counts;
    ++counts[shop];
    ++counts[brain];
    ++counts[TypeId::Of<game::CurrencyManager>()];
    EXPECT_EQ(counts.size(), 2u);
    EXPECT_EQ(counts[shop], 2);
}

} // namespace
