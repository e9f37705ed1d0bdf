// "android.content.Intent" as our hosts provide it, and what the running activity does with one:
// the share chooser of a plain-text ACTION_SEND opens the host's share sheet; any other intent
// is one no activity handles, as on a phone without an app for it.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/core/result.hpp"
#include "sdk/java/java_host.hpp"

namespace sdk::java {

inline constexpr const char* kIntentClass = "android.content.Intent";
// The values of Intent's static fields, as Android defines them.
inline constexpr const char* kActionSend = "android.intent.action.SEND";
inline constexpr const char* kActionChooser = "android.intent.action.CHOOSER";
inline constexpr const char* kExtraText = "android.intent.extra.TEXT";
inline constexpr const char* kExtraTitle = "android.intent.extra.TITLE";
inline constexpr const char* kExtraIntent = "android.intent.extra.INTENT";

// An intent object. As in Java, a chooser refers to its target rather than copying it, so a
// change made to the target before the chooser starts is what starts.
class Intent : public JavaObject, public std::enable_shared_from_this<Intent> {
 public:
  Intent() : JavaObject(kIntentClass) {}

  std::string action;
  std::string type;
  std::map<std::string, std::string> extras;  // string extras by key
  std::shared_ptr<Intent> target;             // a chooser's EXTRA_INTENT

  // Android's short form, for exception messages: "Intent { act=... typ=... (has extras) }".
  std::string describe() const;
};

// The class: a constructor without arguments; static string fields ACTION_SEND, ACTION_CHOOSER,
// EXTRA_TEXT, EXTRA_TITLE, EXTRA_INTENT; setAction(String), putExtra(String, String) and
// setType(String), each returning the same intent as a new handle; static
// createChooser(Intent, String title).
JavaClass intent_class();

// What the running activity does with the intent handed to startActivity; a failure is the Java
// exception startActivity throws.
using ActivityStarter = std::function<engine::Result<void>(const Intent& intent)>;

// The host's share sheet: shows `text` under `title` and lets the person send it on.
using ShareSheet = std::function<void(const std::string& text, const std::string& title)>;

// Starts the chooser of an ACTION_SEND "text/plain" intent with EXTRA_TEXT by handing the text
// and the chooser's title to `show`. Every other intent fails with
// android.content.ActivityNotFoundException.
ActivityStarter share_chooser(ShareSheet show);

}  // namespace sdk::java
