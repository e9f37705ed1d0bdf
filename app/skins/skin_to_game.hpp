// SkinToGame: "Add to Minecraft" on a skin screen and on the preview. It reads the skin's
// packaged texture, has the platform build a one-skin skin pack of it in the private data
// folder, and hands the pack to the content opener, as an add-on install hands its file: the
// game imports it. The same skin always makes the same pack, so the game knows a second one.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/component.hpp"
#include "engine/core/sequence.hpp"

namespace app {

class SkinToGame : public engine::Component {
 public:
  static constexpr std::string_view kClassName = "SkinToGame";
  std::string_view class_name() const override { return kClassName; }

  // The scene sets it: the skin (1 to 5), or 0 for the one chosen last (SelectMod::SKIN).
  int skin = 0;

  // The pack's file name in the private data folder ("skin_knight.mcpack").
  static std::string pack_file(int skin);

  // Builds the pack and hands it over. Nothing happens without a skin; a missing texture, a
  // failed build or write is logged and nothing is handed over (an earlier pack stays).
  void AddToMinecraft();

 private:
  engine::Sequence add(int skin);
};

}  // namespace app
