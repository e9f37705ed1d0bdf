// The Intent class and the share chooser's hand-off to the host.
#include "sdk/java/intent.hpp"

#include <utility>

namespace sdk::java {
namespace {

// Models Intent as a plain C++ object whose fields the Java methods fill in, and decides which
// intents can be started. The app makes an Intent, sets its action, type and extras through the
// builder methods, and wraps it with createChooser, which links to the target by shared pointer.
// share_chooser() later walks that link, checks both intents and gives the text and title to the
// host. Each failure is an error that begins with the Java exception's name.
MemberResult string_field(const char* value) {
  return Value{std::string(value)};
}

// The intent itself, as a new handle: Intent's builder methods return `this`.
MemberResult same_intent(Intent& self) {
  return Value{ObjectPtr(self.shared_from_this())};
}

// Members are dispatched by class name, so `self` is an Intent unless some other class of the
// host claims the same name; that is the host's bug, reported rather than trusted.
engine::Result<Intent*> as_intent(JavaObject& self) {
  auto* intent = dynamic_cast<Intent*>(&self);
  if (!intent) {
    return engine::make_error("java.lang.ClassCastException: " + self.class_name() +
                              " is not backed by an Intent");
  }
  return intent;
}

// Wraps a setter so that the setters share the cast and the return value: the cast comes first, so
// an object of another type is never modified, then fn changes the intent in place and the same
// intent is returned.
template <typename Fn>
MethodFn intent_method(Fn fn) {
  return [fn = std::move(fn)](JavaObject& self, const Values& args) -> MemberResult {
    const auto intent = TRY(as_intent(self));
    fn(*intent, args);
    return same_intent(*intent);
  };
}

// Puts the intent's short form before the reason, so the message shows which intent was turned
// down.
engine::Error not_found(const Intent& intent, const std::string& why) {
  return engine::Error{"android.content.ActivityNotFoundException: No Activity found to handle " +
                       intent.describe() + ": " + why};
}

}  // namespace

// Empty parts are left out: a chooser made by createChooser gives "Intent {
// act=android.intent.action.CHOOSER (has extras) }", and a new intent gives "Intent { }".
std::string Intent::describe() const {
  std::string out = "Intent {";
  if (!action.empty()) {
    out += " act=" + action;
  }
  if (!type.empty()) {
    out += " typ=" + type;
  }
  // The target counts as an extra although it is kept outside the map, which holds strings only.
  if (!extras.empty() || target) {
    out += " (has extras)";
  }
  return out + " }";
}

JavaClass intent_class() {
  JavaClass cls(kIntentClass);
  cls.constructor({},
                  [](const Values&) -> engine::Result<ObjectPtr> {
                    // Must be owned by a shared_ptr, because the builder methods call
                    // shared_from_this() on it.
                    return ObjectPtr(std::make_shared<Intent>());
                  })
      .static_field("ACTION_SEND", JavaType::String, [] { return string_field(kActionSend); })
      .static_field("ACTION_CHOOSER", JavaType::String, [] { return string_field(kActionChooser); })
      .static_field("EXTRA_TEXT", JavaType::String, [] { return string_field(kExtraText); })
      .static_field("EXTRA_TITLE", JavaType::String, [] { return string_field(kExtraTitle); })
      .static_field("EXTRA_INTENT", JavaType::String, [] { return string_field(kExtraIntent); })
      .method("setAction", JavaType::Object, {JavaType::String},
              intent_method([](Intent& intent, const Values& args) {
                intent.action = std::get<std::string>(args[0]);
              }))
      .method("putExtra", JavaType::Object, {JavaType::String, JavaType::String},
              intent_method([](Intent& intent, const Values& args) {
                // Putting a key a second time replaces its value, where emplace would keep the
                // first.
                intent.extras.insert_or_assign(std::get<std::string>(args[0]),
                                               std::get<std::string>(args[1]));
              }))
      .method("setType", JavaType::Object, {JavaType::String},
              intent_method([](Intent& intent, const Values& args) {
                intent.type = std::get<std::string>(args[0]);
              }))
      .static_method(
          "createChooser", JavaType::Object, {JavaType::Object, JavaType::String},
          [](const Values& args) -> MemberResult {
            const auto& target = std::get<ObjectPtr>(args[0]);
            if (!target) {
              // Android reads the target's action first.
              return engine::make_error(
                  "java.lang.NullPointerException: the target intent is null");
            }
            // Shares ownership, so the target lives on inside the chooser even after the app
            // releases its own handle to it.
            auto target_intent = std::dynamic_pointer_cast<Intent>(target);
            if (!target_intent) {
              return engine::make_error("java.lang.ClassCastException: " + target->class_name() +
                                        " cannot be cast to " + kIntentClass);
            }
            auto chooser = std::make_shared<Intent>();
            chooser->action = kActionChooser;
            chooser->target = std::move(target_intent);
            // The title goes on the chooser and not on the target; share_chooser() looks for it
            // there.
            chooser->extras.insert_or_assign(kExtraTitle, std::get<std::string>(args[1]));
            return Value{ObjectPtr(std::move(chooser))};
          });
  return cls;
}

// The checks run from the outside in, chooser first and then target, so the error names the first
// thing that doesn't fit. `show` is called only when all have passed.
ActivityStarter share_chooser(ShareSheet show) {
  return [show = std::move(show)](const Intent& intent) -> engine::Result<void> {
    if (intent.action != kActionChooser) {
      return not_found(intent, "only the share chooser (Intent.createChooser) can be started here");
    }
    // A chooser action alone is not enough: an intent given ACTION_CHOOSER through setAction has
    // no target, since createChooser is what sets one.
    const Intent* target = intent.target.get();
    if (!target) {
      return not_found(intent, "the chooser has no target intent");
    }
    // The type is compared as a whole string, so "text/html" and "text/plain; charset=utf-8" both
    // fail.
    if (target->action != kActionSend || target->type != "text/plain") {
      return not_found(intent, "the chooser's target " + target->describe() + " is not an " +
                                   kActionSend + " of text/plain");
    }
    const auto text = target->extras.find(kExtraText);
    // Only a missing text fails; an empty one is still shown.
    if (text == target->extras.end()) {
      return not_found(intent, std::string("the chooser's target has no ") + kExtraText);
    }
    const auto title = intent.extras.find(kExtraTitle);
    if (!show) {
      return not_found(intent, "this host has no share sheet");
    }
    // A chooser without a title is shown with an empty one rather than refused.
    show(text->second, title == intent.extras.end() ? std::string() : title->second);
    return {};
  };
}

}  // namespace sdk::java
