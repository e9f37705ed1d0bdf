// The flow runner: the command table, and a flow read (every line parsed, substituted and
// checked before anything runs), run step by step with its verdicts, and summed up. The host
// set-up it runs against is HeadlessHost; the commands live one group per *_commands.cpp file.
#pragma once

#include <iosfwd>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/result.hpp"
#include "hosts/headless/flow_command.hpp"
#include "hosts/headless/flow_script.hpp"

namespace headless {

class FlowRunner {
 public:
  // With every command of the flow language.
  FlowRunner();

  // Throws std::logic_error when the name is taken, or when the usage or help is missing.
  void add(Command command);
  // In the order they were added, group by group.
  const std::vector<Command>& commands() const { return commands_; }
  // The commands by group, one line each, as `addon_headless --help` prints them.
  std::string help() const;

  struct Step {
    FlowLine line;
    const Command* command = nullptr;
    Args args;                // as written; substituted again when the step runs
    headless::Step prepared;  // made by the command's prepare step, when it has one
  };
  // Reads a flow against `host` (for substitutions and the checks). Errors, each with the
  // label and line number, go to `out`; nothing when there was one.
  std::optional<std::vector<Step>> read(const HeadlessHost& host, std::string_view text,
                                        const std::string& label, std::ostream& out) const;

  struct Outcome {
    int passed = 0;
    int failed = 0;
    int exit_code() const { return failed == 0 ? 0 : 1; }
  };
  // Runs the steps until the first failure, printing the verdicts.
  Outcome run(HeadlessHost& host, const std::vector<Step>& steps, std::ostream& out) const;
  // The flow's last line: "N passed, M failed".
  static void print_summary(const Outcome& outcome, std::ostream& out);

 private:
  const Command* match(const FlowLine& line, std::size_t& arg_start) const;
  std::string suggest(const FlowLine& line) const;

  std::vector<Command> commands_;
  std::map<std::string, std::size_t, std::less<>> by_name_;
};

// ${AppConfig.FIELD}, ${package}, ${data} and ${assets} replaced by their values; an error names
// an unknown or unclosed one.
engine::Result<std::string> substitute(const HeadlessHost& host, const std::string& word);

// The command groups, one function each (in their *_commands.cpp files).
void add_time_commands(FlowRunner& runner);
void add_device_commands(FlowRunner& runner);
void add_input_commands(FlowRunner& runner);
void add_state_commands(FlowRunner& runner);
void add_ads_commands(FlowRunner& runner);
void add_consent_commands(FlowRunner& runner);
// Files and the outside world: the gallery and packaged files, the install's data folder and
// content opener, the share sheet, URLs and the log.
void add_gallery_commands(FlowRunner& runner);
void add_install_commands(FlowRunner& runner);
void add_share_commands(FlowRunner& runner);
void add_outside_commands(FlowRunner& runner);
// The game's data folder: game present / absent, expect game-pack / no-game-pack /
// import-refused.
void add_game_commands(FlowRunner& runner);
void add_screen_commands(FlowRunner& runner);

}  // namespace headless
