// The skins subsystem's operations and process-wide state.
#include "app/registration.hpp"
#include "app/skins/save_skin.hpp"
#include "app/skins/skin_to_game.hpp"
#include "app/skins/skin_turntable.hpp"

namespace app {

// Binds text names to the skin saving, game hand-over and turntable methods, and lists SaveSkin's
// flags with false as their value. No scenes are added.
void register_skins_scenes(engine::SceneRegistry& /*scenes*/) {}

void register_skins_operations(engine::OperationRegistry& ops) {
  // The numbered saves share one path: take the interstitial turn, check and store that skin's
  // packaged image, then show a notice that depends on the gallery's answer.
  ops.add("SaveSkin.SaveSkinToGallery1", &SaveSkin::SaveSkinToGallery1);
  ops.add("SaveSkin.SaveSkinToGallery2", &SaveSkin::SaveSkinToGallery2);
  ops.add("SaveSkin.SaveSkinToGallery3", &SaveSkin::SaveSkinToGallery3);
  ops.add("SaveSkin.SaveSkinToGallery4", &SaveSkin::SaveSkinToGallery4);
  ops.add("SaveSkin.SaveSkinToGallery5", &SaveSkin::SaveSkinToGallery5);
  ops.add("SaveSkin.SaveSkinToGallery6", &SaveSkin::SaveSkinToGallery6);
  ops.add("SaveSkin.Toast", &SaveSkin::Toast);
  // Copies the packaged add-on file into the private data folder, not a skin into the gallery; a
  // failure is only logged.
  ops.add("SaveSkin.Save", &SaveSkin::Save);
  ops.add("SkinToGame.AddToMinecraft", &SkinToGame::AddToMinecraft);
  ops.add("SkinTurntable.Toggle", &SkinTurntable::Toggle);
  ops.add("SkinTurntable.ShowFront", &SkinTurntable::ShowFront);
  ops.add("SkinTurntable.ShowBack", &SkinTurntable::ShowBack);
}

void register_skins_state(engine::ProcessState& state) {
  state.add("SaveSkin.isSkin1", &SaveSkin::isSkin1, false);
  state.add("SaveSkin.isSkin2", &SaveSkin::isSkin2, false);
  state.add("SaveSkin.isSkin3", &SaveSkin::isSkin3, false);
  state.add("SaveSkin.isSkin4", &SaveSkin::isSkin4, false);
  state.add("SaveSkin.isSkin5", &SaveSkin::isSkin5, false);
}

}  // namespace app
