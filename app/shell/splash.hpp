// The splash-scene components: Splash and Splash1 wait 5 seconds after they are created and then
// load the next scene, once per process (their counters are process-wide); sp only marks that
// the app started and changes no scene.
#pragma once

#include <string_view>

#include "engine/core/component.hpp"
#include "engine/core/sequence.hpp"

namespace app {

// Loads build index 1 five seconds after it is created, the first time only.
class Splash : public engine::Component {
 public:
  static constexpr std::string_view kClassName = "Splash";
  std::string_view class_name() const override { return kClassName; }

  static inline int SceneNumber = 0;  // 1 once the redirect has happened

  void on_create() override;

 private:
  engine::Sequence redirect();
};

// Loads build index 2 five seconds after it is created, while SceneNumber1 is still 1.
class Splash1 : public engine::Component {
 public:
  static constexpr std::string_view kClassName = "Splash1";
  std::string_view class_name() const override { return kClassName; }

  static inline int SceneNumber1 = 1;  // 2 once the redirect has happened

  void on_create() override;

 private:
  engine::Sequence redirect();
};

// Sets StartApp when created; nothing reads it. Its redirect (15 seconds, then build index 1)
// is kept but never started: on creation the component changes no scene.
class sp : public engine::Component {
 public:
  static constexpr std::string_view kClassName = "sp";
  std::string_view class_name() const override { return kClassName; }

  static inline int SceneNumber = 0;
  static inline bool StartApp = false;

  void on_create() override;

 private:
  engine::Sequence redirect();
};

}  // namespace app
