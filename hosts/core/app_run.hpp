// One app run as every host wires it: the app's registries (and the hosts' smoke scene), a fresh
// process state, the engine, the request executor pumped at each frame start, the log written as
// records, the SDK stand-ins, the Java classes and the services installed for the app. What the
// run holds for the process (executor, process state, services, log sink, full-disk switch) is
// its AppContext. A host brings its clock, input, screen and device; the headless host, the
// desktop host, the app test fixture and the benchmarks all build on this.
//
//   hosts::AppRun run({.executor = executor, .clock = clock, .records = &records});
//   run.services().device = &device;
//   run.add_stand_ins({.data_folder = data, .gallery_folder = gallery});
//   run.add_java(share_sheet, hand_off);
//   run.install_services();
//   run.engine().load_scene_now(0);
#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "engine/core/engine.hpp"
#include "engine/core/operation_registry.hpp"
#include "engine/core/scene.hpp"
#include "engine/io/executor.hpp"
#include "hosts/core/app_context.hpp"
#include "hosts/core/host_java.hpp"
#include "hosts/core/records.hpp"
#include "hosts/core/stand_ins.hpp"
#include "platform/services.hpp"

namespace hosts {

// What a run registers besides the app's operations and process state.
enum class SceneSet {
  AppAndSmoke,  // the app's scenes and the hosts' smoke scene (build index 90)
  App,          // the app's scenes only
  None,         // no scenes: the caller adds its own
};

struct RunParts {
  // Installed while the run lives (by its context) and pumped at the start of every frame.
  engine::io::RequestExecutor& executor;
  // The host's clock: the stand-ins' latencies and the records' times.
  std::function<engine::Ticks()> clock;
  SceneSet scenes = SceneSet::AppAndSmoke;
  // When set, log lines, SDK calls and Java calls are written here as records.
  RecordWriter* records = nullptr;
  // When set, also told the text of every log line.
  std::function<void(std::string_view)> on_log_line;
};

class AppRun {
 public:
  // Registers the app (process state first, then reset to a new process's), makes the engine.
  explicit AppRun(RunParts parts);
  ~AppRun();
  AppRun(const AppRun&) = delete;
  AppRun& operator=(const AppRun&) = delete;

  engine::SceneRegistry& scenes() { return scenes_; }
  engine::OperationRegistry& operations() { return operations_; }
  const engine::OperationRegistry& operations() const { return operations_; }
  engine::Engine& engine() { return *engine_; }
  bool running() const { return engine_ != nullptr; }
  // The run's process-wide parts: executor, process state, services, full-disk switch.
  AppContext& context() { return context_; }

  // The services the app will see; fill them, then install_services().
  platform::Services& services() { return context_.services(); }
  // Makes the SDK stand-ins and puts them into services(). Without a report of its own, every
  // SDK call is written as an SDK record.
  StandIns& add_stand_ins(StandInSettings settings);
  StandIns* stand_ins() { return stand_ins_.get(); }
  // Defines the hosts' Java classes and puts the bridge into services(); its calls are written
  // as `SDK java.<call>` records.
  HostJava& add_java(sdk::java::ShareSheet share_sheet, sdk::java::FileHandoff hand_off);
  // Installs services() as the process's services (again, after a change), until the run ends.
  void install_services();

  // Ends the run early: the scene and the engine go first (their destroy hooks still see the
  // services and the log), then the services are uninstalled.
  void end();

  SdkReport sdk_report() const;

 private:
  RunParts parts_;
  // First in, last out: the executor stays installed until everything else has gone.
  AppContext context_;
  engine::SceneRegistry scenes_;
  engine::OperationRegistry operations_;
  std::unique_ptr<StandIns> stand_ins_;
  std::unique_ptr<HostJava> java_;
  std::unique_ptr<engine::Engine> engine_;
};

}  // namespace hosts
