// What one app run holds for the whole process, in one place: the request executor that web
// requests use, the registry of the app's process-wide statics, the platform services the app
// reaches, the run's log sink and the file layer's full-disk switch. hosts::AppRun owns one;
// whatever a host or a flow command needs of these it reaches through the run's context.
//
// The app's own statics (MainMenu::ads, SelectMod::MOD, ...) stay where the app keeps them: the
// context holds the registry that names them, not the values.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/log.hpp"
#include "engine/core/process_state.hpp"
#include "engine/io/executor.hpp"
#include "platform/services.hpp"

namespace hosts {

class AppContext {
 public:
  // Installs `executor` for web requests until the context goes.
  explicit AppContext(engine::io::RequestExecutor& executor);
  // Uninstalls the services, lifts a full disk, removes the log sink and puts the previous
  // executor back.
  ~AppContext();
  AppContext(const AppContext&) = delete;
  AppContext& operator=(const AppContext&) = delete;

  engine::io::RequestExecutor& executor() { return executor_; }

  // The registry of the app's process-wide statics, by qualified name ("MainMenu.ads"). There
  // is one per process, as there is one of each static it names.
  engine::ProcessState& state() { return engine::ProcessState::instance(); }

  // The services the app will see; fill them, then install_services().
  platform::Services& services() { return services_; }
  // Installs services() as the process's services (again, after a change).
  void install_services();
  void uninstall_services();

  // The run's own log sink (one at most; an empty sink removes it). Lines may arrive from any
  // thread, one at a time.
  void set_log_sink(engine::log::Sink sink);

  // From now on every write into `folder` or below fails as on a full disk (the headless host's
  // `fill-disk`); with `room_left`, appends still put in that many bytes first.
  void fill_disk(const std::string& folder, std::uint64_t room_left = 0);
  // Lifts a full disk, wherever it was set from: a run's full disk ends with it.
  void lift_full_disk();

 private:
  engine::io::RequestExecutor& executor_;
  engine::io::ScopedExecutor executor_installed_;
  int log_sink_ = 0;
  platform::Services services_;
  std::optional<platform::ScopedServices> installed_;
};

}  // namespace hosts
