// A flow command as the runner's table holds it: its words, the group and the help that
// `addon_headless --help` and docs/flows.md show, how many arguments it takes, a check made when
// the flow is read, and the step that runs it. Each group of commands is one function in a
// *_commands.cpp file that adds its table:
//
//   runner.add({.name = "wait",
//               .group = CommandGroup::Time,
//               .usage = "wait SECONDS",
//               .help = "run frames until at least SECONDS of simulated time passed",
//               .min_args = 1,
//               .max_args = 1,
//               .check = [](const HeadlessHost&, const Args& a) { ... },
//               .run = [](HeadlessHost& h, const Args& a) { ...; return Verdict::pass(); }});
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace headless {

class HeadlessHost;

using Args = std::vector<std::string>;

struct Verdict {
  bool ok = true;
  std::string found;  // what was found instead, for a failed expect or command
  static Verdict pass() { return {}; }
  static Verdict fail(std::string found) { return {false, std::move(found)}; }
};

// An expectation prints its verdict and counts in the summary; an action prints only a failure.
enum class CommandKind { Action, Expect };

// The groups of docs/flows.md, in its order.
enum class CommandGroup { Time, Device, Input, State, Advertising, Consent, Files, Game, Screen };
inline constexpr CommandGroup kCommandGroups[] = {
    CommandGroup::Time,  CommandGroup::Device,      CommandGroup::Input,
    CommandGroup::State, CommandGroup::Advertising, CommandGroup::Consent,
    CommandGroup::Files, CommandGroup::Game,        CommandGroup::Screen};
std::string_view title_of(CommandGroup group);

// A check of the arguments, after ${...} substitution: an error text, or nothing.
using CheckFn = std::optional<std::string> (*)(const HeadlessHost& host, const Args& args);
// The step; the arguments are substituted again when it runs.
using RunFn = Verdict (*)(HeadlessHost& host, const Args& args);

struct Command {
  std::string_view name;  // one or two words: "tap", "expect shown"
  CommandGroup group = CommandGroup::Time;
  std::string_view usage;  // the whole line as written: "drag NAME DX DY"
  std::string_view help;   // one line
  CommandKind kind = CommandKind::Action;
  std::size_t min_args = 0;
  std::size_t max_args = 0;
  CheckFn check = nullptr;
  RunFn run = nullptr;
};

}  // namespace headless
