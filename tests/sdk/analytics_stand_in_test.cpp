// The analytics stand-in: the session and its events as JSON lines, the recording statuses, and
// messaging, with the token kept out of every record.
#include "sdk/analytics/analytics_stand_in.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/io/files.hpp"
#include "tests/sdk/frame_clock.hpp"

namespace {

namespace fs = std::filesystem;
using platform::EventRecordStatus;
using sdk::AnalyticsStandIn;

const std::string kApiKey = "ABCDEFGHIJ0123456789";

struct Listener : platform::MessagingListener {
  std::vector<std::string>* heard;
  std::string* token;
  explicit Listener(std::vector<std::string>* heard, std::string* token)
      : heard(heard), token(token) {}
  bool on_notification_received(const platform::AnalyticsMessage& m) override {
    heard->push_back("received " + m.title);
    // Answering false leaves showing the notification to the SDK, which is what makes the title
    // turn up in notifications_shown().
    return false;
  }
  bool on_notification_clicked(const platform::AnalyticsMessage& m) override {
    heard->push_back("clicked " + m.title);
    return false;
  }
  void on_notification_cancelled(const platform::AnalyticsMessage& m) override {
    heard->push_back("cancelled " + m.title);
  }
  void on_token_refresh(const std::string& t) override {
    // Pushes a fixed word instead of the token, so the list of events can be compared exactly; the
    // value goes to its own string, which the test then searches for in the file and the calls.
    heard->push_back("token");
    *token = t;
  }
  void on_non_analytics_notification_received() override { heard->push_back("other"); }
};

class AnalyticsStandInTest : public ::testing::Test {
 protected:
  AnalyticsStandInTest() {
    // The process id and the test name together keep parallel runs of the binary and tests within
    // one run out of each other's files. Removing the folder first clears what an aborted run with
    // the same id may have left.
    folder = fs::temp_directory_path() /
             ("analytics-test-" + std::to_string(::getpid()) + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder);
    fs::create_directories(folder);
    analytics =
        std::make_unique<AnalyticsStandIn>(folder / "analytics.jsonl", clock.queue, clock.clock());
    // Set before any test calls start(), so that call is calls[0]. A call without arguments is
    // kept as its bare name, with no trailing space.
    analytics->on_call = [this](const std::string& call, const std::string& args) {
      calls.push_back(args.empty() ? call : call + " " + args);
    };
  }
  ~AnalyticsStandInTest() override {
    analytics.reset();
    fs::remove_all(folder);
  }

  // The session test compares the reported start call with these options word for word, so a
  // change here needs the same change there.
  void start(bool messaging = true) {
    platform::AnalyticsOptions options;
    options.crash_reporting = true;
    options.logging = true;
    options.log_level = platform::AnalyticsLogLevel::Verbose;
    options.messaging = messaging;
    options.api_key = kApiKey;
    analytics->start(options);
  }
  // Reads in binary so the text matches the file byte for byte. A file that cannot be opened gives
  // an empty string, not an error.
  std::string file_text() const {
    std::ifstream in(folder / "analytics.jsonl", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // The parser throws on a line that is not whole JSON, so one broken line fails the test. Tests
  // that leave a broken line on purpose use AnalyticsStandIn::read_records instead.
  std::vector<nlohmann::json> records() const {
    std::vector<nlohmann::json> out;
    std::istringstream lines(file_text());
    for (std::string line; std::getline(lines, line);) {
      out.push_back(nlohmann::json::parse(line));
    }
    return out;
  }

  testing_support::FrameClock clock;
  fs::path folder;
  std::unique_ptr<AnalyticsStandIn> analytics;
  std::vector<std::string> calls;
};

TEST_F(AnalyticsStandInTest, nothing_is_recorded_before_the_session_starts) {
  EXPECT_EQ(analytics->log_event("sample"), EventRecordStatus::NotStarted);
  // The refused event must not even create the file.
  EXPECT_FALSE(fs::exists(folder / "analytics.jsonl"));
  platform::AnalyticsOptions no_key;
  analytics->start(no_key);
  EXPECT_FALSE(analytics->started()) << "a session needs an application key";
  EXPECT_EQ(analytics->log_event("sample"), EventRecordStatus::NotStarted);
}

TEST_F(AnalyticsStandInTest, the_session_and_its_events_are_json_lines_without_the_key) {
  start();
  clock.run_for(1);
  analytics->set_report_location(true);
  analytics->set_user_property(platform::kRegisteredUserProperty, "True");
  EXPECT_EQ(analytics->log_event("Sample"), EventRecordStatus::Recorded);
  EXPECT_EQ(analytics->log_timed_event("Timed", {{"Author", "Us"}, {"Status", "Registered"}}),
            EventRecordStatus::Recorded);
  EXPECT_TRUE(analytics->timed_event_running("Timed"));
  // The timed event began just before this run, so these two seconds are the duration checked
  // below.
  clock.run_for(2);
  analytics->end_timed_event("Timed");
  EXPECT_FALSE(analytics->timed_event_running("Timed"));
  analytics->end_timed_event("Timed");  // not running: nothing more

  const auto r = records();
  // One session start, one location report, one user property, two events and one timed end make
  // six; the second end of "Timed" must not add a seventh.
  ASSERT_EQ(r.size(), 6u) << file_text();
  EXPECT_EQ(r[0]["type"], "session_start");
  EXPECT_EQ(r[0]["log_level"], "verbose");
  EXPECT_EQ(r[0]["messaging"], true);
  EXPECT_EQ(r[1]["type"], "report_location");
  EXPECT_EQ(r[2]["name"], platform::kRegisteredUserProperty);
  EXPECT_EQ(r[2]["value"], "True");
  EXPECT_EQ(r[3]["name"], "Sample");
  EXPECT_EQ(r[3]["timed"], false);
  EXPECT_EQ(r[4]["parameters"]["Status"], "Registered");
  EXPECT_EQ(r[4]["timed"], true);
  EXPECT_EQ(r[5]["type"], "timed_event_end");
  EXPECT_NEAR(r[5]["duration"].get<double>(), 2.0, 0.02);
  EXPECT_EQ(file_text().find(kApiKey), std::string::npos);

  EXPECT_EQ(calls[0],
            "analytics.start crashReporting=true logging=true logLevel=verbose "
            "messaging=true apiKey=" +
                kApiKey);
  EXPECT_EQ(calls.back(), "analytics.endTimedEvent Timed");
}

TEST_F(AnalyticsStandInTest, an_event_the_sdk_cannot_keep_is_not_reported_as_recorded) {
  start();
  // Each parameter here is valid in itself, so the count is the one reason left to refuse the
  // event.
  const platform::EventParameters eleven = {{"a", "v"}, {"b", "v"}, {"c", "v"}, {"d", "v"},
                                            {"e", "v"}, {"f", "v"}, {"g", "v"}, {"h", "v"},
                                            {"i", "v"}, {"j", "v"}, {"k", "v"}};
  struct Case {
    std::string name;
    platform::EventParameters parameters;
    EventRecordStatus status;
  };
  // Each refused case breaks a single rule, so its status has one cause. The two long names mark
  // the limit from both sides: 255 characters are recorded, 256 are refused.
  const Case cases[] = {
      {"", {}, EventRecordStatus::InvalidName},
      {std::string(256, 'e'), {}, EventRecordStatus::InvalidName},
      {"many", eleven, EventRecordStatus::ParamsCountExceeded},
      {"emptykey", {{"", "v"}}, EventRecordStatus::InvalidParameter},
      {"longvalue", {{"k", std::string(256, 'v')}}, EventRecordStatus::InvalidParameter},
      {std::string(255, 'e'), {}, EventRecordStatus::Recorded},
  };
  for (const Case& c : cases) {
    // Only the first 20 characters of the name go into a failure message, as two of the names are
    // over 250 long.
    EXPECT_EQ(analytics->log_event(c.name, c.parameters), c.status) << c.name.substr(0, 20);
  }
  EXPECT_EQ(records().size(), 2u) << "the session and the one valid event";

  // A file that cannot be written is a failure, not a recorded event, and every record lost
  // (the session's too) is logged with the file and the reason.
  engine::log::Capture log;
  // The parent folder is never created, so the file cannot be opened for writing.
  AnalyticsStandIn nowhere(folder / "missing-folder" / "analytics.jsonl", clock.queue,
                           clock.clock());
  platform::AnalyticsOptions options;
  options.api_key = kApiKey;
  nowhere.start(options);
  // Failed and not NotStarted: the session counts as started although its own record was lost.
  EXPECT_EQ(nowhere.log_event("Sample"), EventRecordStatus::Failed);
  ASSERT_EQ(log.lines().size(), 2u);
  for (const auto& line : log.lines()) {
    EXPECT_NE(line.text.find("analytics: a record was not kept: "), std::string::npos) << line.text;
    EXPECT_NE(line.text.find("missing-folder"), std::string::npos) << line.text;
  }
}

TEST_F(AnalyticsStandInTest, the_messaging_token_reaches_the_listener_and_nothing_else) {
  start();
  std::vector<std::string> heard;
  std::string token;
  analytics->set_messaging_listener(std::make_unique<Listener>(&heard, &token));
  // True means only that the refresh was accepted; the token itself waits for the next frame.
  ASSERT_TRUE(analytics->refresh_token());
  EXPECT_TRUE(heard.empty()) << "delivered at a frame";
  clock.frame();
  ASSERT_EQ(heard, std::vector<std::string>{"token"});
  // The length gives the searches below their meaning, since a very short token could occur in the
  // file by chance.
  ASSERT_GE(token.size(), 32u);
  // Adds a record written after the token was handed out, so the search covers that moment too.
  analytics->log_event("After");
  EXPECT_EQ(file_text().find(token), std::string::npos);
  for (const auto& call : calls) {
    EXPECT_EQ(call.find(token), std::string::npos) << call;
  }
}

TEST_F(AnalyticsStandInTest, notifications_reach_the_listener_only_with_messaging_on) {
  start();
  std::vector<std::string> heard;
  std::string token;
  analytics->set_messaging_listener(std::make_unique<Listener>(&heard, &token));
  analytics->receive_notification({"Hello", "body"});
  analytics->click_notification({"Hello", "body"});
  analytics->cancel_notification({"Bye", "body"});
  analytics->receive_non_analytics_notification();
  // One frame delivers all four callbacks, in the order the calls were made.
  clock.frame();
  EXPECT_EQ(heard, (std::vector<std::string>{"received Hello", "clicked Hello", "cancelled Bye",
                                             "other"}));
  // Clicking and cancelling add nothing to this list; only the received notification counts as
  // shown.
  EXPECT_EQ(analytics->notifications_shown(), std::vector<std::string>{"Hello"})
      << "left to the SDK by a listener answering false";

  AnalyticsStandIn quiet(folder / "quiet.jsonl", clock.queue, clock.clock());
  // Messaging is left at its default here, and the two refusals below rely on that being off.
  platform::AnalyticsOptions options;
  options.api_key = kApiKey;
  quiet.start(options);
  EXPECT_FALSE(quiet.receive_notification({"Hello", "body"}));
  EXPECT_FALSE(quiet.refresh_token());
}

// --- the file across launches --------------------------------------------------------------

TEST_F(AnalyticsStandInTest, a_full_disk_in_the_middle_of_a_record_loses_only_that_record) {
  start();
  ASSERT_EQ(analytics->log_event("Before"), EventRecordStatus::Recorded);
  // Kept for a byte-for-byte comparison: a failed write must leave the file exactly as it was.
  const std::string before = file_text();
  {
    // The disk has room for ten more bytes: the next record is cut in the middle.
    engine::io::set_write_fault_folder(folder.string(), 10);
    // The fault is set through a free function and would outlast this block. The destructor clears
    // it even if something throws, so the writes of the next launch can succeed.
    struct Lift {
      ~Lift() { engine::io::set_write_fault_folder(std::nullopt); }
    } lift;
    EXPECT_EQ(analytics->log_event("Torn"), EventRecordStatus::Failed);
    EXPECT_EQ(file_text(), before) << "the cut record was taken back whole";
  }
  // The next launch's session and events land on lines of their own.
  AnalyticsStandIn next(folder / "analytics.jsonl", clock.queue, clock.clock());
  platform::AnalyticsOptions options;
  options.api_key = kApiKey;
  next.start(options);
  EXPECT_EQ(next.log_event("After"), EventRecordStatus::Recorded);
  const auto r = records();
  // Two records from each launch: session and "Before", then session and "After". "Torn" appears
  // nowhere.
  ASSERT_EQ(r.size(), 4u) << file_text();
  EXPECT_EQ(r[1]["name"], "Before");
  EXPECT_EQ(r[2]["type"], "session_start");
  EXPECT_EQ(r[3]["name"], "After");
}

TEST_F(AnalyticsStandInTest, a_torn_last_line_is_skipped_and_never_swallows_the_next_record) {
  start();
  ASSERT_EQ(analytics->log_event("Whole"), EventRecordStatus::Recorded);
  {
    // What a power cut in the middle of a write leaves: half a record, no newline.
    std::ofstream out(folder / "analytics.jsonl", std::ios::binary | std::ios::app);
    out << R"({"t":1.5,"type":"event","na)";
  }
  const auto torn = AnalyticsStandIn::read_records(folder / "analytics.jsonl");
  // The session and "Whole" are returned; the fragment behind them is not counted as a record.
  ASSERT_EQ(torn.size(), 2u);
  EXPECT_NE(torn[1].find("Whole"), std::string::npos);
  ASSERT_EQ(analytics->log_event("Next"), EventRecordStatus::Recorded);
  const auto after = AnalyticsStandIn::read_records(folder / "analytics.jsonl");
  // Had "Next" been appended straight to the fragment, both would share one unreadable line and
  // the count would stay at two.
  ASSERT_EQ(after.size(), 3u) << file_text();
  EXPECT_NE(after[2].find("Next"), std::string::npos);
}

TEST_F(AnalyticsStandInTest, the_file_stays_bounded_and_keeps_the_newest_records) {
  constexpr std::uintmax_t kBound = 4096;
  AnalyticsStandIn bounded(folder / "bounded.jsonl", clock.queue, clock.clock(), kBound);
  platform::AnalyticsOptions options;
  options.api_key = kApiKey;
  bounded.start(options);
  // 4096 bytes over 500 events leaves about 8 bytes each, less than the quoted name "Event499"
  // takes, so old records have to be dropped along the way.
  for (int i = 0; i < 500; ++i) {
    ASSERT_EQ(bounded.log_event("Event" + std::to_string(i)), EventRecordStatus::Recorded);
    // Checked after each event, so the limit must hold all the time and not only at the end.
    ASSERT_LE(fs::file_size(folder / "bounded.jsonl"), kBound) << "after event " << i;
  }
  const auto kept = AnalyticsStandIn::read_records(folder / "bounded.jsonl");
  // Guards against meeting the limit by throwing nearly everything away.
  ASSERT_GT(kept.size(), 10u);
  // The newest ones, in order, ending with the last.
  for (std::size_t i = 0; i < kept.size(); ++i) {
    // With 40 records kept, for example, index 0 must be Event460 and index 39 Event499. The
    // session record is the oldest, so it must be gone as well.
    const int n = 500 - static_cast<int>(kept.size()) + static_cast<int>(i);
    EXPECT_EQ(nlohmann::json::parse(kept[i])["name"], "Event" + std::to_string(n));
  }
  // Trimming may not leave a helper file with another extension beside the record files.
  for (const auto& entry : fs::directory_iterator(folder)) {
    EXPECT_EQ(entry.path().extension(), ".jsonl") << "left behind: " << entry.path();
  }
}

}  // namespace
