// SaveSkin's direct saves, save sequences, notice and add-on copy. Every sequence holds its web
// request as a local, so the request is released on every way out, disposal included.
#include "app/skins/save_skin.hpp"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <utility>

#include "app/catalogue/app_config.hpp"
#include "app/catalogue/language.hpp"
#include "app/shell/main_menu.hpp"
#include "engine/core/log.hpp"
#include "engine/core/screen_object.hpp"
#include "engine/io/web_request.hpp"
#include "platform/device.hpp"
#include "platform/gallery.hpp"
#include "platform/services.hpp"

namespace app {
namespace {

constexpr double kNoticeSeconds = 2.0;

// What a skin image can be: a PNG of at most 1024 x 1024 pixels (the game's skins are 64 x 64 up
// to 512 x 512), whose file is at most 4 MiB (1024 x 1024 RGBA, stored uncompressed, is about
// that). Checked on the header before the body is read, so a huge file named like a skin is
// refused without being read into memory.
constexpr std::size_t kMaxSkinBytes = std::size_t{4} << 20;
constexpr std::uint32_t kMaxSkinSide = 1024;
constexpr std::size_t kSkinHeaderBytes = 24;  // signature, IHDR length and type, width, height

std::uint32_t be32(std::span<const std::byte> bytes, std::size_t at) {
  return (std::to_integer<std::uint32_t>(bytes[at]) << 24) |
         (std::to_integer<std::uint32_t>(bytes[at + 1]) << 16) |
         (std::to_integer<std::uint32_t>(bytes[at + 2]) << 8) |
         std::to_integer<std::uint32_t>(bytes[at + 3]);
}

engine::Result<void> check_skin_header(std::span<const std::byte> header) {
  static constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (header.size() < kSkinHeaderBytes) {
    return engine::make_error("too short for a PNG image (" + std::to_string(header.size()) +
                              " bytes)");
  }
  for (std::size_t i = 0; i < sizeof kSignature; ++i) {
    if (std::to_integer<unsigned char>(header[i]) != kSignature[i]) {
      return engine::make_error("not a PNG image (no PNG signature)");
    }
  }
  const char ihdr[] = "IHDR";
  for (std::size_t i = 0; i < 4; ++i) {
    if (std::to_integer<char>(header[12 + i]) != ihdr[i]) {
      return engine::make_error("not a PNG image (no IHDR chunk first)");
    }
  }
  const std::uint32_t width = be32(header, 16);
  const std::uint32_t height = be32(header, 20);
  if (width == 0 || height == 0 || width > kMaxSkinSide || height > kMaxSkinSide) {
    return engine::make_error(std::to_string(width) + " x " + std::to_string(height) +
                              " pixels, not the size of a skin (at most " +
                              std::to_string(kMaxSkinSide) + " x " + std::to_string(kMaxSkinSide) +
                              ")");
  }
  return {};
}

engine::io::RequestLimits skin_limits() {
  engine::io::RequestLimits limits;
  limits.max_bytes = kMaxSkinBytes;
  limits.what = "skin";
  limits.header_bytes = kSkinHeaderBytes;
  limits.header_check = check_skin_header;
  return limits;
}

std::string join(const std::string& folder, std::string_view name) {
  if (!folder.empty() && folder.back() == '/') {
    return folder + std::string(name);
  }
  return folder + "/" + std::string(name);
}

const std::string& skin_file(int skin) {
  switch (skin) {
    case 1:
      return AppConfig::Skin1;
    case 2:
      return AppConfig::Skin2;
    case 3:
      return AppConfig::Skin3;
    case 4:
      return AppConfig::Skin4;
    case 5:
      return AppConfig::Skin5;
    default:
      return AppConfig::Skin6;
  }
}

void report(const SaveSkin::SaveDone& on_done, bool saved) {
  if (on_done) {
    on_done(saved);
  }
}

}  // namespace

const std::string& saved_notice_text() {
  static const LocalisedTexts texts{"Saved to Gallery", "Загружено в галерею",
                                    "Guardado en la galería", "Salvo na Galeria",
                                    "تم الحفظ في المعرض"};
  return pick_by_language(texts);
}

const LocalisedTexts& save_failed_notice_texts() {
  static const LocalisedTexts texts{"Could not save to the gallery",
                                    "Не удалось сохранить в галерею",
                                    "No se pudo guardar en la galería",
                                    "Não foi possível salvar na galeria", "تعذر الحفظ في المعرض"};
  return texts;
}

const std::string& save_failed_notice_text() {
  return pick_by_language(save_failed_notice_texts());
}

SaveSkin::SaveSkin() : ad(std::make_unique<MainMenu>()) {}
SaveSkin::~SaveSkin() = default;

void SaveSkin::SaveSkinToGallery1() {
  save_directly(1);
}
void SaveSkin::SaveSkinToGallery2() {
  save_directly(2);
}
void SaveSkin::SaveSkinToGallery3() {
  save_directly(3);
}
void SaveSkin::SaveSkinToGallery4() {
  save_directly(4);
}
void SaveSkin::SaveSkinToGallery5() {
  save_directly(5);
}
void SaveSkin::SaveSkinToGallery6() {
  save_directly(6);
}

void SaveSkin::save_directly(int skin) {
  // The interstitial turn comes first and is shared with the gated screen changes; the flag
  // ends false after an interstitial request whatever showInterstitial did to it.
  if (MainMenu::ads) {
    ad->showInterstitial();
    MainMenu::ads = false;
  } else {
    MainMenu::ads = true;
  }
  // NOTE: the notice waits for the gallery's answer: announcing "saved" before (or regardless
  // of) the save would tell the user a missing or refused image is in the gallery.
  start(save_skin(skin_file(skin), skin == 2 ? DownloadLines::Logged : DownloadLines::Not,
                  [this](bool saved) {
                    if (saved) {
                      Toast();
                    } else if (failed_toast) {
                      start(failed_notice());
                    }
                  }));
}

engine::Sequence SaveSkin::save1(SaveDone on_done) {
  return save_skin(AppConfig::Skin1, DownloadLines::Not, std::move(on_done));
}
engine::Sequence SaveSkin::save2(SaveDone on_done) {
  return save_skin(AppConfig::Skin2, DownloadLines::Logged, std::move(on_done));
}
engine::Sequence SaveSkin::save3(SaveDone on_done) {
  return save_skin(AppConfig::Skin3, DownloadLines::Not, std::move(on_done));
}
engine::Sequence SaveSkin::save4(SaveDone on_done) {
  return save_skin(AppConfig::Skin4, DownloadLines::Not, std::move(on_done));
}
engine::Sequence SaveSkin::save5(SaveDone on_done) {
  return save_skin(AppConfig::Skin5, DownloadLines::Not, std::move(on_done));
}
engine::Sequence SaveSkin::save6(SaveDone on_done) {
  return save_skin(AppConfig::Skin6, DownloadLines::Not, std::move(on_done));
}

engine::Sequence SaveSkin::save_skin(std::string file_name, DownloadLines lines, SaveDone on_done) {
  auto www = engine::io::WebRequest::get(join(platform::device().packaged_assets_path(), file_name),
                                         skin_limits());
  co_await www.send();
  if (www.is_network_error() || www.is_http_error() || www.is_rejected()) {
    engine::log::info(www.error());
    if (lines == DownloadLines::Logged) {
      engine::log::info("SKIN NOT DOWNLOAD");
    }
    report(on_done, false);
    co_return;
  }
  platform::GalleryPlugin* gallery = platform::services().gallery;
  if (!gallery) {
    engine::log::error("SaveImageToGallery: no gallery plug-in is installed");
    report(on_done, false);
    co_return;
  }
  platform::GalleryStatus status = platform::GalleryStatus::WriteFailed;
  try {
    status = gallery->save_image(www.data(), std::string(kAlbum), file_name);
  } catch (...) {
    // Not ours to handle: the error ends the sequence (and is logged by the scheduler), but the
    // caller still learns that nothing was saved.
    report(on_done, false);
    throw;
  }
  if (lines == DownloadLines::Logged) {
    engine::log::info("SKIN DOWNLOAD");
  }
  if (status != platform::GalleryStatus::Granted) {
    engine::log::info(std::string("SaveImageToGallery refused: ") + platform::name_of(status));
  }
  report(on_done, status == platform::GalleryStatus::Granted);
}

void SaveSkin::Toast() {
  if (!toast) {
    engine::log::error("SaveSkin on " + object()->path() +
                       ": no toast is set, so the saved notice cannot be shown");
    return;
  }
  start(e());
}

engine::Sequence SaveSkin::e() {
  return notice(toast, saved_notice_text(), notice_cut_short_);
}

engine::Sequence SaveSkin::failed_notice() {
  return notice(failed_toast, save_failed_notice_text(), failed_notice_cut_short_);
}

engine::Sequence SaveSkin::notice(engine::Text* text, const std::string& words, bool& cut_short) {
  // Marks the notice as cut short unless it reached its end; on_hidden then takes it down.
  struct CutShort {
    bool& flag;
    bool finished = false;
    ~CutShort() {
      if (!finished) {
        flag = true;
      }
    }
  } guard{cut_short};
  text->set_text(words);
  text->object().set_active(true);
  co_await engine::wait_seconds(kNoticeSeconds);
  text->object().set_active(false);
  guard.finished = true;
}

void SaveSkin::on_hidden() {
  if (notice_cut_short_ && toast) {
    toast->object().set_active(false);
  }
  if (failed_notice_cut_short_ && failed_toast) {
    failed_toast->object().set_active(false);
  }
  notice_cut_short_ = false;
  failed_notice_cut_short_ = false;
}

void SaveSkin::Save() {
  start(BeginDownloadingContent());
}

engine::Sequence SaveSkin::BeginDownloadingContent() {
  const platform::Device& device = platform::device();
  auto www = engine::io::WebRequest::get_to_file(join(device.packaged_assets_path(), kAddOnFile),
                                                 join(device.private_data_path(), kAddOnFile));
  co_await www.send();
  if (www.is_network_error() || www.is_http_error() || www.is_write_error()) {
    // The copy is whole or absent: a failed write leaves no partial file and keeps an earlier
    // copy.
    engine::log::info(www.error());
  }
}

}  // namespace app
