// Flow commands for the advertising network stand-in: how the network answers, the person
// closing or watching an advert to its end, and what is on screen or was asked for.
#include <charconv>
#include <cmath>
#include <optional>
#include <string>

#include "hosts/headless/flow_values.hpp"
#include "hosts/headless/headless_host.hpp"
#include "sdk/ads/advertising_stand_in.hpp"

namespace headless {
namespace {

std::optional<int> parse_kind(const std::string& word) {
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

std::optional<int> parse_count(const std::string& text) {
  const auto value = parse_int(text);
  if (!value || *value < 0) {
    return std::nullopt;
  }
  return value;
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

void add_ads_commands(HeadlessHost& host) {
  HeadlessHost* h = &host;

  host.add_command({"ads latency", 1, 1, false,
                    [](const Args& a) -> std::optional<std::string> {
                      auto s = parse_number(a[0]);
                      if (!s || *s < 0 || *s > 3600) {
                        return a[0] + " is not a number of seconds from 0 to 3600";
                      }
                      return std::nullopt;
                    },
                    [h](const Args& a) {
                      h->ads().set_latency(engine::seconds_to_ticks(*parse_number(a[0])));
                      return Verdict::pass();
                    }});

  host.add_command({"ads", 2, 2, false,
                    [](const Args& a) -> std::optional<std::string> {
                      if (auto why = need_kind(a[0])) {
                        return why;
                      }
                      const std::string& mode = a[1];
                      if (mode == "show-fail" && a[0] == "banner") {
                        return std::string("a banner has no show-failed event: show-fail is for ") +
                               "interstitial and rewarded";
                      }
                      if (mode != "fill" && mode != "nofill" && mode != "silent" &&
                          mode != "show-fail") {
                        return mode + " is not fill, nofill, silent or show-fail";
                      }
                      return std::nullopt;
                    },
                    [h](const Args& a) {
                      const int kind = *parse_kind(a[0]);
                      if (a[1] == "fill") {
                        h->ads().set_fill(kind, sdk::AdFill::Fill);
                      } else if (a[1] == "nofill") {
                        h->ads().set_fill(kind, sdk::AdFill::NoFill);
                      } else if (a[1] == "silent") {
                        h->ads().set_fill(kind, sdk::AdFill::Silent);
                      } else {
                        h->ads().fail_next_show(kind);
                      }
                      return Verdict::pass();
                    }});

  host.add_command({"ad close", 0, 0, false, nullptr, [h](const Args&) {
                      return h->ads().close() ? Verdict::pass()
                                              : Verdict::fail("no advert is on screen to close");
                    }});

  host.add_command({"ad finish", 0, 2, false,
                    [](const Args& a) -> std::optional<std::string> {
                      if (!a.empty() && !parse_number(a[0])) {
                        return a[0] + " is not an amount";
                      }
                      return std::nullopt;
                    },
                    [h](const Args& a) {
                      const double amount = a.empty() ? 10 : *parse_number(a[0]);
                      const std::string name = a.size() < 2 ? "coins" : a[1];
                      if (h->ads().finish(amount, name)) {
                        return Verdict::pass();
                      }
                      return Verdict::fail("no rewarded video is on screen (" +
                                           on_screen_text(h->ads()) + ")");
                    }});

  host.add_command({"expect ad", 2, 2, true,
                    [](const Args& a) -> std::optional<std::string> {
                      if (auto why = need_kind(a[0])) {
                        return why;
                      }
                      if (a[1] != "shown" && a[1] != "hidden") {
                        return a[1] + " is not shown or hidden";
                      }
                      return std::nullopt;
                    },
                    [h](const Args& a) {
                      const bool shown = h->ads().is_shown(*parse_kind(a[0]));
                      if (shown == (a[1] == "shown")) {
                        return Verdict::pass();
                      }
                      return Verdict::fail(a[0] + (shown ? " is shown" : " is hidden") + "; " +
                                           on_screen_text(h->ads()) +
                                           (h->ads().banner_on_screen() ? ", a banner is shown"
                                                                        : ", no banner is shown"));
                    }});

  host.add_command({"expect ad-calls", 2, 2, true,
                    [](const Args& a) -> std::optional<std::string> {
                      if (auto why = need_kind(a[0])) {
                        return why;
                      }
                      if (!parse_count(a[1])) {
                        return a[1] + " is not a whole number of requests";
                      }
                      return std::nullopt;
                    },
                    [h](const Args& a) {
                      const int found = h->ads().cache_requests(*parse_kind(a[0]));
                      if (found == *parse_count(a[1])) {
                        return Verdict::pass();
                      }
                      return Verdict::fail(std::to_string(found) + " cache request(s) of " + a[0]);
                    }});

  host.add_command({"expect ads-init", 1, 1, true,
                    [](const Args& a) -> std::optional<std::string> {
                      if (!parse_init(a[0])) {
                        return a[0] +
                               " is not consent, has-consent-true, has-consent-false or none";
                      }
                      return std::nullopt;
                    },
                    [h](const Args& a) {
                      const sdk::AdsInit found = h->ads().init_mode();
                      if (found == *parse_init(a[0])) {
                        return Verdict::pass();
                      }
                      return Verdict::fail(std::string("initialised: ") + sdk::name_of(found));
                    }});
}

}  // namespace headless
