// Layouts of the splash scenes. The redirects are the components' own (once per process); the
// layout only gives them an object that is shown at load, so they are created at once.
#include "app/scenes/splash_scenes.hpp"

#include <string>

#include "app/scenes/main_scene.hpp"
#include "app/shell/analytics_start.hpp"
#include "app/shell/splash.hpp"

namespace app {
namespace {

constexpr engine::Color kBackground = engine::Color::rgb(0x1e, 0x1e, 0x1e);
constexpr engine::Color kGrass = engine::Color::rgb(0x5d, 0xa1, 0x30);
constexpr engine::Color kDirt = engine::Color::rgb(0x86, 0x60, 0x43);

// The shared look: background, a grass block for a picture, the title and the loading text.
engine::ScreenObject& add_splash_layout(engine::Scene& scene, const std::string& subtitle) {
  auto& canvas = scene.add_root("canvas");
  canvas.set_size(kCanvasSize);
  canvas.add_image().set_color(kBackground);

  auto& picture = canvas.add_child("splashPicture");
  picture.set_local_position({0.0f, 250.0f, 0.0f});
  picture.set_size({420.0f, 420.0f});
  picture.add_image().set_color(kDirt);
  auto& grass = picture.add_child("splashPictureTop");
  grass.set_local_position({0.0f, 150.0f, 0.0f});
  grass.set_size({420.0f, 120.0f});
  grass.add_image().set_color(kGrass);

  auto& title = canvas.add_child("splashTitle");
  title.set_local_position({0.0f, -150.0f, 0.0f});
  title.set_size({1000.0f, 160.0f});
  auto& title_text = title.add_text("Add-ons for Minecraft");
  title_text.set_color(engine::Color::white());
  title_text.font_size = 80.0f;
  title_text.bold = true;

  auto& sub = canvas.add_child("splashSubtitle");
  sub.set_local_position({0.0f, -280.0f, 0.0f});
  sub.set_size({1000.0f, 100.0f});
  sub.add_text(subtitle).set_color(engine::Color::white());

  auto& loading = canvas.add_child("splashLoadingText");
  loading.set_local_position({0.0f, -600.0f, 0.0f});
  loading.set_size({600.0f, 100.0f});
  loading.add_text("Loading...").set_color(engine::Color::white());
  return canvas;
}

}  // namespace

void build_first_splash_scene(engine::Scene& scene) {
  auto& canvas = add_splash_layout(scene, "Add-ons, skins and more");
  canvas.add_child("splash").add_component<Splash>();
  canvas.add_child("analytics").add_component<AnalyticsStart>();
}

void build_second_splash_scene(engine::Scene& scene) {
  auto& canvas = add_splash_layout(scene, "Getting everything ready");
  canvas.add_child("splash1").add_component<Splash1>();
  canvas.add_child("startApp").add_component<sp>();
}

}  // namespace app
