// ScrollImage: a drag over the skin picture moves it up or down one fixed step per drag event,
// within bounds, and moves a companion image further in the same direction.
#pragma once

#include <string_view>

#include "engine/core/component.hpp"
#include "engine/core/elements.hpp"

namespace app {

class ScrollImage : public engine::Component {
 public:
  static constexpr std::string_view kClassName = "ScrollImage";
  std::string_view class_name() const override { return kClassName; }

  // Steps per drag event, and the bounds of image's y, tested before a step (so image can pass
  // a bound by less than one step).
  static constexpr float kImageStep = 7.0f;
  static constexpr float kTextStep = 20.0f;
  static constexpr float kTop = 300.0f;
  static constexpr float kBottom = -250.0f;

  // The scene sets these: the scrolled picture, and an image (not a text, whatever its name)
  // that moves with it and has no bound of its own.
  engine::RawImage* image = nullptr;
  engine::Image* text = nullptr;

  void on_begin_drag(engine::Vec2 delta) override;
  // Only the sign of delta.y counts: above 0 is up; 0 (a sideways drag) and below are down.
  void on_drag(engine::Vec2 delta) override;
};

}  // namespace app
