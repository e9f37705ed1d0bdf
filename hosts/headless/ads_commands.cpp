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
constexpr double kMaxAmount = 1e9;

std::optional<platform::AdType> parse_kind(const std::string& word) {
  if (word == "interstitial") {
    return platform::kAdInterstitial;
  }
  if (word == "rewarded") {
    return platform::kAdRewardedVideo;
  }
  if (word == "banner") {
    return platform::kAdBanner;
  }
  return std::nullopt;
}

std::optional<std::string> need_kind(const std::string& word) {
  if (!parse_kind(word)) {
    return word + " is not an advert kind (interstitial, rewarded, banner)";
  }
  return std::nullopt;
}

std::optional<sdk::AdsInit> parse_init(const std::string& word) {
  for (auto mode : {sdk::AdsInit::ConsentObject, sdk::AdsInit::HasConsentTrue,
                    sdk::AdsInit::HasConsentFalse, sdk::AdsInit::None}) {
    if (word == sdk::name_of(mode)) {
      return mode;
    }
  }
  return std::nullopt;
}

std::string on_screen_text(const sdk::AdvertisingStandIn& ads) {
  if (ads.advert_on_screen()) {
    return ads.advert_on_screen()->kind == platform::kAdInterstitial ? "an interstitial is shown"
                                                                     : "a rewarded video is shown";
  }
  return "no advert is on screen";
}

}  // namespace

void add_ads_commands(FlowRunner& runner) {
  using Why = std::optional<std::string>;
  runner.add({.name = "ads latency",
              .group = CommandGroup::Advertising,
              .usage = "ads latency SECONDS",
              .help = "how long the network takes to answer (default 0.5)",
              .min_args = 1,
              .max_args = 1,
              .check = [](const HeadlessHost&,
                          const Args& a) { return need_number(a[0], 0, kMaxLatencySeconds); },
              .run =
                  [](HeadlessHost& h, const Args& a) {
                    h.ads().set_latency(
                        engine::seconds_to_ticks(*number_in(a[0], 0, kMaxLatencySeconds)));
                    return Verdict::pass();
                  }});
  runner.add({.name = "ads",
              .group = CommandGroup::Advertising,
              .usage = "ads KIND fill|nofill|silent|show-fail",
              .help = "how the network answers cache requests of KIND (interstitial, rewarded, "
                      "banner), or fails the next show",
              .min_args = 2,
              .max_args = 2,
              .check = [](const HeadlessHost&, const Args& a) -> Why {
                if (auto why = need_kind(a[0])) {
                  return why;
                }
                const std::string& mode = a[1];
                if (mode == "show-fail" && a[0] == "banner") {
                  return std::string("a banner has no show-failed event: show-fail is for ") +
                         "interstitial and rewarded";
                }
                if (mode != "fill" && mode != "nofill" && mode != "silent" && mode != "show-fail") {
                  return mode + " is not fill, nofill, silent or show-fail";
                }
                return std::nullopt;
              },
              .run =
                  [](HeadlessHost& h, const Args& a) {
                    const platform::AdType kind = *parse_kind(a[0]);
                    if (a[1] == "fill") {
                      h.ads().set_fill(kind, sdk::AdFill::Fill);
                    } else if (a[1] == "nofill") {
                      h.ads().set_fill(kind, sdk::AdFill::NoFill);
                    } else if (a[1] == "silent") {
                      h.ads().set_fill(kind, sdk::AdFill::Silent);
                    } else {
                      h.ads().fail_next_show(kind);
                    }
                    return Verdict::pass();
                  }});
  runner.add({.name = "ad close",
              .group = CommandGroup::Advertising,
              .usage = "ad close",
              .help = "the person closes the advert on screen (a rewarded video is not finished)",
              .run = [](HeadlessHost& h, const Args&) {
                return h.ads().close() ? Verdict::pass()
                                       : Verdict::fail("no advert is on screen to close");
              }});
  runner.add({.name = "ad finish",
              .group = CommandGroup::Advertising,
              .usage = "ad finish [AMOUNT [NAME]]",
              .help = "the rewarded video on screen plays to its end (default 10 coins)",
              .min_args = 0,
              .max_args = 2,
              .check = [](const HeadlessHost&, const Args& a) -> Why {
                if (!a.empty()) {
                  if (auto why = need_number(a[0], -kMaxAmount, kMaxAmount)) {
                    return "AMOUNT: " + *why;
                  }
                }
                return std::nullopt;
              },
              .run =
                  [](HeadlessHost& h, const Args& a) {
                    const double amount =
                        a.empty() ? 10 : *number_in(a[0], -kMaxAmount, kMaxAmount);
                    const std::string name = a.size() < 2 ? "coins" : a[1];
                    if (h.ads().finish(amount, name)) {
                      return Verdict::pass();
                    }
                    return Verdict::fail("no rewarded video is on screen (" +
                                         on_screen_text(h.ads()) + ")");
                  }});
  runner.add({.name = "expect ad",
              .group = CommandGroup::Advertising,
              .usage = "expect ad KIND shown|hidden",
              .help = "whether an advert of that kind is on screen",
              .kind = CommandKind::Expect,
              .min_args = 2,
              .max_args = 2,
              .check = [](const HeadlessHost&, const Args& a) -> Why {
                if (auto why = need_kind(a[0])) {
                  return why;
                }
                if (a[1] != "shown" && a[1] != "hidden") {
                  return a[1] + " is not shown or hidden";
                }
                return std::nullopt;
              },
              .run =
                  [](HeadlessHost& h, const Args& a) {
                    const bool shown = h.ads().is_shown(*parse_kind(a[0]));
                    if (shown == (a[1] == "shown")) {
                      return Verdict::pass();
                    }
                    return Verdict::fail(a[0] + (shown ? " is shown" : " is hidden") + "; " +
                                         on_screen_text(h.ads()) +
                                         (h.ads().banner_on_screen() ? ", a banner is shown"
                                                                     : ", no banner is shown"));
                  }});
  runner.add({.name = "expect ad-calls",
              .group = CommandGroup::Advertising,
              .usage = "expect ad-calls KIND N",
              .help = "how many cache requests of that kind the app made so far",
              .kind = CommandKind::Expect,
              .min_args = 2,
              .max_args = 2,
              .check = [](const HeadlessHost&, const Args& a) -> Why {
                if (auto why = need_kind(a[0])) {
                  return why;
                }
                return need_int(a[1], 0);
              },
              .run =
                  [](HeadlessHost& h, const Args& a) {
                    const int found = h.ads().cache_requests(*parse_kind(a[0]));
                    if (found == *int_in(a[1], 0)) {
                      return Verdict::pass();
                    }
                    return Verdict::fail(std::to_string(found) + " cache request(s) of " + a[0]);
                  }});
  runner.add({.name = "expect ads-init",
              .group = CommandGroup::Consent,
              .usage = "expect ads-init consent|has-consent-true|has-consent-false|none",
              .help = "how the advertising SDK was initialised, or not at all yet",
              .kind = CommandKind::Expect,
              .min_args = 1,
              .max_args = 1,
              .check = [](const HeadlessHost&, const Args& a) -> Why {
                if (!parse_init(a[0])) {
                  return a[0] + " is not consent, has-consent-true, has-consent-false or none";
                }
                return std::nullopt;
              },
              .run =
                  [](HeadlessHost& h, const Args& a) {
                    const sdk::AdsInit found = h.ads().init_mode();
                    if (found == *parse_init(a[0])) {
                      return Verdict::pass();
                    }
                    return Verdict::fail(std::string("initialised: ") + sdk::name_of(found));
                  }});
}

}  // namespace headless
