// SaveSkin: copies a packaged skin image into the gallery album "Skins Minecraft" and shows the
// localised saved notice; its static flags are the skin gate a finished rewarded video pays out
// through. It also copies the packaged "furn.mcpack" into the private data folder (Save).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "app/catalogue/language.hpp"
#include "engine/core/component.hpp"
#include "engine/core/elements.hpp"
#include "engine/core/sequence.hpp"

namespace app {

class MainMenu;

class SaveSkin : public engine::Component {
 public:
  static constexpr std::string_view kClassName = "SaveSkin";
  std::string_view class_name() const override { return kClassName; }

  static constexpr std::string_view kAlbum = "Skins Minecraft";
  static constexpr std::string_view kAddOnFile = "furn.mcpack";

  SaveSkin();
  ~SaveSkin() override;

  // The scene sets it: the text of the saved notice; its screen object is shown and hidden.
  engine::Text* toast = nullptr;
  // Our own, set by the scene: the notice that a save failed, on an object of its own in the
  // saved notice's place and style. Without it a failed save stays silent on screen.
  engine::Text* failed_toast = nullptr;
  // A bare main screen controller of our own, attached to nothing, used only for its
  // showInterstitial (which works on shared state and the advertising SDK alone).
  std::unique_ptr<MainMenu> ad;

  // Skin N was chosen in the skin list and its rewarded save has not happened yet.
  static inline bool isSkin1 = false;
  static inline bool isSkin2 = false;
  static inline bool isSkin3 = false;
  static inline bool isSkin4 = false;
  static inline bool isSkin5 = false;

  // Direct saves, bound to the skin screens' controls: the interstitial turn (MainMenu::ads),
  // then save sequence N on this component; the saved notice follows only once the gallery
  // accepted the image.
  void SaveSkinToGallery1();
  void SaveSkinToGallery2();
  void SaveSkinToGallery3();
  void SaveSkinToGallery4();
  void SaveSkinToGallery5();
  void SaveSkinToGallery6();

  // How a save sequence ended. `saved` is true only when the gallery plug-in took the image
  // (status Granted); false when the packaged file could not be read, the plug-in refused it,
  // or handing it over raised an error. Called once, from the sequence's last step, on the
  // frame thread. It is NOT called when the sequence is disposed of before its request
  // completed (its component hidden or destroyed): nothing was saved then, so a caller that
  // waits for the outcome should treat "no call" as "not saved".
  using SaveDone = std::function<void(bool saved)>;

  // Save sequence of skin N (AppConfig::SkinN, read from the packaged assets folder and stored
  // in the album under the same name), not started: the caller runs it on its own component.
  // They read nothing of this object, so any SaveSkin (even one attached to nothing) can make
  // them. save2 also logs "SKIN NOT DOWNLOAD" after a failed read and "SKIN DOWNLOAD" right
  // after the hand-off. A refused image is logged as "SaveImageToGallery refused: <status>".
  engine::Sequence save1(SaveDone on_done = {});
  engine::Sequence save2(SaveDone on_done = {});
  engine::Sequence save3(SaveDone on_done = {});
  engine::Sequence save4(SaveDone on_done = {});
  engine::Sequence save5(SaveDone on_done = {});
  engine::Sequence save6(SaveDone on_done = {});

  // Starts a new notice sequence on this component; earlier ones run on undisturbed.
  void Toast();
  // Starts the copy of "furn.mcpack" into the private data folder.
  void Save();

  // A notice cut short because this component's object was hidden is taken down with it.
  void on_hidden() override;

 private:
  void save_directly(int skin);
  // Skin 2's save also logs "SKIN DOWNLOAD" or "SKIN NOT DOWNLOAD"; the others do not.
  enum class DownloadLines { Logged, Not };
  static engine::Sequence save_skin(std::string file_name, DownloadLines lines, SaveDone on_done);
  engine::Sequence e();
  engine::Sequence failed_notice();
  engine::Sequence notice(engine::Text* text, const std::string& words, bool& cut_short);
  engine::Sequence BeginDownloadingContent();

  bool notice_cut_short_ = false;
  bool failed_notice_cut_short_ = false;
};

// The saved notice in the device's language (the language rule), shared with the main screen
// controller's own notice.
const std::string& saved_notice_text();
// The notice that a skin could not be saved, in the device's language; and its five texts.
const std::string& save_failed_notice_text();
const LocalisedTexts& save_failed_notice_texts();

}  // namespace app
