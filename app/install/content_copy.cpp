// The copy sequence: one streamed request per copy, released by its destructor on every way out.
#include "app/install/content_copy.hpp"

#include "engine/core/log.hpp"
#include "engine/io/web_request.hpp"
#include "platform/addon_check.hpp"
#include "platform/device.hpp"
#include "platform/services.hpp"

namespace app {

std::string join_path(const std::string& folder, const std::string& name) {
  if (!folder.empty() && folder.back() == '/') {
    return folder + name;
  }
  return folder + "/" + name;
}

engine::Sequence copy_into_data_folder(std::string location, std::string file_name,
                                       std::function<void(const std::string& path)> load_content,
                                       CheckAddon check_addon) {
  const std::string target = join_path(platform::device().private_data_path(), file_name);
  engine::io::FileCheck check;
  if (platform::AddonCheck* checker = platform::services().addon_check;
      checker != nullptr && check_addon == CheckAddon::Yes) {
    check = [checker, file_name](const std::string& path) {
      return checker->check(path, file_name);
    };
  }
  // Streamed into a temporary file and renamed over the target only once complete (and, for an
  // add-on, read as the game would read it), so neither a full disk, a broken read nor a
  // damaged package leaves a bad add-on where the game would import it.
  auto www = engine::io::WebRequest::get_to_file(std::move(location), target, std::move(check));
  co_await www.send();
  if (www.is_rejected()) {
    engine::log::error(www.error());
    co_return;
  }
  if (www.is_network_error() || www.is_http_error()) {
    engine::log::info(www.error());
    co_return;
  }
  if (www.is_write_error()) {
    throw CopyFailed(www.error());
  }
  load_content(target);
}

}  // namespace app
