// down: the entry points, the copy sequence per add-on, and the hand-off.
#include "app/install/down.hpp"

#include "app/catalogue/app_config.hpp"
#include "app/catalogue/select_mod.hpp"
#include "app/install/android_content_opener_wrapper.hpp"
#include "app/install/content_copy.hpp"
#include "platform/device.hpp"
#include "platform/services.hpp"

namespace app {
namespace {

// Turns a button press into a started copy sequence. An entry point picks an add-on number, the
// number picks a packaged file name, and the path of the finished copy goes through LoadContent to
// the content opener. The name lookup has no range check, so n must be 1 to 4, which the four
// numbered wrappers guarantee.
const std::string& file_name(int n) {
  static const std::string* const kNames[] = {&AppConfig::FileName1, &AppConfig::FileName2,
                                              &AppConfig::FileName3, &AppConfig::FileName4};
  return *kNames[n - 1];
}

}  // namespace

void down::OpenFile1() {
  // The selection is read at the press; changing it later does not redirect a sequence already
  // started.
  switch (SelectMod::MOD) {
    case 1:
      start(BeginDownloadingContent1());
      break;
    case 2:
      start(BeginDownloadingContent2());
      break;
    case 3:
      start(BeginDownloadingContent3());
      break;
    case 4:
      start(BeginDownloadingContent4());
      break;
    default:
      break;
  }
}

void down::OpenFile2() {
  start(BeginDownloadingContent2());
}

void down::OpenFile3() {
  start(BeginDownloadingContent3());
}

engine::Sequence down::BeginDownloadingContent1() {
  return BeginDownloadingContent(1);
}
engine::Sequence down::BeginDownloadingContent2() {
  return BeginDownloadingContent(2);
}
engine::Sequence down::BeginDownloadingContent3() {
  return BeginDownloadingContent(3);
}
engine::Sequence down::BeginDownloadingContent4() {
  return BeginDownloadingContent(4);
}

engine::Sequence down::BeginDownloadingContent(int n) {
  const std::string& name = file_name(n);
  // Location and name are passed by value, but the callback holds only this, so the sequence must
  // not outlive its component.
  return copy_into_data_folder(
      join_path(platform::device().packaged_assets_path(), name), name,
      [this](const std::string& path) { LoadContent(path); }, CheckAddon::Yes);
}

void down::LoadContent(const std::string& path) {
  AndroidContentOpenerWrapper::OpenContent(path);
}

}  // namespace app
