// Sharing the app's store link through the Android share sheet, and the privacy-policy link.
#pragma once

#include <string_view>

#include "engine/core/component.hpp"

namespace app {

class Share : public engine::Component {
 public:
  static constexpr std::string_view kClassName = "Share";
  std::string_view class_name() const override { return kClassName; }

  // Builds an ACTION_SEND intent with the store page link as plain text and starts the chooser
  // titled "Share". Every Java handle it makes is released when it returns.
  void OnShareClicked();
};

class OpenPolicy : public engine::Component {
 public:
  static constexpr std::string_view kClassName = "OpenPolicy";
  std::string_view class_name() const override { return kClassName; }

  void Click();
};

}  // namespace app
