// Whether a windowed start has a display to show on: SDL's silent offscreen fallback counts as none
// unless it was asked for by name.

#include "engine/platform/Display.h"

#include <gtest/gtest.h>

namespace
{

struct DriverCase
{
    // The driver name and the requested name are the two arguments handed to IsUsable; the failure
    // message labels the second one SDL_VIDEODRIVER.
    const char* driver;
    const char* requested;
    bool usable;
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of DriverCase; without it a failing case would print as raw bytes.
void PrintTo(const DriverCase& c, std::ostream* out)
{
    *out << "driver \"" << c.driver << "\", asked for \"" << c.requested << "\"";
}

class DisplayDecision : public testing::TestWithParam<DriverCase>
{
};

TEST_P(DisplayDecision, OnlyARealDisplayOrAnOffscreenDriverAskedForByNameCounts)
{
    EXPECT_EQ(engine::Display::IsUsable(GetParam().driver, GetParam().requested), GetParam().usable)
        << GetParam().driver << " with SDL_VIDEODRIVER=\"" << GetParam().requested << "\"";
}

// The same offscreen driver passes or fails by the request alone: asked for as "offscreen" it
// counts, asked for as "x11" it does not. The dummy driver is refused even when named.
INSTANTIATE_TEST_SUITE_P(Drivers, DisplayDecision,
                         testing::Values(DriverCase{"x11", "", true}, DriverCase{"wayland", "", true},
                                         DriverCase{"x11", "x11", true}, DriverCase{"offscreen", "", false},
                                         DriverCase{"offscreen", "x11", false},
                                         DriverCase{"offscreen", "offscreen", true},
                                         DriverCase{"dummy", "", false}, DriverCase{"dummy", "dummy", false},
                                         DriverCase{"", "", false}));

TEST(DisplayMessage, NamesBothWaysForwardInOneLine)
{
    std::string message = engine::Display::NoDisplayMessage("roadsquad");
    // find returns npos when nothing matches, so this demands that no line break occurs, while the
    // two checks below demand a match.
    EXPECT_EQ(message.find('\n'), std::string::npos);
    EXPECT_NE(message.find("--headless"), std::string::npos);
    EXPECT_NE(message.find("xvfb-run ./run"), std::string::npos);
}

} // namespace
