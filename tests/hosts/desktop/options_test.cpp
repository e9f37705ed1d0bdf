// The desktop host's command line: defaults, every option, and the errors that exit with 2.
#include "hosts/desktop/options.hpp"

#include <gtest/gtest.h>

namespace {

using desktop::parse_options;
using Outcome = desktop::ParsedOptions::Outcome;

// Feeds argument lists, without a program name, to desktop::parse_options and checks what comes
// back. The outcome says which other part matters: Run goes with filled options, Error with a
// message, and Help and Version stand by themselves. The tests go from the defaults through
// accepted spellings and the file argument to the early exits and the refused input. No test
// depends on another, since each call is given its whole command line.
TEST(DesktopOptions, default_to_an_android_phone_window_on_scene_zero) {
  const auto parsed = parse_options({});
  ASSERT_EQ(parsed.outcome, Outcome::Run);
  EXPECT_EQ(parsed.options.scene, 0);
  EXPECT_EQ(parsed.options.platform, platform::RuntimePlatform::Android);
  // Tests as false while unset, so a caller can tell "no language asked for" from a chosen code
  // such as "ru".
  EXPECT_FALSE(parsed.options.language);
  EXPECT_EQ(parsed.options.width, 540);
  EXPECT_EQ(parsed.options.height, 960);
  // A limit of 0 is refused as input further down, so a false value in a Run result means that the
  // option was not given.
  EXPECT_FALSE(parsed.options.quit_after_frames);
  EXPECT_EQ(parsed.options.consent_zone, platform::ConsentZone::GDPR);
}

TEST(DesktopOptions, read_every_option_in_both_spellings) {
  // Mixes the two spellings on purpose: "--scene" "90" takes its value from the next word, while
  // "--data=/d" carries it after the equals sign. Both must work within one command line.
  const auto parsed = parse_options({"--scene", "90", "--platform=windows-editor", "--language",
                                     "ru", "--assets", "/a", "--data=/d", "--size", "333x777",
                                     "--quit-after-frames", "30", "--consent-zone=none"});
  ASSERT_EQ(parsed.outcome, Outcome::Run) << parsed.message;
  const auto& o = parsed.options;
  EXPECT_EQ(o.scene, 90);
  EXPECT_EQ(o.platform, platform::RuntimePlatform::WindowsEditor);
  EXPECT_EQ(o.language, "ru");
  EXPECT_EQ(o.assets, "/a");
  EXPECT_EQ(o.data, "/d");
  EXPECT_EQ(o.width, 333);
  EXPECT_EQ(o.height, 777);
  EXPECT_EQ(o.quit_after_frames, 30u);
  EXPECT_EQ(o.consent_zone, platform::ConsentZone::None);
}

TEST(DesktopOptions, take_one_file_to_install_after_the_options_or_after_a_double_dash) {
  EXPECT_EQ(parse_options({"--language", "ru", "/tmp/Downloads/a.mcpack"}).options.file,
            "/tmp/Downloads/a.mcpack");
  // After "--" a leading dash no longer marks an option, so "-odd name.mcaddon" is taken whole as
  // the file, space included.
  EXPECT_EQ(parse_options({"--", "-odd name.mcaddon"}).options.file, "-odd name.mcaddon");
  EXPECT_EQ(parse_options({}).options.file, "");
  // The outcome is Version and not Error, so the unknown word after --version does not count.
  EXPECT_EQ(parse_options({"--version", "--bogus"}).outcome, Outcome::Version);
}

TEST(DesktopOptions, ask_for_help_before_anything_else_is_checked) {
  EXPECT_EQ(parse_options({"--help"}).outcome, Outcome::Help);
  // The help request wins even with a valid option before it and an unknown one after it.
  EXPECT_EQ(parse_options({"--scene", "1", "-h", "--bogus"}).outcome, Outcome::Help);
  const std::string text = desktop::usage();
  for (const char* option :
       {"--scene", "--platform", "--language", "--assets", "--data", "--size",
        "--quit-after-frames", "--consent-zone", "--help", "--version", "FILE"}) {
    // Looks only for the name somewhere in the text, so the wording and layout of the help can
    // change freely.
    EXPECT_NE(text.find(option), std::string::npos) << option;
  }
}

TEST(DesktopOptions, reject_bad_input_with_a_message_naming_the_option) {
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  // Messages are fragments, which is why some stop in the middle of a sentence. The sizes fail for
  // different reasons: "540" has no height, "10x10" has the right form but lies below 90x160, and
  // "540x960x2" has a part too many. The scene 99999999999 is all digits but exceeds a 32-bit int,
  // whose largest value is 2147483647.
  const Case cases[] = {
      {{"--bogus"}, "unknown option --bogus"},
      {{"a.mcpack", "b.mcpack"}, "unexpected argument b.mcpack (one file at a time"},
      {{"--", ""}, "the file to install is an empty name"},
      {{"--scene"}, "--scene needs a value"},
      {{"--scene", "-1"}, "--scene takes a build index"},
      {{"--scene", "2x"}, "--scene takes a build index (0 or more), not \"2x\""},
      {{"--platform", "Android"}, "--platform takes android, windows-editor"},
      {{"--language", "english"}, "--language takes an ISO 639-1 code"},
      {{"--language", "RU"}, "--language takes an ISO 639-1 code"},
      {{"--assets="}, "--assets needs a folder"},
      {{"--size", "540"}, "--size takes WIDTHxHEIGHT"},
      {{"--size", "10x10"}, "--size takes WIDTHxHEIGHT from 90x160"},
      {{"--size", "540x960x2"}, "--size takes WIDTHxHEIGHT"},
      {{"--quit-after-frames", "0"}, "--quit-after-frames takes a number of frames"},
      {{"--quit-after-frames", "-3"}, "--quit-after-frames takes a number of frames"},
      {{"--consent-zone", "GDPR"}, "--consent-zone takes gdpr or none, not \"GDPR\""},
      // Numbers are whole words: no NaN, infinity, overflow, trailing text or empty word.
      {{"--scene", "nan"}, "--scene takes a build index (0 or more), not \"nan\""},
      {{"--scene", "99999999999"}, "--scene takes a build index (0 or more), not \"99999999999\""},
      {{"--scene", ""}, "--scene takes a build index (0 or more), not \"\""},
      {{"--size", "inf x960"}, "--size takes WIDTHxHEIGHT"},
      {{"--size", "1e999x960"}, "--size takes WIDTHxHEIGHT"},
      {{"--size", "540x960abc"}, "--size takes WIDTHxHEIGHT"},
      {{"--quit-after-frames", "1e3"},
       "--quit-after-frames takes a number of frames (1 or more), not \"1e3\""},
      {{"--quit-after-frames", "99999999999999999999"},
       "--quit-after-frames takes a number of frames"},
  };
  for (const Case& c : cases) {
    // Names the failing row by its first word, so a row needs at least one argument.
    SCOPED_TRACE(c.args.front());
    const auto parsed = parse_options(c.args);
    EXPECT_EQ(parsed.outcome, Outcome::Error);
    EXPECT_NE(parsed.message.find(c.message), std::string::npos) << parsed.message;
  }
}

}  // namespace
