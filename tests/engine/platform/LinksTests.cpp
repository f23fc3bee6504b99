// Links open only web pages: anything else never reaches the opener and leaves one log line.

#include "engine/core/Log.h"
#include "engine/platform/Links.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{

// The opener is installed as a plain function pointer and cannot carry a test's state, so the
// record lives in a static that every test in the process shares.
std::vector<std::string>& Opened()
{
    static std::vector<std::string> opened;
    return opened;
}

bool RecordingOpener(const std::string& url, std::string& /*problem*/)
{
    Opened().push_back(url);
    return true;
}

bool FailingOpener(const std::string& /*url*/, std::string& problem)
{
    problem = "no browser";
    return false;
}

struct LinkCase
{
    const char* url;
    bool opened;
};

void PrintTo(const LinkCase& c, std::ostream* out)
{
    *out << '"' << c.url << '"';
}

class LinksOpen : public testing::TestWithParam<LinkCase>
{
protected:
    void SetUp() override
    {
        // The static outlives each case, so links recorded by an earlier case would otherwise
        // break the exact comparison.
        Opened().clear();
        engine::Links::SetOpener(&RecordingOpener);
    }
    // Without this the recording opener would stay installed for tests that run later in the same
    // process.
    void TearDown() override { engine::Links::SetOpener(nullptr); }
};

TEST_P(LinksOpen, OpensOnlyHttpAndHttpsLinksAndLogsEachRefusal)
{
    // The capture has to exist before Open is called, or the warning would be logged before
    // anything counts it.
    engine::Log::Capture capture;
    const LinkCase& link = GetParam();
    EXPECT_EQ(engine::Links::Open(link.url), link.opened);
    if (link.opened)
    {
        EXPECT_EQ(Opened(), std::vector<std::string>{link.url});
        EXPECT_EQ(capture.Count(engine::LogLevel::Warning), 0);
    }
    else
    {
        EXPECT_TRUE(Opened().empty());
        EXPECT_EQ(capture.Count(engine::LogLevel::Warning), 1);
        EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning, "refused"));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Links, LinksOpen,
    testing::Values(LinkCase{"https://example.com/app", true}, LinkCase{"http://example.com", true},
                    LinkCase{"HTTPS://EXAMPLE.COM", true}, LinkCase{"https://", false}, LinkCase{"", false},
                    LinkCase{"file:///etc/passwd", false}, LinkCase{"javascript:alert(1)", false},
                    LinkCase{"ftp://example.com", false}, LinkCase{" https://example.com", false},
                    LinkCase{"/usr/bin/xterm", false}));

TEST(LinksOpenFailure, AnOpenerThatFailsIsLoggedWithItsReason)
{
    engine::Log::Capture capture;
    engine::Links::SetOpener(&FailingOpener);
    // This test has no fixture to restore the opener, so it uses EXPECT, which carries on after a
    // failure and still reaches the reset below.
    EXPECT_FALSE(engine::Links::Open("https://example.com"));
    engine::Links::SetOpener(nullptr);
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning, "no browser"));
}

} // namespace
