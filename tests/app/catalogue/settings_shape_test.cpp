// Proves the settings validators reject the malformed values they exist to catch, so that the
// configuration checks built on them cannot pass by accepting everything.
#include "app/catalogue/settings_shape.hpp"

#include <gtest/gtest.h>

#include <string_view>

namespace app {
namespace {

// The input is a view with its own length, so a case can contain a zero byte.
struct Case {
  std::string_view input;
  bool expected;
};

// Five and seven digits both fail, which pins the length from either side. Upper and lower case
// both pass.
TEST(SettingsShape, colour_is_a_hash_and_exactly_six_hex_digits) {
  const Case cases[] = {
      {"#06723E", true},   {"#9dfbcf", true},  {"06723E", false},   {"#06723", false},
      {"#06723E0", false}, {"#06723G", false}, {"# 06723E", false}, {"", false},
  };
  for (const Case& c : cases) {
    // The quotes make an empty input or a stray space visible in a failure message.
    EXPECT_EQ(is_rrggbb_colour(c.input), c.expected) << "\"" << c.input << "\"";
  }
}

// Each rejected key departs from an accepted one in a single respect, either its length or its
// alphabet, so a failure points at the rule that broke.
TEST(SettingsShape, keys_have_their_exact_length_and_alphabet) {
  const std::string_view hex48 = "4b6c0e1f9a2d8e7c5b3a1f0e9d8c7b6a5f4e3d2c1b0a9f8e";
  EXPECT_TRUE(is_lower_hex(hex48, 48));
  // Dropping the first character leaves 47 valid digits, so only the length can cause the refusal.
  EXPECT_FALSE(is_lower_hex(hex48.substr(1), 48)) << "47 characters";
  EXPECT_FALSE(is_lower_hex("4B6C0E1F9A2D8E7C5B3A1F0E9D8C7B6A5F4E3D2C1B0A9F8E", 48)) << "upper";
  EXPECT_FALSE(is_lower_hex("4b6c0e1f9a2d8e7c5b3a1f0e9d8c7b6a5f4e3d2c1b0a9f8g", 48)) << "'g'";

  EXPECT_TRUE(is_upper_alnum("Q7W2E9R4T6Y1U8I3O5P0", 20));
  EXPECT_FALSE(is_upper_alnum("Q7W2E9R4T6Y1U8I3O5P", 20)) << "19 characters";
  EXPECT_FALSE(is_upper_alnum("q7W2E9R4T6Y1U8I3O5P0", 20)) << "lower case";
  EXPECT_FALSE(is_upper_alnum("Q7W2E9R4T6Y1U8I3O5P-", 20)) << "punctuation";
}

// The host may be a single word, and a port may follow it. Refused are an empty host, an empty or
// hyphen-led label, a port that is empty or not all digits, and spaces or line breaks, even when
// the break comes in the path.
TEST(SettingsShape, web_address_needs_http_or_https_and_a_host) {
  const Case cases[] = {
      {"https://example.org/privacy.html", true},
      {"http://example.org", true},
      {"https://example.org:8443/a?b=c#d", true},
      {"https://localhost", true},
      {"ftp://example.org/privacy.html", false},
      {"example.org/privacy.html", false},
      {"https://", false},
      {"https:///privacy.html", false},
      {"https://exa mple.org", false},
      {"https://example..org", false},
      {"https://-example.org", false},
      {"https://example.org:/x", false},
      {"https://example.org:80a", false},
      {"https://example.org/a\nb", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(is_web_address(c.input), c.expected) << "\"" << c.input << "\"";
  }
}

// Empty segments are tried at the start, in the middle and at the end. Digits and underscores are
// allowed inside a segment, but a digit may not begin one, and hyphens and spaces are refused.
TEST(SettingsShape, package_name_is_two_or_more_dotted_segments_starting_with_a_letter) {
  const Case cases[] = {
      {"org.addoncraft.mcpe.addons", true},
      {"com.example_app.v2", true},
      {"addons", false},
      {"org..addons", false},
      {".org.addons", false},
      {"org.addons.", false},
      {"org.2addons", false},
      {"org.add-ons", false},
      {"org.add ons", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(is_java_package_name(c.input), c.expected) << "\"" << c.input << "\"";
  }
}

// The capital in the last segment is what tells a class from a package, so
// "org.addoncraft.contentopener" fails although its segments are well formed. A class without a
// package fails too, and a dollar sign may join a nested class to its outer one.
TEST(SettingsShape, class_name_is_dotted_identifiers_ending_in_a_capitalised_class) {
  const Case cases[] = {
      {"org.addoncraft.contentopener.ContentOpener", true},
      {"org.example.Outer$Inner", true},
      {"ContentOpener", false},
      {"org.addoncraft.contentopener", false},
      {"org.addoncraft..ContentOpener", false},
      {"org.1addoncraft.ContentOpener", false},
      {"org.addoncraft.Content-Opener", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(is_java_class_name(c.input), c.expected) << "\"" << c.input << "\"";
  }
}

// Both kinds of slash are refused, as are the names "." and "..". A leading dot alone is fine, so
// ".png" passes.
TEST(SettingsShape, plain_file_name_cannot_leave_its_folder) {
  // The case with a zero byte gives its length of 3 explicitly; built from the bare literal, the
  // view would end after "a" and test an ordinary name.
  const Case cases[] = {
      {"dragon_mounts.mcaddon", true},
      {".png", true},
      {"", false},
      {".", false},
      {"..", false},
      {"../dragon_mounts.mcaddon", false},
      {"addons/dragon_mounts.mcaddon", false},
      {"/dragon_mounts.mcaddon", false},
      {"addons\\dragon_mounts.mcaddon", false},
      {std::string_view("a\0b", 3), false},
      {"a\nb", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(is_plain_file_name(c.input), c.expected) << "\"" << c.input << "\"";
  }
}

}  // namespace
}  // namespace app
