// Flow commands for the advertising network stand-in: how the network answers, the person
// closing or watching an advert to its end, and what is on screen or was asked for.
#include <charconv>
#include <cmath>
#include <optional>
#include <string>

#include "hosts/headless/flow_runner.hpp"
#include "hosts/headless/flow_values.hpp"
#include "hosts/headless/headless_host.hpp"
#include "sdk/ads/advertising_stand_in.hpp"

namespace headless {
namespace {

constexpr double kMaxLatencySeconds = 3600;
// Bounds the reward of `ad finish` on both sides of zero, so -5 is accepted and 2000000000 is
// refused.
constexpr double kMaxAmount = 1e9;

// The match is exact and case-sensitive. The accepted words are repeated by hand in the error
// text, so a new kind needs a branch here and a word there.
engine::Result<platform::AdType> parse_kind(const std::string& word) {
  if (word == "interstitial") {
    return platform::kAdInterstitial;
  }
  if (word == "rewarded") {
    return platform::kAdRewardedVideo;
  }
  if (word == "banner") {
    return platform::kAdBanner;
  }
  return engine::make_error(word + " is not an advert kind (interstitial, rewarded, banner)");
}

// Compares against sdk::name_of, the same function `expect ads-init` prints the found mode with,
// so the words a flow writes and the words it gets back cannot drift apart. A new mode must be
// added to the loop's list and to the error text.
engine::Result<sdk::AdsInit> parse_init(const std::string& word) {
  for (auto mode : {sdk::AdsInit::ConsentObject, sdk::AdsInit::HasConsentTrue,
                    sdk::AdsInit::HasConsentFalse, sdk::AdsInit::None}) {
    if (word == sdk::name_of(mode)) {
      return mode;
    }
  }
  return engine::make_error(word + " is not consent, has-consent-true, has-consent-false or none");
}

// Treats whatever is not an interstitial as a rewarded video. That holds as long as
// advert_on_screen() speaks of these two kinds; a banner is asked for separately through
// banner_on_screen().
std::string on_screen_text(const sdk::AdvertisingStandIn& ads) {
  if (ads.advert_on_screen()) {
    return ads.advert_on_screen()->kind == platform::kAdInterstitial ? "an interstitial is shown"
                                                                     : "a rewarded video is shown";
  }
  return "no advert is on screen";
}

}  // namespace

void add_ads_commands(FlowRunner& runner) {
  runner.add({.name = "ads latency",
              .group = CommandGroup::Advertising,
              .usage = "ads latency SECONDS",
              .help = "how long the network takes to answer (default 0.5)",
              .min_args = 1,
              .max_args = 1,
              .prepare = [](const HeadlessHost&, const Args& a) {
                return step_with(number_in(a[0], 0, kMaxLatencySeconds),
                                 [](HeadlessHost& h, double seconds, const Args&) {
                                   h.ads().set_latency(engine::seconds_to_ticks(seconds));
                                   return Verdict::pass();
                                 });
              }});
  runner.add({.name = "ads",
              .group = CommandGroup::Advertising,
              .usage = "ads KIND fill|nofill|silent|show-fail",
              .help = "how the network answers cache requests of KIND (interstitial, rewarded, "
                      "banner), or fails the next show",
              .min_args = 2,
              .max_args = 2,
              .prepare = [](const HeadlessHost&, const Args& a) -> Prepared {
                // The kind is judged before the mode, so a line with both words wrong reports the
                // kind.
                const auto kind = TRY(parse_kind(a[0]));
                const std::string& mode = a[1];
                // Handled ahead of the fill modes because it is no AdFill: it arms a failure for
                // the next show and leaves the kind's fill setting as it was.
                if (mode == "show-fail") {
                  if (kind == platform::kAdBanner) {
                    return engine::make_error(
                        "a banner has no show-failed event: show-fail is for interstitial and "
                        "rewarded");
                  }
                  // The kind is captured by value because the Step runs after prepare has
                  // returned.
                  return Step([kind](HeadlessHost& h, const Args&) {
                    h.ads().fail_next_show(kind);
                    return Verdict::pass();
                  });
                }
                // The word "fill" matches no branch that assigns and keeps this starting value;
                // the last branch refuses any other word.
                sdk::AdFill fill = sdk::AdFill::Fill;
                if (mode == "nofill") {
                  fill = sdk::AdFill::NoFill;
                } else if (mode == "silent") {
                  fill = sdk::AdFill::Silent;
                } else if (mode != "fill") {
                  return engine::make_error(mode + " is not fill, nofill, silent or show-fail");
                }
                return Step([kind, fill](HeadlessHost& h, const Args&) {
                  h.ads().set_fill(kind, fill);
                  return Verdict::pass();
                });
              }});
  runner.add({.name = "ad close",
              .group = CommandGroup::Advertising,
              .usage = "ad close",
              .help = "the person closes the advert on screen (a rewarded video is not finished)",
              .run = [](HeadlessHost& h, const Args&) {
                // close() both acts and answers whether there was something to close, so a flow
                // that closes an advert too early fails here instead of passing unnoticed.
                return h.ads().close() ? Verdict::pass()
                                       : Verdict::fail("no advert is on screen to close");
              }});
  runner.add({.name = "ad finish",
              .group = CommandGroup::Advertising,
              .usage = "ad finish [AMOUNT [NAME]]",
              .help = "the rewarded video on screen plays to its end (default 10 coins)",
              .min_args = 0,
              .max_args = 2,
              .prepare = [](const HeadlessHost&, const Args& a) -> Prepared {
                double amount = 10;
                if (!a.empty()) {
                  // Tested by hand so that the error can name AMOUNT as the argument at fault.
                  const auto given = number_in(a[0], -kMaxAmount, kMaxAmount);
                  if (!given) {
                    return error_of("AMOUNT", given.error());
                  }
                  amount = given.value();
                }
                return Step([amount](HeadlessHost& h, const Args& run_args) {
                  // NAME is read from the arguments of the run and is not captured with the
                  // amount. `ad finish` pays 10 coins, `ad finish 25` pays 25 coins and `ad finish
                  // 25 gems` pays 25 gems.
                  const std::string name = run_args.size() < 2 ? "coins" : run_args[1];
                  if (h.ads().finish(amount, name)) {
                    return Verdict::pass();
                  }
                  // An interstitial on screen also ends here, so the text adds what is really up.
                  return Verdict::fail("no rewarded video is on screen (" +
                                       on_screen_text(h.ads()) + ")");
                });
              }});
  runner.add({.name = "expect ad",
              .group = CommandGroup::Advertising,
              .usage = "expect ad KIND shown|hidden",
              .help = "whether an advert of that kind is on screen",
              .kind = CommandKind::Expect,
              .min_args = 2,
              .max_args = 2,
              .prepare = [](const HeadlessHost&, const Args& a) -> Prepared {
                const auto kind = TRY(parse_kind(a[0]));
                // With other words refused here, the Step needs just one bool: "shown" gives true
                // and "hidden" gives false.
                if (a[1] != "shown" && a[1] != "hidden") {
                  return engine::make_error(a[1] + " is not shown or hidden");
                }
                return Step([kind, want = a[1] == "shown"](HeadlessHost& h, const Args& run_args) {
                  const bool shown = h.ads().is_shown(kind);
                  if (shown == want) {
                    return Verdict::pass();
                  }
                  // With an interstitial up, `expect ad banner shown` fails with "banner is
                  // hidden; an interstitial is shown, no banner is shown".
                  return Verdict::fail(run_args[0] + (shown ? " is shown" : " is hidden") + "; " +
                                       on_screen_text(h.ads()) +
                                       (h.ads().banner_on_screen() ? ", a banner is shown"
                                                                   : ", no banner is shown"));
                });
              }});
  runner.add({.name = "expect ad-calls",
              .group = CommandGroup::Advertising,
              .usage = "expect ad-calls KIND N",
              .help = "how many cache requests of that kind the app made so far",
              .kind = CommandKind::Expect,
              .min_args = 2,
              .max_args = 2,
              .prepare = [](const HeadlessHost&, const Args& a) -> Prepared {
                const auto kind = TRY(parse_kind(a[0]));
                // The lower bound of 0 lets a flow state that no request was made at all.
                const auto want = TRY(int_in(a[1], 0));
                return Step([kind, want](HeadlessHost& h, const Args& run_args) {
                  // This reads a running total and does not reset it. After an expectation of 2,
                  // one more request of the kind makes the next right number 3, not 1.
                  const int found = h.ads().cache_requests(kind);
                  if (found == want) {
                    return Verdict::pass();
                  }
                  return Verdict::fail(std::to_string(found) + " cache request(s) of " +
                                       run_args[0]);
                });
              }});
  // Listed with the consent commands, because the mode tells which consent the SDK was started
  // with. Not being initialised is a mode of its own, so `none` is compared like the others.
  runner.add({.name = "expect ads-init",
              .group = CommandGroup::Consent,
              .usage = "expect ads-init consent|has-consent-true|has-consent-false|none",
              .help = "how the advertising SDK was initialised, or not at all yet",
              .kind = CommandKind::Expect,
              .min_args = 1,
              .max_args = 1,
              .prepare = [](const HeadlessHost&, const Args& a) {
                return step_with(
                    parse_init(a[0]), [](HeadlessHost& h, sdk::AdsInit want, const Args&) {
                      const sdk::AdsInit found = h.ads().init_mode();
                      if (found == want) {
                        return Verdict::pass();
                      }
                      return Verdict::fail(std::string("initialised: ") + sdk::name_of(found));
                    });
              }});
}

}  // namespace headless
