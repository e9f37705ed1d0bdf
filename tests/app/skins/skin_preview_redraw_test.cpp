// The turning preview drawn as the desktop draws it on a software window: after each step of
// the turn only the skin's region is drawn again, over the picture before, and that must give
// the pixels a whole draw gives, everywhere on the screen.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/scene.hpp"
#include "engine/render/renderer.hpp"
#include "tests/engine/render/scene_fixture.hpp"
#include "tests/support/app_fixture.hpp"

namespace {

using engine::render::OffscreenTarget;
using engine::render::PixelRect;
using engine::render::Renderer;

class SkinPreviewRedraw : public testing_support::AppFixture {
 protected:
  // What changed over the frames until the picture changes, as the desktop gathers it.
  engine::VisibleChange run_until_a_change() {
    engine::VisibleChange gathered;
    for (int i = 0; i < 30 && !gathered.any(); ++i) {
      frame();
      gathered = engine_->take_visible_changes();
    }
    return gathered;
  }
};

TEST_F(SkinPreviewRedraw, each_step_of_the_turn_redraws_only_the_skin_with_a_whole_draw_s_pixels) {
  load_scene(2);
  call("MainMenu.NotAd", "s4");
  tap("btnPreviewSkin1");
  frames(2);
  ASSERT_TRUE(object("s13").shown());
  ASSERT_TRUE(object("s13Skin1").shown());

  // A window's size that is not the canvas's: letterboxed, at a fractional scale.
  const std::string assets = ADDON_PACKAGE_DIR "/assets";
  for (const auto& [width, height] : {std::pair{540, 960}, std::pair{613, 1000}}) {
    SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
    OffscreenTarget kept(width, height);
    OffscreenTarget fresh(width, height);
    Renderer on_kept(kept.renderer(), assets);
    Renderer on_fresh(fresh.renderer(), assets);
    on_kept.draw(&scene());
    engine_->take_visible_changes();
    for (int step = 0; step < 6; ++step) {
      SCOPED_TRACE("step " + std::to_string(step));
      frames(step * 7);  // a few angles, some steps apart
      const engine::VisibleChange change = run_until_a_change();
      ASSERT_FALSE(change.whole);
      ASSERT_EQ(change.inside, std::vector<const engine::ScreenObject*>{&object("s13Skin1")});
      const PixelRect region = on_kept.changed_region(scene(), change.inside);
      // The skin's rectangle and no more than a pixel round it: nothing stretched crosses it.
      const engine::render::Rect skin =
          engine::render::screen_rect(object("s13Skin1"), on_kept.viewport());
      EXPECT_LE(region.w, static_cast<int>(skin.w) + 4);
      EXPECT_LE(region.h, static_cast<int>(skin.h) + 4);
      EXPECT_LT(region.w * region.h, width * height / 5);
      on_kept.draw_region(scene(), region);
      on_fresh.draw(&scene());
      EXPECT_EQ(render_test::differing_pixels(kept, fresh), 0);
    }
  }
}

}  // namespace
