// The splash redirects. Each waits on its own component, so leaving the splash scene early
// drops the redirect and leaves its counter as it was.
#include "app/shell/splash.hpp"

#include "engine/core/engine.hpp"

namespace app {
namespace {

constexpr double kSplashSeconds = 5.0;
constexpr double kStartAppSeconds = 15.0;

}  // namespace

void Splash::on_create() {
  if (SceneNumber == 0) {
    start(redirect());
  }
}

engine::Sequence Splash::redirect() {
  co_await engine::wait_seconds(kSplashSeconds);
  SceneNumber = 1;
  engine().request_scene_load(1);
}

void Splash1::on_create() {
  if (SceneNumber1 == 1) {
    start(redirect());
  }
}

engine::Sequence Splash1::redirect() {
  co_await engine::wait_seconds(kSplashSeconds);
  SceneNumber1 = 2;
  engine().request_scene_load(2);
}

void sp::on_create() {
  StartApp = true;
}

engine::Sequence sp::redirect() {
  co_await engine::wait_seconds(kStartAppSeconds);
  SceneNumber = 1;
  engine().request_scene_load(1);
}

}  // namespace app
