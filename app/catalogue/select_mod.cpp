// The selection handlers. A skin handler also raises that skin's gate flag, so a finished
// rewarded video knows which skin it pays for.
#include "app/catalogue/select_mod.hpp"

#include "app/skins/save_skin.hpp"

namespace app {

void SelectMod::on_create() {
  MOD = 1;
}

void SelectMod::mod1() {
  MOD = 1;
}
void SelectMod::mod2() {
  MOD = 2;
}
void SelectMod::mod3() {
  MOD = 3;
}
void SelectMod::mod4() {
  MOD = 4;
}

void SelectMod::skin1() {
  SKIN = 1;
  SaveSkin::isSkin1 = true;
}
void SelectMod::skin2() {
  SKIN = 2;
  SaveSkin::isSkin2 = true;
}
void SelectMod::skin3() {
  SKIN = 3;
  SaveSkin::isSkin3 = true;
}
void SelectMod::skin4() {
  SKIN = 4;
  SaveSkin::isSkin4 = true;
}
void SelectMod::skin5() {
  SKIN = 5;
  SaveSkin::isSkin5 = true;
}

}  // namespace app
