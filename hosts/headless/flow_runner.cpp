// The flow runner: reading, checking, running and summing up a flow.
#include "hosts/headless/flow_runner.hpp"

#include <algorithm>
#include <ostream>
#include <stdexcept>

#include "hosts/headless/headless_host.hpp"

namespace headless {
namespace {

// Reads the text of a flow into steps, plays them on a HeadlessHost and counts the outcome. The
// constructor fills commands_ and the name index by_name_, which match, suggest and help look
// through. read must come first: it checks each line against its command and returns steps only if
// the whole flow is right. run then substitutes the arguments anew and stops at the first failure.
// A step points into commands_, so the runner must outlive its steps, and no command may be added
// while they are in use. edit_distance serves the hint for a mistyped command.
std::size_t edit_distance(const std::string& a, const std::string& b) {
  // One row of the distance table is enough: row[j] is the cost of turning the part of a read so
  // far into the first j characters of b. From an empty part that takes j insertions.
  std::vector<std::size_t> row(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) {
    row[j] = j;
  }
  for (std::size_t i = 1; i <= a.size(); ++i) {
    // Keeps the previous row's value to the upper left, which the next write to the row would
    // destroy.
    std::size_t diag = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t up = row[j];
      // row[j] still belongs to the previous row and stands for a deletion, row[j - 1] is already
      // new and stands for an insertion, and diag is a match or a replacement. Swapped letters
      // cost two edits: "tpa" against "tap" gives 2.
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diag + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diag = up;
    }
  }
  return row[b.size()];
}

}  // namespace

std::string_view title_of(CommandGroup group) {
  switch (group) {
    case CommandGroup::Time:
      return "Time";
    case CommandGroup::Device:
      return "Device";
    case CommandGroup::Input:
      return "Input (each acts in the next frame, as input does)";
    case CommandGroup::State:
      return "Process-wide state";
    case CommandGroup::Advertising:
      return "Advertising network stand-in";
    case CommandGroup::Consent:
      return "Consent manager stand-in";
    case CommandGroup::Files:
      return "Files and the outside world";
    case CommandGroup::Game:
      return "Game folder";
    case CommandGroup::Screen:
      return "Screen";
  }
  // Reached only by a value that is none of the enumerators.
  return "Other";
}

// The order of these calls is the order of commands_, and so the order in which help lists the
// commands within a group.
FlowRunner::FlowRunner() {
  add_time_commands(*this);
  add_device_commands(*this);
  add_input_commands(*this);
  add_state_commands(*this);
  add_ads_commands(*this);
  add_consent_commands(*this);
  add_gallery_commands(*this);
  add_install_commands(*this);
  add_share_commands(*this);
  add_outside_commands(*this);
  add_game_commands(*this);
  add_screen_commands(*this);
}

void FlowRunner::add(Command command) {
  const std::string name(command.name);
  // Comparing the two negations is true when run and prepare are both set or both missing, so
  // exactly one must be given. A check beside prepare is refused too, since prepare reports wrong
  // arguments itself.
  if (command.usage.empty() || command.help.empty() || !command.run == !command.prepare ||
      (command.prepare && command.check)) {
    throw std::logic_error("flow command " + name +
                           " needs its usage, help and either a run step or a prepare step");
  }
  // The size before the push is the index the new command will get. Indexes stay right when the
  // vector grows and moves its elements, which pointers would not.
  if (!by_name_.emplace(name, commands_.size()).second) {
    throw std::logic_error("flow command " + name + " is registered twice");
  }
  commands_.push_back(command);
}

std::string FlowRunner::help() const {
  std::string text = "Flow commands:\n";
  for (const CommandGroup group : kCommandGroups) {
    bool titled = false;
    for (const Command& command : commands_) {
      if (command.group != group) {
        continue;
      }
      // The title waits for the first command of its group, so a group without commands leaves no
      // empty heading.
      if (!titled) {
        text += "\n" + std::string(title_of(group)) + "\n";
        titled = true;
      }
      std::string usage(command.usage);
      // Pads the usage to 36 columns but keeps at least two spaces before the help: 10 characters
      // become 36, while 40 become 42.
      usage.resize(std::max<std::size_t>(usage.size() + 2, 36), ' ');
      text += "  " + usage + std::string(command.help) + "\n";
    }
  }
  return text;
}

// Goes through the word once from left to right. Inserted text is not searched again, so a value
// that itself contains "${" comes out as it is.
engine::Result<std::string> substitute(const HeadlessHost& host, const std::string& word) {
  std::string out;
  std::size_t pos = 0;
  while (true) {
    const std::size_t open = word.find("${", pos);
    if (open == std::string::npos) {
      out += word.substr(pos);
      return out;
    }
    const std::size_t close = word.find('}', open);
    if (close == std::string::npos) {
      return engine::make_error("unclosed ${ in " + word);
    }
    out += word.substr(pos, open - pos);
    // Skips the two characters of "${". In "a${data}b" open is 1 and close is 7, so the key is the
    // 4 characters from 3, "data", and the search goes on at 8.
    const std::string key = word.substr(open + 2, close - open - 2);
    const std::string prefix = "AppConfig.";
    if (key == "package") {
      out += host.device().package_identifier();
    } else if (key == "data") {
      out += host.data_folder();
    } else if (key == "assets") {
      // rfind with position 0 looks at the start of the key only, so this branch takes the keys
      // that do not begin with "AppConfig.".
      out += host.assets_folder();
    } else if (key.rfind(prefix, 0) != 0) {
      return engine::make_error("unknown substitution ${" + key +
                                "} (use ${AppConfig.FIELD}, ${package}, ${data} or ${assets})");
    } else if (const std::string* value = host.app_config_lookup
                                              ? host.app_config_lookup(key.substr(prefix.size()))
                                              : nullptr) {
      out += *value;
    } else {
      // A host without a lookup function ends here as well, just like a field that the lookup does
      // not know.
      return engine::make_error("unknown field ${" + key + "}");
    }
    pos = close + 1;
  }
}

// Tries two words before one, so a longer name wins over a command named by its first word alone.
// `wait 5` looks for "wait 5", then finds "wait" and sets arg_start to 1. The line must have at
// least one word, and arg_start is left alone when nothing matches.
const Command* FlowRunner::match(const FlowLine& line, std::size_t& arg_start) const {
  if (line.words.size() >= 2) {
    auto it = by_name_.find(line.words[0] + " " + line.words[1]);
    if (it != by_name_.end()) {
      arg_start = 2;
      return &commands_[it->second];
    }
  }
  auto it = by_name_.find(line.words[0]);
  if (it != by_name_.end()) {
    arg_start = 1;
    return &commands_[it->second];
  }
  return nullptr;
}

std::string FlowRunner::suggest(const FlowLine& line) const {
  // Two-word commands ("expect shown") are matched on both words, the others on the first.
  const std::string two = line.words.size() >= 2 ? line.words[0] + " " + line.words[1] : "";
  std::string best;
  // With the strict comparison below, a start of 3 means that a name is suggested only if it is at
  // most two edits away. On a tie the name met first stays.
  std::size_t best_distance = 3;
  for (const auto& [name, index] : by_name_) {
    const bool two_words = name.find(' ') != std::string::npos;
    // A line of one word has nothing to compare with the second word of such a name.
    if (two_words && two.empty()) {
      continue;
    }
    const std::size_t d = edit_distance(two_words ? two : line.words[0], name);
    if (d < best_distance) {
      best_distance = d;
      best = name;
    }
  }
  return best;
}

// Reports the errors of all lines in one go: each failed check skips to the next line instead of
// returning. The host is const, as reading only looks values up.
std::optional<std::vector<FlowRunner::Step>> FlowRunner::read(const HeadlessHost& host,
                                                              std::string_view text,
                                                              const std::string& label,
                                                              std::ostream& out) const {
  auto parsed = read_flow(text);
  if (!parsed) {
    out << label << ": " << parsed.error().message << '\n';
    return std::nullopt;
  }
  std::vector<Step> steps;
  int errors = 0;
  for (const FlowLine& line : parsed.value()) {
    auto report = [&](const std::string& why) {
      out << label << ":" << line.number << ": " << why << '\n';
      ++errors;
    };
    std::size_t arg_start = 0;
    const Command* command = match(line, arg_start);
    if (!command) {
      const std::string guess = suggest(line);
      // For `expect` the second word is named too, since the first alone would not show which
      // expectation is unknown.
      report("unknown command `" + line.words[0] +
             (line.words[0] == "expect" && line.words.size() > 1 ? " " + line.words[1] : "") + "`" +
             (guess.empty() ? "" : " (did you mean `" + guess + "`?)"));
      continue;
    }
    Args args(line.words.begin() + static_cast<long>(arg_start), line.words.end());
    const std::string name(command->name);
    // Counting comes before check and prepare, which index the arguments up to min_args without
    // looking at the size.
    if (args.size() < command->min_args || args.size() > command->max_args) {
      report("`" + name + "` takes " + std::to_string(command->min_args) +
             (command->max_args == command->min_args ? ""
                                                     : " to " + std::to_string(command->max_args)) +
             " argument(s), found " + std::to_string(args.size()));
      continue;
    }
    // The check sees the values, so `expect color s2Title ${AppConfig.TitleColor}` is checked
    // as the colour it stands for.
    Args values;
    std::optional<std::string> why;
    for (const auto& a : args) {
      auto value = substitute(host, a);
      if (!value) {
        why = value.error().message;
        break;
      }
      values.push_back(std::move(value.value()));
    }
    if (why) {
      report(*why);
      continue;
    }
    if (command->check) {
      if (auto wrong = command->check(host, values)) {
        report("`" + name + "`: " + *wrong);
        continue;
      }
    }
    // Qualified because plain Step means FlowRunner::Step in here. It stays empty for commands
    // with a run function, and that is how run tells the two kinds apart.
    headless::Step prepared;
    if (command->prepare) {
      auto step = command->prepare(host, values);
      if (!step) {
        report("`" + name + "`: " + step.error().message);
        continue;
      }
      prepared = std::move(step.value());
      // An empty step would send run to command->run, which is null for a command with prepare.
      // This is a mistake in the command's code, so it throws and is not reported as an error of
      // the flow.
      if (!prepared) {
        throw std::logic_error("flow command " + name + ": its prepare step made no step");
      }
    }
    // Stores the arguments as written, not the substituted values, because run substitutes them
    // again with what the host holds by then.
    steps.push_back({line, command, std::move(args), std::move(prepared)});
  }
  // One wrong line holds back the whole flow, so no part of it runs.
  if (errors > 0) {
    return std::nullopt;
  }
  return steps;
}

FlowRunner::Outcome FlowRunner::run(HeadlessHost& host, const std::vector<Step>& steps,
                                    std::ostream& out) const {
  Outcome outcome;
  for (const Step& step : steps) {
    Verdict verdict;
    // An exception from a command or a substitution counts as that step's failure, so its line is
    // printed and the summary still follows from the outcome.
    try {
      Args args;
      for (const auto& a : step.args) {
        auto value = substitute(host, a);
        if (!value) {
          throw std::runtime_error(value.error().message);
        }
        args.push_back(std::move(value.value()));
      }
      verdict = step.prepared ? step.prepared(host, args) : step.command->run(host, args);
    } catch (const std::exception& e) {
      verdict = Verdict::fail(std::string("error: ") + e.what());
    }
    const bool expect = step.command->kind == CommandKind::Expect;
    if (expect || !verdict.ok) {
      out << "flow: " << step.line.number << (verdict.ok ? " ok " : " FAIL ") << step.line.text
          << '\n';
    }
    if (!verdict.ok) {
      out << "  found: " << verdict.found << '\n';
      ++outcome.failed;
      // Later steps would run on a state the flow did not intend. It also means that failed is at
      // most 1 and that the remaining expectations are not counted.
      break;
    }
    // Actions do not count as passed: two actions and three expectations that all hold give 3. A
    // failed action does count in failed.
    if (expect) {
      ++outcome.passed;
    }
  }
  return outcome;
}

void FlowRunner::print_summary(const Outcome& outcome, std::ostream& out) {
  out << outcome.passed << " passed, " << outcome.failed << " failed" << '\n';
  out.flush();
}

}  // namespace headless
