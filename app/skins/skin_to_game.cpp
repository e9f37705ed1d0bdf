// The skin pack hand-off: one GET of the packaged texture (released on every way out), the
// platform's builder, the content opener.
#include "app/skins/skin_to_game.hpp"

#include <utility>
#include <vector>

#include "app/catalogue/select_mod.hpp"
#include "app/install/android_content_opener_wrapper.hpp"
#include "app/install/content_copy.hpp"
#include "app/skins/skin_catalogue.hpp"
#include "engine/core/log.hpp"
#include "engine/io/web_request.hpp"
#include "platform/device.hpp"
#include "platform/services.hpp"
#include "platform/skin_packs.hpp"

namespace app {

std::string SkinToGame::pack_file(int skin) {
  return "skin_" + std::string(skins::skin_entry(skin).id) + ".mcpack";
}

void SkinToGame::AddToMinecraft() {
  const int n = skin != 0 ? skin : SelectMod::SKIN;
  if (n < 1 || n > skins::kSkinCount) {
    engine::log::info("SkinToGame: no skin chosen");
    return;
  }
  start(add(n));
}

engine::Sequence SkinToGame::add(int n) {
  auto www = engine::io::WebRequest::get(
      join_path(platform::device().packaged_assets_path(), skins::skin_file(n)));
  co_await www.send();
  if (www.is_network_error() || www.is_http_error()) {
    engine::log::error("skin pack: " + www.error());
    co_return;
  }
  platform::SkinPackBuilder* builder = platform::services().skin_packs;
  if (builder == nullptr) {
    engine::log::error("skin pack: this platform cannot build skin packs");
    co_return;
  }
  const skins::SkinEntry& entry = skins::skin_entry(n);
  platform::SkinPackRequest request;
  request.key = entry.id;
  // The game's languages for the catalogue's five (Arabic has no game language of its own;
  // its file costs nothing and serves the day it does).
  request.names = {{"en_US", entry.name.english},    {"ru_RU", entry.name.russian},
                   {"es_ES", entry.name.spanish},    {"es_MX", entry.name.spanish},
                   {"pt_BR", entry.name.portuguese}, {"pt_PT", entry.name.portuguese},
                   {"ar_SA", entry.name.arabic}};
  request.texture = www.data();
  const std::string name = pack_file(n);
  const std::string path = join_path(platform::device().private_data_path(), name);
  auto built = builder->write(request, path);
  if (!built) {
    engine::log::error("skin pack: " + built.error().message);
    co_return;
  }
  engine::log::info("skin pack " + name + " " + built.value().uuid +
                    (built.value().slim ? " slim" : " classic"));
  AndroidContentOpenerWrapper::OpenContent(path);
}

}  // namespace app
