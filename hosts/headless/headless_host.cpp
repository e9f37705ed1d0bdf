// The headless host: folders, clock, output records, and a flow's read, run and summary.
#include "hosts/headless/headless_host.hpp"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>

#include "app/catalogue/app_config.hpp"
#include "build_settings.hpp"
#include "engine/render/renderer.hpp"
#if ADDON_HAVE_JVM
#include "app/install/android_content_opener_wrapper.hpp"
#include "hosts/jvm/jvm_java.hpp"
#endif

namespace headless {
namespace fs = std::filesystem;

// Builds one app run on a simulated clock and plays flows against it. The constructor makes the
// folders, then the run, then its services, because each stage uses what the one before it filled
// in. run_file loads a flow's text for run_text, which parses it, makes sure a scene is loaded,
// runs the steps and turns the outcome into an exit code. Time moves in run_frame alone, and the
// run and the output records read that same now_.
HeadlessHost::HeadlessHost(Options options, std::ostream& out)
    : options_(std::move(options)), out_(out) {
  step_ = engine::seconds_to_ticks(options_.frame_ms / 1000.0);
  make_folders();
  device_.set_package(build_settings::kPackageId);
  // Both paths are empty until make_folders has run, so this cannot move above it.
  device_.set_paths(assets_folder_, data_folder_);
  device_.on_call = [this](const std::string& what, const std::string& details) {
    print_call(what, details);
  };
  run_ = std::make_unique<hosts::AppRun>(hosts::RunParts{
      .executor = executor_,
      .clock = [this] { return now_; },
      .scenes = hosts::SceneSet::AppAndSmoke,
      .records = &records_,
      .on_log_line = [this](std::string_view text) { log_.add(std::string(text)); },
  });
  run_->services().device = &device_;
  install_services();
  app_config_lookup = [](std::string_view field) { return app::AppConfig::find(field); };
  // The frame as the device's screen shows it: its current resolution, this run's assets.
  screenshot = [this, camera = std::make_shared<engine::render::ScreenshotCamera>(assets_folder_)](
                   const std::string& path) {
    // The size is read at each call, so a flow that changes the device's resolution changes the
    // next picture.
    const platform::Resolution size = device_.current_resolution();
    return camera->take(scene(), size.width, size.height, path);
  };
}

void HeadlessHost::install_services() {
  hosts::StandIns& stand_ins =
      run_->add_stand_ins({.data_folder = data_folder_,
                           .gallery_folder = gallery_folder_,
                           .game_folder = [this]() -> std::optional<std::filesystem::path> {
                             // Asked at each call, so a game that a flow adds or removes mid-run
                             // is noticed. An empty folder is reported as no game, not as an empty
                             // path.
                             if (game().folder.empty()) {
                               return std::nullopt;
                             }
                             return game().folder;
                           },
                           .assets_folder = assets_folder_});
  // The pack library's check, its verdict kept for `expect import-refused`.
  run_->services().addon_check = &addon_check_;
  stand_ins.gallery()->on_call = [this](const sdk::GalleryCall& call) {
    std::string outcome = platform::name_of(call.status);
    if (!call.reason.empty()) {
      outcome += " (" + call.reason + ")";
    }
    // Album Pics, file a.png and 2048 bytes print as "Pics" "a.png" 2048 bytes: followed by the
    // status name, with any reason in brackets.
    print_sdk("gallery.save_image", "\"" + call.album + "\" \"" + call.file_name + "\" " +
                                        std::to_string(call.size) + " bytes: " + outcome);
    // Only an accepted image leaves the process.
    if (call.status == platform::GalleryStatus::Granted) {
      print_call("gallery", call.album + "/" + call.file_name);
    }
  };
  // The activity's share chooser is recorded as the share sheet opening; the content opener
  // records what it is handed.
  auto share_sheet = [this](const std::string& text, const std::string& title) {
    shared_.add({text, title});
    // The line puts the title before the text, the reverse of the record's field order.
    print_call("share", hosts::quoted(title) + " " + hosts::quoted(text));
  };
  auto hand_off = [this](const std::string& path) {
    auto opened = opener_.open(path);
    // Recorded first, so `expect opened` sees every hand-off either way.
    if (opened) {
      game_.hand_off(*this, path);
    }
    return opened;
  };
  // Both branches get the same two callbacks, so shares and hand-offs are recorded alike in either
  // mode. java_ stays null in the second.
  if (options_.java == Options::Java::InProcess) {
    java_ = &run_->add_java(share_sheet, hand_off).bridge();
  } else {
    install_jvm_java(share_sheet, hand_off);
  }
  opener_.on_open = [this](const std::string& path) {
    // `expect opened` and `expect not-opened` read this record, and the first compares whole
    // paths, so the path is stored unshortened.
    opened_.add(path);
    print_call("open", path);
  };
  run_->install_services();
}

void HeadlessHost::install_jvm_java(
    std::function<void(const std::string&, const std::string&)> share_sheet,
    std::function<engine::Result<void>(const std::string&)> hand_off) {
#if ADDON_HAVE_JVM
  auto started = hosts::jvm::JvmJava::start({std::move(share_sheet), std::move(hand_off)});
  if (!started) {
    // This leaves through the constructor, so ~HeadlessHost does not run. The members already
    // built are still destroyed, and folder_ goes after those declared below it.
    throw std::runtime_error("--java jvm: " + started.error().message);
  }
  std::shared_ptr<hosts::jvm::JvmJava> jvm = std::move(started.value());
  // The same records as the in-process host's, call for call.
  jvm->bridge().on_call = [this](const std::string& call, const std::string& arguments) {
    print_sdk("java." + call, arguments);
  };
  // A raw pointer: the bridge belongs to jvm, which jvm_java_ and java_check_ keep alive.
  run_->services().java = &jvm->bridge();
  // Returns nullopt when there is nothing to report. The two cached references are read when the
  // check runs, not when it is set up here.
  java_check_ = [jvm]() -> std::optional<std::string> {
    auto verified = jvm->verify(
        {app::AndroidContentOpenerWrapper::m_ajc, app::AndroidContentOpenerWrapper::m_context});
    if (!verified) {
      return verified.error().message;
    }
    return std::nullopt;
  };
  // Converting to shared_ptr<void> keeps the original deleter, so JvmJava's own destructor still
  // runs.
  jvm_java_ = std::move(jvm);
#else
  (void)share_sheet;
  (void)hand_off;
  throw std::runtime_error(
      "--java jvm: this build has no Java virtual machine (no JDK was found when it was "
      "configured; scripts/setup.sh installs openjdk-17-jdk-headless)");
#endif
}

// jvm_java_ and java_check_ are declared after run_, so by default they would be destroyed before
// it, while the services still point at their bridge. The explicit reset turns that order round.
HeadlessHost::~HeadlessHost() {
  // The run first: its teardown may still write into the folders, which go last.
  run_.reset();
}

void HeadlessHost::make_folders() {
  const bool keep = !options_.keep_dir.empty();
  folder_.emplace(keep ? fs::path(options_.keep_dir) : fs::temp_directory_path(),
                  keep ? RunFolder::AtEnd::Keep : RunFolder::AtEnd::Remove);
  const fs::path& root = folder_->path();
  assets_folder_ = (root / "assets").string();
  data_folder_ = (root / "data").string();
  gallery_folder_ = (root / "gallery").string();
  // A failure throws filesystem_error, which is a std::runtime_error, as the constructor promises
  // its callers.
  fs::create_directories(data_folder_);
  fs::create_directories(gallery_folder_);
  // A source that is unset or not a folder is no error: the run then starts with an empty assets
  // folder. A copy that fails does stop the run.
  if (!options_.assets_source.empty() && fs::is_directory(options_.assets_source)) {
    if (auto copied = copy_tree(options_.assets_source, assets_folder_); !copied) {
      throw std::runtime_error("cannot copy the packaged assets: " + copied.error().message);
    }
  } else {
    fs::create_directories(assets_folder_);
  }
}

void HeadlessHost::print_call(const std::string& what, const std::string& details) {
  records_.call(what, details);
}

void HeadlessHost::print_sdk(const std::string& call, const std::string& arguments) {
  records_.sdk(call, arguments);
}

void HeadlessHost::run_frame() {
  // The clock moves before the frame, so the first frame happens at one step, not at 0, and what
  // it records carries the new time.
  now_ += step_;
  // The exchange leaves empty input behind, so whatever a flow set lasts for exactly one frame.
  engine().frame(now_, std::exchange(next_input_, {}));
}

void HeadlessHost::run_frames(int count) {
  for (int i = 0; i < count; ++i) {
    run_frame();
  }
}

// Runs whole frames until the target is reached or passed: with a step of 10 ticks, a duration of
// 25 takes three frames and ends 30 later. Zero or less runs none.
void HeadlessHost::run_for(engine::Ticks duration) {
  const engine::Ticks target = now_ + duration;
  while (now_ < target) {
    run_frame();
  }
}

// Writes `why` only on failure, when it returns null. The caller's verdict is otherwise left as it
// was.
engine::ScreenObject* HeadlessHost::find_object(const std::string& name, Verdict& why) {
  if (!scene()) {
    why = Verdict::fail("no scene is loaded");
    return nullptr;
  }
  std::string reason;
  engine::ScreenObject* object = scene()->find(name, &reason);
  if (!object) {
    why = Verdict::fail(reason);
  }
  return object;
}

int HeadlessHost::run_file(const std::string& path, AfterFlow after) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::cerr << "flow: cannot read " << path << '\n';
    out_ << "flow: cannot read " << path << '\n';
    return 2;
  }
  std::stringstream text;
  text << in.rdbuf();
  return run_text(text.str(), path, after);
}

int HeadlessHost::run_text(const std::string& text, const std::string& label, AfterFlow after) {
  if (!run_->running()) {
    out_ << label << ": the run has ended\n";
    return 2;
  }
  // Parsing comes before the scene load, so a flow with a mistake in it leaves the run untouched.
  const auto steps = runner_.read(*this, text, label, out_);
  if (!steps) {
    return 2;
  }
  // A later flow on the same host goes on in the scene the earlier one left.
  if (!scene()) {
    engine().load_scene_now(options_.scene);
  }
  FlowRunner::Outcome outcome = runner_.run(*this, *steps, out_);
  if (after == AfterFlow::EndRun) {
    run_->end();
  }
  // Under --java jvm the run's Java side is checked strictly once the flow is done: nothing
  // printed by -Xcheck:jni, no reference left behind but the app's cached ones.
  if (outcome.failed == 0 && java_check_) {
    // Under EndRun the teardown's Java calls have already happened and are covered too. A finding
    // counts as one more failed step, so it has to be added before the summary and exit code.
    if (auto findings = java_check_()) {
      out_ << "flow: end FAIL strict JNI check of the run\n  found: " << *findings << '\n';
      ++outcome.failed;
    }
  }
  FlowRunner::print_summary(outcome, out_);
  return outcome.exit_code();
}

}  // namespace headless
