// The install progress screen: a timed fill from 1% to 100%, then the localised install label
// (and, for LoadFile, the rating dialog over its grey backdrop). Once a class has completed, its
// entry point loads that class's scene instead. One implementation, InstallProgress, serves the
// three full variants; each keeps its own static `A` and scene number.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/component.hpp"
#include "engine/core/elements.hpp"

namespace app {

// The progress value: from 0.01 upwards in steps of 0.01, in single precision, for as long as it
// is below 1. Accumulating in float is what makes exactly 100 steps (1% ... 100%, the last fill
// 0.9999993); double would stop at 99%.
class ProgressValue {
 public:
  static constexpr float kStart = 0.01f;
  static constexpr float kStep = 0.01f;
  static constexpr double kWaitSeconds = 0.05;

  float value() const { return i_; }
  void advance() { i_ += kStep; }
  bool running() const { return i_ < 1.0f; }

 private:
  float i_ = kStart;
};

// "{0:0}%" of i * 100 computed in single precision: rounded to the nearest whole number, half
// away from zero, no separators.
std::string percent_text(float progress);

// The install label for the system language.
const std::string& install_label();

// The shared behaviour of LoadFile, LoadFileMC_2 and LoadFileMC_3.
class InstallProgress : public engine::Component {
 public:
  // References the scene sets, in this order.
  engine::Image* loadingImage = nullptr;
  engine::Text* loadingText = nullptr;
  engine::Text* btnText = nullptr;
  engine::Button* btnInstall = nullptr;  // never read here; the scene binds it
  engine::Image* Rat = nullptr;
  engine::Image* grey = nullptr;

  // The entry point: a completed class loads its scene; otherwise a new progress run starts
  // (beside any run already going).
  void LoadingFile();

 protected:
  struct Variant {
    bool* completed;  // the class's own A
    int scene;        // loaded by a press after completion
    bool shows_rating;
  };
  explicit InstallProgress(Variant variant) : variant_(variant) {}

 private:
  engine::Sequence load();
  Variant variant_;
};

class LoadFile final : public InstallProgress {
 public:
  static constexpr std::string_view kClassName = "LoadFile";
  std::string_view class_name() const override { return kClassName; }
  static inline bool A = false;
  LoadFile() : InstallProgress({&A, 11, true}) {}
};

class LoadFileMC_2 final : public InstallProgress {
 public:
  static constexpr std::string_view kClassName = "LoadFileMC_2";
  std::string_view class_name() const override { return kClassName; }
  static inline bool A = false;
  LoadFileMC_2() : InstallProgress({&A, 16, false}) {}
};

class LoadFileMC_3 final : public InstallProgress {
 public:
  static constexpr std::string_view kClassName = "LoadFileMC_3";
  std::string_view class_name() const override { return kClassName; }
  static inline bool A = false;
  LoadFileMC_3() : InstallProgress({&A, 21, false}) {}
};

// The reduced variant: its entry point does nothing. It carries a progress sequence that
// nothing starts (fill only, then "INSTALL" whatever the language, then its own A); it is kept
// so that wiring it up later is a one-line change.
class LoadFileMC_1 final : public engine::Component {
 public:
  static constexpr std::string_view kClassName = "LoadFileMC_1";
  std::string_view class_name() const override { return kClassName; }
  static inline bool A = false;

  engine::Image* loadingImage = nullptr;
  engine::Text* btnText = nullptr;
  engine::Button* btnInstall = nullptr;

  void LoadingFile() {}

 private:
  engine::Sequence load();
};

}  // namespace app
