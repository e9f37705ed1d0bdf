// Layouts of the splash scenes. The redirects are the components' own (once per process); the
// layout only gives them an object that is shown at load, so they are created at once.
#include "app/scenes/splash_scenes.hpp"

#include <string>

#include "app/scenes/main_scene.hpp"
#include "app/scenes/scene_style.hpp"
#include "app/scenes/scene_texts.hpp"
#include "app/shell/analytics_start.hpp"
#include "app/shell/splash.hpp"

namespace app {
namespace {

namespace texts = scene_texts;

constexpr engine::Color kGrass = engine::Color::rgb(0x5d, 0xa1, 0x30);
constexpr engine::Color kDirt = engine::Color::rgb(0x86, 0x60, 0x43);

// The shared look: background, a grass block for a picture, the title with its bar, the
// subtitle and the loading text. The title and its bar take the theme's title colour.
engine::ScreenObject& add_splash_layout(engine::Scene& scene, const std::string& subtitle) {
  auto& canvas = scene.add_root("canvas");
  canvas.set_size(kCanvasSize);
  canvas.add_image().set_color(style::kBackground);
  auto& theme_object = canvas.add_child("theme");
  theme_object.set_size({0.0f, 0.0f});

  auto& picture = add_panel(canvas, "splashPicture", {0.0f, 250.0f, 0.0f}, {420.0f, 420.0f}, kDirt);
  add_panel(picture, "splashPictureTop", {0.0f, 150.0f, 0.0f}, {420.0f, 120.0f}, kGrass);

  auto& title = canvas.add_child("splashTitle");
  title.set_local_position({0.0f, -150.0f, 0.0f});
  title.set_size({1000.0f, 160.0f});
  auto& title_text = title.add_text(texts::local(texts::kAppName));
  title_text.set_color(style::kPlainTitle);
  title_text.set_font_size(76.0f);
  title_text.set_bold(true);
  auto& bar = add_panel(canvas, "splashTitleBar", {0.0f, -235.0f, 0.0f}, {240.0f, 12.0f},
                        style::kPlainTitle);

  add_body_text(canvas, "splashSubtitle", subtitle, {0.0f, -320.0f, 0.0f}, {1000.0f, 100.0f}, 48.0f,
                style::kCaptionText);
  add_body_text(canvas, "splashLoadingText", texts::local(texts::kLoading), {0.0f, -600.0f, 0.0f},
                {600.0f, 100.0f}, 48.0f);

  ThemeLists theme;
  theme.Title1 = {&title, &bar};
  add_theme(theme_object, theme);
  apply_reading_direction(canvas);
  return canvas;
}

}  // namespace

void build_first_splash_scene(engine::Scene& scene) {
  auto& canvas = add_splash_layout(scene, texts::local(texts::kSplashSubtitle));
  canvas.add_child("splash").add_component<Splash>();
  canvas.add_child("analytics").add_component<AnalyticsStart>();
}

void build_second_splash_scene(engine::Scene& scene) {
  auto& canvas = add_splash_layout(scene, texts::local(texts::kSplash1Subtitle));
  canvas.add_child("splash1").add_component<Splash1>();
  canvas.add_child("startApp").add_component<sp>();
}

}  // namespace app
