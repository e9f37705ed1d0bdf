// A fixture for app tests: the app's registries, an engine on a simulated clock, a fake device
// installed as the platform services, fresh assets/data folders, and a log capture.
//
//   class SkinsTest : public testing_support::AppFixture {};
//   TEST_F(SkinsTest, ...) { load_scene(2); call("SelectMod.mod2"); run_for(0.5); ... }
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/io/executor.hpp"
#include "hosts/core/app_run.hpp"
#include "platform/services.hpp"
#include "tests/support/fake_device.hpp"

namespace testing_support {

class AppFixture : public ::testing::Test {
 protected:
  AppFixture();
  ~AppFixture() override;

  // Installs more services (a stand-in, a double) before the scene loads.
  platform::Services& services() { return run_.services(); }
  void install_services() { run_.install_services(); }
  // Ends the run before the fixture's members go: the scene's destroy hooks still see them.
  void end_run() {
    run_.end();
    engine_ = nullptr;
  }

  // Loads a scene now, before any frame; fails the test for an unknown index.
  void load_scene(int build_index);
  engine::Scene& scene();
  engine::ScreenObject& object(const std::string& name_or_path);

  // One frame of the fixture's step (16.667 ms by default).
  void frame();
  void frames(int count);
  // Runs frames until at least `seconds` passed.
  void run_for(double seconds);
  // Calls an operation by name on the first component of its class (or on the object's
  // component with "NAME:Class.op"), in a frame, as a control would.
  void call(const std::string& operation);
  void call(const std::string& operation, const std::string& object_arg);
  void call(const std::string& operation, int int_arg);
  void tap(const std::string& name);
  void press_back();

  double seconds() const { return engine::ticks_to_seconds(now_); }

  FakeDevice device_;
  engine::log::Capture log_;
  engine::Ticks now_ = 0;
  engine::Ticks step_ = engine::seconds_to_ticks(0.016667);
  std::filesystem::path root_;
  std::filesystem::path assets_;
  std::filesystem::path data_;
  engine::FrameInput next_input_;
  // Local requests complete on the next frame, as in the headless host.
  engine::io::DeterministicExecutor executor_;

 private:
  hosts::AppRun run_{
      {.executor = executor_, .clock = [this] { return now_; }, .scenes = hosts::SceneSet::App}};
  void call_with(const std::string& operation, engine::OperationArg arg);

 protected:
  engine::SceneRegistry& scenes_ = run_.scenes();
  engine::OperationRegistry& operations_ = run_.operations();
  engine::Engine* engine_ = &run_.engine();
};

}  // namespace testing_support
