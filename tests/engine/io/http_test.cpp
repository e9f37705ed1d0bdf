// Web requests over http against a server on 127.0.0.1 inside the test: bodies, error statuses,
// redirects, refused connections, and copies that fail or are abandoned half-way.
#include <gtest/gtest.h>

#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)
// From the sanitizer runtime (its header does not ship with every compiler package).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

#include "io_test_support.hpp"
#include "loopback_server.hpp"

namespace io = engine::io;
using io::WebRequest;
using io_test::FrameLoop;
using io_test::LoopbackServer;
using io_test::names_in;
using io_test::read_text;
using io_test::Seen;
using io_test::write_text;

namespace {

// Bytes the process holds from the heap now.
std::size_t heap_in_use() {
#if defined(__SANITIZE_ADDRESS__)
  // The address sanitizer replaces malloc, so the C library's own statistics would not see these
  // allocations.
  return __sanitizer_get_current_allocated_bytes();
#else
  const struct mallinfo2 info = ::mallinfo2();
  // Large blocks are mapped on their own and counted in hblkhd, not in uordblks. Without the
  // second term a huge reservation, the very thing this is used to find, could be missed.
  return info.uordblks + info.hblkhd;
#endif
}

const std::string kPicture = io_test::pattern_bytes(600000, 7);
// Half of kPicture's 600000 bytes: where the held and the cut answers stop, so a client has a real
// part in hand but not the whole.
constexpr std::size_t kHalf = 300000;

// Every path the server knows, with its canned answer. The table is handed over when the fixture
// builds the server, so a new test path must be added here.
std::map<std::string, LoopbackServer::Answer> answers() {
  std::map<std::string, LoopbackServer::Answer> a;
  a["/hello"] = LoopbackServer::answer(200, "OK", "hello over http");
  a["/frog.gif"] = LoopbackServer::answer(200, "OK", kPicture);
  a["/empty"] = LoopbackServer::answer(200, "OK", "");
  a["/moved"] = LoopbackServer::answer(302, "Found", "", "Location: /hello\r\n");
  // A redirect that leaves http for a file on this machine, which a client following blindly would
  // read and return as the body.
  a["/to-local"] = LoopbackServer::answer(302, "Found", "", "Location: file:///etc/hostname\r\n");
  // The error page has text of its own, so a test can see whether it slips through as if it were
  // the body asked for.
  a["/gone"] = LoopbackServer::answer(404, "Not Found", "<html>an error page</html>");
  a["/broken"] = LoopbackServer::answer(500, "Internal Server Error", "oops");
  auto held = LoopbackServer::answer(200, "OK", kPicture);
  // The server stops after this many bytes until go_on() is called, which lets a test act at a
  // known point of the transfer.
  held.hold_at = kHalf;
  a["/held.gif"] = held;
  auto cut = LoopbackServer::answer(200, "OK", kPicture);
  cut.cut_at = kHalf;
  a["/cut.gif"] = cut;
  // Announces 400 MiB, sends a little and waits.
  LoopbackServer::Answer liar;
  // Written out by hand so that the announced length can disagree with the body: 419430400 is 400
  // * 1024 * 1024, while only 4096 bytes exist.
  liar.head = "HTTP/1.1 200 OK\r\nContent-Length: 419430400\r\nConnection: close\r\n\r\n";
  liar.body = std::string(4096, 'x');
  liar.hold_at = 1024;
  a["/liar"] = liar;
  // 200 bytes at 100 ms each take about 20 s, long enough to tell a request that was given up from
  // one that ran to its end.
  auto trickle = LoopbackServer::answer(200, "OK", std::string(200, 't'));
  trickle.trickle_ms = 100;  // 10 bytes a second
  a["/trickle"] = trickle;
  return a;
}

class HttpRequest : public testing::Test {
 protected:
  // Runs after the test body's own loops and results are gone but before the fixture's members are
  // destroyed, so a request still alive here has been leaked.
  void TearDown() override { EXPECT_EQ(WebRequest::live_count(), 0); }

  // A temporary file beside the copy holds at least `bytes`: the transfer is under way.
  bool wait_for_partial_copy(FrameLoop& loop, std::size_t bytes) {
    // Looks again on each pass of the loop and gives false if the time runs out first, so callers
    // must check the result.
    return loop.run_until([&] {
      for (const auto& name : names_in(data_.path())) {
        std::error_code gone;  // the file may be renamed or removed while we look
        // On failure this overload of file_size does not throw but returns the largest possible
        // number, which would pass the comparison; the error code has to be tested as well.
        if (name.ends_with(".part") && std::filesystem::file_size(data_ / name, gone) >= bytes &&
            !gone) {
          return true;
        }
      }
      return false;
    });
  }

  // Members are destroyed in reverse order: the executor goes first and waits for its workers
  // while the server and the folder they use still exist.
  io_test::ScratchFolder data_;
  io_test::FaultGuard fault_guard_;
  LoopbackServer server_{answers()};
  io::DeterministicExecutor executor_;
};

// The two error flags tell who failed: http_error means that a server answered with an error
// status, network_error that no complete answer came. The code is the final one, so the followed
// redirect reports 200 and not 302.
TEST_F(HttpRequest, an_answer_is_its_body_or_an_error_named_by_status_line_and_address) {
  ASSERT_NE(server_.port(), 0) << "no loopback socket";
  const struct {
    std::string path;
    long code;
    bool http_error;
    bool network_error;
    std::string body;
    std::string error;
  } cases[] = {
      {"/hello", 200, false, false, "hello over http", ""},
      {"/empty", 200, false, false, "", ""},
      {"/moved", 200, false, false, "hello over http", ""},  // the redirect is followed
      {"/gone", 404, true, false, "", "HTTP/1.1 404 Not Found (" + server_.url("/gone") + ")"},
      {"/broken", 500, true, false, "",
       "HTTP/1.1 500 Internal Server Error (" + server_.url("/broken") + ")"},
  };
  for (const auto& c : cases) {
    FrameLoop loop(executor_);
    Seen seen;
    loop.start(io_test::fetch_text(loop.engine(), WebRequest::get(server_.url(c.path)), seen));
    ASSERT_TRUE(loop.run_until([&] { return seen.finished; })) << "waited 20 s for " << c.path;
    EXPECT_EQ(seen.code, c.code) << c.path;
    EXPECT_EQ(seen.http_error, c.http_error) << c.path;
    EXPECT_EQ(seen.network_error, c.network_error) << c.path;
    // For the two error statuses this is empty although the server sent a page; the status line
    // goes into the error instead.
    EXPECT_EQ(seen.body, c.body) << c.path;
    EXPECT_EQ(seen.error, c.error) << c.path;
  }
}

TEST_F(HttpRequest, a_redirect_to_anything_but_http_is_refused_and_reads_no_local_file) {
  FrameLoop loop(executor_);
  Seen seen;
  loop.start(io_test::fetch_text(loop.engine(), WebRequest::get(server_.url("/to-local")), seen));
  ASSERT_TRUE(loop.run_until([&] { return seen.finished; }));
  EXPECT_TRUE(seen.network_error);
  EXPECT_EQ(seen.body, "");
  // The message names the address that was asked for, not the one it was redirected to. Only its
  // start is compared, as the rest is the client's own wording.
  EXPECT_TRUE(seen.error.starts_with("cannot get " + server_.url("/to-local") + ": "))
      << seen.error;
}

TEST_F(HttpRequest, an_address_nobody_answers_on_is_a_network_error_that_names_it_but_no_password) {
  // A port that was just free: nothing listens on it.
  int closed_port = 0;
  {
    // A server with no answers is used just to be given a port, which its destructor frees again
    // at the end of the block.
    LoopbackServer gone{{}};
    closed_port = gone.port();
  }
  const std::string address = "127.0.0.1:" + std::to_string(closed_port) + "/frog.gif";
  // Both spellings must produce the same message, so the expected text is built from the bare
  // address: the user and password have to be cut out before the address is reported.
  for (const std::string& url : {"http://" + address, "http://user:s3cret@" + address}) {
    FrameLoop loop(executor_);
    Seen seen;
    loop.start(io_test::fetch_text(loop.engine(), WebRequest::get(url), seen));
    ASSERT_TRUE(loop.run_until([&] { return seen.finished; }));
    EXPECT_TRUE(seen.network_error);
    EXPECT_FALSE(seen.http_error);
    // No status line ever arrived, so there is no code to report.
    EXPECT_EQ(seen.code, 0);
    EXPECT_TRUE(seen.error.starts_with("cannot get http://" + address + ": ")) << seen.error;
  }
}

TEST_F(HttpRequest, get_to_file_writes_exactly_the_body_and_an_error_or_cut_answer_nothing) {
  const std::string copy = data_ / "frogGIF.gif";
  write_text(copy, "the old copy");
  // The element type is std::string and not auto, which would give a char pointer; the ==
  // comparisons below then compare text and not addresses.
  for (const std::string path : {"/gone", "/cut.gif"}) {
    FrameLoop loop(executor_);
    Seen seen;
    loop.start(
        io_test::fetch(loop.engine(), WebRequest::get_to_file(server_.url(path), copy), seen));
    ASSERT_TRUE(loop.run_until([&] { return seen.finished; }));
    EXPECT_EQ(seen.http_error, path == "/gone");
    EXPECT_EQ(seen.network_error, path == "/cut.gif") << seen.error;
    EXPECT_EQ(read_text(copy), "the old copy") << "an error page or a part is never the copy";
    EXPECT_EQ(names_in(data_.path()), std::vector<std::string>{"frogGIF.gif"});
  }
  // The picture replaces the old copy, then the empty body replaces the picture. A body of no
  // bytes is a valid answer and must leave an empty file, not be mistaken for a failure.
  for (const std::string path : {"/frog.gif", "/empty"}) {
    FrameLoop loop(executor_);
    Seen seen;
    loop.start(
        io_test::fetch(loop.engine(), WebRequest::get_to_file(server_.url(path), copy), seen));
    ASSERT_TRUE(loop.run_until([&] { return seen.finished; }));
    EXPECT_FALSE(seen.network_error || seen.http_error || seen.write_error) << seen.error;
    // Compared inside EXPECT_TRUE so that a mismatch does not print 600000 bytes.
    EXPECT_TRUE(read_text(copy) == (path == "/empty" ? "" : kPicture)) << path;
    EXPECT_EQ(names_in(data_.path()), std::vector<std::string>{"frogGIF.gif"});
  }
}

TEST_F(HttpRequest, a_disk_that_fills_half_way_through_a_copy_keeps_the_old_copy_and_no_part) {
  const std::string copy = data_ / "frogGIF.gif";
  write_text(copy, "the old copy");
  FrameLoop loop(executor_);
  Seen seen;
  loop.start(
      io_test::fetch(loop.engine(), WebRequest::get_to_file(server_.url("/held.gif"), copy), seen));
  // One byte on disk is enough: it proves that the temporary file was opened and written before
  // the fault, so the failure falls in the middle of the copy and not at its start.
  ASSERT_TRUE(wait_for_partial_copy(loop, 1)) << "waited 20 s for the first half";

  // The fault must be set before the server goes on, or the second half could be written while the
  // disk still has room.
  io::set_write_fault_folder(data_.path());
  server_.go_on();
  ASSERT_TRUE(loop.run_until([&] { return seen.finished; })) << "waited 20 s for the second half";
  EXPECT_TRUE(seen.write_error);
  // The transfer itself was sound, so the failure is put down to the disk alone.
  EXPECT_FALSE(seen.network_error);
  EXPECT_EQ(seen.error, "cannot write " + copy + ": No space left on device");
  EXPECT_EQ(read_text(copy), "the old copy");
  EXPECT_EQ(names_in(data_.path()), std::vector<std::string>{"frogGIF.gif"});
}

TEST_F(HttpRequest, a_copy_disposed_half_way_stops_its_transfer_and_leaves_the_old_copy) {
  const std::string copy = data_ / "frogGIF.gif";
  write_text(copy, "the old copy");
  {
    // This executor is local, in place of the fixture's, so that leaving the block waits for the
    // worker before the folder is examined. It is declared before the loop and so outlives it.
    io::DeterministicExecutor executor;
    FrameLoop loop(executor);
    Seen seen;
    loop.start(io_test::fetch(loop.engine(),
                              WebRequest::get_to_file(server_.url("/held.gif"), copy), seen));
    ASSERT_TRUE(wait_for_partial_copy(loop, 1)) << "waited 20 s for the first half";
    // go_on() is never called here: the server still holds the second half back, so the worker has
    // to notice the disposal while no bytes are arriving.
    loop.engine().scheduler().stop_all();  // the sequence is disposed of at its wait
    EXPECT_EQ(WebRequest::live_count(), 0);
    // The sequence was ended at its wait, so the code after it, which would have filled in the
    // result, did not run.
    EXPECT_FALSE(seen.finished);
  }  // the executor waits for its worker, which gives the transfer up
  EXPECT_EQ(read_text(copy), "the old copy");
  EXPECT_EQ(names_in(data_.path()), std::vector<std::string>{"frogGIF.gif"});
}

// --- limits: memory, speed, the client's own set-up

TEST_F(HttpRequest, an_announced_length_reserves_little_and_a_limit_refuses_it_unread) {
  const std::size_t before = heap_in_use();
  {
    FrameLoop loop(executor_);
    Seen seen;
    loop.start(io_test::fetch_text(loop.engine(), WebRequest::get(server_.url("/liar")), seen));
    // While the server holds the rest back, the request keeps what it got, not what was promised.
    loop.run_until([] { return false; }, std::chrono::milliseconds(500));
    EXPECT_FALSE(seen.finished);
    // 8 MiB leaves room for the client's own buffers and is far below the announced 400 MiB.
    EXPECT_LT(heap_in_use(), before + (std::size_t{8} << 20)) << "reserved on the server's word";
    // The server sends what is left of its 4096 bytes and ends, far short of the announced length.
    server_.go_on();
    ASSERT_TRUE(loop.run_until([&] { return seen.finished; }));
    EXPECT_TRUE(seen.network_error) << "the answer ended short of its length";
  }
  // A caller that knows what the body can be refuses the announcement before reading it.
  io::RequestLimits limits;
  // 65536 bytes against a picture of 600000. The limit and the word in `what` both appear in the
  // message, as "64 KiB" and "a picture".
  limits.max_bytes = 64 * 1024;
  limits.what = "picture";
  FrameLoop loop(executor_);
  Seen seen;
  loop.start(
      io_test::fetch_text(loop.engine(), WebRequest::get(server_.url("/frog.gif"), limits), seen));
  ASSERT_TRUE(loop.run_until([&] { return seen.finished; }));
  EXPECT_TRUE(seen.rejected);
  EXPECT_EQ(seen.error,
            "refused " + server_.url("/frog.gif") + ": more than the 64 KiB a picture can be");
  EXPECT_EQ(seen.body, "");
}

TEST_F(HttpRequest, a_transfer_slower_than_the_floor_for_the_period_is_given_up) {
  io::RequestLimits limits;
  // The trickle brings 10 bytes a second, a tenth of this floor, so it should be dropped soon
  // after the first second.
  limits.min_bytes_per_second = 100;
  limits.slow_seconds = 1;
  FrameLoop loop(executor_);
  Seen seen;
  const auto start = std::chrono::steady_clock::now();
  loop.start(
      io_test::fetch_text(loop.engine(), WebRequest::get(server_.url("/trickle"), limits), seen));
  ASSERT_TRUE(loop.run_until([&] { return seen.finished; })) << "a trickle held the request";
  // The full body would take about 20 s, so ending within 10 s shows that the request was given up
  // and did not just finish.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
  EXPECT_TRUE(seen.network_error);
  EXPECT_TRUE(seen.error.starts_with("cannot get " + server_.url("/trickle") + ": ")) << seen.error;
  // Ties the failure to the speed limit; a refused or broken connection would also set
  // network_error.
  EXPECT_NE(seen.error.find("too slow"), std::string::npos) << seen.error;
  // The bytes that did arrive are not passed on as if they were the answer.
  EXPECT_EQ(seen.body, "");
}

TEST_F(HttpRequest, an_option_the_http_client_refuses_fails_the_request_at_set_up) {
  // libcurl refuses a URL longer than it takes (8 MB); nothing is sent.
  const std::string huge = server_.url("/") + std::string(9'000'000, 'a');
  FrameLoop loop(executor_);
  Seen seen;
  loop.start(io_test::fetch_text(loop.engine(), WebRequest::get(huge), seen));
  ASSERT_TRUE(loop.run_until([&] { return seen.finished; }));
  EXPECT_TRUE(seen.network_error);
  // Searched for and not compared from the start, because the message can carry the whole address,
  // which is also why only its tail is printed on failure.
  EXPECT_NE(seen.error.find(": the http client refused its option URL: "), std::string::npos)
      << seen.error.substr(seen.error.size() - 120);
  EXPECT_EQ(server_.served(), 0);
}

}  // namespace
