// Flow commands for the consent manager stand-in: what the information request and the form
// load answer, the person closing the form, and whether the form is on screen.
#include <charconv>
#include <cmath>
#include <optional>
#include <string>

#include "hosts/headless/flow_runner.hpp"
#include "hosts/headless/flow_values.hpp"
#include "hosts/headless/headless_host.hpp"
#include "sdk/consent/consent_stand_in.hpp"

namespace headless {
namespace {

constexpr double kMaxLatencySeconds = 3600;

// A value by the name the manager prints for it ("TRUE", "GDPR", "PERSONALIZED", ...).
template <typename Enum, std::size_t N>
std::optional<Enum> by_name(const std::string& word, const Enum (&values)[N]) {
  // Compares with the same text that name_of prints, so the match is exact and case matters:
  // "gdpr" does not find GDPR. A value missing from the given table is not found even if the enum
  // has it, which is how kChoices narrows the statuses.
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
engine::Result<sdk::ConsentInfoAnswer> parse_info(const Args& a) {
  // Starts from the defaults of ConsentInfoAnswer; whatever the words leave out stays as those
  // defaults have it.
  sdk::ConsentInfoAnswer answer;
  auto fail = [](std::string why) { return engine::make_error(std::move(why)); };
  // Reading a[0] needs at least one argument. The command's min_args of 1 ensures that, since the
  // runner counts arguments before it calls prepare.
  if (a[0] == "silent") {
    // The table allows up to four arguments for the sake of the longest `ok` form, so the shorter
    // forms have to check their own count.
    if (a.size() != 1) {
      return fail("`consent info silent` takes nothing more");
    }
    answer.kind = sdk::ConsentInfoAnswer::Kind::Silent;
    return answer;
  }
  if (a[0] == "fail") {
    if (a.size() != 3) {
      return fail("write `consent info fail CODE \"REASON\"`");
    }
    // A code that int_in refuses ends the parse here with its error, before the answer is marked
    // as a failure.
    const int code = TRY(int_in(a[1]));
    answer.kind = sdk::ConsentInfoAnswer::Kind::Fail;
    // This reason is the text as substituted at reading time; the step replaces it when it runs.
    answer.error = {a[2], code};
    return answer;
  }
  if (a[0] != "ok") {
    return fail(a[0] + " is not ok, fail or silent");
  }
  bool have_dialog = false;
  bool have_zone = false;
  bool have_status = false;
  for (std::size_t i = 1; i < a.size(); ++i) {
    // For "zone=GDPR" eq is 4, which gives the key "zone" and the value "GDPR". A word without '='
    // becomes the key as a whole, with an empty value.
    const auto eq = a[i].find('=');
    const std::string key = a[i].substr(0, eq);
    const std::string value = eq == std::string::npos ? "" : a[i].substr(eq + 1);
    // The flag is part of the condition so that a second `dialog=` skips this branch, matches no
    // other key and ends in the error below that says each is taken at most once.
    if (key == "dialog" && !have_dialog) {
      auto v = by_name(value, kDialogs);
      if (!v) {
        return fail(a[i] + ": dialog is TRUE, FALSE or UNKNOWN");
      }
      answer.dialog = *v;
      have_dialog = true;
    } else if (key == "zone" && !have_zone) {
      auto v = by_name(value, kZones);
      if (!v) {
        return fail(a[i] + ": zone is UNKNOWN, NONE, GDPR or CCPA");
      }
      answer.zone = *v;
      have_zone = true;
    } else if (key == "status" && !have_status) {
      auto v = by_name(value, kStatuses);
      if (!v) {
        return fail(a[i] +
                    ": status is UNKNOWN, NON_PERSONALIZED, PARTLY_PERSONALIZED or PERSONALIZED");
      }
      answer.status = *v;
      have_status = true;
    } else {
      return fail(a[i] + " is not dialog=, zone= or status= (each at most once)");
    }
  }
  // The dialog answer has no default here, while zone and status may be left out. The pairs can
  // come in any order, so this can be told only after the loop.
  if (!have_dialog) {
    return fail("`consent info ok` needs dialog=TRUE|FALSE|UNKNOWN");
  }
  return answer;
}

// A status a person can answer the form with, as the first argument.
engine::Result<platform::ConsentStatus> parse_choice(const Args& a) {
  // Looks in kChoices and not in kStatuses, so UNKNOWN is refused: it is a state of the manager,
  // not something a person picks.
  if (const auto choice = by_name(a[0], kChoices)) {
    return *choice;
  }
  return engine::make_error(a[0] + " is not PERSONALIZED, NON_PERSONALIZED or PARTLY_PERSONALIZED");
}

}  // namespace

// Called from the FlowRunner constructor. Names have two words, so the arguments start at the
// third word of the line: in `consent info ok dialog=TRUE` a[0] is "ok". FlowRunner::add throws if
// a name is taken or an entry mixes prepare with check or run.
void add_consent_commands(FlowRunner& runner) {
  using Why = std::optional<std::string>;
  runner.add({.name = "consent info",
              .group = CommandGroup::Consent,
              .usage = "consent info ok dialog=TRUE|FALSE|UNKNOWN [zone=Z] [status=S] | "
                       "fail CODE \"REASON\" | silent",
              .help = "how the next consent information request is answered",
              .min_args = 1,
              .max_args = 4,
              .prepare = [](const HeadlessHost&, const Args& a) {
                // An error from parse_info passes through step_with as the result of prepare, and
                // the runner prints it with the line's number.
                return step_with(
                    parse_info(a),
                    [](HeadlessHost& h, const sdk::ConsentInfoAnswer& answer, const Args& args) {
                      sdk::ConsentInfoAnswer given = answer;
                      if (given.kind == sdk::ConsentInfoAnswer::Kind::Fail) {
                        // Index 2 is in range because parse_info accepted `fail` with exactly
                        // three arguments, and substitution gives one text for each argument.
                        given.error.reason = args[2];  // a text, substituted as the step runs
                      }
                      h.consent().set_info_answer(std::move(given));
                      return Verdict::pass();
                    });
              }});
  runner.add({.name = "consent latency",
              .group = CommandGroup::Consent,
              .usage = "consent latency SECONDS",
              .help = "how long the manager takes to answer and to load the form (default 0.5)",
              .min_args = 1,
              .max_args = 1,
              .prepare = [](const HeadlessHost&, const Args& a) {
                // The limits go in here, so a latency outside 0 to 3600 seconds is an error of the
                // flow's text and not a failed step.
                return step_with(number_in(a[0], 0, kMaxLatencySeconds),
                                 [](HeadlessHost& h, double seconds, const Args&) {
                                   h.consent().set_latency(engine::seconds_to_ticks(seconds));
                                   return Verdict::pass();
                                 });
              }});
  runner.add(
      {.name = "consent form",
       .group = CommandGroup::Consent,
       .usage = "consent form ok | consent form error \"REASON\"",
       .help = "how the form load ends (default ok)",
       .min_args = 1,
       .max_args = 2,
       .check = [](const HeadlessHost&, const Args& a) -> Why {
         // The counts of 1 to 2 alone would let through `ok` with an extra word or `error` without
         // a reason. Tying the word to its count is what allows the run step to read a[1].
         if (a[0] == "ok" && a.size() == 1) {
           return std::nullopt;
         }
         if (a[0] == "error" && a.size() == 2) {
           return std::nullopt;
         }
         return std::string("write `consent form ok` or `consent form error ") + "\"REASON\"`";
       },
       .run =
           [](HeadlessHost& h, const Args& a) {
             // `ok` hands over an empty optional, so it also takes back an error that an earlier
             // line of the flow had set.
             h.consent().set_form_load_error(a[0] == "ok" ? std::nullopt : std::optional(a[1]));
             return Verdict::pass();
           }});
  runner.add({.name = "consent close",
              .group = CommandGroup::Consent,
              .usage = "consent close STATUS",
              .help = "the person closes the shown form with PERSONALIZED, NON_PERSONALIZED or "
                      "PARTLY_PERSONALIZED",
              .min_args = 1,
              .max_args = 1,
              .prepare = [](const HeadlessHost&, const Args& a) {
                return step_with(parse_choice(a),
                                 [](HeadlessHost& h, platform::ConsentStatus choice, const Args&) {
                                   // Whether a form is up is known only while the flow runs, so
                                   // this is a failed step and not a reading error. The runner
                                   // stops the flow there.
                                   if (h.consent().close_form(choice)) {
                                     return Verdict::pass();
                                   }
                                   return Verdict::fail("no consent form is on screen to close");
                                 });
              }});
  // An answer from an earlier launch: the run starts with it stored, as a real manager would.
  runner.add({.name = "consent stored",
              .group = CommandGroup::Consent,
              .usage = "consent stored STATUS",
              .help = "the consent manager starts this run with an answer the person gave "
                      "earlier (PERSONALIZED, NON_PERSONALIZED or PARTLY_PERSONALIZED): no form",
              .min_args = 1,
              .max_args = 1,
              .prepare = [](const HeadlessHost&, const Args& a) {
                // Shares parse_choice with `consent close`, so `consent stored UNKNOWN` is refused
                // while the flow is read.
                return step_with(parse_choice(a),
                                 [](HeadlessHost& h, platform::ConsentStatus choice, const Args&) {
                                   h.consent().set_stored_status(choice);
                                   return Verdict::pass();
                                 });
              }});
  runner.add({.name = "expect consent-form",
              .group = CommandGroup::Consent,
              .usage = "expect consent-form shown|hidden",
              .help = "whether the consent form is on screen",
              .kind = CommandKind::Expect,
              .min_args = 1,
              .max_args = 1,
              .check = [](const HeadlessHost&, const Args& a) -> Why {
                // After this check the run step can take any word other than "shown" to mean
                // hidden.
                if (a[0] != "shown" && a[0] != "hidden") {
                  return a[0] + " is not shown or hidden";
                }
                return std::nullopt;
              },
              .run =
                  [](HeadlessHost& h, const Args& a) {
                    // Only the presence of a value matters here; what the optional holds is not
                    // looked at.
                    const bool shown = h.consent().form_on_screen().has_value();
                    if (shown == (a[0] == "shown")) {
                      return Verdict::pass();
                    }
                    // The text tells what was found, not what was expected: expecting "hidden"
                    // while a form is up gives "the consent form is shown".
                    return Verdict::fail(shown ? "the consent form is shown"
                                               : "no consent form is shown");
                  }});
}

}  // namespace headless
