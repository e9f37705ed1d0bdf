// SkinTurntable: the skin preview's character turns slowly by itself while its screen is shown,
// follows a sideways drag, and stops on a tap (a second tap sets it turning again). The
// pictures beside it turn it straight to its front or its back.
#pragma once

#include <string_view>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/elements.hpp"
#include "engine/core/sequence.hpp"
#include "engine/core/time.hpp"

namespace app {

class SkinTurntable : public engine::Component {
 public:
  static constexpr std::string_view kClassName = "SkinTurntable";
  std::string_view class_name() const override { return kClassName; }

  // A whole turn in twelve seconds: slow enough to look at each side on the way.
  static constexpr float kDegreesPerSecond = 30.0f;
  // A drag across half a phone's width turns the character half way round.
  static constexpr float kDegreesPerPixel = 0.35f;
  // After the last drag event the character keeps still this long, then turns on by itself.
  static constexpr double kResumeSeconds = 1.5;
  // The character takes a new angle at most this often: smooth enough for a slow turn, and every
  // host draws the card half as often as at a frame rate of 60.
  static constexpr int kStepsPerSecond = 30;
  // Seen a little from above, so the top of the head shows.
  static constexpr float kPitch = 8.0f;

  // The scene sets these: every view that shows the chosen skin (only the shown one is drawn,
  // but all keep the same angle).
  std::vector<engine::SkinView*> views;

  // Each time the screen is shown: front first, turning.
  void on_shown() override;
  // Only the sideways part of a drag turns the character; up or down does nothing.
  void on_drag(engine::Vec2 delta) override;

  // A tap on the character: stops it, or sets it turning again.
  void Toggle();
  // Face the viewer with the character's front, or its back, and stop there.
  void ShowFront();
  void ShowBack();

  float yaw() const { return yaw_; }
  bool turning() const { return !stopped_; }

 private:
  engine::Sequence turn();
  void face(float yaw);
  void apply();

  float yaw_ = 0.0f;
  bool stopped_ = false;
  engine::Ticks still_until_ = 0;  // a drag holds the character still until then
  bool sequence_running_ = false;
};

}  // namespace app
