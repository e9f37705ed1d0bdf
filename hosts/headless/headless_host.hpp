// The headless host: an engine on a simulated clock, the host services with recorded outside
// calls, fresh folders per run, and the flow runner of the flow language. Commands are
// registered by name (builtin_commands.cpp and one file per stand-in), each with a parse-time
// check and a run step, so a malformed line is an error before anything runs.
#pragma once

#include <functional>
#include <iosfwd>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/core/operation_registry.hpp"
#include "engine/core/scene.hpp"
#include "engine/io/executor.hpp"
#include "hosts/core/app_files.hpp"
#include "hosts/core/app_run.hpp"
#include "hosts/core/records.hpp"
#include "hosts/headless/flow_script.hpp"
#include "hosts/headless/headless_device.hpp"
#include "platform/services.hpp"
#include "sdk/ads/advertising_stand_in.hpp"
#include "sdk/analytics/analytics_stand_in.hpp"
#include "sdk/consent/consent_stand_in.hpp"
#include "sdk/gallery/gallery_stand_in.hpp"
#include "sdk/java/java_host.hpp"
#include "sdk/java/recording_file_opener.hpp"

namespace headless {

struct Verdict {
  bool ok = true;
  std::string found;  // what was found instead, for a failed expect or command
  static Verdict pass() { return {}; }
  static Verdict fail(std::string found) { return {false, std::move(found)}; }
};

using Args = std::vector<std::string>;

struct Command {
  std::string name;  // one or two words: "tap", "expect shown"
  std::size_t min_args = 0;
  std::size_t max_args = 0;
  bool is_expect = false;
  // Parse-time check of the arguments (after ${...} validation); an error text or nothing.
  std::function<std::optional<std::string>(const Args&)> check;
  // Runs with ${...} already substituted.
  std::function<Verdict(const Args&)> run;
};

class HeadlessHost {
 public:
  struct Options {
    int scene = 0;
    double frame_ms = 16.667;
    std::string screenshots_dir;  // empty: screenshots are ignored
    std::string keep_dir;         // empty: folders are removed at exit
    std::string assets_source;    // the build's packaged assets folder
  };

  HeadlessHost(Options options, std::ostream& out);
  ~HeadlessHost();
  HeadlessHost(const HeadlessHost&) = delete;
  HeadlessHost& operator=(const HeadlessHost&) = delete;

  // Parses and runs a flow file: 0 all expects held, 1 a failure, 2 unreadable or unparsable.
  int run_file(const std::string& path);
  int run_text(const std::string& text, const std::string& label);

  void add_command(Command command);

  engine::Engine& engine() { return run_->engine(); }
  engine::Scene* scene() { return run_->engine().scene(); }
  HeadlessDevice& device() { return device_; }
  platform::Services& services() { return run_->services(); }
  // The SDK stand-ins installed into the services.
  sdk::AdvertisingStandIn& ads() { return run_->stand_ins()->ads(); }
  sdk::ConsentStandIn& consent() { return run_->stand_ins()->consent(); }
  sdk::AnalyticsStandIn& analytics() { return run_->stand_ins()->analytics(); }
  sdk::GalleryStandIn& gallery() { return *run_->stand_ins()->gallery(); }
  // The Java bridge with the host's classes, and the content opener's record of handed files.
  sdk::java::JavaHost& java() { return *java_; }
  sdk::java::RecordingFileOpener& opener() { return opener_; }
  // Called with every path the content opener took, after it was recorded.
  std::function<void(const std::string& path)> on_hand_off;
  // The run's own temporary folder, which holds its other folders.
  const std::string& root_folder() const { return root_folder_; }
  // Position after the file that the previous `expect opened` matched.
  std::size_t& opened_cursor() { return opened_cursor_; }
  // Every time the share sheet was opened, in order, and the position after the one that the
  // previous `expect shared` matched.
  struct ShareSheetCall {
    std::string text;
    std::string title;
  };
  const std::vector<ShareSheetCall>& shares() const { return shares_; }
  std::size_t& shared_cursor() { return shared_cursor_; }
  const engine::OperationRegistry& operations() const { return run_->operations(); }

  // Time: frames of the simulated step, exactly in integer ticks.
  engine::Ticks now() const { return now_; }
  engine::Ticks frame_step() const { return step_; }
  void run_frame();
  void run_frames(int count);
  void run_for(engine::Ticks duration);
  // Input for the next frame.
  engine::FrameInput& next_input() { return next_input_; }

  // Output lines in the flow format.
  std::string time_label() const;
  void print_call(const std::string& what, const std::string& details);
  void print_sdk(const std::string& call, const std::string& arguments);

  // Log record, for expect log / no-log.
  const std::vector<std::string>& log_lines() const { return log_lines_; }
  std::size_t& log_cursor() { return log_cursor_; }
  // Position after the URL that the previous `expect url` matched.
  std::size_t& url_cursor() { return url_cursor_; }

  // The run's folders.
  const std::string& assets_folder() const { return assets_folder_; }
  const std::string& data_folder() const { return data_folder_; }
  const std::string& gallery_folder() const { return gallery_folder_; }
  const std::string& screenshots_dir() const { return options_.screenshots_dir; }
  // The build's packaged assets folder the run's copy came from (empty: none).
  const std::string& assets_source() const { return options_.assets_source; }

  // Finds a shown-or-hidden object by name or path; a failed verdict says why.
  engine::ScreenObject* find_object(const std::string& name, Verdict& why);

  // ${AppConfig.FIELD} lookups (set by the app's registration); null when unknown.
  std::function<const std::string*(std::string_view)> app_config_lookup;
  // Draws the current frame into a PNG; unset in a build without the renderer.
  std::function<engine::Result<void>(const std::string& path)> screenshot;

 private:
  std::optional<std::string> check_substitutions(const std::string& word) const;
  std::string substitute(const std::string& word) const;
  const Command* match(const FlowLine& line, std::size_t& arg_start) const;
  std::string suggest(const FlowLine& line) const;
  void make_folders();
  void install_services();

  Options options_;
  std::ostream& out_;
  engine::Ticks now_ = 0;
  hosts::RecordWriter records_{out_, [this] { return now_; }};
  HeadlessDevice device_;
  sdk::java::RecordingFileOpener opener_;
  std::size_t opened_cursor_ = 0;
  std::vector<ShareSheetCall> shares_;
  std::size_t shared_cursor_ = 0;
  // Local requests complete deterministically on the next frame.
  engine::io::DeterministicExecutor executor_;
  std::unique_ptr<hosts::AppRun> run_;
  sdk::java::JavaHost* java_ = nullptr;
  engine::Ticks step_ = 0;
  engine::FrameInput next_input_;
  std::map<std::string, Command> commands_;
  std::vector<std::string> log_lines_;
  std::size_t log_cursor_ = 0;
  std::size_t url_cursor_ = 0;
  std::string root_folder_;
  std::string assets_folder_;
  std::string data_folder_;
  std::string gallery_folder_;
  bool remove_root_ = true;
};

// Command groups, one per area; each registers its commands with the host.
void add_builtin_commands(HeadlessHost& host);
void add_ads_commands(HeadlessHost& host);
void add_consent_commands(HeadlessHost& host);
// The gallery and the packaged files: expect gallery / no-gallery, remove-asset, corrupt-asset,
// gallery permission.
void add_gallery_commands(HeadlessHost& host);
void add_install_commands(HeadlessHost& host);
// The game's data folder: game present / absent, expect game-pack / no-game-pack /
// import-refused.
void add_game_commands(HeadlessHost& host);
// The share sheet: expect shared / not-shared.
void add_share_commands(HeadlessHost& host);

}  // namespace headless
