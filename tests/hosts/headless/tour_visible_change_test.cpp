// The engine's visible-change flag over the whole app: the tour of every screen runs (and the
// keyboard's flow, whose focus ring moves), and before every frame what the renderer would draw
// is written out; whenever it differs from the frame before, the flag must have been raised. A
// change the app makes through some way that does not raise it would leave the desktop showing a
// stale picture.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "engine/core/scene.hpp"
#include "engine/core/screen_object.hpp"
#include "hosts/headless/headless_host.hpp"

namespace {

void write_color(std::ostream& out, const engine::Color& c) {
  out << c.r << ',' << c.g << ',' << c.b << ',' << c.a;
}

// Everything of the shown objects that the renderer reads.
std::string drawn_state(const engine::Scene& scene) {
  std::ostringstream out;
  out << "scene " << scene.build_index() << '\n';
  for (const engine::ScreenObject* o : scene.objects()) {
    if (!o->shown()) {
      continue;
    }
    const engine::Vec3& p = o->local_position();
    out << o->path() << " at " << p.x << ',' << p.y << " size " << o->size().x << ',' << o->size().y
        << (o->clips_children() ? " clips" : "");
    if (const engine::Text* t = o->text()) {
      out << " text '" << t->text() << "' ";
      write_color(out, t->color());
      out << ' ' << t->font_size() << (t->bold() ? " bold " : " ") << static_cast<int>(t->align());
    }
    if (const engine::Image* i = o->image()) {
      out << " image " << i->sprite() << ' ' << i->fill_amount() << ' ';
      write_color(out, i->color());
    }
    if (const engine::RawImage* r = o->raw_image()) {
      out << " raw " << r->texture() << ' ';
      write_color(out, r->color());
    }
    if (const engine::SkinView* v = o->skin_view()) {
      out << " skin " << v->texture() << ' ' << v->yaw() << ' ' << v->pitch() << ' '
          << static_cast<int>(v->arms()) << v->outer_layer() << v->lit();
    }
    out << '\n';
  }
  if (const engine::ScreenObject* focus = scene.focus(); focus && focus->shown()) {
    out << "focus ring on " << focus->path() << '\n';
  }
  return out.str();
}

// The first line that differs, before and after.
std::string first_difference(const std::string& before, const std::string& after) {
  std::istringstream a(before);
  std::istringstream b(after);
  std::string line_a;
  std::string line_b;
  while (true) {
    const bool more_a = static_cast<bool>(std::getline(a, line_a));
    const bool more_b = static_cast<bool>(std::getline(b, line_b));
    if (!more_a && !more_b) {
      return "(no line differs)";
    }
    if (!more_a || !more_b || line_a != line_b) {
      return "\n  was: " + (more_a ? line_a : "(nothing)") +
             "\n  now: " + (more_b ? line_b : "(nothing)");
    }
  }
}

// Runs the flow writing out the picture before every frame, and fails for every frame whose
// picture changed with no visible change raised (the first few); at least `least` frames change.
void expect_every_change_flagged(const std::string& flow, int least, const char* why) {
  headless::HeadlessHost::Options options;
  options.scene = 2;
  options.assets_source = ADDON_PACKAGE_DIR "/assets";
  std::ostringstream out;
  headless::HeadlessHost host(options, out);

  std::string last;
  std::vector<std::string> unflagged;
  int changes = 0;
  // Frame-start hooks run in the order added, after the one that hands over finished requests,
  // so this one sees what the frame before left and what those completions changed.
  host.engine().add_frame_start_hook([&] {
    const engine::Scene* scene = host.engine().scene();
    std::string now = scene ? drawn_state(*scene) : std::string();
    const bool flagged = host.engine().take_visible_change();
    if (now != last) {
      ++changes;
      if (!flagged && unflagged.size() < 5) {
        unflagged.push_back("at " + host.time_label() + ": " + first_difference(last, now));
      }
    }
    last = std::move(now);
  });

  EXPECT_EQ(host.run_file(flow), 0) << out.str();
  EXPECT_GT(changes, least) << why;
  for (const std::string& miss : unflagged) {
    ADD_FAILURE() << "the picture changed with no visible change raised " << miss;
  }
}

TEST(VisibleChangeOverTheTour, every_frame_whose_picture_differs_from_the_last_raised_the_flag) {
  expect_every_change_flagged(ADDON_SOURCE_DIR "/tests/flows/tour.flow", 40,
                              "the tour shows every screen");
}

TEST(VisibleChangeOverTheTour, every_move_of_the_keyboard_focus_raised_the_flag) {
  expect_every_change_flagged(ADDON_SOURCE_DIR "/tests/flows/keyboard.flow", 20,
                              "the ring moves at every key");
}

}  // namespace
