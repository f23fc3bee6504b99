// The outside-service adapters: level events become report lines in analytics.jsonl, the social
// client's start-up waits for its callback, the file rotates past its size, a directory that cannot
// be written costs one log line and nothing else, and the services' settings load.

#include "Corvel/CorvelCore.h"
#include "Corvel/Systems/AdvertisingSystem/AdvertisingManager.h"
#include "Corvel/Systems/AdvertisingSystem/AdvertisingSettings.h"
#include "Corvel/Systems/AnalyticsSystem/ReportLog.h"
#include "Corvel/Systems/AnalyticsSystem/SocialEventsManagerBehaviour.h"
#include "Corvel/Systems/CreativeSystem/CreativeManager.h"
#include "Corvel/Systems/CreativeSystem/ScreenshotSettings.h"
#include "Corvel/Systems/NotificationsSystem/NotificationsManager.h"
#include "Corvel/Systems/NotificationsSystem/NotificationsSettings.h"
#include "Corvel/Systems/PubSubSystem/PubSubManager.h"
#include "Corvel/Systems/SocialSystem/SocialManager.h"
#include "Corvel/Systems/SocialSystem/SocialSettings.h"
#include "Corvel/Systems/StoreReviewSystem/StoreReviewManager.h"
#include "Scripts/Events/LevelCompleteEvent.h"
#include "Scripts/Events/LevelStartEvent.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Links.h"
#include "support/GameFixture.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <regex>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using nlohmann::json;

namespace
{

// A report without its time stamp, which is checked on its own.
struct Report
{
    std::string kind;
    std::string name;
    // An empty object rather than the default null, so that a report built from kind and name
    // alone compares equal to a line whose parameters were written as {}.
    json parameters = json::object();

    // Lets whole vectors of reports be compared, which checks their number and order as well. JSON
    // numbers compare by value, so a literal 3 equals the unsigned 3 that the parser produces.
    bool operator==(const Report&) const = default;
};

// GoogleTest finds this by argument-dependent lookup and prints a readable line for each report
// when a comparison fails.
void PrintTo(const Report& r, std::ostream* out)
{
    *out << r.kind << " " << r.name << " " << r.parameters.dump();
}

// Gives each test an empty directory, points the report log at it and reads the written file back
// as Report values. Tests therefore check what reached the disk, not calls on a mock.
class ReportFixture : public testing_support::GameFixture
{
protected:
    fs::path directory;

    void SetUp() override
    {
        GameFixture::SetUp();
        // Suites run side by side in separate processes: each needs a name of its own.
        directory =
            fs::temp_directory_path() / ("roadsquad-reports-" + std::to_string(std::random_device{}()));
        fs::create_directories(directory);
        game::ReportLog::SetDirectory(directory.string());
    }
    void TearDown() override
    {
        // The log must let go of this path before the directory is deleted, or the setting would
        // outlive the test and point at a directory that no longer exists.
        game::ReportLog::SetDirectory("");
        GameFixture::TearDown();
        fs::remove_all(directory);
    }

    // A file that is missing or cannot be opened yields no lines instead of an error, so a test
    // sees "nothing was written" as an empty vector.
    static std::vector<std::string> RawLines(const fs::path& path)
    {
        std::vector<std::string> lines;
        std::ifstream file(path);
        for (std::string line; std::getline(file, line);)
        {
            lines.push_back(line);
        }
        return lines;
    }

    // Reads the current file only, not the rotated one. A line that is not valid JSON throws out
    // of the parser and fails the test.
    std::vector<Report> Reports() const
    {
        static const std::regex stamp(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z)");
        std::vector<Report> reports;
        for (const std::string& line : RawLines(directory / game::ReportLog::FileName))
        {
            json record = json::parse(line);
            // The comparison in the tests covers only three fields, so the count of four is what
            // catches an extra field or a missing stamp.
            EXPECT_EQ(record.size(), 4u) << line;
            // A record without a stamp falls back to an empty string, which the pattern rejects,
            // so the test reports the offending line instead of throwing.
            EXPECT_TRUE(std::regex_match(record.value("timestamp", std::string()), stamp)) << line;
            reports.push_back({record.at("kind"), record.at("name"), record.at("parameters")});
        }
        return reports;
    }

    // Runs the framework's launch initializers and one frame, then forgets the launch reports.
    void LaunchAndForgetStartUp()
    {
        game::CorvelCore::Initialize({});
        // One frame is enough for the social client's callback, so the activation report is
        // already in the file when it is removed. Without this frame it would turn up among the
        // reports a test expects.
        RunFrames(1);
        // The next write has to create the file again; from here on Reports() returns only what
        // the test itself caused.
        fs::remove(directory / game::ReportLog::FileName);
    }

    // Looks the host up by its object name, which is the class name with a space before each inner
    // capital. Returns null when the object or its component is absent, so callers that are not
    // sure of it must check first.
    static game::SocialEventsManagerBehaviour* SocialHost()
    {
        engine::GameObject* object = engine::GameObject::Find("Social Events Manager Behaviour");
        return object ? object->GetComponent<game::SocialEventsManagerBehaviour>() : nullptr;
    }
};

const Report AnalyticsActivated{"activate", "analytics"};
const Report SocialInitializing{"initialize", "social", {{"locale", "en_US"}}};
const Report AppActivated{"activate_app", "social"};
// Follows every analytics "event" report in the expectations below, before the social client's
// report for the same game event.
const Report Sent{"send", "analytics"};

using AdapterReports = ReportFixture;

TEST_F(AdapterReports, LaunchStartsBothClientsAndTheSocialOneReportsAnActivationOnceItIsUp)
{
    game::CorvelCore::Initialize({});
    // No frame has run yet: both clients start inside Initialize, but the social one is still
    // waiting for its callback, so there is no activation report.
    EXPECT_EQ(Reports(), (std::vector<Report>{AnalyticsActivated, SocialInitializing}));
    game::SocialEventsManagerBehaviour* host = SocialHost();
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(host->GetGameObject().transform.Parent(), game::CorvelCore::BehavioursHolder());
    EXPECT_TRUE(host->isInitializing);

    // The callback arrives with the first frame, which clears the flag and adds the third report.
    RunFrames(1);
    EXPECT_EQ(Reports(), (std::vector<Report>{AnalyticsActivated, SocialInitializing, AppActivated}));
    EXPECT_FALSE(host->isInitializing);
}

TEST_F(AdapterReports, LevelEventsWriteTheirReportsInPublishOrder)
{
    // Drops the three launch reports, leaving the expected list with nothing but the level events.
    LaunchAndForgetStartUp();
    game::PubSubManager::Publish(game::LevelStartEvent{3});
    // The fields are success, level, progress and time, as the expected report shows: result
    // "win", level 3, progress 1250, time 74.
    game::PubSubManager::Publish(game::LevelCompleteEvent{true, 3, 1250, 74});
    game::PubSubManager::Publish(game::LevelCompleteEvent{false, 4, 0, 9});

    const std::string levelAchieved = "fb_mobile_level_achieved";
    // Each of the three events gives three lines, nine in all: the analytics event, its send, then
    // the social app event. Only the completions carry fb_success, and a lost level still reports
    // its progress of 0.
    EXPECT_EQ(
        Reports(),
        (std::vector<Report>{
            {"event", "level_start", {{"level", 3}}},
            Sent,
            {"app_event", levelAchieved, {{"fb_content_id", "level_started"}, {"fb_level", 3}}},
            {"event", "level_finish", {{"level", 3}, {"result", "win"}, {"time", 74}, {"progress", 1250}}},
            Sent,
            {"app_event",
             levelAchieved,
             {{"fb_content_id", "leve_achieved"}, {"fb_level", 3}, {"fb_success", true}}},
            {"event", "level_finish", {{"level", 4}, {"result", "lose"}, {"time", 9}, {"progress", 0}}},
            Sent,
            {"app_event",
             levelAchieved,
             {{"fb_content_id", "leve_achieved"}, {"fb_level", 4}, {"fb_success", false}}},
        }));
}

TEST_F(AdapterReports, AResumeWhileTheClientStartsDoesNothingAndALaterResumeReportsAnActivationAtOnce)
{
    game::CorvelCore::Initialize({});
    // Pause and resume come before any frame, while isInitializing is still true; the resume must
    // neither start the client again nor report an activation.
    engine::World::BroadcastPause(true);
    engine::World::BroadcastPause(false);
    EXPECT_EQ(Reports(), (std::vector<Report>{AnalyticsActivated, SocialInitializing}));

    // Lets the callback arrive, which brings the count to the three launch reports that the next
    // check relies on.
    RunFrames(2);
    engine::World::BroadcastPause(true);
    EXPECT_EQ(Reports().size(), 3u) << "a pause alone reports nothing";
    engine::World::BroadcastPause(false);
    // The fourth report is there without another frame, because a client that is already up has no
    // callback to wait for.
    EXPECT_EQ(Reports(),
              (std::vector<Report>{AnalyticsActivated, SocialInitializing, AppActivated, AppActivated}));
    EXPECT_FALSE(SocialHost()->isInitializing);
}

using ReportFile = ReportFixture;

TEST_F(ReportFile, PastItsSizeTheFileBecomesThePreviousOneAndANewFileKeepsTheNewestLines)
{
    const fs::path current = directory / game::ReportLog::FileName;
    const fs::path previous = directory / game::ReportLog::PreviousFileName;
    // Leaves 150 bytes of room. The test needs one short report to fit in that space and two not
    // to, so a change to the record layout or to the 150 must keep both true.
    const std::size_t filler = game::ReportLog::MaxFileBytes - 150;
    {
        // Each stream is a temporary that is flushed and closed at the end of its statement, so
        // the log finds both files complete. The x characters plus the line break make exactly
        // filler bytes.
        std::ofstream(previous) << "oldest\n";
        std::ofstream(current) << std::string(filler - 1, 'x') << "\n";
    }
    game::ReportLog::Write("event", "fits", {});
    EXPECT_EQ(RawLines(previous), std::vector<std::string>{"oldest"}) << "a line that fits does not rotate";

    // This line no longer fits, so the current file replaces the previous one, "oldest" is lost,
    // and this report opens a new file.
    game::ReportLog::Write("event", "past", {{"n", 1}});
    game::ReportLog::Write("event", "after", {});
    std::vector<std::string> old = RawLines(previous);
    ASSERT_EQ(old.size(), 2u);
    EXPECT_EQ(old[0].size(), filler - 1);
    EXPECT_NE(old[1].find("\"fits\""), std::string::npos) << old[1];
    // This also proves that the filler line moved away, since parsing a row of x characters as
    // JSON would throw.
    EXPECT_EQ(Reports(), (std::vector<Report>{{"event", "past", {{"n", 1}}}, {"event", "after"}}));
    // Holds because the size is checked before a line is added: the line that would exceed the
    // limit goes to the new file.
    EXPECT_LE(fs::file_size(previous), game::ReportLog::MaxFileBytes);
}

TEST_F(ReportFile, ADirectoryThatCannotBeWrittenIsLoggedOnceAndTheGameGoesOn)
{
    // A regular file stands where the log expects a directory, so no report file can be created
    // beneath it.
    const fs::path notADirectory = directory / "taken";
    std::ofstream(notADirectory) << "a file\n";
    game::ReportLog::SetDirectory(notADirectory.string());
    engine::Log::Capture capture;
    game::CorvelCore::Initialize({});
    RunFrames(2);
    game::PubSubManager::Publish(game::LevelStartEvent{1});
    game::PubSubManager::Publish(game::LevelCompleteEvent{true, 1, 10, 20});
    RunFrames(2);
    int warnings = 0;
    for (const engine::LogLine& line : capture.Lines())
    {
        warnings += line.message.find("cannot write reports") != std::string::npos ? 1 : 0;
    }
    // Launch, activation and two level events all try to write, yet the failure is logged a single
    // time.
    EXPECT_EQ(warnings, 1);

    // A new directory makes the log try again. Only level 2 appears, so reports that failed
    // earlier are dropped, not kept for later.
    game::ReportLog::SetDirectory(directory.string());
    game::PubSubManager::Publish(game::LevelStartEvent{2});
    EXPECT_EQ(Reports(), (std::vector<Report>{{"event", "level_start", {{"level", 2}}},
                                              Sent,
                                              {"app_event",
                                               "fb_mobile_level_achieved",
                                               {{"fb_content_id", "level_started"}, {"fb_level", 2}}}}));
}

// --- Store review -------------------------------------------------------------------------------------

std::vector<std::string> openedLinks;

// Stands in for the system's link opener, so no browser starts. Returning true reports success,
// and the list is global because a free function has no fixture to store into.
bool RecordLink(const std::string& url, std::string& /*problem*/)
{
    openedLinks.push_back(url);
    return true;
}

class StoreReview : public testing_support::GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        // The list outlives each test, so links recorded by an earlier one must be cleared here.
        openedLinks.clear();
        engine::Links::SetOpener(&RecordLink);
    }
    void TearDown() override
    {
        // Without this the recorder would stay installed for later tests in the same process.
        engine::Links::SetOpener(nullptr);
        GameFixture::TearDown();
    }
};

TEST_F(StoreReview, ALinkRequestOpensTheAuthoredWebLinkOnce)
{
    game::CorvelCore::Initialize({});
    const std::string& link = game::StoreReviewManager::Settings().appStoreLink;
    ASSERT_TRUE(engine::Links::IsWebLink(link)) << link;
    EXPECT_TRUE(game::StoreReviewManager::RequestStoreReviewFromLink());
    EXPECT_EQ(openedLinks, std::vector<std::string>{link});
}

TEST_F(StoreReview, WithoutSettingsThereIsNoLinkToOpen)
{
    engine::Log::Capture capture;
    // Initialize is deliberately not called, so no settings are loaded. The request must return
    // false, leave the opener alone and log exactly one warning.
    EXPECT_FALSE(game::StoreReviewManager::RequestStoreReviewFromLink());
    EXPECT_TRUE(openedLinks.empty());
    EXPECT_EQ(capture.Count(engine::LogLevel::Warning), 1);
}

} // namespace

// --- The services' authored settings ------------------------------------------------------------------

namespace
{

// Pairs a resource path with the check to run on it. The check is a plain function pointer, so
// settings of different types can share one parameterized test.
struct SettingsCase
{
    const char* path;
    bool (*check)(const char* path);
};

void PrintTo(const SettingsCase& c, std::ostream* out)
{
    *out << c.path;
}

template <class T> bool Loads(const char* path)
{
    return engine::Assets::Load<T>(path) != nullptr;
}

// Beyond loading, the size must be positive and upright and a key must be set: 1080 by 1920
// passes, 1920 by 1080 does not.
bool ScreenshotLoads(const char* path)
{
    const auto* settings = engine::Assets::Load<game::ScreenshotSettings>(path);
    return settings && settings->width > 0 && settings->height > settings->width &&
           !settings->screenshotKey.empty();
}

// Uses WithParamInterface because GameFixture already brings in the GoogleTest base class;
// TestWithParam would add a second one.
class ServiceSettings : public testing_support::GameFixture, public testing::WithParamInterface<SettingsCase>
{
};

TEST_P(ServiceSettings, LoadFromTheirResourcePathWithoutErrors)
{
    engine::Log::Capture capture;
    EXPECT_TRUE(GetParam().check(GetParam().path));
    // An asset can come back non-null and still have logged an error on the way, so both are
    // checked.
    EXPECT_EQ(capture.Count(engine::LogLevel::Error), 0);
}

// A new settings asset needs one more entry here. Upright screenshot formats use ScreenshotLoads;
// the others only have to load as their type.
INSTANTIATE_TEST_SUITE_P(
    Authored, ServiceSettings,
    testing::Values(SettingsCase{game::StoreReviewManager::SettingsPath, &Loads<game::StoreReviewSettings>},
                    SettingsCase{game::SocialManager::SettingsPath, &Loads<game::SocialSettings>},
                    SettingsCase{game::NotificationsManager::SettingsPath,
                                 &Loads<game::NotificationsSettings>},
                    SettingsCase{game::AdvertisingManager::SettingsPath, &Loads<game::AdvertisingSettings>},
                    SettingsCase{game::CreativeManager::AndroidSettingsPath, &ScreenshotLoads},
                    SettingsCase{game::CreativeManager::IPhoneXSettingsPath, &ScreenshotLoads},
                    SettingsCase{game::CreativeManager::IPhoneSettingsPath, &ScreenshotLoads},
                    SettingsCase{game::CreativeManager::IPadSettingsPath, &ScreenshotLoads}));

} // namespace
