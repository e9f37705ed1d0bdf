// The app test fixture.
#include "tests/support/app_fixture.hpp"

#include <cstdlib>

namespace testing_support {
namespace fs = std::filesystem;

// The run registers the app and gives every case the state a new process has.
AppFixture::AppFixture() {
  // mkdtemp rewrites the six X characters in place, so the template is a mutable string and holds
  // the folder's real name afterwards.
  std::string pattern = (fs::temp_directory_path() / "addon-test-XXXXXX").string();
  if (!mkdtemp(pattern.data())) {
    ADD_FAILURE() << "cannot create a test folder";
  }
  root_ = pattern;
  assets_ = root_ / "assets";
  data_ = root_ / "data";
  const fs::path package = fs::path(ADDON_PACKAGE_DIR) / "assets";
  // Each case works on its own copy of the packaged assets, so changing files under assets_ leaves
  // the package as it was.
  if (fs::is_directory(package)) {
    fs::copy(package, assets_, fs::copy_options::recursive);
  } else {
    fs::create_directories(assets_);
  }
  fs::create_directories(data_);
  device_.assets_path = assets_.string();
  device_.data_path = data_.string();
  services().device = &device_;
  install_services();
}

AppFixture::~AppFixture() {
  // The run ends first, while device_ and the folders still exist; the error_code overload then
  // keeps a failed delete from throwing out of a destructor.
  end_run();
  std::error_code ec;
  fs::remove_all(root_, ec);
}

void AppFixture::load_scene(int build_index) {
  // Installed again so that services a test set after construction are in place for this load.
  install_services();
  ASSERT_TRUE(engine_->load_scene_now(build_index)) << "scene " << build_index;
}

engine::Scene& AppFixture::scene() {
  EXPECT_NE(engine_->scene(), nullptr);
  return *engine_->scene();
}

engine::ScreenObject& AppFixture::object(const std::string& name) {
  return scene().get(name);
}

void AppFixture::frame() {
  now_ += step_;
  // exchange leaves next_input_ empty, so a queued tap or back press reaches one frame only.
  engine_->frame(now_, std::exchange(next_input_, {}));
}

void AppFixture::frames(int count) {
  for (int i = 0; i < count; ++i) {
    frame();
  }
}

void AppFixture::run_for(double s) {
  // Whole frames only: at the default step, 0.5 s takes 30 frames, and zero or less runs none.
  const engine::Ticks target = now_ + engine::seconds_to_ticks(s);
  while (now_ < target) {
    frame();
  }
}

void AppFixture::call_with(const std::string& operation, engine::OperationArg arg) {
  // "A:B.c" splits into object A and operation "B.c"; without a colon the whole text names the
  // operation.
  const auto colon = operation.find(':');
  const std::string name = colon == std::string::npos ? operation : operation.substr(colon + 1);
  const engine::Operation& op = operations_.get(name);
  engine::Component* target = nullptr;
  if (colon != std::string::npos) {
    for (const auto& c : object(operation.substr(0, colon)).components()) {
      if (op.accepts(*c)) {
        target = c.get();
      }
    }
  } else {
    target = scene().find_component(op.class_name);
  }
  // A failed assertion returns from this method only, with nothing queued and no frame run; the
  // test body goes on.
  ASSERT_NE(target, nullptr) << "no component for " << operation;
  next_input_.events.push_back(engine::CallEvent{operations_.bind(name, *target, arg)});
  frame();
}

void AppFixture::call(const std::string& operation) {
  call_with(operation, {});
}
void AppFixture::call(const std::string& operation, const std::string& object_arg) {
  call_with(operation, &object(object_arg));
}
void AppFixture::call(const std::string& operation, int int_arg) {
  call_with(operation, int_arg);
}

void AppFixture::tap(const std::string& name) {
  next_input_.events.push_back(engine::TapEvent{&object(name)});
}

void AppFixture::press_back() {
  next_input_.back_key_down = true;
}

}  // namespace testing_support
