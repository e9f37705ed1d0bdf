// The flow runner's contract: the summary is the last line, after the run's teardown; values
// are substituted before any check of their form; every numeric argument is read strictly; every
// command carries its usage and help, and docs/flows.md documents each one.
#include "hosts/headless/flow_runner.hpp"

#include <gtest/gtest.h>

#include <stdexcept>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "hosts/core/smoke_scene.hpp"
#include "hosts/headless/flow_values.hpp"
#include "hosts/headless/headless_host.hpp"
#include "hosts/headless/options.hpp"

namespace {

// Drives the headless host and its flow runner in-process with short flow texts and checks exit
// codes and printed output. A flow is first read into steps and then run: 0 means that it passed,
// and 2 that reading failed before any step. Most tests go through HeadlessHost::run_text, which
// does both; one uses a FlowRunner directly to see the two stages apart. The last two tests cover
// the command-line options and compare the command list with the help text and the written
// reference.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    lines.push_back(line);
  }
  return lines;
}

headless::HeadlessHost::Options main_scene() {
  headless::HeadlessHost::Options options;
  options.scene = 2;
  // Joined by literal concatenation, so ADDON_PACKAGE_DIR has to be defined as a quoted string.
  options.assets_source = ADDON_PACKAGE_DIR "/assets";
  return options;
}

TEST(FlowRunner, the_summary_is_the_last_line_after_the_teardown_of_the_run) {
  std::ostringstream out;
  headless::HeadlessHost host(main_scene(), out);
  // EndRun makes the teardown part of this call, so its output is already in `out` when the lines
  // are checked.
  ASSERT_EQ(host.run_text("wait 1\nexpect scene 2\n", "end.flow",
                          headless::HeadlessHost::AfterFlow::EndRun),
            0)
      << out.str();
  // The newline that ends the output adds no empty entry here, so back() is the last printed line
  // itself.
  const auto lines = lines_of(out.str());
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(), "1 passed, 0 failed");
  // The main scene's teardown speaks to the SDKs; those lines come before the summary.
  EXPECT_NE(out.str().find(" SDK consent.cancelConsentInfoUpdate\n"), std::string::npos)
      << out.str();
}

TEST(FlowRunner, substitutions_are_made_before_an_argument_s_form_is_checked) {
  std::ostringstream out;
  headless::HeadlessHost host(main_scene(), out);
  // The raw word ${AppConfig.TitleColor} does not have the form of a colour. The flow can pass
  // only if the field's value is put in before the argument is checked.
  EXPECT_EQ(host.run_text("wait 1\nexpect color s2Title ${AppConfig.TitleColor}\n", "sub.flow"), 0)
      << out.str();
  // Unknown fields stay parse errors.
  EXPECT_EQ(host.run_text("expect color s2Title ${AppConfig.NoSuchField}\n", "bad.flow"), 2);
  EXPECT_NE(out.str().find("bad.flow:1: unknown field ${AppConfig.NoSuchField}"), std::string::npos)
      << out.str();
}

// A command's values are read once, when the flow is read, and its step keeps them; texts are
// substituted again as the step runs, so a `package` before it shows.
TEST(FlowRunner, values_are_read_once_when_the_flow_is_read_and_texts_again_when_it_runs) {
  // Static, so that the lambdas below can use both without capturing them. They outlive one run of
  // the test, which is why they are reset by hand when the test is repeated in the same process.
  static int prepared = 0;
  static std::vector<std::string> ran;
  prepared = 0;
  ran.clear();
  headless::FlowRunner runner;
  runner.add(
      {.name = "probe",
       .usage = "probe N TEXT",
       .help = "a test probe",
       .min_args = 2,
       .max_args = 2,
       .prepare = [](const headless::HeadlessHost&, const headless::Args& a) -> headless::Prepared {
         // Counts readings, not runs: it goes up once for each `probe` line that the runner reads.
         ++prepared;
         const auto n = headless::int_in(a[0], 0, 9);
         if (!n) {
           // Returning the error instead of a step makes the reading fail; the `probe 10 x` flow
           // below takes this path.
           return n.error();
         }
         // The number is captured as already parsed, while the text comes from run_args, handed
         // over when the step runs. This split is what the test is about.
         return headless::Step(
             [n = n.value()](headless::HeadlessHost&, const headless::Args& run_args) {
               ran.push_back(std::to_string(n) + " " + run_args[1]);
               return headless::Verdict::pass();
             });
       }});
  std::ostringstream out;
  headless::HeadlessHost host(main_scene(), out);
  const auto steps =
      runner.read(host, "probe 3 ${package}\npackage a.b\nprobe 4 ${package}\n", "p.flow", out);
  ASSERT_TRUE(steps) << out.str();
  // Two of the three lines are probes, so the count is 2 before anything has run.
  EXPECT_EQ(prepared, 2);
  // Taken before the run, because the flow's `package a.b` line changes what the device reports.
  const std::string first_package = host.device().package_identifier();
  EXPECT_EQ(runner.run(host, *steps, out).exit_code(), 0) << out.str();
  EXPECT_EQ(prepared, 2) << "read again at run time";
  // Both probes name ${package}, yet the second shows a.b: its text was filled in after the
  // `package` step had run, not when the flow was read.
  EXPECT_EQ(ran, (std::vector<std::string>{"3 " + first_package, "4 a.b"}));

  // 10 is just above the range 0 to 9 that the probe accepts, so read() gives back no steps.
  EXPECT_FALSE(runner.read(host, "probe 10 x\n", "bad.flow", out));
  EXPECT_NE(out.str().find("bad.flow:1: `probe`: "), std::string::npos) << out.str();
  // A command has a run step or a prepare step, never both and never neither.
  EXPECT_THROW(runner.add({.name = "neither", .usage = "neither", .help = "none"}),
               std::logic_error);
}

// Every bad number is a parse error (exit 2) naming the command and the value; nothing runs.
TEST(FlowRunner, numeric_arguments_are_whole_finite_words_in_range) {
  struct Case {
    const char* line;
    const char* message;
  };
  // Covers several ways to be wrong: not finite (nan, inf), too large (1e999 is beyond a double,
  // 1e40 beyond a float though not a double), trailing text (12abc), an empty word, a fraction or
  // exponent where a whole number is due, and values out of range, such as 4000 where 3600 is the
  // limit. Commands with several numbers also name the argument, as in "DX:".
  const Case cases[] = {
      {"wait nan", "`wait`: \"nan\" is not a number from 0 to 1000000"},
      {"wait inf", "`wait`: \"inf\" is not a number"},
      {"wait 1e999", "`wait`: \"1e999\" is not a number"},
      {"wait 12abc", "`wait`: \"12abc\" is not a number"},
      {"wait \"\"", "`wait`: \"\" is not a number"},
      {"wait -1", "`wait`: \"-1\" is not a number"},
      {"frames 1.5", "`frames`: \"1.5\" is not a whole number from 0 to 10000000"},
      {"frames 99999999999", "`frames`: \"99999999999\" is not a whole number"},
      {"drag marker 1e999 0", "`drag`: DX: \"1e999\" is not a number"},
      {"drag marker 0 nan", "`drag`: DY: \"nan\" is not a number"},
      {"expect fill bar inf", "`expect fill`: \"inf\" is not a number"},
      {"expect y bar 1e40", "`expect y`: \"1e40\" is not a number"},
      {"resolution 0x160", "`resolution`: 0x160 is not WIDTHxHEIGHT"},
      {"resolution 100000x160", "`resolution`: 100000x160 is not WIDTHxHEIGHT"},
      {"resolution 90x160x2", "`resolution`: 90x160x2 is not WIDTHxHEIGHT"},
      {"ads latency nan", "`ads latency`: \"nan\" is not a number from 0 to 3600"},
      {"consent latency 4000", "`consent latency`: \"4000\" is not a number from 0 to 3600"},
      {"consent info fail 1e3 \"x\"", "`consent info`: \"1e3\" is not a whole number"},
      {"ad finish nan", "`ad finish`: AMOUNT: \"nan\" is not a number"},
      {"expect ad-calls banner -1", "`expect ad-calls`: \"-1\" is not a whole number"},
      {"expect scene 2x", "`expect scene`: \"2x\" is not a whole number"},
      {"call Smoke.Press 1", "`call`: Smoke.Press takes no argument"},
  };
  headless::HeadlessHost::Options options;
  options.scene = hosts::kSmokeSceneIndex;
  for (const Case& c : cases) {
    std::ostringstream out;
    // A new host for each row keeps the output and the clock of one case out of the next.
    headless::HeadlessHost host(options, out);
    EXPECT_EQ(host.run_text(std::string(c.line) + "\n", "n.flow"), 2) << c.line;
    // The prefix holds the flow's name and the line number, 1 here because each flow is a single
    // line.
    EXPECT_NE(out.str().find(std::string("n.flow:1: ") + c.message), std::string::npos)
        << c.line << "\n"
        << out.str();
    // The clock still at 0 shows that the error came from reading and not from a step that had
    // started.
    EXPECT_EQ(host.now(), 0) << c.line << ": nothing may run";
  }
}

TEST(FlowRunner, options_that_are_not_numbers_name_the_option_and_the_value) {
  struct Case {
    std::vector<std::string> args;
    const char* message;
  };
  // Here 0.5 is a proper number but below the minimum of 1, and " 16" fails for its leading space
  // alone. An option that ends the list gets "needs a value", unlike one followed by an empty
  // word, which is refused as not a number.
  const Case cases[] = {
      {{"--frame-ms", "nan", "f.flow"}, "--frame-ms: \"nan\" is not a number from 1 to 100"},
      {{"--frame-ms", "inf", "f.flow"}, "--frame-ms: \"inf\" is not a number from 1 to 100"},
      {{"--frame-ms", "1e999", "f.flow"}, "--frame-ms: \"1e999\" is not a number"},
      {{"--frame-ms", "12abc", "f.flow"}, "--frame-ms: \"12abc\" is not a number"},
      {{"--frame-ms", "", "f.flow"}, "--frame-ms: \"\" is not a number"},
      {{"--frame-ms", "0.5", "f.flow"}, "--frame-ms: \"0.5\" is not a number from 1 to 100"},
      {{"--frame-ms", " 16", "f.flow"}, "--frame-ms: \" 16\" is not a number"},
      {{"--scene", "-1", "f.flow"}, "--scene: \"-1\" is not a whole number from 0"},
      {{"--scene", "2abc", "f.flow"}, "--scene: \"2abc\" is not a whole number"},
      {{"--scene", "99999999999", "f.flow"}, "--scene: \"99999999999\" is not a whole number"},
      {{"--frame-ms"}, "--frame-ms needs a value"},
      {{"--java", "vm", "f.flow"}, "--java takes inproc or jvm, not vm"},
      {{"--java"}, "--java needs a value"},
  };
  for (const Case& c : cases) {
    const auto parsed = headless::parse_options(c.args, "assets");
    EXPECT_EQ(parsed.outcome, headless::ParsedOptions::Outcome::Error) << c.message;
    EXPECT_NE(parsed.message.find(c.message), std::string::npos)
        << "wanted: " << c.message << "\nfound: " << parsed.message;
  }
  // Shows that the strict reading still lets good values through, and that InProcess is the choice
  // when --java is absent.
  const auto good = headless::parse_options({"--frame-ms", "10", "--scene", "90", "f.flow"}, "a");
  ASSERT_EQ(good.outcome, headless::ParsedOptions::Outcome::Run) << good.message;
  EXPECT_EQ(good.options.frame_ms, 10.0);
  EXPECT_EQ(good.options.scene, 90);
  EXPECT_EQ(good.options.java, headless::HeadlessHost::Options::Java::InProcess);
  const auto jvm = headless::parse_options({"--java", "jvm", "f.flow"}, "a");
  EXPECT_EQ(jvm.options.java, headless::HeadlessHost::Options::Java::Jvm);
}

// docs/flows.md is the reference for a person writing flows: it shows each command's usage as
// `--help` does, so a command added without its entry fails here.
TEST(FlowRunner, every_command_has_help_and_an_entry_in_the_flow_reference) {
  // A runner with nothing added already holds the built-in commands, and those are the ones
  // checked.
  const headless::FlowRunner runner;
  std::ifstream in(ADDON_SOURCE_DIR "/docs/flows.md");
  ASSERT_TRUE(in) << "docs/flows.md is missing";
  std::stringstream reference;
  reference << in.rdbuf();
  const std::string help = headless::usage(runner);
  ASSERT_FALSE(runner.commands().empty());
  for (const headless::Command& command : runner.commands()) {
    const std::string usage(command.usage);
    EXPECT_FALSE(command.help.empty()) << usage;
    // rfind with position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(usage.rfind(std::string(command.name), 0), 0u)
        << "the usage of " << command.name << " starts with its name: " << usage;
    // The two spaces in front tie the match to an indented entry, and the one behind keeps the
    // usage from matching the beginning of a longer word.
    EXPECT_NE(help.find("  " + usage + " "), std::string::npos) << usage << " is not in --help";
    // The backquotes on both sides demand the whole usage, so an entry with a changed or extra
    // argument does not count.
    EXPECT_NE(reference.str().find("`" + usage + "`"), std::string::npos)
        << "docs/flows.md has no entry `" << usage << "`";
  }
}

}  // namespace
