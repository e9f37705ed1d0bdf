// The link check both hosts apply: only https, http and market links reach the system, nothing
// that could split the opener's argument, and every refusal is logged with its reason.
#include "platform/url.hpp"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/log.hpp"

namespace {

TEST(UrlCheck, opens_only_the_schemes_the_app_opens_and_logs_every_refusal) {
  struct Case {
    std::string url;
    const char* refusal;  // a part of the reason; nullptr when the link opens
  };
  const Case cases[] = {
      {"https://example.org/privacy-policy.html", nullptr},
      {"http://example.org/privacy", nullptr},
      {"market://details?id=org.example.app", nullptr},
      {"HTTPS://EXAMPLE.ORG/", nullptr},
      {"file:///etc/passwd", "scheme \"file\" is not one the app opens"},
      {"javascript:alert(1)", "scheme \"javascript\""},
      {"mailto:someone@example.org", "scheme \"mailto\""},
      {"intent://scan#Intent;scheme=zxing;end", "scheme \"intent\""},
      {"content://media/external/images/1", "scheme \"content\""},
      {"data:text/html,<script>", "scheme \"data\""},
      {"httpx://example.org", "scheme \"httpx\""},
      {"", "no scheme"},
      {"no-scheme", "no scheme"},
      {"://x", "no scheme"},
      {"https:", "nothing follows the scheme"},
      {"https://example.org/a b", "a space or a control character"},
      {"https://example.org/\n--flag", "a space or a control character"},
      {std::string("https://example.org/\0x", 21), "a space or a control character"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    engine::log::Capture log;
    const bool opened = platform::check_url_to_open(c.url);
    EXPECT_EQ(opened, c.refusal == nullptr);
    if (c.refusal) {
      ASSERT_EQ(log.lines().size(), 1u);
      EXPECT_EQ(log.lines()[0].level, engine::log::Level::Error);
      EXPECT_NE(log.lines()[0].text.find(c.refusal), std::string::npos) << log.lines()[0].text;
      EXPECT_EQ(log.lines()[0].text.find('\n'), std::string::npos) << "one log line";
    } else {
      EXPECT_TRUE(log.lines().empty());
    }
  }
}

}  // namespace
