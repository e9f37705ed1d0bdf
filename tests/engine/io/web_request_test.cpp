// Web requests on packaged files, driven through a real frame loop: when they complete, what
// their failures say, that a copy is whole or absent, and that every way out releases them.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <thread>

#include "io_test_support.hpp"
#include "tests/support/waker.hpp"

namespace io = engine::io;
using io::WebRequest;
using io_test::FrameLoop;
using io_test::names_in;
using io_test::read_text;
using io_test::Seen;
using io_test::write_text;

namespace {

class LocalRequest : public testing::Test {
 protected:
  void TearDown() override { EXPECT_EQ(WebRequest::live_count(), 0); }

  io_test::ScratchFolder assets_;
  io_test::ScratchFolder data_;
  io::DeterministicExecutor executor_;
  io_test::FaultGuard fault_guard_;
};

engine::Sequence send_after_a_frame(engine::Engine& engine, WebRequest www, Seen& seen) {
  co_await engine::wait_seconds(0);
  seen.sent_in_frame = engine.frame_count();
  co_await www.send();
  io_test::note_answer(engine, www, seen, io_test::Body::Keep);
}

TEST_F(LocalRequest, a_packaged_file_arrives_whole_in_the_frame_after_the_one_that_sent_it) {
  const std::string skin = io_test::pattern_bytes(70000) + std::string("\0tail", 5);
  write_text(assets_ / "skin1.png", skin);
  FrameLoop loop(executor_);
  Seen seen;
  loop.start(send_after_a_frame(loop.engine(), WebRequest::get(assets_ / "skin1.png"), seen));

  loop.step();
  ASSERT_EQ(seen.sent_in_frame, 1u);
  EXPECT_FALSE(seen.finished) << "a request never completes in the frame that sent it";
  EXPECT_EQ(executor_.pending(), 1u);
  loop.step();
  ASSERT_TRUE(seen.finished);
  EXPECT_EQ(seen.resumed_in_frame, 2u);
  EXPECT_FALSE(seen.network_error);
  EXPECT_FALSE(seen.http_error);
  EXPECT_EQ(seen.code, 200);
  EXPECT_EQ(seen.error, "");
  EXPECT_EQ(seen.body, skin);
  EXPECT_EQ(executor_.pending(), 0u);
}

TEST_F(LocalRequest, a_file_url_names_the_same_file_as_its_path) {
  write_text(assets_ / "two words.png", "skin");
  const std::string path = assets_ / "two words.png";
  std::string encoded = path;
  encoded.replace(encoded.find(' '), 1, "%20");
  for (const std::string& location :
       {path, "file://" + path, "file://" + encoded, "file://localhost" + encoded}) {
    FrameLoop loop(executor_);
    Seen seen;
    loop.start(io_test::fetch_text(loop.engine(), WebRequest::get(location), seen));
    loop.step();
    ASSERT_TRUE(seen.finished) << location;
    EXPECT_EQ(seen.body, "skin") << location << ": " << seen.error;
  }
}

TEST_F(LocalRequest, a_file_that_cannot_be_read_is_a_network_error_that_names_it_and_why) {
  const std::string missing = assets_ / "skin1.png";
  const std::string directory = assets_ / "skin2.png";  // how corrupt-asset spoils a file
  const std::string fifo = assets_ / "skin3.png";
  std::filesystem::create_directory(directory);
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  const std::string unsupported =
      ": unsupported location (expected an absolute path, a file:// URL or an http(s):// "
      "address)";
  const struct {
    std::string location;
    std::string error;
  } cases[] = {
      {missing, "cannot read " + missing + ": No such file or directory"},
      {directory, "cannot read " + directory + ": Is a directory"},
      {fifo, "cannot read " + fifo + ": not a regular file"},  // and no hang on open
      {"file://" + missing, "cannot read " + missing + ": No such file or directory"},
      {"skins/skin1.png", "cannot get skins/skin1.png" + unsupported},
      {"ftp://127.0.0.1/skin1.png", "cannot get ftp://127.0.0.1/skin1.png" + unsupported},
      {"file:///a%00b", "cannot get file:///a%00b" + unsupported},
  };
  for (const auto& c : cases) {
    FrameLoop loop(executor_);
    Seen seen;
    loop.start(io_test::fetch_text(loop.engine(), WebRequest::get(c.location), seen));
    loop.step();
    ASSERT_TRUE(seen.finished) << c.location;
    EXPECT_TRUE(seen.network_error) << c.location;
    EXPECT_FALSE(seen.http_error) << c.location;
    EXPECT_EQ(seen.code, 0) << c.location;
    EXPECT_EQ(seen.error, c.error);
    EXPECT_EQ(seen.body, "") << c.location;
  }
}

TEST_F(LocalRequest, get_to_file_replaces_the_copy_with_exactly_the_packaged_bytes) {
  // Past one copy step (8 MiB) and not a multiple of any buffer size.
  const std::string addon = io_test::pattern_bytes((9u << 20) + 7);
  write_text(assets_ / "a.mcaddon", addon);
  const std::string copy = data_ / "a.mcaddon";
  write_text(copy, "an older copy");
  FrameLoop loop(executor_);
  Seen seen;
  loop.start(
      io_test::fetch(loop.engine(), WebRequest::get_to_file(assets_ / "a.mcaddon", copy), seen));
  EXPECT_EQ(read_text(copy), "an older copy");
  loop.step();
  ASSERT_TRUE(seen.finished);
  EXPECT_FALSE(seen.network_error || seen.write_error || seen.http_error) << seen.error;
  EXPECT_EQ(seen.code, 200);
  EXPECT_TRUE(read_text(copy) == addon) << "the copy differs from the packaged file";
  EXPECT_EQ(names_in(data_.path()), std::vector<std::string>{"a.mcaddon"});
}

TEST_F(LocalRequest, a_failed_or_abandoned_copy_leaves_the_old_copy_and_no_partial_file) {
  write_text(assets_ / "a.mcaddon", io_test::pattern_bytes(300000));
  const std::string copy = data_ / "a.mcaddon";
  enum class Way { MissingSource, DiskFull, DisposedWhilePending };
  const struct {
    Way way;
    std::string source;
    bool network_error;
    bool write_error;
    std::string error;
  } cases[] = {
      {Way::MissingSource, assets_ / "b.mcaddon", true, false,
       "cannot read " + (assets_ / "b.mcaddon") + ": No such file or directory"},
      {Way::DiskFull, assets_ / "a.mcaddon", false, true,
       "cannot write " + copy + ": No space left on device"},
      {Way::DisposedWhilePending, assets_ / "a.mcaddon", false, false, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.source);
    write_text(copy, "the old copy");
    io::set_write_fault_folder(c.way == Way::DiskFull ? std::optional(data_.path()) : std::nullopt);
    FrameLoop loop(executor_);
    Seen seen;
    loop.start(io_test::fetch(loop.engine(), WebRequest::get_to_file(c.source, copy), seen));
    if (c.way == Way::DisposedWhilePending) {
      loop.engine().scheduler().stop_all();
      EXPECT_EQ(WebRequest::live_count(), 0);
      loop.step();
      EXPECT_FALSE(seen.finished);
    } else {
      loop.step();
      ASSERT_TRUE(seen.finished);
      EXPECT_EQ(seen.network_error, c.network_error);
      EXPECT_EQ(seen.write_error, c.write_error);
      EXPECT_EQ(seen.error, c.error);
    }
    EXPECT_EQ(read_text(copy), "the old copy");
    EXPECT_EQ(names_in(data_.path()), std::vector<std::string>{"a.mcaddon"});
  }
}

// Restores the file size limit and SIGXFSZ however the test ends.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &previous_);
    previous_handler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = previous_;
    limit.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &previous_);
    std::signal(SIGXFSZ, previous_handler_);
  }

 private:
  rlimit previous_{};
  void (*previous_handler_)(int) = nullptr;
};

TEST_F(LocalRequest, a_write_the_system_refuses_half_way_is_a_write_error_and_leaves_no_part) {
  write_text(assets_ / "a.mcaddon", io_test::pattern_bytes(3u << 20));
  const std::string copy = data_ / "a.mcaddon";
  write_text(copy, "the old copy");
  FrameLoop loop(executor_);
  Seen seen;
  loop.start(
      io_test::fetch(loop.engine(), WebRequest::get_to_file(assets_ / "a.mcaddon", copy), seen));
  {
    FileSizeLimit limit(1u << 20);
    loop.step();
  }
  ASSERT_TRUE(seen.finished);
  EXPECT_TRUE(seen.write_error);
  EXPECT_FALSE(seen.network_error);
  EXPECT_EQ(seen.error, "cannot write " + copy + ": File too large");
  EXPECT_EQ(read_text(copy), "the old copy");
  EXPECT_EQ(names_in(data_.path()), std::vector<std::string>{"a.mcaddon"});
}

TEST_F(LocalRequest, a_request_is_released_exactly_once_on_every_way_out) {
  write_text(assets_ / "skin1.png", "skin");
  const std::string skin = assets_ / "skin1.png";
  {
    WebRequest unsent = WebRequest::get(skin);
    EXPECT_EQ(WebRequest::live_count(), 1);
    WebRequest moved = std::move(unsent);
    EXPECT_EQ(WebRequest::live_count(), 1) << "a moved-from request is not a live one";
    moved = WebRequest::get(skin);  // the request it held is released
    EXPECT_EQ(WebRequest::live_count(), 1);
  }
  EXPECT_EQ(WebRequest::live_count(), 0);

  FrameLoop loop(executor_);
  Seen completed;
  loop.start(io_test::fetch(loop.engine(), WebRequest::get(skin), completed));
  EXPECT_EQ(WebRequest::live_count(), 1);
  loop.step();
  ASSERT_TRUE(completed.finished);
  EXPECT_EQ(WebRequest::live_count(), 0) << "a sequence that ended released its request";

  Seen disposed;
  loop.start(io_test::fetch(loop.engine(), WebRequest::get(skin), disposed));
  loop.engine().scheduler().stop_all();
  EXPECT_EQ(WebRequest::live_count(), 0) << "a disposed sequence released its request";
  loop.step();
  EXPECT_FALSE(disposed.finished);

  {
    FrameLoop ending(executor_);
    Seen pending;
    ending.start(io_test::fetch(ending.engine(), WebRequest::get(skin), pending));
    EXPECT_EQ(WebRequest::live_count(), 1);
  }
  EXPECT_EQ(WebRequest::live_count(), 0) << "an engine that went away released its requests";
  io::pump();  // the transfers left behind complete into nothing
  EXPECT_EQ(executor_.pending(), 0u);
}

TEST(ThreadedRequest, a_transfer_finished_on_a_worker_is_seen_and_committed_only_at_a_pump) {
  io_test::ScratchFolder folder;
  write_text(folder / "skin1.png", "skin");
  testing_support::Waker waker;  // a sleeping host loop is woken when a transfer is ready
  io::ThreadedExecutor executor(3, waker.callback());
  io::ScopedExecutor installed(executor);

  WebRequest copy = WebRequest::get_to_file(folder / "skin1.png", folder / "copy.png");
  (void)copy.send();
  ASSERT_TRUE(waker.wait_beyond(0)) << "no wake-up in 10 s";
  ASSERT_TRUE(executor.wait_ready(std::chrono::seconds(20))) << "waited 20 s for a worker";
  EXPECT_FALSE(copy.is_done());
  EXPECT_FALSE(io::file_exists(folder / "copy.png"));
  executor.pump();
  ASSERT_TRUE(copy.is_done());
  EXPECT_FALSE(copy.is_write_error()) << copy.error();
  EXPECT_EQ(read_text(folder / "copy.png"), "skin");
  EXPECT_EQ(names_in(folder.path()), (std::vector<std::string>{"copy.png", "skin1.png"}));

  WebRequest get = WebRequest::get(folder / "skin1.png");
  (void)get.send();
  ASSERT_TRUE(waker.wait_beyond(1)) << "no wake-up in 10 s";
  ASSERT_TRUE(executor.wait_ready(std::chrono::seconds(20))) << "waited 20 s for a worker";
  EXPECT_FALSE(get.is_done());
  EXPECT_EQ(get.text(), "");
  executor.pump();
  ASSERT_TRUE(get.is_done());
  EXPECT_EQ(get.text(), "skin");
  EXPECT_EQ(executor.pending(), 0u);
}

TEST(ThreadedRequest, a_copy_destroyed_while_it_runs_stops_and_leaves_nothing) {
  io_test::ScratchFolder folder;
  write_text(folder / "a.mcaddon", io_test::pattern_bytes(32u << 20));
  write_text(folder / "data/a.mcaddon", "the old copy");
  {
    io::ThreadedExecutor executor;
    io::ScopedExecutor installed(executor);
    WebRequest copy = WebRequest::get_to_file(folder / "a.mcaddon", folder / "data/a.mcaddon");
    (void)copy.send();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }  // the request goes first, then the executor waits for its workers
  EXPECT_EQ(WebRequest::live_count(), 0);
  EXPECT_EQ(read_text(folder / "data/a.mcaddon"), "the old copy");
  EXPECT_EQ(names_in(folder / "data"), std::vector<std::string>{"a.mcaddon"});
}

}  // namespace
