// One app run's set-up and teardown.
#include "hosts/core/app_run.hpp"

#include "app/app.hpp"
#include "engine/core/log.hpp"
#include "engine/core/process_state.hpp"
#include "engine/io/files.hpp"
#include "hosts/core/smoke_scene.hpp"

namespace hosts {

AppRun::AppRun(RunParts parts) : parts_(std::move(parts)) {
  executor_installed_ = std::make_unique<engine::io::ScopedExecutor>(parts_.executor);
  engine::ProcessState& state = engine::ProcessState::instance();
  app::register_process_state(state);
  if (parts_.scenes == SceneSet::AppAndSmoke) {
    register_smoke_process_state(state);
  }
  // Every run starts from the state a new process has.
  state.reset_all();
  app::register_operations(operations_);
  if (parts_.scenes != SceneSet::None) {
    app::register_scenes(scenes_);
  }
  if (parts_.scenes == SceneSet::AppAndSmoke) {
    register_smoke_scene(scenes_, operations_);
  }
  if (parts_.records || parts_.on_log_line) {
    log_sink_ = engine::log::add_sink([this](engine::log::Level level, std::string_view text) {
      if (parts_.records) {
        parts_.records->log(level, text);
      }
      if (parts_.on_log_line) {
        parts_.on_log_line(text);
      }
    });
  }
  // The engine's construction touches no service, so the stand-ins, which post into its event
  // queue, can come after it.
  engine_ = std::make_unique<engine::Engine>(scenes_, operations_);
  engine_->add_frame_start_hook([this] { parts_.executor.pump(); });
}

AppRun::~AppRun() {
  end();
  if (log_sink_ != 0) {
    engine::log::remove_sink(log_sink_);
  }
}

void AppRun::end() {
  engine_.reset();
  // A run's full disk ends with it.
  engine::io::set_write_fault_folder(std::nullopt);
  installed_.reset();
}

SdkReport AppRun::sdk_report() const {
  RecordWriter* records = parts_.records;
  if (!records) {
    return {};
  }
  return [records](const std::string& call, const std::string& arguments) {
    records->sdk(call, arguments);
  };
}

StandIns& AppRun::add_stand_ins(StandInSettings settings) {
  if (!settings.report) {
    settings.report = sdk_report();
  }
  stand_ins_ = std::make_unique<StandIns>(engine_->events(), parts_.clock, settings);
  stand_ins_->install_into(services_);
  return *stand_ins_;
}

HostJava& AppRun::add_java(sdk::java::ShareSheet share_sheet, sdk::java::FileHandoff hand_off) {
  java_ = std::make_unique<HostJava>(std::move(share_sheet), std::move(hand_off));
  if (SdkReport report = sdk_report()) {
    java_->bridge().on_call = [report](const std::string& call, const std::string& arguments) {
      report("java." + call, arguments);
    };
  }
  services_.java = &java_->bridge();
  return *java_;
}

void AppRun::install_services() {
  installed_.reset();
  installed_ = std::make_unique<platform::ScopedServices>(services_);
}

}  // namespace hosts
