// Sharing through the Java bridge, step by step as the Android share intent needs it.
#include "app/engagement/share.hpp"

#include <stdexcept>

#include "app/catalogue/app_config.hpp"
#include "app/engagement/rating.hpp"
#include "engine/core/log.hpp"
#include "platform/device.hpp"
#include "platform/java_bridge.hpp"
#include "platform/services.hpp"

namespace app {
namespace {

using platform::JavaArgs;
using platform::JavaObjectArg;
using platform::JavaRef;
using platform::JavaType;

// A failed Java call ends the share; the handles made so far are released by their owners.
template <typename T>
T take(engine::Result<T> result) {
  return platform::value_or_throw(std::move(result));
}

}  // namespace

// Runs the share as a chain in which later calls need handles from earlier ones: classes, intent,
// activity, chooser. The first failed call throws out of take and skips the rest, so a half-built
// intent is never started.
void Share::OnShareClicked() {
  platform::JavaBridge* java = platform::services().java;
  if (!java) {
    engine::log::info("Share is not available: this platform has no Java bridge");
    return;
  }
  try {
    JavaRef intent_class(java, take(java->find_class("android.content.Intent")));
    JavaRef activity_class(java, take(java->find_class(platform::kEngineActivityClass)));
    JavaRef intent(java, take(java->new_object(intent_class.get(), {})));

    const auto action =
        take(java->get_static_field(intent_class.get(), "ACTION_SEND", JavaType::String));
    // setAction returns the intent again as a result object. The unnamed JavaRef releases that
    // extra handle at the end of the statement, while `intent` keeps its own for the calls below;
    // putExtra and setType are treated alike.
    JavaRef(java,
            take(java->call_method(intent.get(), "setAction", JavaType::Object, {*action.string()}))
                .object());

    const auto extra =
        take(java->get_static_field(intent_class.get(), "EXTRA_TEXT", JavaType::String));
    JavaRef(java, take(java->call_method(intent.get(), "putExtra", JavaType::Object,
                                         {*extra.string(), store_page_link()}))
                      .object());

    // Android matches receiving apps by this type, so it has to be set before the chooser is
    // started.
    JavaRef(java, take(java->call_method(intent.get(), "setType", JavaType::Object,
                                         {std::string("text/plain")}))
                      .object());

    // startActivity is an instance method, so the running activity has to be fetched first to call
    // it on.
    JavaRef activity(java, take(java->get_static_field(activity_class.get(), "currentActivity",
                                                       JavaType::Object))
                               .object());
    // createChooser wraps the intent in a second one, and it is this wrapper that gets started
    // below.
    JavaRef chooser(
        java, take(java->call_static_method(intent_class.get(), "createChooser", JavaType::Object,
                                            {JavaObjectArg{intent.get()}, std::string("Share")}))
                  .object());
    take(java->call_method(activity.get(), "startActivity", JavaType::Void,
                           {JavaObjectArg{chooser.get()}}));
  } catch (const platform::JavaCallFailed& failure) {
    // A failed Java call ends in the log, with nothing shown to the user; exceptions of other
    // types still leave the handler.
    engine::log::error(std::string("Share failed: ") + failure.what());
  }
}

void OpenPolicy::Click() {
  platform::device().open_url(AppConfig::privacyPolicyURL);
}

}  // namespace app
