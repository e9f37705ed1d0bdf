// The headless host: folders, clock, output format and the flow runner's parse and run loop.
#include "hosts/headless/headless_host.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>

#include "app/app.hpp"
#include "app/catalogue/app_config.hpp"
#include "build_settings.hpp"
#include "engine/core/log.hpp"
#include "engine/io/files.hpp"
#include "engine/render/renderer.hpp"
#include "sdk/ads/advertising_stand_in.hpp"
#include "sdk/analytics/analytics_stand_in.hpp"
#include "sdk/consent/consent_stand_in.hpp"

namespace headless {
namespace fs = std::filesystem;

namespace {

std::size_t edit_distance(const std::string& a, const std::string& b) {
  std::vector<std::size_t> row(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) {
    row[j] = j;
  }
  for (std::size_t i = 1; i <= a.size(); ++i) {
    std::size_t diag = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t up = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diag + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diag = up;
    }
  }
  return row[b.size()];
}

}  // namespace

HeadlessHost::HeadlessHost(Options options, std::ostream& out)
    : options_(std::move(options)), out_(out) {
  step_ = engine::seconds_to_ticks(options_.frame_ms / 1000.0);
  make_folders();
  device_.set_package(build_settings::kPackageId);
  device_.set_paths(assets_folder_, data_folder_);
  device_.on_call = [this](const std::string& what, const std::string& details) {
    print_call(what, details);
  };
  run_ = std::make_unique<hosts::AppRun>(hosts::RunParts{
      .executor = executor_,
      .clock = [this] { return now_; },
      .scenes = hosts::SceneSet::AppAndSmoke,
      .records = &records_,
      .on_log_line = [this](std::string_view text) { log_lines_.emplace_back(text); },
  });
  run_->services().device = &device_;
  install_services();
  app_config_lookup = [](std::string_view field) { return app::AppConfig::find(field); };
  // The frame as the device's screen shows it: its current resolution, this run's assets.
  screenshot = [this](const std::string& path) {
    const platform::Resolution size = device_.current_resolution();
    return engine::render::save_screenshot(scene(), size.width, size.height, assets_folder_, path);
  };
  add_builtin_commands(*this);
  add_ads_commands(*this);
  add_consent_commands(*this);
  add_gallery_commands(*this);
  add_install_commands(*this);
  add_game_commands(*this);
  add_share_commands(*this);
}

void HeadlessHost::install_services() {
  hosts::StandIns& stand_ins =
      run_->add_stand_ins({.data_folder = data_folder_, .gallery_folder = gallery_folder_});
  stand_ins.gallery()->on_call = [this](const sdk::GalleryCall& call) {
    std::string outcome = platform::name_of(call.status);
    if (!call.reason.empty()) {
      outcome += " (" + call.reason + ")";
    }
    print_sdk("gallery.save_image", "\"" + call.album + "\" \"" + call.file_name + "\" " +
                                        std::to_string(call.size) + " bytes: " + outcome);
    // Only an accepted image leaves the process.
    if (call.status == platform::GalleryStatus::Granted) {
      print_call("gallery", call.album + "/" + call.file_name);
    }
  };
  // The activity's share chooser is recorded as the share sheet opening; the content opener
  // records what it is handed.
  java_ = &run_->add_java(
                   [this](const std::string& text, const std::string& title) {
                     shares_.push_back({text, title});
                     print_call("share", hosts::quoted(title) + " " + hosts::quoted(text));
                   },
                   [this](const std::string& path) {
                     auto opened = opener_.open(path);
                     if (opened && on_hand_off) {
                       on_hand_off(path);
                     }
                     return opened;
                   })
               .bridge();
  opener_.on_open = [this](const std::string& path) { print_call("open", path); };
  run_->install_services();
}

HeadlessHost::~HeadlessHost() {
  run_.reset();
  if (remove_root_ && !root_folder_.empty()) {
    std::error_code ec;
    fs::remove_all(root_folder_, ec);
  }
}

void HeadlessHost::make_folders() {
  fs::path base;
  if (!options_.keep_dir.empty()) {
    fs::create_directories(options_.keep_dir);
    base = options_.keep_dir;
    remove_root_ = false;
  } else {
    base = fs::temp_directory_path();
  }
  std::string pattern = (base / "addon-flow-XXXXXX").string();
  if (!mkdtemp(pattern.data())) {
    throw std::runtime_error("cannot create a run folder under " + base.string());
  }
  root_folder_ = pattern;
  assets_folder_ = (fs::path(root_folder_) / "assets").string();
  data_folder_ = (fs::path(root_folder_) / "data").string();
  gallery_folder_ = (fs::path(root_folder_) / "gallery").string();
  fs::create_directories(data_folder_);
  fs::create_directories(gallery_folder_);
  if (!options_.assets_source.empty() && fs::is_directory(options_.assets_source)) {
    fs::copy(options_.assets_source, assets_folder_, fs::copy_options::recursive);
  } else {
    fs::create_directories(assets_folder_);
  }
}

void HeadlessHost::add_command(Command command) {
  const std::string key = command.name;
  if (!commands_.emplace(key, std::move(command)).second) {
    throw std::logic_error("flow command " + key + " is registered twice");
  }
}

std::string HeadlessHost::time_label() const {
  return hosts::time_label(now_);
}

void HeadlessHost::print_call(const std::string& what, const std::string& details) {
  records_.call(what, details);
}

void HeadlessHost::print_sdk(const std::string& call, const std::string& arguments) {
  records_.sdk(call, arguments);
}

void HeadlessHost::run_frame() {
  now_ += step_;
  engine().frame(now_, std::exchange(next_input_, {}));
}

void HeadlessHost::run_frames(int count) {
  for (int i = 0; i < count; ++i) {
    run_frame();
  }
}

void HeadlessHost::run_for(engine::Ticks duration) {
  const engine::Ticks target = now_ + duration;
  while (now_ < target) {
    run_frame();
  }
}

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

std::optional<std::string> HeadlessHost::check_substitutions(const std::string& word) const {
  std::size_t pos = 0;
  while ((pos = word.find("${", pos)) != std::string::npos) {
    const std::size_t close = word.find('}', pos);
    if (close == std::string::npos) {
      return "unclosed ${ in " + word;
    }
    const std::string key = word.substr(pos + 2, close - pos - 2);
    if (key != "package" && key != "data" && key != "assets") {
      const std::string prefix = "AppConfig.";
      if (key.rfind(prefix, 0) != 0) {
        return "unknown substitution ${" + key +
               "} (use ${AppConfig.FIELD}, ${package}, ${data} or ${assets})";
      }
      if (!app_config_lookup || !app_config_lookup(key.substr(prefix.size()))) {
        return "unknown field ${" + key + "}";
      }
    }
    pos = close + 1;
  }
  return std::nullopt;
}

std::string HeadlessHost::substitute(const std::string& word) const {
  std::string out;
  std::size_t pos = 0;
  while (true) {
    const std::size_t open = word.find("${", pos);
    if (open == std::string::npos) {
      out += word.substr(pos);
      return out;
    }
    const std::size_t close = word.find('}', open);
    out += word.substr(pos, open - pos);
    const std::string key = word.substr(open + 2, close - open - 2);
    if (key == "package") {
      out += device_.package_identifier();
    } else if (key == "data") {
      out += data_folder_;
    } else if (key == "assets") {
      out += assets_folder_;
    } else {
      out += *app_config_lookup(key.substr(std::string("AppConfig.").size()));
    }
    pos = close + 1;
  }
}

const Command* HeadlessHost::match(const FlowLine& line, std::size_t& arg_start) const {
  if (line.words.size() >= 2) {
    auto it = commands_.find(line.words[0] + " " + line.words[1]);
    if (it != commands_.end()) {
      arg_start = 2;
      return &it->second;
    }
  }
  auto it = commands_.find(line.words[0]);
  if (it != commands_.end()) {
    arg_start = 1;
    return &it->second;
  }
  return nullptr;
}

std::string HeadlessHost::suggest(const FlowLine& line) const {
  // Two-word commands ("expect shown") are matched on both words, the others on the first.
  const std::string two = line.words.size() >= 2 ? line.words[0] + " " + line.words[1] : "";
  std::string best;
  std::size_t best_distance = 3;
  for (const auto& [name, command] : commands_) {
    const bool two_words = name.find(' ') != std::string::npos;
    if (two_words && two.empty()) {
      continue;
    }
    const std::size_t d = edit_distance(two_words ? two : line.words[0], name);
    if (d < best_distance) {
      best_distance = d;
      best = name;
    }
  }
  return best;
}

int HeadlessHost::run_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::cerr << "flow: cannot read " << path << '\n';
    out_ << "flow: cannot read " << path << '\n';
    return 2;
  }
  std::stringstream text;
  text << in.rdbuf();
  return run_text(text.str(), path);
}

int HeadlessHost::run_text(const std::string& text, const std::string& label) {
  auto parsed = read_flow(text);
  if (!parsed) {
    out_ << label << ": " << parsed.error().message << '\n';
    return 2;
  }
  struct Step {
    const FlowLine* line;
    const Command* command;
    Args args;
  };
  std::vector<Step> steps;
  int errors = 0;
  for (const FlowLine& line : parsed.value()) {
    std::size_t arg_start = 0;
    const Command* command = match(line, arg_start);
    auto report = [&](const std::string& why) {
      out_ << label << ":" << line.number << ": " << why << '\n';
      ++errors;
    };
    if (!command) {
      const std::string guess = suggest(line);
      report("unknown command `" + line.words[0] +
             (line.words[0] == "expect" && line.words.size() > 1 ? " " + line.words[1] : "") + "`" +
             (guess.empty() ? "" : " (did you mean `" + guess + "`?)"));
      continue;
    }
    Args args(line.words.begin() + static_cast<long>(arg_start), line.words.end());
    if (args.size() < command->min_args || args.size() > command->max_args) {
      report("`" + command->name + "` takes " + std::to_string(command->min_args) +
             (command->max_args == command->min_args ? ""
                                                     : " to " + std::to_string(command->max_args)) +
             " argument(s), found " + std::to_string(args.size()));
      continue;
    }
    bool ok = true;
    for (const auto& a : args) {
      if (auto why = check_substitutions(a)) {
        report(*why);
        ok = false;
        break;
      }
    }
    if (!ok) {
      continue;
    }
    if (command->check) {
      // Checks see the words as written; substituted values are only known at run time.
      if (auto why = command->check(args)) {
        report("`" + command->name + "`: " + *why);
        continue;
      }
    }
    steps.push_back({&line, command, std::move(args)});
  }
  if (errors > 0) {
    return 2;
  }

  if (!scene()) {
    engine().load_scene_now(options_.scene);
  }

  int passed = 0;
  int failed = 0;
  for (const Step& step : steps) {
    Args args;
    for (const auto& a : step.args) {
      args.push_back(substitute(a));
    }
    Verdict verdict;
    try {
      verdict = step.command->run(args);
    } catch (const std::exception& e) {
      verdict = Verdict::fail(std::string("error: ") + e.what());
    }
    if (step.command->is_expect || !verdict.ok) {
      out_ << "flow: " << step.line->number << (verdict.ok ? " ok " : " FAIL ") << step.line->text
           << '\n';
    }
    if (!verdict.ok) {
      out_ << "  found: " << verdict.found << '\n';
      ++failed;
      break;
    }
    if (step.command->is_expect) {
      ++passed;
    }
  }
  out_ << passed << " passed, " << failed << " failed" << '\n';
  out_.flush();
  return failed == 0 ? 0 : 1;
}

}  // namespace headless
