// One app run's set-up and teardown.
#include "hosts/core/app_run.hpp"

#include "app/app.hpp"
#include "engine/core/process_state.hpp"
#include "hosts/core/smoke_scene.hpp"

namespace hosts {

AppRun::AppRun(RunParts parts) : parts_(std::move(parts)), context_(parts_.executor) {
  engine::ProcessState& state = context_.state();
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
    context_.set_log_sink([this](engine::log::Level level, std::string_view text) {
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
  // The stand-ins and the Java classes go after this: what they log on their way is not the run's.
  context_.set_log_sink({});
}

void AppRun::end() {
  engine_.reset();
  // A run's full disk ends with it.
  context_.lift_full_disk();
  context_.uninstall_services();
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
  stand_ins_->install_into(context_.services());
  return *stand_ins_;
}

HostJava& AppRun::add_java(sdk::java::ShareSheet share_sheet, sdk::java::FileHandoff hand_off) {
  java_ = std::make_unique<HostJava>(std::move(share_sheet), std::move(hand_off));
  if (SdkReport report = sdk_report()) {
    java_->bridge().on_call = [report](const std::string& call, const std::string& arguments) {
      report("java." + call, arguments);
    };
  }
  context_.services().java = &java_->bridge();
  return *java_;
}

void AppRun::install_services() {
  context_.install_services();
}

}  // namespace hosts
