// The flow commands every build has: time, device, input, process state and screen, one
// function per group.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "engine/core/hex.hpp"
#include "engine/core/process_state.hpp"
#include "engine/render/keyboard_focus.hpp"
#include "hosts/core/reading_direction.hpp"
#include "hosts/headless/flow_runner.hpp"
#include "hosts/headless/flow_values.hpp"
#include "hosts/headless/headless_host.hpp"

namespace headless {
namespace {

using Why = std::optional<std::string>;

// Each add_ function hands the FlowRunner command records for one group. A record carries its
// argument counts and help, and acts through `run`, sometimes guarded by a `check`, or through
// `prepare`, which parses the arguments and returns a Step or an error. Most input commands only
// fill h.next_input(), so a flow has to run a frame with `wait` or `frames` before it can expect
// an effect; `call` runs its own frame. `expect url` and `expect log` take entries from what is
// unread, so their order in a flow matters.
constexpr double kMaxWaitSeconds = 1e6;
// Limits a single `frames` command, not the whole flow: several of them may add up to more.
constexpr int kMaxFrames = 10'000'000;
// The largest screen a flow may set; a screenshot holds it whole in memory.
constexpr int kMaxResolution = 16384;

// The keys `key` presses, by the names flows give them.
struct KeyName {
  const char* name;
  engine::KeyPress key;
};
// Only shift-tab gives KeyPress a second member; the other rows leave it at its default. key_named
// and key_names both walk this table, so a new row is accepted by `key` and listed in its error
// text without further edits.
constexpr KeyName kKeyNames[] = {
    {"tab", {engine::Key::Tab}},       {"shift-tab", {engine::Key::Tab, true}},
    {"enter", {engine::Key::Enter}},   {"space", {engine::Key::Space}},
    {"left", {engine::Key::Left}},     {"right", {engine::Key::Right}},
    {"up", {engine::Key::Up}},         {"down", {engine::Key::Down}},
    {"escape", {engine::Key::Escape}},
};

// The comparison is exact, so "Tab" is unknown. The result is nullopt for an unknown name, which
// is what the check of `key` tests.
std::optional<engine::KeyPress> key_named(const std::string& name) {
  for (const KeyName& k : kKeyNames) {
    if (name == k.name) {
      return k.key;
    }
  }
  return std::nullopt;
}

// Joins the names in table order for the error text of `key`, with the separator put before each
// name but the first: "tab, shift-tab, enter" and so on.
std::string key_names() {
  std::string out;
  for (const KeyName& k : kKeyNames) {
    out += (out.empty() ? "" : ", ") + std::string(k.name);
  }
  return out;
}

// Floats compare as printed with 7 significant digits, so `0.9999993` names a float exactly.
std::string seven_digits(float value) {
  // A long result such as -3.402823e+38 has 13 characters, so the buffer has room to spare.
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.7g", static_cast<double>(value));
  return buffer;
}

// Gives upper-case #RRGGBB and leaves alpha out. Each channel is clamped before it is scaled, so
// 1.2 becomes FF and not a three-digit number; 0.5 gives 127.5, which lround takes to 128, printed
// as 80.
std::string hex_color(const engine::Color& c) {
  auto channel = [](float v) {
    return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
  };
  // Exactly the room for '#', six digits and the closing null. The clamp above is what keeps a
  // channel to two digits.
  char buffer[8];
  std::snprintf(buffer, sizeof buffer, "#%02X%02X%02X", channel(c.r), channel(c.g), channel(c.b));
  return buffer;
}

// Accepts digits of either case. The length is tested first, so text[0] and begin() + 1 exist by
// the time they are used, and a form with alpha such as #RRGGBBAA is refused for its length.
bool is_hex_color(const std::string& text) {
  if (text.size() != 7 || text[0] != '#') {
    return false;
  }
  return std::all_of(text.begin() + 1, text.end(),
                     [](char c) { return engine::hex_digit_value(c).has_value(); });
}

// Lets a flow write #ff8000 where hex_color prints #FF8000.
std::string upper(std::string text) {
  for (char& c : text) {
    // std::toupper is undefined for negative values other than EOF, and a plain char may be
    // negative, so it goes through unsigned char first.
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  return text;
}

// These are the flow's own words and not the enum's names: "ios" gives IPhone, and "windows" and
// "windows-editor" are two different platforms. The error text repeats the list by hand and has to
// grow with it.
engine::Result<platform::RuntimePlatform> parse_platform(const std::string& name) {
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
  return engine::make_error(name +
                            " is not a platform (android, windows-editor, linux, ios, windows)");
}

engine::Result<platform::Resolution> parse_resolution(const std::string& text) {
  // For "1080x1920" x is 4, which splits the text into "1080" and "1920". For "1080" x is npos,
  // and substr(0, npos) is the whole text.
  const auto x = text.find('x');
  const auto w = int_in(text.substr(0, x), 1, kMaxResolution);
  // With no 'x' there is no second number to read, so h just repeats w.
  const auto h = x == std::string::npos ? w : int_in(text.substr(x + 1), 1, kMaxResolution);
  // The test for npos is needed although w and h are tested too: "1080" alone parses well as w,
  // and h then copies it.
  if (x == std::string::npos || !w || !h) {
    return engine::make_error(text + " is not WIDTHxHEIGHT, each a whole number from 1 to " +
                              std::to_string(kMaxResolution));
  }
  return platform::Resolution{w.value(), h.value()};
}

// A float read off the screen against the flow's number, both as printed with 7 digits.
Verdict same_float(float found, float want) {
  // Both numbers pass through the same rounding, so differences beyond the seventh digit do not
  // count. A fill of one third is stored as about 0.33333334 and prints as 0.3333333, which is
  // what the flow can write. On failure the verdict shows the found number in this same form,
  // ready to be compared with the flow's line.
  const std::string printed = seven_digits(found);
  return printed == seven_digits(want) ? Verdict::pass() : Verdict::fail(printed);
}

// The float a screen expectation compares with: VALUE, its second argument.
engine::Result<float> float_value(const Args& a) {
  // The range is checked while the number is still a double, before it is narrowed to float.
  return static_cast<float>(TRY(number_in(a[1], -kFloatLimit, kFloatLimit)));
}

// `call OPERATION [ARG]`: the operation and the component it runs on.
struct CallTarget {
  // Not owned: it points at the entry that h.operations() handed out. The Step of `call` keeps a
  // copy of this struct, so that entry must stay in place until the Step has run.
  const engine::Operation* operation = nullptr;
  std::string object;  // NAME of NAME:Component.operation; empty for the first component
};

// Splits at the first colon. "Menu:Shop.Open" gives the object "Menu" and the operation
// "Shop.Open"; "Shop.Open" gives an empty object, and the whole word is the operation.
CallTarget call_target(const HeadlessHost& h, const std::string& word) {
  const auto colon = word.find(':');
  const std::string name = colon == std::string::npos ? word : word.substr(colon + 1);
  // get() throws with the class's known operations named.
  return {&h.operations().get(name), colon == std::string::npos ? "" : word.substr(0, colon)};
}

// Runs `call`: the operation on its component in the next frame, with its argument (an
// object named by the substituted arguments, or the number read when the flow was read).
Verdict call_operation(HeadlessHost& h, const CallTarget& call, int number, const Args& a) {
  const engine::Operation& op = *call.operation;
  // Tested first because the search without an object name goes straight through the scene
  // pointer.
  if (!h.scene())
    return Verdict::fail("no scene is loaded");
  engine::Component* target = nullptr;
  if (!call.object.empty()) {
    Verdict found = h.with_object(call.object, [&](engine::ScreenObject& o) {
      // The first component the operation accepts is taken, so on an object with two of them the
      // order of components() decides.
      for (const auto& c : o.components()) {
        if (op.accepts(*c)) {
          target = c.get();
          return Verdict::pass();
        }
      }
      return Verdict::fail(o.name() + " has no " + op.class_name);
    });
    // An unsuccessful search ends the call here, before anything is queued and without running a
    // frame.
    if (!found.ok)
      return found;
  } else {
    // With no object named, the class name alone selects the component, from the whole scene.
    target = h.scene()->find_component(op.class_name);
    if (!target) {
      return Verdict::fail("no " + op.class_name + " in scene " +
                           std::to_string(h.scene()->build_index()));
    }
  }
  // Keeps its default value when the operation takes no argument.
  engine::OperationArg arg;
  if (op.arg_kind == engine::ArgKind::Object) {
    Verdict found = h.with_object(a[1], [&](engine::ScreenObject& o) {
      // The object is looked up now and not when the flow was read, since the scene may have
      // changed in between. The pointer is taken just before the frame that uses it.
      arg = &o;
      return Verdict::pass();
    });
    if (!found.ok)
      return found;
  } else if (op.arg_kind == engine::ArgKind::Int) {
    arg = number;
  }
  // Goes behind the events that earlier commands left in the queue, so a `tap` with no frame in
  // between shares this frame with the call.
  h.next_input().events.push_back(engine::CallEvent{engine::Binding{&op, target, arg}});
  // Unlike `tap`, which only queues, this runs the frame itself, so the next line of the flow can
  // already expect the effect. The verdict tells that the call was made, not what came of it.
  h.run_frame();
  return Verdict::pass();
}

// Shared by `expect shown` and `expect hidden`, which differ only in `want`. The failure text
// states the opposite of what was wanted, as that is what was found.
Verdict show_state(HeadlessHost& h, const std::string& name, bool want) {
  return h.with_object(name, [&](engine::ScreenObject& o) {
    if (o.shown() == want) {
      return Verdict::pass();
    }
    return Verdict::fail(name + (o.shown() ? " is shown" : " is hidden"));
  });
}

}  // namespace

// These are the commands that let queued input reach the scene. `wait` goes by simulated time and
// `frames` by count, so `frames` suits a flow that depends on the exact frame.
void add_time_commands(FlowRunner& runner) {
  runner.add({.name = "wait",
              .group = CommandGroup::Time,
              .usage = "wait SECONDS",
              .help = "run frames until at least SECONDS of simulated time passed",
              .min_args = 1,
              .max_args = 1,
              .prepare = [](const HeadlessHost&, const Args& a) {
                return step_with(number_in(a[0], 0, kMaxWaitSeconds),
                                 [](HeadlessHost& h, double seconds, const Args&) {
                                   h.run_for(engine::seconds_to_ticks(seconds));
                                   return Verdict::pass();
                                 });
              }});
  runner.add({.name = "frames",
              .group = CommandGroup::Time,
              .usage = "frames N",
              .help = "run exactly N frames",
              .min_args = 1,
              .max_args = 1,
              .prepare = [](const HeadlessHost&, const Args& a) {
                // The range starts at 0, and `frames 0` is a valid line that asks for no frame.
                return step_with(int_in(a[0], 0, kMaxFrames),
                                 [](HeadlessHost& h, int n, const Args&) {
                                   h.run_frames(n);
                                   return Verdict::pass();
                                 });
              }});
}

// These change what the simulated device reports and run no frame themselves, so a flow sets them
// before the frames in which the app should meet the new value.
void add_device_commands(FlowRunner& runner) {
  runner.add({.name = "language",
              .group = CommandGroup::Device,
              .usage = "language CODE",
              .help = "the system language from now on (ISO 639-1: en, ru, es, pt, ar, ...)",
              .min_args = 1,
              .max_args = 1,
              .check = [](const HeadlessHost&, const Args& a) -> Why {
                const auto& c = a[0];
                // The length is tested first, so both letters exist when they are read. Only the
                // form is judged: "xx" passes, while "EN" and "eng" are refused.
                if (c.size() != 2 || !std::islower(static_cast<unsigned char>(c[0])) ||
                    !std::islower(static_cast<unsigned char>(c[1]))) {
                  return c + " is not an ISO 639-1 code (two lower-case letters)";
                }
                return std::nullopt;
              },
              .run =
                  [](HeadlessHost& h, const Args& a) {
                    h.device().set_language(a[0]);
                    return Verdict::pass();
                  }});
  runner.add(
      {.name = "platform",
       .group = CommandGroup::Device,
       .usage = "platform NAME",
       .help = "the running platform: android (default), windows-editor, linux, ios, windows",
       .min_args = 1,
       .max_args = 1,
       .prepare = [](const HeadlessHost&, const Args& a) {
         return step_with(parse_platform(a[0]),
                          [](HeadlessHost& h, platform::RuntimePlatform platform, const Args&) {
                            h.device().set_platform(platform);
                            return Verdict::pass();
                          });
       }});
  runner.add({.name = "resolution",
              .group = CommandGroup::Device,
              .usage = "resolution WxH",
              .help = "the screen's current resolution (default 1080x1920)",
              .min_args = 1,
              .max_args = 1,
              .prepare = [](const HeadlessHost&, const Args& a) {
                // parse_resolution has already refused sizes below 1 and above kMaxResolution, so
                // the device is given a size within those bounds.
                return step_with(parse_resolution(a[0]),
                                 [](HeadlessHost& h, platform::Resolution size, const Args&) {
                                   h.device().set_resolution(size);
                                   return Verdict::pass();
                                 });
              }});
  runner.add({.name = "package",
              .group = CommandGroup::Device,
              .usage = "package ID",
              .help = "the app's package identifier (default: the build's)",
              .min_args = 1,
              .max_args = 1,
              .run = [](HeadlessHost& h, const Args& a) {
                // The text goes to the device as it stands, with no rule for its form.
                h.device().set_package(a[0]);
                return Verdict::pass();
              }});
}

// Input gathers in h.next_input() until a frame takes it, so several of these commands in a row
// act in the same frame. Taps and drags are events that add up in order, while `back` and
// `pointer` set flags: two `back` lines without a frame between them are one press.
void add_input_commands(FlowRunner& runner) {
  runner.add({.name = "tap",
              .group = CommandGroup::Input,
              .usage = "tap NAME",
              .help = "a press and release on the button of that shown object",
              .min_args = 1,
              .max_args = 1,
              .run = [](HeadlessHost& h, const Args& a) {
                return h.with_object(a[0], [&](engine::ScreenObject& o) {
                  // Judged when the command runs, not when the frame handles the tap, so a hidden
                  // object or one without a button fails on this line of the flow.
                  if (!o.shown())
                    return Verdict::fail(a[0] + " is not shown");
                  if (!o.button())
                    return Verdict::fail(a[0] + " has no button");
                  // The event holds a pointer to the object, which therefore has to live until the
                  // next frame takes the event.
                  h.next_input().events.push_back(engine::TapEvent{&o});
                  return Verdict::pass();
                });
              }});
  runner.add({.name = "back",
              .group = CommandGroup::Input,
              .usage = "back",
              .help = "the back key goes down in the next frame",
              .run = [](HeadlessHost& h, const Args&) {
                h.next_input().back_key_down = true;
                return Verdict::pass();
              }});
  runner.add({.name = "pointer",
              .group = CommandGroup::Input,
              .usage = "pointer",
              .help = "the primary pointer goes down in the next frame (anywhere)",
              .run = [](HeadlessHost& h, const Args&) {
                // Only a flag is set: no object and no position go with it, in contrast to `tap`.
                h.next_input().pointer_down = true;
                return Verdict::pass();
              }});
  // The reading direction of the system language goes into the routing, so an earlier `language
  // ar` can change where a key leads.
  runner.add({.name = "key",
              .group = CommandGroup::Input,
              .usage = "key NAME",
              .help = "a key goes down and up, routed as the desktop routes it to the scene",
              .min_args = 1,
              .max_args = 1,
              .check = [](const HeadlessHost&, const Args& a) -> Why {
                // `run` dereferences the result of key_named without a test and relies on this
                // check for it.
                if (!key_named(a[0])) {
                  return "unknown key " + a[0] + " (known: " + key_names() + ")";
                }
                return std::nullopt;
              },
              .run =
                  [](HeadlessHost& h, const Args& a) {
                    // The desktop's own path once no sheet or overlay took the key.
                    engine::render::press_key(
                        h.scene(), *key_named(a[0]),
                        hosts::reads_right_to_left(h.device().system_language()), h.next_input());
                    return Verdict::pass();
                  }});
  runner.add(
      {.name = "drag",
       .group = CommandGroup::Input,
       .usage = "drag NAME DX DY",
       .help = "one begin-drag and one drag event with that delta (screen pixels, y up)",
       .min_args = 3,
       .max_args = 3,
       .prepare = [](const HeadlessHost&, const Args& a) -> Prepared {
         // DX and DY are parsed one after the other with an error of their own, so the message
         // names the argument that is wrong; with both wrong it names DX.
         const auto dx = number_in(a[1], -kFloatLimit, kFloatLimit);
         if (!dx) {
           return error_of("DX", dx.error());
         }
         const auto dy = number_in(a[2], -kFloatLimit, kFloatLimit);
         if (!dy) {
           return error_of("DY", dy.error());
         }
         const engine::Vec2 delta{static_cast<float>(dx.value()), static_cast<float>(dy.value())};
         // The delta is fixed by now, while the object is found by name when the Step runs, in the
         // scene loaded at that time.
         return Step([delta](HeadlessHost& h, const Args& run_args) {
           return h.with_object(run_args[0], [&](engine::ScreenObject& o) {
             // One queued event covers both the begin-drag and the drag. Unlike `tap`, this asks
             // neither whether the object is shown nor whether it has a button.
             h.next_input().events.push_back(engine::DragEvent{&o, delta, true});
             return Verdict::pass();
           });
         });
       }});
  runner.add({.name = "call",
              .group = CommandGroup::Input,
              .usage = "call OPERATION [ARG]",
              .help = "calls Component.operation (or NAME:Component.operation) in the next frame",
              .min_args = 1,
              .max_args = 2,
              .prepare = [](const HeadlessHost& h, const Args& a) -> Prepared {
                CallTarget call;
                // prepare reports errors through its result, so an unknown operation, which get()
                // signals by throwing, is turned into such an error here.
                try {
                  call = call_target(h, a[0]);
                } catch (const std::exception& e) {
                  return engine::make_error(e.what());
                }
                const engine::Operation& op = *call.operation;
                // The argument counts of the command allow one or two words, but which is right
                // depends on the operation. After this test and the next, a[1] exists whenever the
                // operation takes an argument; int_in below and call_operation both rely on that.
                if (op.arg_kind == engine::ArgKind::None && a.size() == 2) {
                  return engine::make_error(op.name + " takes no argument");
                }
                if (op.arg_kind != engine::ArgKind::None && a.size() == 1) {
                  return engine::make_error(op.name + " takes an argument");
                }
                // Stays 0 for an operation on an object or without an argument, where
                // call_operation does not read it.
                int number = 0;
                if (op.arg_kind == engine::ArgKind::Int) {
                  const auto given = int_in(a[1]);
                  if (!given) {
                    return error_of(op.name + " takes an integer", given.error());
                  }
                  number = given.value();
                }
                // Only the operation and the number are settled in advance. The names of the
                // target and of an object argument are resolved when the Step runs.
                return Step([call, number](HeadlessHost& h, const Args& run_args) {
                  return call_operation(h, call, number, run_args);
                });
              }});
}

// Both commands pass values as text. `set` leaves the reading of it to the process state, and
// `expect var` compares with the text the state gives back.
void add_state_commands(FlowRunner& runner) {
  runner.add({.name = "set",
              .group = CommandGroup::State,
              .usage = "set VAR VALUE",
              .help = "sets a process-wide field by its name (SaveSkin.isSkin3 true)",
              .min_args = 2,
              .max_args = 2,
              .check = [](const HeadlessHost& h, const Args& a) -> Why {
                // Only the name is judged here. Whether VALUE fits the field is decided by set()
                // when the command runs, and its error then becomes the verdict.
                if (!h.state().contains(a[0])) {
                  return "no process state named " + a[0];
                }
                return std::nullopt;
              },
              .run =
                  [](HeadlessHost& h, const Args& a) {
                    auto r = h.context().state().set(a[0], a[1]);
                    return r ? Verdict::pass() : Verdict::fail(r.error().message);
                  }});
  runner.add({.name = "expect var",
              .group = CommandGroup::State,
              .usage = "expect var VAR VALUE",
              .help = "a process-wide field holds VALUE (true/false, decimal integers)",
              .kind = CommandKind::Expect,
              .min_args = 2,
              .max_args = 2,
              .check = [](const HeadlessHost& h, const Args& a) -> Why {
                // `run` dereferences the same lookup without a test, so an unknown name has to be
                // stopped here.
                if (!h.state().get(a[0])) {
                  return "no process state named " + a[0];
                }
                return std::nullopt;
              },
              .run =
                  [](HeadlessHost& h, const Args& a) {
                    const auto value = *h.state().get(a[0]);
                    // A comparison of text and not of numbers: a field that reads "1" does not
                    // match 01 or true.
                    return value == a[1] ? Verdict::pass() : Verdict::fail(a[0] + " is " + value);
                  }});
}

// These look at what left the app: the URLs it asked to open and the lines it logged. Both are
// kept as lists with an unread part, which lets a flow check a sequence step by step.
void add_outside_commands(FlowRunner& runner) {
  runner.add({.name = "expect url",
              .group = CommandGroup::Files,
              .usage = "expect url \"URL\"",
              .help = "the system was asked to open exactly URL since the previous expect url",
              .kind = CommandKind::Expect,
              .min_args = 1,
              .max_args = 1,
              .run = [](HeadlessHost& h, const Args& a) {
                auto& urls = h.device().urls;
                // The failure text is put together before take() changes what is unread. With two
                // URLs waiting it reads: no such URL was opened; opened: "a", "b".
                std::string found = "no such URL was opened";
                bool first = true;
                for (const auto& url : urls.unread()) {
                  found += (first ? "; opened: \"" : ", \"") + url + "\"";
                  first = false;
                }
                return urls.take([&](const std::string& url) { return url == a[0]; })
                           ? Verdict::pass()
                           : Verdict::fail(found);
              }});
  runner.add({.name = "expect log",
              .group = CommandGroup::Files,
              .usage = "expect log \"TEXT\"",
              .help = "a log line equal to TEXT was written after the previous expect log's match",
              .kind = CommandKind::Expect,
              .min_args = 1,
              .max_args = 1,
              .run = [](HeadlessHost& h, const Args& a) {
                // Fetched before take(), so the failure text can quote the line that came first
                // after the last match.
                const auto unread = h.log().unread();
                // The whole line must be equal; a part of it does not match. A match is taken, so
                // expecting the same text twice needs two such lines in the log.
                if (h.log().take([&](const std::string& line) { return line == a[0]; })) {
                  return Verdict::pass();
                }
                std::string tail = "no such line";
                if (!unread.empty()) {
                  tail += "; next line after the last match: \"" + unread.front() + "\"";
                }
                return Verdict::fail(tail);
              }});
  runner.add({.name = "expect no-log",
              .group = CommandGroup::Files,
              .usage = "expect no-log \"TEXT\"",
              .help = "no log line equal to TEXT was written after the previous expect log's match",
              .kind = CommandKind::Expect,
              .min_args = 1,
              .max_args = 1,
              .run = [](HeadlessHost& h, const Args& a) {
                // Searches the unread lines without taking any, so a later `expect log` still
                // starts from the same place. It speaks only of what was written up to now, so the
                // frames in question must have run before it.
                const auto found =
                    h.log().find_unread([&](const std::string& line) { return line == a[0]; });
                if (found) {
                  return Verdict::fail("the line was written (log line " +
                                       std::to_string(*found + 1) + ")");
                }
                return Verdict::pass();
              }});
}

// The expectations here read the scene as the last frame left it and run no frame of their own, so
// input that is still queued does not show yet.
void add_screen_commands(FlowRunner& runner) {
  runner.add({.name = "expect shown",
              .group = CommandGroup::Screen,
              .usage = "expect shown NAME",
              .help = "the object is active in the scene hierarchy",
              .kind = CommandKind::Expect,
              .min_args = 1,
              .max_args = 1,
              .run = [](HeadlessHost& h, const Args& a) { return show_state(h, a[0], true); }});
  runner.add({.name = "expect hidden",
              .group = CommandGroup::Screen,
              .usage = "expect hidden NAME",
              .help = "the object is not active in the scene hierarchy",
              .kind = CommandKind::Expect,
              .min_args = 1,
              .max_args = 1,
              .run = [](HeadlessHost& h, const Args& a) { return show_state(h, a[0], false); }});
  runner.add({.name = "expect focus",
              .group = CommandGroup::Screen,
              .usage = "expect focus NAME",
              .help = "the keyboard focus is on that object's button, or on nothing",
              .kind = CommandKind::Expect,
              .min_args = 1,
              .max_args = 1,
              .run = [](HeadlessHost& h, const Args& a) {
                // Without a scene there is no focus, which then counts as "none" and is not an
                // error of its own.
                const engine::ScreenObject* focus = h.scene() ? h.scene()->focus() : nullptr;
                if (focus && !focus->shown()) {
                  focus = nullptr;  // a hidden focus shows no ring and takes no key
                }
                const std::string found = focus ? focus->path() : "none";
                // The word is reserved and tested before the lookup by name, so it does not have
                // to exist as an object. It also passes when the focused object is hidden, as that
                // was set to null above.
                if (a[0] == "none") {
                  return focus ? Verdict::fail("the focus is on " + found) : Verdict::pass();
                }
                return h.with_object(a[0], [&](engine::ScreenObject& o) {
                  // Compares the objects themselves and not their names, so another object with
                  // the same name does not pass. The failure text gives the full path of the one
                  // in focus.
                  return focus == &o ? Verdict::pass() : Verdict::fail("the focus is on " + found);
                });
              }});
  runner.add({.name = "expect text",
              .group = CommandGroup::Screen,
              .usage = "expect text NAME \"TEXT\"",
              .help = "the text element on NAME reads exactly TEXT",
              .kind = CommandKind::Expect,
              .min_args = 2,
              .max_args = 2,
              .run = [](HeadlessHost& h, const Args& a) {
                return h.with_object(a[0], [&](engine::ScreenObject& o) {
                  // An object without a text element is told apart from one whose text is empty:
                  // the second can be matched with "".
                  if (!o.text())
                    return Verdict::fail(a[0] + " has no text element");
                  if (o.text()->text() == a[1])
                    return Verdict::pass();
                  // The quotes make leading and trailing spaces visible in the report.
                  return Verdict::fail("\"" + o.text()->text() + "\"");
                });
              }});
  runner.add({.name = "expect fill",
              .group = CommandGroup::Screen,
              .usage = "expect fill NAME VALUE",
              .help = "the image's fill amount, printed with 7 significant digits, is VALUE",
              .kind = CommandKind::Expect,
              .min_args = 2,
              .max_args = 2,
              .prepare = [](const HeadlessHost&, const Args& a) {
                // float_value reads VALUE in advance; the object name in args[0] is looked up when
                // the Step runs.
                return step_with(float_value(a), [](HeadlessHost& h, float want, const Args& args) {
                  return h.with_object(args[0], [&](engine::ScreenObject& o) {
                    if (!o.image())
                      return Verdict::fail(args[0] + " has no image element");
                    return same_float(o.image()->fill_amount(), want);
                  });
                });
              }});
  runner.add({.name = "expect color",
              .group = CommandGroup::Screen,
              .usage = "expect color NAME #RRGGBB",
              .help = "the colour of the text or image element on NAME",
              .kind = CommandKind::Expect,
              .min_args = 2,
              .max_args = 2,
              .check = [](const HeadlessHost&, const Args& a) -> Why {
                // With the form settled here, `run` has only the case of the digits left to even
                // out.
                if (!is_hex_color(a[1]))
                  return a[1] + " is not #RRGGBB";
                return std::nullopt;
              },
              .run =
                  [](HeadlessHost& h, const Args& a) {
                    return h.with_object(a[0], [&](engine::ScreenObject& o) {
                      std::string found;
                      // The first element found in the order text, image, raw image gives the
                      // colour, so on an object with both text and image the image's colour is not
                      // looked at.
                      if (o.text()) {
                        found = hex_color(o.text()->color());
                      } else if (o.image()) {
                        found = hex_color(o.image()->color());
                      } else if (o.raw_image()) {
                        found = hex_color(o.raw_image()->color());
                      } else {
                        return Verdict::fail(a[0] + " has no text or image element");
                      }
                      // Compares what is left after rounding to 8 bits a channel: 0.5 and 0.501
                      // both print as 80 and are equal here. Alpha plays no part.
                      return found == upper(a[1]) ? Verdict::pass() : Verdict::fail(found);
                    });
                  }});
  runner.add({.name = "expect y",
              .group = CommandGroup::Screen,
              .usage = "expect y NAME VALUE",
              .help = "the local position's y, printed with 7 significant digits, is VALUE",
              .kind = CommandKind::Expect,
              .min_args = 2,
              .max_args = 2,
              .prepare = [](const HeadlessHost&, const Args& a) {
                return step_with(float_value(a), [](HeadlessHost& h, float want, const Args& args) {
                  return h.with_object(args[0], [&](engine::ScreenObject& o) {
                    // This is the position relative to the parent, so moving a parent does not
                    // change the number, although the object moves on screen.
                    return same_float(o.local_position().y, want);
                  });
                });
              }});
  runner.add({.name = "expect scene",
              .group = CommandGroup::Screen,
              .usage = "expect scene N",
              .help = "the loaded scene's build index",
              .kind = CommandKind::Expect,
              .min_args = 1,
              .max_args = 1,
              .prepare = [](const HeadlessHost&, const Args& a) {
                return step_with(int_in(a[0]), [](HeadlessHost& h, int want, const Args&) {
                  // Tested before the index is read through the scene pointer; with no scene the
                  // command fails whatever N is.
                  if (!h.scene())
                    return Verdict::fail("no scene is loaded");
                  const int index = h.scene()->build_index();
                  return index == want ? Verdict::pass()
                                       : Verdict::fail("scene " + std::to_string(index));
                });
              }});
  runner.add({.name = "screenshot",
              .group = CommandGroup::Screen,
              .usage = "screenshot FILE",
              .help = "writes the current frame as a PNG into the --screenshots folder",
              .min_args = 1,
              .max_args = 1,
              .check = [](const HeadlessHost&, const Args& a) -> Why {
                // The name is joined to the screenshots folder below. A '/' could lead to another
                // folder, and "." and ".." name folders themselves, so only a plain name keeps the
                // file inside.
                if (a[0].find('/') != std::string::npos || a[0] == "." || a[0] == "..") {
                  return "the screenshot's name must be a plain file name";
                }
                return std::nullopt;
              },
              .run =
                  [](HeadlessHost& h, const Args& a) {
                    // Without a folder the command passes and writes nothing. This comes before
                    // the test for a renderer, so the same flow also runs in a build without one
                    // as long as no screenshots are asked for.
                    if (h.screenshots_dir().empty())
                      return Verdict::pass();
                    // The screenshot function is a member that may be empty, and calling it then
                    // would not work, so it is tested first.
                    if (!h.screenshot) {
                      return Verdict::fail("this build has no renderer to take screenshots");
                    }
                    // Creates missing parent folders as well and leaves an existing folder as it
                    // is, so each screenshot can call it again.
                    std::filesystem::create_directories(h.screenshots_dir());
                    auto r =
                        h.screenshot((std::filesystem::path(h.screenshots_dir()) / a[0]).string());
                    return r ? Verdict::pass() : Verdict::fail(r.error().message);
                  }});
}

}  // namespace headless
