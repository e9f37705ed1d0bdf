// The skin picture's stepwise scrolling.
#include "app/skins/scroll_image.hpp"

#include "engine/core/screen_object.hpp"

namespace app {
namespace {

// Each drag event tests only the picture's y against the bound ahead, then shifts picture and
// companion together by their own steps, so either both move or neither does.
void move_y(engine::ScreenObject& object, float by) {
  engine::Vec3 p = object.local_position();
  p.y += by;
  object.set_local_position(p);
}

}  // namespace

void ScrollImage::on_begin_drag(engine::Vec2 /*delta*/) {}

void ScrollImage::on_drag(engine::Vec2 delta) {
  engine::ScreenObject& picture = image->object();
  const float y = picture.local_position().y;
  if (delta.y > 0.0f) {
    // From y = 299 a step still runs, to 306; the next is refused.
    if (!(y < kTop)) {
      return;
    }
    move_y(picture, kImageStep);
    move_y(text->object(), kTextStep);
  } else {
    if (!(y > kBottom)) {
      return;
    }
    move_y(picture, -kImageStep);
    move_y(text->object(), -kTextStep);
  }
}

}  // namespace app
