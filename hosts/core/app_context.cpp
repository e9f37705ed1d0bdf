// One app run's process-wide parts.
#include "hosts/core/app_context.hpp"

#include <utility>

#include "engine/io/files.hpp"

namespace hosts {

AppContext::AppContext(engine::io::RequestExecutor& executor)
    : executor_(executor), executor_installed_(executor) {}

AppContext::~AppContext() {
  // The body runs before the members are destroyed, so the executor is still installed while the
  // services, the full disk and the sink go.
  uninstall_services();
  lift_full_disk();
  set_log_sink({});
}

void AppContext::install_services() {
  // The old installation is destroyed before the new one is constructed, so the two never overlap.
  installed_.reset();
  installed_.emplace(services_);
}

void AppContext::uninstall_services() {
  installed_.reset();
}

void AppContext::set_log_sink(engine::log::Sink sink) {
  // Zero means no sink is held, so removing twice is harmless.
  if (log_sink_ != 0) {
    engine::log::remove_sink(log_sink_);
    log_sink_ = 0;
  }
  if (sink) {
    log_sink_ = engine::log::add_sink(std::move(sink));
  }
}

void AppContext::fill_disk(const std::string& folder, std::uint64_t room_left) {
  engine::io::set_write_fault_folder(folder, room_left);
}

void AppContext::lift_full_disk() {
  engine::io::set_write_fault_folder(std::nullopt);
}

}  // namespace hosts
