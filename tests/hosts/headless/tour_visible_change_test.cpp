// The engine's visible-change flag over the whole app: the tour of every screen runs (and the
// keyboard's flow, whose focus ring moves), and before every frame what the renderer would draw
// is written out; whenever it differs from the frame before, the flag must have been raised, and
// when it was raised for some objects' looks alone (which the desktop then draws again alone),
// only their looks may differ. A change the app makes through some way that does not raise it
// would leave the desktop showing a stale picture.
#include <gtest/gtest.h>

#include <algorithm>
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

// Everything of a shown object that the renderer reads: where it is, and how it looks there.
struct DrawnObject {
  const engine::ScreenObject* object;
  std::string place;
  std::string look;
  friend bool operator==(const DrawnObject&, const DrawnObject&) = default;
};

std::vector<DrawnObject> drawn_state(const engine::Scene& scene) {
  std::vector<DrawnObject> drawn;
  for (const engine::ScreenObject* o : scene.objects()) {
    if (!o->shown()) {
      continue;
    }
    std::ostringstream place;
    const engine::Vec3& p = o->local_position();
    place << "scene " << scene.build_index() << ' ' << o->path() << " at " << p.x << ',' << p.y
          << " size " << o->size().x << ',' << o->size().y << (o->clips_children() ? " clips" : "");
    std::ostringstream out;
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
    drawn.push_back({o, place.str(), out.str()});
  }
  if (const engine::ScreenObject* focus = scene.focus(); focus && focus->shown()) {
    drawn.push_back({nullptr, "focus ring on " + focus->path(), ""});
  }
  return drawn;
}

// What the change told does not cover: nothing when it is the whole picture; else every
// object whose look changed must be among those it names, and nothing may have moved, come or
// gone. Empty when it covers all.
std::string uncovered(const std::vector<DrawnObject>& before, const std::vector<DrawnObject>& after,
                      const engine::VisibleChange& told) {
  if (told.whole || before == after) {
    return {};
  }
  if (before.size() != after.size()) {
    return told.any() ? "objects came or went, told as a change inside some"
                      : "objects came or went, with no change told";
  }
  for (std::size_t i = 0; i < before.size(); ++i) {
    if (before[i].object != after[i].object || before[i].place != after[i].place) {
      return "\n  was: " + before[i].place + "\n  now: " + after[i].place +
             (told.any() ? "\n  told as a change inside some objects" : "\n  with no change told");
    }
    if (before[i].look != after[i].look &&
        std::find(told.inside.begin(), told.inside.end(), after[i].object) == told.inside.end()) {
      return "\n  was: " + before[i].place + before[i].look + "\n  now: " + after[i].place +
             after[i].look + "\n  not among the objects told";
    }
  }
  return {};
}

// Runs the flow writing out the picture before every frame, and fails for every frame whose
// picture changed with no visible change raised (the first few); at least `least` frames change.
void expect_every_change_flagged(const std::string& flow, int least, const char* why,
                                 int least_inside = 0) {
  headless::HeadlessHost::Options options;
  options.scene = 2;
  options.assets_source = ADDON_PACKAGE_DIR "/assets";
  std::ostringstream out;
  headless::HeadlessHost host(options, out);

  std::vector<DrawnObject> last;
  std::vector<std::string> unflagged;
  int changes = 0;
  int inside_only = 0;
  // Frame-start hooks run in the order added, after the one that hands over finished requests,
  // so this one sees what the frame before left and what those completions changed.
  host.engine().add_frame_start_hook([&] {
    const engine::Scene* scene = host.engine().scene();
    std::vector<DrawnObject> now = scene ? drawn_state(*scene) : std::vector<DrawnObject>{};
    const engine::VisibleChange told = host.engine().take_visible_changes();
    if (now != last) {
      ++changes;
      inside_only += told.whole ? 0 : 1;
      if (const std::string miss = uncovered(last, now, told);
          !miss.empty() && unflagged.size() < 5) {
        unflagged.push_back("at " + host.time_label() + ": " + miss);
      }
    }
    last = std::move(now);
  });

  EXPECT_EQ(host.run_file(flow), 0) << out.str();
  EXPECT_GT(changes, least) << why;
  EXPECT_GE(inside_only, least_inside)
      << "the preview's turning skin changes only inside its rectangle";
  for (const std::string& miss : unflagged) {
    ADD_FAILURE() << "the picture changed beyond the visible change raised " << miss;
  }
}

TEST(VisibleChangeOverTheTour, every_frame_whose_picture_differs_from_the_last_raised_the_flag) {
  expect_every_change_flagged(ADDON_SOURCE_DIR "/tests/flows/tour.flow", 40,
                              "the tour shows every screen", 100);
}

TEST(VisibleChangeOverTheTour, every_move_of_the_keyboard_focus_raised_the_flag) {
  expect_every_change_flagged(ADDON_SOURCE_DIR "/tests/flows/keyboard.flow", 20,
                              "the ring moves at every key");
}

}  // namespace
