// A build without an http client: a request for a web address fails at once as a network error
// that names the address (never its password) and says why, with no body.
#include <gtest/gtest.h>

#include "io_test_support.hpp"

namespace io = engine::io;
using io::WebRequest;
using io_test::FrameLoop;
using io_test::Seen;

namespace {

TEST(HttpUnavailable, a_web_address_fails_cleanly_and_says_why) {
  io::DeterministicExecutor executor;
  for (const std::string url :
       {"https://example.org/frog.gif", "http://user:s3cret@example.org/frog.gif"}) {
    SCOPED_TRACE(url);
    FrameLoop loop(executor);
    Seen seen;
    loop.start(io_test::fetch_text(loop.engine(), WebRequest::get(url), seen));
    ASSERT_TRUE(loop.run_until([&] { return seen.finished; }));
    EXPECT_TRUE(seen.network_error);
    EXPECT_FALSE(seen.http_error);
    EXPECT_EQ(seen.error, std::string("cannot get ") +
                              (url.starts_with("https") ? url : "http://example.org/frog.gif") +
                              ": this build has no http client (configure with -DADDON_HTTP=ON "
                              "for one)");
    EXPECT_TRUE(seen.body.empty());
  }
  EXPECT_EQ(WebRequest::live_count(), 0);
}

}  // namespace
