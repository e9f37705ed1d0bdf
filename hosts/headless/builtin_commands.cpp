// The flow commands every build has: time, device, input, process state, log and screen.
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "engine/core/hex.hpp"
#include "engine/core/process_state.hpp"
#include "hosts/headless/flow_values.hpp"
#include "hosts/headless/headless_host.hpp"

namespace headless {
namespace {

// Floats compare as printed with 7 significant digits, so `0.9999993` names a float exactly.
std::string seven_digits(float value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.7g", static_cast<double>(value));
  return buffer;
}

std::string hex_color(const engine::Color& c) {
  auto channel = [](float v) {
    return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
  };
  char buffer[8];
  std::snprintf(buffer, sizeof buffer, "#%02X%02X%02X", channel(c.r), channel(c.g), channel(c.b));
  return buffer;
}

bool is_hex_color(const std::string& text) {
  if (text.size() != 7 || text[0] != '#') {
    return false;
  }
  return std::all_of(text.begin() + 1, text.end(),
                     [](char c) { return engine::hex_digit_value(c).has_value(); });
}

std::string upper(std::string text) {
  for (char& c : text) {
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  return text;
}

std::optional<platform::RuntimePlatform> parse_platform(const std::string& name) {
  using P = platform::RuntimePlatform;
  if (name == "android")
    return P::Android;
  if (name == "windows-editor")
    return P::WindowsEditor;
  if (name == "linux")
    return P::Linux;
  if (name == "ios")
    return P::IPhone;
  if (name == "windows")
    return P::Windows;
  return std::nullopt;
}

std::optional<std::string> need_number(const std::string& text, double low, double high) {
  auto value = parse_number(text);
  if (!value || *value < low || *value > high) {
    return text + " is not a number from " + seven_digits(static_cast<float>(low)) + " to " +
           seven_digits(static_cast<float>(high));
  }
  return std::nullopt;
}

// A float read off the screen against the flow's number, both as printed with 7 digits.
Verdict same_float(float found, const std::string& want) {
  const std::string printed = seven_digits(found);
  return printed == seven_digits(static_cast<float>(*parse_number(want))) ? Verdict::pass()
                                                                          : Verdict::fail(printed);
}

}  // namespace

void add_builtin_commands(HeadlessHost& host) {
  HeadlessHost* h = &host;
  const auto second_is_number = [](const Args& a) -> std::optional<std::string> {
    if (!parse_number(a[1]))
      return a[1] + " is not a number";
    return std::nullopt;
  };

  // Time
  host.add_command({"wait", 1, 1, false, [](const Args& a) { return need_number(a[0], 0, 1e6); },
                    [h](const Args& a) {
                      h->run_for(engine::seconds_to_ticks(*parse_number(a[0])));
                      return Verdict::pass();
                    }});
  host.add_command({"frames", 1, 1, false,
                    [](const Args& a) -> std::optional<std::string> {
                      auto n = parse_int(a[0]);
                      if (!n || *n < 0)
                        return a[0] + " is not a whole number of frames";
                      return std::nullopt;
                    },
                    [h](const Args& a) {
                      h->run_frames(*parse_int(a[0]));
                      return Verdict::pass();
                    }});

  // Device
  host.add_command({"language", 1, 1, false,
                    [](const Args& a) -> std::optional<std::string> {
                      const auto& c = a[0];
                      if (c.size() != 2 || !std::islower(static_cast<unsigned char>(c[0])) ||
                          !std::islower(static_cast<unsigned char>(c[1]))) {
                        return c + " is not an ISO 639-1 code (two lower-case letters)";
                      }
                      return std::nullopt;
                    },
                    [h](const Args& a) {
                      h->device().set_language(a[0]);
                      return Verdict::pass();
                    }});
  host.add_command({"platform", 1, 1, false,
                    [](const Args& a) -> std::optional<std::string> {
                      if (!parse_platform(a[0])) {
                        return a[0] +
                               " is not a platform (android, windows-editor, linux, ios, "
                               "windows)";
                      }
                      return std::nullopt;
                    },
                    [h](const Args& a) {
                      h->device().set_platform(*parse_platform(a[0]));
                      return Verdict::pass();
                    }});
  host.add_command({"resolution", 1, 1, false,
                    [](const Args& a) -> std::optional<std::string> {
                      const auto x = a[0].find('x');
                      auto w = parse_int(a[0].substr(0, x));
                      auto hh =
                          x == std::string::npos ? std::nullopt : parse_int(a[0].substr(x + 1));
                      if (!w || !hh || *w <= 0 || *hh <= 0)
                        return a[0] + " is not WIDTHxHEIGHT";
                      return std::nullopt;
                    },
                    [h](const Args& a) {
                      const auto x = a[0].find('x');
                      h->device().set_resolution(
                          {*parse_int(a[0].substr(0, x)), *parse_int(a[0].substr(x + 1))});
                      return Verdict::pass();
                    }});
  host.add_command({"package", 1, 1, false, nullptr, [h](const Args& a) {
                      h->device().set_package(a[0]);
                      return Verdict::pass();
                    }});

  // Input
  host.add_command({"tap", 1, 1, false, nullptr, [h](const Args& a) {
                      Verdict why;
                      engine::ScreenObject* o = h->find_object(a[0], why);
                      if (!o)
                        return why;
                      if (!o->shown())
                        return Verdict::fail(a[0] + " is not shown");
                      if (!o->button())
                        return Verdict::fail(a[0] + " has no button");
                      h->next_input().events.push_back(engine::TapEvent{o});
                      return Verdict::pass();
                    }});
  host.add_command({"back", 0, 0, false, nullptr, [h](const Args&) {
                      h->next_input().back_key_down = true;
                      return Verdict::pass();
                    }});
  host.add_command({"pointer", 0, 0, false, nullptr, [h](const Args&) {
                      h->next_input().pointer_down = true;
                      return Verdict::pass();
                    }});
  host.add_command(
      {"drag", 3, 3, false,
       [](const Args& a) -> std::optional<std::string> {
         if (!parse_number(a[1]) || !parse_number(a[2])) {
           return "DX and DY must be numbers";
         }
         return std::nullopt;
       },
       [h](const Args& a) {
         Verdict why;
         engine::ScreenObject* o = h->find_object(a[0], why);
         if (!o)
           return why;
         h->next_input().events.push_back(engine::DragEvent{
             o,
             {static_cast<float>(*parse_number(a[1])), static_cast<float>(*parse_number(a[2]))},
             true});
         return Verdict::pass();
       }});
  host.add_command(
      {"call", 1, 2, false,
       [h](const Args& a) -> std::optional<std::string> {
         const auto colon = a[0].find(':');
         const std::string op_name = colon == std::string::npos ? a[0] : a[0].substr(colon + 1);
         const engine::Operation* op = nullptr;
         try {
           op = &h->operations().get(op_name);  // the error names the class's known operations
         } catch (const std::exception& e) {
           return std::string(e.what());
         }
         if (op->arg_kind == engine::ArgKind::None && a.size() == 2) {
           return op_name + " takes no argument";
         }
         if (op->arg_kind != engine::ArgKind::None && a.size() == 1) {
           return op_name + " takes an argument";
         }
         if (op->arg_kind == engine::ArgKind::Int && !parse_int(a[1])) {
           return op_name + " takes an integer, not " + a[1];
         }
         return std::nullopt;
       },
       [h](const Args& a) {
         const auto colon = a[0].find(':');
         const std::string op_name = colon == std::string::npos ? a[0] : a[0].substr(colon + 1);
         const engine::Operation& op = h->operations().get(op_name);
         if (!h->scene())
           return Verdict::fail("no scene is loaded");
         engine::Component* target = nullptr;
         if (colon != std::string::npos) {
           Verdict why;
           engine::ScreenObject* o = h->find_object(a[0].substr(0, colon), why);
           if (!o)
             return why;
           for (const auto& c : o->components()) {
             if (op.accepts(*c)) {
               target = c.get();
               break;
             }
           }
           if (!target)
             return Verdict::fail(o->name() + " has no " + op.class_name);
         } else {
           target = h->scene()->find_component(op.class_name);
           if (!target) {
             return Verdict::fail("no " + op.class_name + " in scene " +
                                  std::to_string(h->scene()->build_index()));
           }
         }
         engine::OperationArg arg;
         if (op.arg_kind == engine::ArgKind::Object) {
           Verdict why;
           engine::ScreenObject* o = h->find_object(a[1], why);
           if (!o)
             return why;
           arg = o;
         } else if (op.arg_kind == engine::ArgKind::Int) {
           arg = *parse_int(a[1]);
         }
         h->next_input().events.push_back(engine::CallEvent{engine::Binding{&op, target, arg}});
         h->run_frame();
         return Verdict::pass();
       }});

  // Process-wide state
  host.add_command({"set", 2, 2, false,
                    [](const Args& a) -> std::optional<std::string> {
                      if (!engine::ProcessState::instance().contains(a[0])) {
                        return "no process state named " + a[0];
                      }
                      return std::nullopt;
                    },
                    [](const Args& a) {
                      auto r = engine::ProcessState::instance().set(a[0], a[1]);
                      return r ? Verdict::pass() : Verdict::fail(r.error().message);
                    }});
  host.add_command({"expect var", 2, 2, true,
                    [](const Args& a) -> std::optional<std::string> {
                      if (!engine::ProcessState::instance().get(a[0])) {
                        return "no process state named " + a[0];
                      }
                      return std::nullopt;
                    },
                    [](const Args& a) {
                      const auto value = *engine::ProcessState::instance().get(a[0]);
                      return value == a[1] ? Verdict::pass() : Verdict::fail(a[0] + " is " + value);
                    }});

  // Log
  host.add_command({"expect log", 1, 1, true, nullptr, [h](const Args& a) {
                      const auto& lines = h->log_lines();
                      for (std::size_t i = h->log_cursor(); i < lines.size(); ++i) {
                        if (lines[i] == a[0]) {
                          h->log_cursor() = i + 1;
                          return Verdict::pass();
                        }
                      }
                      std::string tail = "no such line";
                      if (h->log_cursor() < lines.size()) {
                        tail +=
                            "; next line after the last match: \"" + lines[h->log_cursor()] + "\"";
                      }
                      return Verdict::fail(tail);
                    }});
  host.add_command({"expect no-log", 1, 1, true, nullptr, [h](const Args& a) {
                      const auto& lines = h->log_lines();
                      for (std::size_t i = h->log_cursor(); i < lines.size(); ++i) {
                        if (lines[i] == a[0]) {
                          return Verdict::fail("the line was written (log line " +
                                               std::to_string(i + 1) + ")");
                        }
                      }
                      return Verdict::pass();
                    }});

  // The outside world
  host.add_command({"expect url", 1, 1, true, nullptr, [h](const Args& a) {
                      auto& urls = h->device().opened_urls;
                      // Each expect url consumes the calls up to its match.
                      for (std::size_t i = h->url_cursor(); i < urls.size(); ++i) {
                        if (urls[i] == a[0]) {
                          h->url_cursor() = i + 1;
                          return Verdict::pass();
                        }
                      }
                      std::string found = "no such URL was opened";
                      for (std::size_t i = h->url_cursor(); i < urls.size(); ++i) {
                        found += (i == h->url_cursor() ? "; opened: \"" : ", \"") + urls[i] + "\"";
                      }
                      return Verdict::fail(found);
                    }});

  // Screen
  auto shown_check = [h](bool want) {
    return [h, want](const Args& a) {
      Verdict why;
      engine::ScreenObject* o = h->find_object(a[0], why);
      if (!o)
        return why;
      if (o->shown() == want)
        return Verdict::pass();
      return Verdict::fail(a[0] + (o->shown() ? " is shown" : " is hidden"));
    };
  };
  host.add_command({"expect shown", 1, 1, true, nullptr, shown_check(true)});
  host.add_command({"expect hidden", 1, 1, true, nullptr, shown_check(false)});
  host.add_command({"expect text", 2, 2, true, nullptr, [h](const Args& a) {
                      Verdict why;
                      engine::ScreenObject* o = h->find_object(a[0], why);
                      if (!o)
                        return why;
                      if (!o->text())
                        return Verdict::fail(a[0] + " has no text element");
                      if (o->text()->text() == a[1])
                        return Verdict::pass();
                      return Verdict::fail("\"" + o->text()->text() + "\"");
                    }});
  host.add_command({"expect fill", 2, 2, true, second_is_number, [h](const Args& a) {
                      Verdict why;
                      engine::ScreenObject* o = h->find_object(a[0], why);
                      if (!o)
                        return why;
                      if (!o->image())
                        return Verdict::fail(a[0] + " has no image element");
                      return same_float(o->image()->fill_amount(), a[1]);
                    }});
  host.add_command({"expect color", 2, 2, true,
                    [](const Args& a) -> std::optional<std::string> {
                      if (!is_hex_color(a[1]))
                        return a[1] + " is not #RRGGBB";
                      return std::nullopt;
                    },
                    [h](const Args& a) {
                      Verdict why;
                      engine::ScreenObject* o = h->find_object(a[0], why);
                      if (!o)
                        return why;
                      std::string found;
                      if (o->text()) {
                        found = hex_color(o->text()->color());
                      } else if (o->image()) {
                        found = hex_color(o->image()->color());
                      } else if (o->raw_image()) {
                        found = hex_color(o->raw_image()->color());
                      } else {
                        return Verdict::fail(a[0] + " has no text or image element");
                      }
                      return found == upper(a[1]) ? Verdict::pass() : Verdict::fail(found);
                    }});
  host.add_command({"expect y", 2, 2, true, second_is_number, [h](const Args& a) {
                      Verdict why;
                      engine::ScreenObject* o = h->find_object(a[0], why);
                      if (!o)
                        return why;
                      return same_float(o->local_position().y, a[1]);
                    }});
  host.add_command({"expect scene", 1, 1, true,
                    [](const Args& a) -> std::optional<std::string> {
                      if (!parse_int(a[0]))
                        return a[0] + " is not a build index";
                      return std::nullopt;
                    },
                    [h](const Args& a) {
                      if (!h->scene())
                        return Verdict::fail("no scene is loaded");
                      const int index = h->scene()->build_index();
                      return index == *parse_int(a[0])
                                 ? Verdict::pass()
                                 : Verdict::fail("scene " + std::to_string(index));
                    }});
  host.add_command({"screenshot", 1, 1, false,
                    [](const Args& a) -> std::optional<std::string> {
                      if (a[0].find('/') != std::string::npos || a[0] == "." || a[0] == "..") {
                        return "the screenshot's name must be a plain file name";
                      }
                      return std::nullopt;
                    },
                    [h](const Args& a) {
                      if (h->screenshots_dir().empty())
                        return Verdict::pass();
                      if (!h->screenshot) {
                        return Verdict::fail("this build has no renderer to take screenshots");
                      }
                      std::filesystem::create_directories(h->screenshots_dir());
                      auto r = h->screenshot(
                          (std::filesystem::path(h->screenshots_dir()) / a[0]).string());
                      return r ? Verdict::pass() : Verdict::fail(r.error().message);
                    }});
}

}  // namespace headless
