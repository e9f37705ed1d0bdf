// The main scene (build index 2): a 1080 x 1920 canvas with MainMenu's fourteen screens, the
// start-up text, the banner backdrop, the saved notice and the install progress images. The
// builder lays out the skeleton, then each area fills its own screens through MainSceneLayout.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "app/scenes/scene_style.hpp"
#include "engine/core/math.hpp"
#include "engine/core/operation_registry.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/screen_object.hpp"

namespace app {

class MainMenu;
class backAndroid1;
class load_notad;

inline constexpr int kMainSceneIndex = 2;

// Reference-canvas geometry (local positions are relative to the parent's centre, y up).
inline constexpr engine::Vec2 kCanvasSize{1080.0f, 1920.0f};
inline constexpr engine::Vec2 kButtonSize{760.0f, 130.0f};
inline constexpr engine::Vec2 kHalfButtonSize{370.0f, 130.0f};
inline constexpr engine::Vec2 kSmallButtonSize{320.0f, 110.0f};
inline constexpr float kTitleY = style::kTitleY;
inline constexpr float kBackButtonY = -830.0f;

// What the skeleton built, for the area builders that fill the screens.
struct MainSceneLayout {
  engine::Scene& scene;
  engine::ScreenObject& canvas;
  MainMenu& main_menu;
  backAndroid1& back_handler;
  load_notad& scene_loader;
  std::array<engine::ScreenObject*, 14> screens{};  // s1 .. s14
  // What SetGameName paints when the scene starts; every area adds its buttons and titles.
  ThemeLists theme;

  engine::ScreenObject* LoadingText = nullptr;
  engine::ScreenObject* backAds = nullptr;
  engine::ScreenObject* toast = nullptr;
  engine::ScreenObject* save_failed = nullptr;  // the failed-save notice, in the toast's place
  engine::ScreenObject* loadingImage = nullptr;
  engine::ScreenObject* loadingImageText = nullptr;
  engine::ScreenObject* btnInstall = nullptr;
  // The rating dialog's panel and its grey backdrop, over every screen (engagement builder).
  engine::ScreenObject* rating_panel = nullptr;
  engine::ScreenObject* rating_backdrop = nullptr;

  // Screen sN, for N from 1 to 14.
  engine::ScreenObject& screen(int n) const;
  // A binding of `operation` on `target`, checked against the operation registry (throws when
  // the operation does not exist or takes another argument).
  engine::Binding binding(std::string_view operation, engine::Component& target,
                          engine::OperationArg arg = {}) const;
};

// A button object named `name` on `parent`, with a child text object `<name>Label` reading
// `label`, both painted by the theme. Bind it with layout.binding(...) and add_binding.
engine::ScreenObject& add_labelled_button(MainSceneLayout& layout, engine::ScreenObject& parent,
                                          std::string name, std::string label,
                                          engine::Vec3 position, engine::Vec2 size = kButtonSize);
// A button calling MainMenu's plain switch (NotAd) to `target`.
engine::ScreenObject& add_nav_button(MainSceneLayout& layout, engine::ScreenObject& parent,
                                     std::string name, std::string label, engine::Vec3 position,
                                     engine::ScreenObject& target, engine::Vec2 size = kButtonSize);
// A title text object `<screen name>Title` ("s3Title") at the top of a screen, with its bar
// `<screen name>TitleBar`, both painted by the theme.
engine::ScreenObject& add_title(MainSceneLayout& layout, engine::ScreenObject& screen,
                                std::string title);
// A Back button at the bottom of a screen.
engine::ScreenObject& add_back_button(MainSceneLayout& layout, engine::ScreenObject& screen,
                                      std::string name, engine::ScreenObject& target);
// A label `name` with SetSplashName, which writes the current add-on's name into it each time
// its screen is shown.
engine::ScreenObject& add_add_on_name(engine::ScreenObject& screen, const std::string& name,
                                      engine::Vec3 position, engine::Vec2 size);

void build_main_scene(engine::Scene& scene);

// The area builders, called in this order after the skeleton; each in its own file.
void add_catalogue_screens(MainSceneLayout& layout);     // s3 add-on list, s9 / s10 detail
void add_skin_screens(MainSceneLayout& layout);          // s4 .. s8 skins, s13
void add_engagement_controls(MainSceneLayout& layout);   // rating dialog; share, policy on s2
void add_install_screens(MainSceneLayout& layout);       // s11, s12, s14
void add_advertising_controls(MainSceneLayout& layout);  // rewarded videos on s13 and s14

}  // namespace app
