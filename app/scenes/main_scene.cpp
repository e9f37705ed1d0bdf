// The main scene's skeleton: canvas, screens, the objects MainMenu refers to, the controller and
// the back-key handler, the main menu's own buttons; then the area builders fill their screens
// and every reference is checked.
#include "app/scenes/main_scene.hpp"

#include <stdexcept>
#include <utility>

#include "app/shell/back_android1.hpp"
#include "app/shell/load_notad.hpp"
#include "app/shell/main_menu.hpp"
#include "engine/core/engine.hpp"

namespace app {
namespace {

constexpr engine::Color kScreenColor = engine::Color::rgb(0x2b, 0x2b, 0x2b);
constexpr engine::Color kButtonColor = engine::Color::rgb(0x4c, 0x8c, 0x2b);
constexpr engine::Color kBannerBackColor = engine::Color::rgb(0x10, 0x10, 0x10);
constexpr engine::Color kProgressColor = engine::Color::rgb(0x6a, 0xbe, 0x30);

void require(bool present, const char* what) {
  if (!present) {
    throw std::logic_error(std::string("main scene: ") + what +
                           " is not set; every MainMenu and back-key reference must be wired");
  }
}

void check_wiring(const MainMenu& menu, const backAndroid1& back) {
  require(menu.LoadingText, "MainMenu.LoadingText");
  require(menu.backAds, "MainMenu.backAds");
  require(menu.loadingImage, "MainMenu.loadingImage");
  require(menu.loadingImageText, "MainMenu.loadingImageText");
  require(menu.btnInstall, "MainMenu.btnInstall");
  require(menu.toast, "MainMenu.toast");
  for (engine::ScreenObject* screen : menu.screens()) {
    require(screen, "one of MainMenu.s1 .. s14");
  }
  require(back.NumberScene, "backAndroid1.NumberScene");
  for (engine::ScreenObject* screen : back.screens()) {
    require(screen, "one of backAndroid1.s1 .. s14");
  }
}

}  // namespace

engine::ScreenObject& MainSceneLayout::screen(int n) const {
  if (n < 1 || n > static_cast<int>(screens.size()) || !screens[static_cast<std::size_t>(n - 1)]) {
    throw std::out_of_range("main scene: there is no screen s" + std::to_string(n));
  }
  return *screens[static_cast<std::size_t>(n - 1)];
}

engine::Binding MainSceneLayout::binding(std::string_view operation, engine::Component& target,
                                         engine::OperationArg arg) const {
  return scene.engine().operations().bind(operation, target, std::move(arg));
}

engine::ScreenObject& add_labelled_button(engine::ScreenObject& parent, std::string name,
                                          std::string label, engine::Vec3 position,
                                          engine::Vec2 size) {
  auto& button = parent.add_child(name);
  button.set_local_position(position);
  button.set_size(size);
  button.add_button();
  auto& text = button.add_child(name + "Label");
  text.set_size(size);
  auto& label_text = text.add_text(std::move(label));
  label_text.set_color(engine::Color::white());
  label_text.font_size = 56.0f;
  // The button's face sits under its label: a coloured image on the button object itself.
  button.add_image().set_color(kButtonColor);
  return button;
}

engine::ScreenObject& add_nav_button(MainSceneLayout& layout, engine::ScreenObject& parent,
                                     std::string name, std::string label, engine::Vec3 position,
                                     engine::ScreenObject& target) {
  auto& button = add_labelled_button(parent, std::move(name), std::move(label), position);
  button.button()->add_binding(layout.binding("MainMenu.NotAd", layout.main_menu, &target));
  return button;
}

engine::ScreenObject& add_title(engine::ScreenObject& screen, std::string title) {
  auto& object = screen.add_child(screen.name() + "Title");
  object.set_local_position({0.0f, kTitleY, 0.0f});
  object.set_size({1000.0f, 160.0f});
  auto& text = object.add_text(std::move(title));
  text.set_color(engine::Color::white());
  text.font_size = 72.0f;
  text.bold = true;
  return object;
}

void build_main_scene(engine::Scene& scene) {
  auto& canvas = scene.add_root("canvas");
  canvas.set_size(kCanvasSize);

  std::array<engine::ScreenObject*, 14> screens{};
  for (std::size_t i = 0; i < screens.size(); ++i) {
    auto& screen = canvas.add_child("s" + std::to_string(i + 1));
    screen.set_size(kCanvasSize);
    screen.add_image().set_color(kScreenColor);
    screen.set_active(i == 0);
    screens[i] = &screen;
  }

  // Over every screen: the banner's backdrop at the top edge and the saved notice.
  auto& back_ads = canvas.add_child("backAds");
  back_ads.set_local_position({0.0f, kCanvasSize.y / 2.0f - 85.0f, 0.0f});
  back_ads.set_size({kCanvasSize.x, 170.0f});
  back_ads.add_image().set_color(kBannerBackColor);
  back_ads.set_active(false);

  auto& toast = canvas.add_child("toast");
  toast.set_local_position({0.0f, -560.0f, 0.0f});
  toast.set_size({900.0f, 120.0f});
  toast.add_text().set_color(engine::Color::white());
  toast.set_active(false);

  // The controllers live on objects of their own, so hiding a screen never stops their
  // sequences.
  auto& menu_object = canvas.add_child("mainMenu");
  menu_object.set_size({0.0f, 0.0f});
  auto& menu = menu_object.add_component<MainMenu>();
  auto& back_object = canvas.add_child("backHandler");
  back_object.set_size({0.0f, 0.0f});
  auto& back = back_object.add_component<backAndroid1>();
  auto& loader_object = canvas.add_child("sceneLoader");
  loader_object.set_size({0.0f, 0.0f});
  auto& loader = loader_object.add_component<load_notad>();

  MainSceneLayout layout{scene, canvas, menu, back, loader, screens};

  // s1, the start-up screen.
  auto& s1 = layout.screen(1);
  add_title(s1, "Add-ons for Minecraft");
  auto& loading_text = s1.add_child("LoadingText");
  loading_text.set_local_position({0.0f, -600.0f, 0.0f});
  loading_text.set_size({600.0f, 100.0f});
  loading_text.add_text("Loading...").set_color(engine::Color::white());
  layout.LoadingText = &loading_text;

  // s2, the main menu.
  auto& s2 = layout.screen(2);
  add_title(s2, "Main menu");
  auto& addons = add_labelled_button(s2, "btnAddons", "Add-ons", {0.0f, 300.0f, 0.0f});
  addons.button()->add_binding(layout.binding("MainMenu.LoadScene", menu, &layout.screen(3)));
  auto& skins = add_labelled_button(s2, "btnSkins", "Skins", {0.0f, 100.0f, 0.0f});
  skins.button()->add_binding(layout.binding("MainMenu.LoadScene", menu, &layout.screen(4)));
  auto& exit =
      add_labelled_button(s2, "btnExit", "Exit", {0.0f, kBackButtonY, 0.0f}, kSmallButtonSize);
  exit.button()->add_binding(layout.binding("load_notad.Exit", loader));

  // s11 carries the install progress that the gate and the owed rewarded video run.
  auto& s11 = layout.screen(11);
  auto& loading_image = s11.add_child("loadingImage");
  loading_image.set_local_position({0.0f, 0.0f, 0.0f});
  loading_image.set_size({800.0f, 60.0f});
  loading_image.add_image().set_color(kProgressColor);
  loading_image.image()->set_fill_amount(0.0f);
  auto& loading_image_text = s11.add_child("loadingImageText");
  loading_image_text.set_local_position({0.0f, 120.0f, 0.0f});
  loading_image_text.set_size({500.0f, 90.0f});
  loading_image_text.add_image().set_color(engine::Color::white());
  loading_image_text.image()->set_fill_amount(0.0f);
  auto& install = add_labelled_button(s11, "btnInstall", "Install", {0.0f, -300.0f, 0.0f});
  layout.loadingImage = &loading_image;
  layout.loadingImageText = &loading_image_text;
  layout.btnInstall = &install;
  layout.backAds = &back_ads;
  layout.toast = &toast;

  menu.LoadingText = loading_text.text();
  menu.backAds = &back_ads;
  menu.loadingImage = loading_image.image();
  menu.loadingImageText = loading_image_text.image();
  menu.btnInstall = install.button();
  menu.s1 = screens[0];
  menu.s2 = screens[1];
  menu.s3 = screens[2];
  menu.s4 = screens[3];
  menu.s5 = screens[4];
  menu.s6 = screens[5];
  menu.s7 = screens[6];
  menu.s8 = screens[7];
  menu.s9 = screens[8];
  menu.s10 = screens[9];
  menu.s11 = screens[10];
  menu.s12 = screens[11];
  menu.s13 = screens[12];
  menu.s14 = screens[13];
  menu.toast = toast.text();

  // The back key returns to the main menu from anywhere.
  back.NumberScene = screens[1];
  back.s1 = screens[0];
  back.s2 = screens[1];
  back.s3 = screens[2];
  back.s4 = screens[3];
  back.s5 = screens[4];
  back.s6 = screens[5];
  back.s7 = screens[6];
  back.s8 = screens[7];
  back.s9 = screens[8];
  back.s10 = screens[9];
  back.s11 = screens[10];
  back.s12 = screens[11];
  back.s13 = screens[12];
  back.s14 = screens[13];

  add_catalogue_screens(layout);
  add_skin_screens(layout);
  // The rating dialog comes before the install screens: the progress opens it when it ends.
  add_engagement_controls(layout);
  add_install_screens(layout);
  add_advertising_controls(layout);

  check_wiring(menu, back);
}

}  // namespace app
