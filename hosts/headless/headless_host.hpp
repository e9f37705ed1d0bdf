// The headless host: an app run (hosts/core) on a simulated clock, with a device whose every
// answer a flow sets, every outside call recorded and printed, and fresh folders per run. The
// flow runner (flow_runner.hpp) reads and runs flows against it; the commands reach the run
// through the accessors below.
#pragma once

#include <filesystem>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/core/scene.hpp"
#include "engine/io/executor.hpp"
#include "hosts/core/app_files.hpp"
#include "hosts/core/app_run.hpp"
#include "hosts/core/records.hpp"
#include "hosts/headless/flow_command.hpp"
#include "hosts/headless/flow_runner.hpp"
#include "hosts/headless/game_folder.hpp"
#include "hosts/headless/headless_device.hpp"
#include "hosts/headless/record.hpp"
#include "hosts/headless/run_folder.hpp"
#include "sdk/ads/advertising_stand_in.hpp"
#include "sdk/analytics/analytics_stand_in.hpp"
#include "sdk/consent/consent_stand_in.hpp"
#include "sdk/gallery/gallery_stand_in.hpp"
#include "sdk/java/java_host.hpp"
#include "sdk/java/recording_file_opener.hpp"

namespace headless {

class HeadlessHost {
 public:
  struct Options {
    int scene = 0;
    double frame_ms = 16.667;
    std::string screenshots_dir;  // empty: screenshots are ignored
    std::string keep_dir;         // empty: folders are removed at exit
    std::string assets_source;    // the build's packaged assets folder
    // Where the app's Java calls go: the in-process Java host, or JNI in an embedded Java
    // virtual machine (a build without a JDK has only the first).
    enum class Java { InProcess, Jvm } java = Java::InProcess;
  };

  // Makes the run's folders and copies the assets into them (a failure throws
  // std::runtime_error saying what, and leaves no folder behind), then sets up the run.
  HeadlessHost(Options options, std::ostream& out);
  ~HeadlessHost();
  HeadlessHost(const HeadlessHost&) = delete;
  HeadlessHost& operator=(const HeadlessHost&) = delete;

  // What a flow's end does to the run: a flow run as a program ends the run (the scene's
  // teardown and its SDK calls) before its summary, so the summary is the last line; a test
  // running several flows on one host keeps it going.
  enum class AfterFlow { EndRun, KeepRunning };
  // Reads and runs a flow: 0 all expects held, 1 a failure, 2 unreadable or unparsable.
  int run_file(const std::string& path, AfterFlow after = AfterFlow::EndRun);
  int run_text(const std::string& text, const std::string& label,
               AfterFlow after = AfterFlow::KeepRunning);

  FlowRunner& runner() { return runner_; }

  engine::Engine& engine() { return run_->engine(); }
  engine::Scene* scene() { return run_->engine().scene(); }
  HeadlessDevice& device() { return device_; }
  const HeadlessDevice& device() const { return device_; }
  platform::Services& services() { return run_->services(); }
  // The run's process-wide parts: the process state flows set and expect, the full-disk switch.
  hosts::AppContext& context() { return run_->context(); }
  const engine::ProcessState& state() const { return run_->context().state(); }
  const engine::OperationRegistry& operations() const { return run_->operations(); }
  // The SDK stand-ins installed into the services.
  sdk::AdvertisingStandIn& ads() { return run_->stand_ins()->ads(); }
  sdk::ConsentStandIn& consent() { return run_->stand_ins()->consent(); }
  sdk::AnalyticsStandIn& analytics() { return run_->stand_ins()->analytics(); }
  sdk::GalleryStandIn& gallery() { return *run_->stand_ins()->gallery(); }
  // The Java bridge with the hosts' classes, and the content opener that records its hand-offs.
  // Null under --java jvm.
  sdk::java::JavaHost* java() { return java_; }
  sdk::java::RecordingFileOpener& opener() { return opener_; }

  // The game's data folder of the run (game present / absent).
  GameFolder& game() { return game_; }
  // The run's own folder, which holds its other folders.
  const std::filesystem::path& root_folder() const { return folder_->path(); }

  // What the run recorded, each with the cursor of its expectations.
  Record<std::string>& log() { return log_; }
  Record<std::string>& opened() { return opened_; }  // absolute paths handed to the opener
  struct ShareSheetCall {
    std::string text;
    std::string title;
  };
  Record<ShareSheetCall>& shared() { return shared_; }

  // Time: frames of the simulated step, exactly in integer ticks.
  engine::Ticks now() const { return now_; }
  engine::Ticks frame_step() const { return step_; }
  void run_frame();
  void run_frames(int count);
  void run_for(engine::Ticks duration);
  // Input for the next frame.
  engine::FrameInput& next_input() { return next_input_; }

  // Output lines in the flow format.
  std::string time_label() const { return hosts::time_label(now_); }
  void print_call(const std::string& what, const std::string& details);
  void print_sdk(const std::string& call, const std::string& arguments);

  // The run's folders.
  const std::string& assets_folder() const { return assets_folder_; }
  const std::string& data_folder() const { return data_folder_; }
  const std::string& gallery_folder() const { return gallery_folder_; }
  const std::string& screenshots_dir() const { return options_.screenshots_dir; }
  // The build's packaged assets folder the run's copy came from (empty: none).
  const std::string& assets_source() const { return options_.assets_source; }

  // Finds a shown-or-hidden object by name or path and hands it to `fn`; without one, a failed
  // verdict saying why.
  template <typename Fn>
  Verdict with_object(const std::string& name, Fn fn) {
    Verdict why;
    engine::ScreenObject* object = find_object(name, why);
    return object ? fn(*object) : why;
  }
  engine::ScreenObject* find_object(const std::string& name, Verdict& why);

  // ${AppConfig.FIELD} lookups (set by the app's registration); null when unknown.
  std::function<const std::string*(std::string_view)> app_config_lookup;
  // Draws the current frame into a PNG; unset in a build without the renderer.
  std::function<engine::Result<void>(const std::string& path)> screenshot;

 private:
  void make_folders();
  void install_services();
  void install_jvm_java(std::function<void(const std::string&, const std::string&)> share_sheet,
                        std::function<engine::Result<void>(const std::string&)> hand_off);

  Options options_;
  std::ostream& out_;
  FlowRunner runner_;
  // First, so that it is removed last, whatever failed after it was made.
  std::optional<RunFolder> folder_;
  engine::Ticks now_ = 0;
  hosts::RecordWriter records_{out_, [this] { return now_; }};
  HeadlessDevice device_;
  sdk::java::RecordingFileOpener opener_;
  Record<std::string> log_;
  Record<std::string> opened_;
  Record<ShareSheetCall> shared_;
  GameFolder game_;
  RecordedAddonCheck addon_check_{game_};
  // Local requests complete deterministically on the next frame.
  engine::io::DeterministicExecutor executor_;
  std::unique_ptr<hosts::AppRun> run_;
  sdk::java::JavaHost* java_ = nullptr;  // in-process mode only
  // --java jvm: the app's Java side in the embedded VM (hosts::jvm::JvmJava, held type-erased so
  // that a build without a JDK needs no trace of it), checked strictly at the end of the flow.
  std::shared_ptr<void> jvm_java_;
  std::function<std::optional<std::string>()> java_check_;
  engine::Ticks step_ = 0;
  engine::FrameInput next_input_;
  std::string assets_folder_;
  std::string data_folder_;
  std::string gallery_folder_;
};

}  // namespace headless
