// A flow command as the runner's table holds it: its words, the group and the help that
// `addon_headless --help` and docs/flows.md show, how many arguments it takes, and either a check
// made when the flow is read and the step that runs it, or (for arguments with values: numbers,
// kinds, sizes) a prepare step that reads those values once, when the flow is read, and makes
// the step that keeps them. Each group of commands is one function in a *_commands.cpp file that
// adds its table:
//
//   runner.add({.name = "wait",
//               .group = CommandGroup::Time,
//               .usage = "wait SECONDS",
//               .help = "run frames until at least SECONDS of simulated time passed",
//               .min_args = 1,
//               .max_args = 1,
//               .prepare = [](const HeadlessHost&, const Args& a) {
//                 return step_with(number_in(a[0], 0, kMaxWaitSeconds),
//                                  [](HeadlessHost& h, double seconds, const Args&) { ... });
//               }});
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/result.hpp"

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
// A step made by a prepare step: it holds the values read from the arguments and gets the
// arguments substituted again when it runs (a text such as ${package} may have changed).
using Step = std::function<Verdict(HeadlessHost& host, const Args& args)>;
using Prepared = engine::Result<Step>;
// Reads the arguments' values (after ${...} substitution) into a step, or says what is wrong.
using PrepareFn = Prepared (*)(const HeadlessHost& host, const Args& args);

// The step of a command with one value: the value's error, or a step that runs
// `act(host, value, args)` with the value read once.
template <typename T, typename Act>
Prepared step_with(engine::Result<T> value, Act act) {
  if (!value) {
    return value.error();
  }
  return Step([value = std::move(value.value()), act](HeadlessHost& host, const Args& args) {
    return act(host, value, args);
  });
}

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
  PrepareFn prepare = nullptr;  // instead of check and run
};

}  // namespace headless
