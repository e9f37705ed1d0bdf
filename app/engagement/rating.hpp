// The rating dialog: Rat opens the panel shortly after it is created, CloseRat / CloseRatImage
// close it or open the store page, and Stars / starsactive light the chosen number of stars and
// offer the close button (one to three stars) or the store button (four or five).
#pragma once

#include <string>
#include <string_view>

#include "engine/core/component.hpp"
#include "engine/core/elements.hpp"

namespace app {

// "market://details?id=" followed directly by the package identifier the device reports.
std::string store_page_link();
void open_store_page();

class Rat : public engine::Component {
 public:
  static constexpr std::string_view kClassName = "Rat";
  std::string_view class_name() const override { return kClassName; }

  engine::Image* rat = nullptr;

  void on_create() override;
  void startRate();
};

class CloseRat : public engine::Component {
 public:
  static constexpr std::string_view kClassName = "CloseRat";
  std::string_view class_name() const override { return kClassName; }

  engine::Image* rat = nullptr;
  engine::Image* grey = nullptr;

  void CloseRate();
  void Open();
};

class CloseRatImage : public engine::Component {
 public:
  static constexpr std::string_view kClassName = "CloseRatImage";
  std::string_view class_name() const override { return kClassName; }

  engine::Image* rat = nullptr;

  void CloseRate();
  void Open();
};

// The twelve button references both star components hold, in their declared order.
struct StarButtons {
  engine::Button* button1 = nullptr;
  engine::Button* button2 = nullptr;
  engine::Button* button3 = nullptr;
  engine::Button* button4 = nullptr;
  engine::Button* button5 = nullptr;
  engine::Button* button11 = nullptr;
  engine::Button* button22 = nullptr;
  engine::Button* button33 = nullptr;
  engine::Button* button44 = nullptr;
  engine::Button* button55 = nullptr;
  engine::Button* close = nullptr;
  engine::Button* market = nullptr;
};

// Only ever lights stars: a lower rating after a higher one leaves the higher stars lit.
class Stars : public engine::Component, public StarButtons {
 public:
  static constexpr std::string_view kClassName = "Stars";
  std::string_view class_name() const override { return kClassName; }

  void on_create() override;
  void Close1();
  void Close2();
  void Close3();
  void Market1();
  void Market2();
};

// Sets every star, so the display shows exactly the chosen number.
class starsactive : public engine::Component, public StarButtons {
 public:
  static constexpr std::string_view kClassName = "starsactive";
  std::string_view class_name() const override { return kClassName; }

  void Close11();
  void Close22();
  void Close33();
  void Market11();
  void Market22();
};

}  // namespace app
