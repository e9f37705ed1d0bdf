// Flow commands for the consent manager stand-in: what the information request and the form
// load answer, the person closing the form, and whether the form is on screen.
#include <charconv>
#include <cmath>
#include <optional>
#include <string>

#include "hosts/headless/flow_values.hpp"
#include "hosts/headless/headless_host.hpp"
#include "sdk/consent/consent_stand_in.hpp"

namespace headless {
namespace {

// A value by the name the manager prints for it ("TRUE", "GDPR", "PERSONALIZED", ...).
template <typename Enum, std::size_t N>
std::optional<Enum> by_name(const std::string& word, const Enum (&values)[N]) {
  for (Enum value : values) {
    if (word == platform::name_of(value)) {
      return value;
    }
  }
  return std::nullopt;
}

constexpr platform::ShouldShow kDialogs[] = {
    platform::ShouldShow::True, platform::ShouldShow::False, platform::ShouldShow::Unknown};
constexpr platform::ConsentZone kZones[] = {
    platform::ConsentZone::Unknown, platform::ConsentZone::None, platform::ConsentZone::GDPR,
    platform::ConsentZone::CCPA};
constexpr platform::ConsentStatus kStatuses[] = {
    platform::ConsentStatus::Unknown, platform::ConsentStatus::NonPersonalized,
    platform::ConsentStatus::PartlyPersonalized, platform::ConsentStatus::Personalized};
// The statuses a person can close the form with.
constexpr platform::ConsentStatus kChoices[] = {platform::ConsentStatus::Personalized,
                                                platform::ConsentStatus::NonPersonalized,
                                                platform::ConsentStatus::PartlyPersonalized};

// Reads `consent info ...`; the error says which word is wrong.
struct ParsedInfo {
  sdk::ConsentInfoAnswer answer;
  std::optional<std::string> error;
};

ParsedInfo parse_info(const Args& a) {
  ParsedInfo out;
  auto fail = [&](std::string why) {
    out.error = std::move(why);
    return out;
  };
  if (a[0] == "silent") {
    if (a.size() != 1) {
      return fail("`consent info silent` takes nothing more");
    }
    out.answer.kind = sdk::ConsentInfoAnswer::Kind::Silent;
    return out;
  }
  if (a[0] == "fail") {
    if (a.size() != 3) {
      return fail("write `consent info fail CODE \"REASON\"`");
    }
    auto code = parse_int(a[1]);
    if (!code) {
      return fail(a[1] + " is not an integer code");
    }
    out.answer.kind = sdk::ConsentInfoAnswer::Kind::Fail;
    out.answer.error = {a[2], *code};
    return out;
  }
  if (a[0] != "ok") {
    return fail(a[0] + " is not ok, fail or silent");
  }
  bool have_dialog = false;
  bool have_zone = false;
  bool have_status = false;
  for (std::size_t i = 1; i < a.size(); ++i) {
    const auto eq = a[i].find('=');
    const std::string key = a[i].substr(0, eq);
    const std::string value = eq == std::string::npos ? "" : a[i].substr(eq + 1);
    if (key == "dialog" && !have_dialog) {
      auto v = by_name(value, kDialogs);
      if (!v) {
        return fail(a[i] + ": dialog is TRUE, FALSE or UNKNOWN");
      }
      out.answer.dialog = *v;
      have_dialog = true;
    } else if (key == "zone" && !have_zone) {
      auto v = by_name(value, kZones);
      if (!v) {
        return fail(a[i] + ": zone is UNKNOWN, NONE, GDPR or CCPA");
      }
      out.answer.zone = *v;
      have_zone = true;
    } else if (key == "status" && !have_status) {
      auto v = by_name(value, kStatuses);
      if (!v) {
        return fail(a[i] +
                    ": status is UNKNOWN, NON_PERSONALIZED, PARTLY_PERSONALIZED or PERSONALIZED");
      }
      out.answer.status = *v;
      have_status = true;
    } else {
      return fail(a[i] + " is not dialog=, zone= or status= (each at most once)");
    }
  }
  if (!have_dialog) {
    return fail("`consent info ok` needs dialog=TRUE|FALSE|UNKNOWN");
  }
  return out;
}

}  // namespace

void add_consent_commands(HeadlessHost& host) {
  HeadlessHost* h = &host;

  host.add_command({"consent info", 1, 4, false, [](const Args& a) { return parse_info(a).error; },
                    [h](const Args& a) {
                      h->consent().set_info_answer(parse_info(a).answer);
                      return Verdict::pass();
                    }});

  host.add_command({"consent latency", 1, 1, false,
                    [](const Args& a) -> std::optional<std::string> {
                      auto s = parse_number(a[0]);
                      if (!s || *s < 0 || *s > 3600) {
                        return a[0] + " is not a number of seconds from 0 to 3600";
                      }
                      return std::nullopt;
                    },
                    [h](const Args& a) {
                      h->consent().set_latency(engine::seconds_to_ticks(*parse_number(a[0])));
                      return Verdict::pass();
                    }});

  host.add_command(
      {"consent form", 1, 2, false,
       [](const Args& a) -> std::optional<std::string> {
         if (a[0] == "ok" && a.size() == 1) {
           return std::nullopt;
         }
         if (a[0] == "error" && a.size() == 2) {
           return std::nullopt;
         }
         return std::string("write `consent form ok` or `consent form error ") + "\"REASON\"`";
       },
       [h](const Args& a) {
         h->consent().set_form_load_error(a[0] == "ok" ? std::nullopt : std::optional(a[1]));
         return Verdict::pass();
       }});

  host.add_command({"consent close", 1, 1, false,
                    [](const Args& a) -> std::optional<std::string> {
                      if (!by_name(a[0], kChoices)) {
                        return a[0] +
                               " is not PERSONALIZED, NON_PERSONALIZED or PARTLY_PERSONALIZED";
                      }
                      return std::nullopt;
                    },
                    [h](const Args& a) {
                      if (h->consent().close_form(*by_name(a[0], kChoices))) {
                        return Verdict::pass();
                      }
                      return Verdict::fail("no consent form is on screen to close");
                    }});

  host.add_command({"expect consent-form", 1, 1, true,
                    [](const Args& a) -> std::optional<std::string> {
                      if (a[0] != "shown" && a[0] != "hidden") {
                        return a[0] + " is not shown or hidden";
                      }
                      return std::nullopt;
                    },
                    [h](const Args& a) {
                      const bool shown = h->consent().form_on_screen().has_value();
                      if (shown == (a[0] == "shown")) {
                        return Verdict::pass();
                      }
                      return Verdict::fail(shown ? "the consent form is shown"
                                                 : "no consent form is shown");
                    }});
}

}  // namespace headless
