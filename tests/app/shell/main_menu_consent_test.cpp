// MainMenu's consent flow: what each answer of the consent manager leads to (the form, or one of
// the advertising set-ups and a start-up sequence), the per-frame check's order, the form and its
// listener, and the diagnostics' exact lines. No advertising call comes before a set-up.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "app/shell/main_menu.hpp"
#include "platform/consent.hpp"
#include "tests/app/shell/advertising_calls.hpp"
#include "tests/support/main_scene_fixture.hpp"

namespace {

using app::MainMenu;
using testing_support::full_setup_calls;
using testing_support::reduced_setup_calls;
using Lines = std::vector<std::string>;

// Fills only the zone, the status and the IAB string; the other fields keep their defaults. The
// status is the one thing that varies between callers, and CPform is the text the print test later
// expects back.
platform::Consent gdpr_consent(platform::ConsentStatus status) {
  platform::Consent consent;
  consent.zone = platform::ConsentZone::GDPR;
  consent.status = status;
  consent.iab_consent_string = "CPform";
  return consent;
}

// The calls and log lines made by starting the scene are dropped before each test body, so the
// tests can compare whole lists instead of searching them. A test that starts the scene again has
// to clear whatever it compares.
class Consent : public testing_support::MainSceneFixture {
 protected:
  void SetUp() override {
    start_main_scene();
    consent_.calls.clear();
    log_.clear();
  }
};

// --- the answer to the information request

TEST_F(Consent, each_should_show_answer_leads_to_the_form_or_to_the_full_set_up_and_Splash2) {
  struct Row {
    platform::ShouldShow answer;
    Lines consent_calls;
    // Empty for True: the set-up waits until the form has closed or failed, so building and
    // loading the form must not touch advertising.
    Lines ads_calls;
  };
  const Row rows[] = {
      {platform::ShouldShow::True, {"should_show_consent_dialog", "build_form", "form.load"}, {}},
      {platform::ShouldShow::False,
       {"should_show_consent_dialog"},
       full_setup_calls("has_consent=true")},
      {platform::ShouldShow::Unknown,
       {"should_show_consent_dialog"},
       full_setup_calls("has_consent=true")},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(platform::name_of(row.answer));
    // Each row needs a fresh scene, because the row before it has already acted on its answer and
    // may have run start-up to s2.
    start_main_scene();
    consent_.calls.clear();
    ads_.clear();
    consent_.should_show = row.answer;
    // The event is only queued here. The next frame delivers it and sets RequesT; the frame after
    // that clears RequesT and asks should_show_consent_dialog. An answer therefore takes two
    // frames to have an effect.
    consent_.info_updated(platform::Consent{});
    frame();  // delivered: only recorded
    EXPECT_TRUE(main_menu().RequesT);
    EXPECT_TRUE(consent_.calls.empty());
    frame();  // the per-frame check acts once
    EXPECT_FALSE(main_menu().RequesT);
    EXPECT_EQ(consent_.calls, row.consent_calls);
    EXPECT_EQ(ads_.calls, row.ads_calls);
    frames(3);
    EXPECT_EQ(consent_.calls, row.consent_calls) << "the answer was acted on twice";
    const bool splash2 = row.answer != platform::ShouldShow::True;
    // Long enough for Splash2 to reach s2. In the True row no event ever comes from the form, so
    // no sequence starts and the scene stays on s1.
    run_for(13.6);
    EXPECT_EQ(shown_screens(), splash2 ? Screens{"s2"} : Screens{"s1"});
  }
}

TEST_F(Consent, a_failed_request_goes_on_without_consent_whatever_its_code) {
  for (int code : {2, 9}) {
    SCOPED_TRACE(code);
    start_main_scene();
    ads_.clear();
    log_.clear();
    consent_.info_failed({"timeout", code});
    // One frame is enough here, against two for an answered request: the failure is acted on as it
    // is delivered and does not wait for the per-frame check.
    frame();
    EXPECT_EQ(log_.texts().at(1), "onFailedToUpdateConsentInfo Reason: timeout");
    EXPECT_EQ(ads_.calls, reduced_setup_calls());
    // The set-up calls are dropped so that the comparison below holds only what Splash2 itself
    // asks for, in order: both fetches first, then the banner.
    ads_.clear();
    run_for(13.6);
    EXPECT_EQ(shown_screens(), Screens{"s2"}) << "Splash2 did not run";
    EXPECT_EQ(ads_.calls,
              (Lines{"cache interstitial", "cache rewarded", "show banner-top default"}));
  }
}

// --- the per-frame check and the form

TEST_F(Consent, the_per_frame_check_acts_on_the_answer_before_the_loaded_form) {
  consent_.should_show = platform::ShouldShow::True;
  // Both flags are raised by hand to force the two steps into one frame. The form does not exist
  // yet, so the check must act on RequesT first: build_form and form.load come before
  // form.show_as_dialog. In the reverse order there would be nothing to show.
  main_menu().RequesT = true;
  main_menu().ConFormLoaded = true;
  frame();
  EXPECT_EQ(consent_.calls, (Lines{"should_show_consent_dialog", "build_form", "form.load",
                                   "form.show_as_dialog"}));
  EXPECT_FALSE(main_menu().RequesT);
  EXPECT_FALSE(main_menu().ConFormLoaded);
}

TEST_F(Consent, the_form_is_shown_in_the_frame_after_its_loaded_event) {
  consent_.should_show = platform::ShouldShow::True;
  consent_.info_updated(platform::Consent{});
  // The first frame delivers the answer and the second builds the form, with the menu registered
  // as its listener. Without that registration the loaded event would never reach ConFormLoaded.
  frames(2);
  ASSERT_NE(main_menu().consentForm, nullptr);
  EXPECT_EQ(consent_.form_listener, &main_menu());
  consent_.calls.clear();
  log_.clear();
  consent_.form_loaded();
  // Delivery only logs and raises ConFormLoaded; the next frame shows the form and must lower the
  // flag again, or the three frames further down would show it repeatedly.
  frame();
  EXPECT_EQ(log_.texts(), Lines{"ConsentFormListener - onConsentFormLoaded"});
  EXPECT_TRUE(consent_.calls.empty()) << "shown inside the event";
  EXPECT_TRUE(main_menu().ConFormLoaded);
  frame();
  EXPECT_EQ(consent_.calls, Lines{"form.show_as_dialog"});
  frames(3);
  EXPECT_EQ(consent_.calls, Lines{"form.show_as_dialog"}) << "shown twice";
  EXPECT_TRUE(ads_.calls.empty()) << "an advertising call before the form closed";
}

TEST_F(Consent, a_closed_form_keeps_its_consent_and_starts_Splash1_which_passes_it_on) {
  const platform::Consent given = gdpr_consent(platform::ConsentStatus::Personalized);
  consent_.should_show = platform::ShouldShow::True;
  consent_.info_updated(platform::Consent{});
  // The steps follow the real order of events: two frames to build the form, two to receive the
  // loaded event and show it, then one each for opened and closed.
  frames(2);
  consent_.form_loaded();
  frames(2);
  consent_.form_opened();
  frame();
  log_.clear();
  consent_.form_closed(given);
  frame();
  EXPECT_EQ(log_.texts(),
            Lines{"ConsentFormListener - onConsentFormClosed, consentStatus - PERSONALIZED"});
  ASSERT_TRUE(main_menu().currentConsent.has_value());
  EXPECT_EQ(main_menu().currentConsent->to_text(), given.to_text());
  EXPECT_TRUE(ads_.calls.empty()) << "the set-up comes at the end of Splash1's first phase";
  // Splash1 makes the set-up only at the end of its first phase, so the consent has to survive in
  // currentConsent until then. The set-up receives that consent itself and not just
  // has_consent=true. Another 10.5 brings the scene to s2, 15.1 in all, against 13.6 for Splash2
  // alone.
  run_for(4.6);
  EXPECT_EQ(ads_.calls, full_setup_calls("consent=" + given.to_text()));
  run_for(10.5);
  EXPECT_EQ(shown_screens(), Screens{"s2"});
}

TEST_F(Consent, the_form_listener_logs_each_event_with_its_line) {
  struct Row {
    const char* event;
    std::function<void()> fire;
    std::string line;
  };
  const Row rows[] = {
      {"loaded", [this] { consent_.form_loaded(); }, "ConsentFormListener - onConsentFormLoaded"},
      {"opened", [this] { consent_.form_opened(); }, "ConsentFormListener - onConsentFormOpened"},
      {"closed non-personalized",
       [this] { consent_.form_closed(gdpr_consent(platform::ConsentStatus::NonPersonalized)); },
       "ConsentFormListener - onConsentFormClosed, consentStatus - NON_PERSONALIZED"},
      {"closed partly personalized",
       [this] { consent_.form_closed(gdpr_consent(platform::ConsentStatus::PartlyPersonalized)); },
       "ConsentFormListener - onConsentFormClosed, consentStatus - PARTLY_PERSONALIZED"},
      {"error",
       [this] {
         consent_.form_error({"no form for this zone", 5});
       },
       "ConsentFormListener - onConsentFormError, reason - no form for this zone"},
  };
  // Builds the form directly, without an answer from the manager, which is enough to register the
  // listener. All rows then share this one form and scene.
  call("MainMenu.loadConsentForm");
  for (const Row& row : rows) {
    log_.clear();
    row.fire();
    frame();
    ASSERT_FALSE(log_.texts().empty()) << row.event;
    // Only the first line is compared, since a closed form also starts Splash1 and may lead to
    // more lines. The assertion above keeps front() from being called on an empty list.
    EXPECT_EQ(log_.texts().front(), row.line) << row.event;
  }
}

TEST_F(Consent, a_form_error_goes_on_without_consent_as_a_failed_request_does) {
  consent_.should_show = platform::ShouldShow::True;
  consent_.info_updated(platform::Consent{});
  frames(2);
  log_.clear();
  consent_.form_error({"form could not load", 1});
  // No form has closed and no sequence has started, so the error must do what a failed request
  // does, within the frame that delivers it: the reduced set-up, then Splash2.
  frame();
  EXPECT_EQ(log_.texts(),
            Lines{"ConsentFormListener - onConsentFormError, reason - form could not load"});
  EXPECT_EQ(ads_.calls, reduced_setup_calls());
  run_for(13.6);
  EXPECT_EQ(shown_screens(), Screens{"s2"}) << "start-up stopped on s1 after the form error";
}

TEST_F(Consent, a_form_error_once_start_up_runs_or_ran_is_only_logged) {
  const platform::Consent given = gdpr_consent(platform::ConsentStatus::Personalized);
  struct Row {
    const char* when;
    std::function<void()> reach;  // brings start-up to the moment of the error
  };
  const Row rows[] = {
      {"the form closed, Splash1 runs",
       [&] {
         consent_.should_show = platform::ShouldShow::True;
         consent_.info_updated(platform::Consent{});
         consent_.form_loaded(0.5);
         // The second argument delays the event: the form loads at 0.5 and closes at 1.0, so
         // running to 2.0 puts the late error about 1.0 into Splash1.
         consent_.form_closed(given, 1.0);
         run_for(2.0);
       }},
      {"the form closed, start-up done",
       [&] {
         consent_.should_show = platform::ShouldShow::True;
         consent_.info_updated(platform::Consent{});
         consent_.form_loaded(0.5);
         consent_.form_closed(given, 1.0);
         // The form closes at 1.0 and Splash1 needs about 15.1 to reach s2, so 17.0 lies just past
         // the end of start-up.
         run_for(17.0);
       }},
      {"no form needed, a control loads one during Splash2",
       [&] {
         consent_.info_updated(platform::Consent{});
         // Splash2 takes up to 13.6, so 2.0 falls inside it, while the 15.0 of the next row falls
         // after it. In both rows the form is loaded by a control although the answer never asked
         // for one.
         run_for(2.0);
         call("MainMenu.loadConsentForm");
       }},
      {"no form needed, a control loads one after start-up",
       [&] {
         consent_.info_updated(platform::Consent{});
         run_for(15.0);
         call("MainMenu.loadConsentForm");
       }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.when);
    start_main_scene();
    // The first two rows set True, and the last two rely on False to go straight to Splash2, so
    // the answer is put back before each row.
    consent_.should_show = platform::ShouldShow::False;
    ads_.clear();
    row.reach();
    log_.clear();
    consent_.form_error({"late error", 1});
    frame();
    EXPECT_EQ(log_.texts(), Lines{"ConsentFormListener - onConsentFormError, reason - late error"});
    // One set-up and one start-up sequence in all: no set-up without consent after the
    // person's answer, no second run of the adverts' first fetch and the banner.
    run_for(20.0);
    // Counts the calls that begin with the prefix, whatever their arguments. Thus "initialize"
    // finds a set-up with any consent, while the longer has_consent=false prefix finds only the
    // one that must not happen. The 20.0 run beforehand gives a wrongly started second sequence
    // time to show up in these counts.
    const auto count = [&](const std::string& prefix) {
      return std::count_if(ads_.calls.begin(), ads_.calls.end(),
                           [&](const std::string& c) { return c.rfind(prefix, 0) == 0; });
    };
    EXPECT_EQ(count("initialize"), 1);
    EXPECT_EQ(count(testing_support::initialize_call("has_consent=false")), 0);
    EXPECT_EQ(count("cache interstitial"), 1);
    EXPECT_EQ(count("show banner"), 1);
    EXPECT_EQ(shown_screens(), Screens{"s2"});
  }
}

TEST_F(Consent, showing_a_form_that_was_never_built_logs_showForm_false) {
  for (const char* operation : {"MainMenu.showFormAsDialog", "MainMenu.showFormAsActivity"}) {
    log_.clear();
    call(operation);
    EXPECT_EQ(log_.texts(), Lines{"showForm - false"}) << operation;
  }
  // When the manager cannot build a form, loadConsentForm must stop after build_form. Calling load
  // would use a form that does not exist, and a later show must still report showForm - false.
  consent_.can_build_form = false;
  call("MainMenu.loadConsentForm");
  EXPECT_EQ(consent_.calls, Lines{"build_form"}) << "loaded a form that was not built";
  log_.clear();
  call("MainMenu.showFormAsDialog");
  EXPECT_EQ(log_.texts(), Lines{"showForm - false"});
}

TEST_F(Consent, a_built_form_is_shown_as_a_dialog_or_as_an_activity) {
  call("MainMenu.loadConsentForm");
  // Drops build_form and form.load. No loaded event is delivered in this test: the two show
  // operations need only a built form and do not wait for ConFormLoaded.
  consent_.calls.clear();
  call("MainMenu.showFormAsDialog");
  call("MainMenu.showFormAsActivity");
  EXPECT_EQ(consent_.calls, (Lines{"form.show_as_dialog", "form.show_as_activity"}));
}

// --- diagnostics

TEST_F(Consent, the_diagnostics_print_the_managers_values_by_name) {
  struct Row {
    platform::ShouldShow should_show;
    platform::ConsentZone zone;
    platform::ConsentStatus status;
    Lines lines;
  };
  // The should-show answer has three values and the zone and status four each, so Unknown appears
  // twice to fill the last row.
  const Row rows[] = {
      {platform::ShouldShow::True,
       platform::ConsentZone::GDPR,
       platform::ConsentStatus::Personalized,
       {"shouldShowConsentDialog: TRUE", "getConsentZone: GDPR", "getConsentStatus: PERSONALIZED"}},
      {platform::ShouldShow::False,
       platform::ConsentZone::CCPA,
       platform::ConsentStatus::NonPersonalized,
       {"shouldShowConsentDialog: FALSE", "getConsentZone: CCPA",
        "getConsentStatus: NON_PERSONALIZED"}},
      {platform::ShouldShow::Unknown,
       platform::ConsentZone::None,
       platform::ConsentStatus::PartlyPersonalized,
       {"shouldShowConsentDialog: UNKNOWN", "getConsentZone: NONE",
        "getConsentStatus: PARTLY_PERSONALIZED"}},
      {platform::ShouldShow::Unknown,
       platform::ConsentZone::Unknown,
       platform::ConsentStatus::Unknown,
       {"shouldShowConsentDialog: UNKNOWN", "getConsentZone: UNKNOWN",
        "getConsentStatus: UNKNOWN"}},
  };
  for (const Row& row : rows) {
    consent_.should_show = row.should_show;
    consent_.zone = row.zone;
    consent_.status = row.status;
    log_.clear();
    // The order of these three calls fixes the order of the expected lines. No consent event is
    // delivered, so the values come straight from the manager.
    call("MainMenu.shouldShowForm");
    call("MainMenu.getConsentZone");
    call("MainMenu.getConsentStatus");
    EXPECT_EQ(log_.texts(), row.lines);
  }
}

TEST_F(Consent, isLoadedConsentForm_prints_only_once_a_form_exists) {
  call("MainMenu.isLoadedConsentForm");
  EXPECT_TRUE(log_.texts().empty());
  call("MainMenu.loadConsentForm");
  // The form stays the same while its loaded state changes, which shows that the state is read at
  // each call. The expected text has two spaces after the colon and writes True and False, not the
  // capitals used by the other diagnostics.
  for (bool loaded : {false, true}) {
    consent_.form_is_loaded = loaded;
    log_.clear();
    call("MainMenu.isLoadedConsentForm");
    EXPECT_EQ(log_.texts(),
              Lines{std::string("isLoadedConsentForm:  ") + (loaded ? "True" : "False")});
  }
}

TEST_F(Consent, the_consent_prints_need_a_held_consent) {
  call("MainMenu.printIABString");
  call("MainMenu.printCurrentConsent");
  EXPECT_TRUE(log_.texts().empty());

  platform::Consent held = gdpr_consent(platform::ConsentStatus::PartlyPersonalized);
  // Vendor consents are keyed by bundle, and the print looks up the custom vendor's entry. An
  // explicit False gives the FALSE line expected below.
  held.vendor_consents[MainMenu::custom_vendor().bundle] = platform::HasConsent::False;
  // The prints read the consent the manager holds; no form has closed here, so nothing was
  // delivered to the menu.
  consent_.held = held;
  call("MainMenu.printIABString");
  call("MainMenu.printCurrentConsent");
  EXPECT_EQ(log_.texts(),
            (Lines{"Consent IAB String is: CPform", "consent.getIabConsentString() - CPform",
                   "consent.hasConsentForVendor() - FALSE",
                   "consent.getStatus() - PARTLY_PERSONALIZED", "consent.getZone() - GDPR"}));
}

TEST_F(Consent, setCustomVendor_registers_the_test_vendor_and_prints_it_back_in_order) {
  call("MainMenu.setCustomVendor");
  const platform::Vendor vendor = MainMenu::custom_vendor();
  // The vendor is registered first and then fetched back by its bundle, and the lines print the
  // fetched one. Each id gets a line of its own, list by list, in the order purposes, features,
  // legitimate interests.
  EXPECT_EQ(consent_.calls,
            (Lines{"set_custom_vendor " + vendor.bundle, "custom_vendor " + vendor.bundle}));
  EXPECT_EQ(log_.texts(),
            (Lines{"Vendor getName: Ads SDK Test Vendor", "Vendor getBundle: " + vendor.bundle,
                   "Vendor getPolicyUrl: " + vendor.policy_url, "Vendor getPurposeIds: 100",
                   "Vendor getPurposeIds: 200", "Vendor getPurposeIds: 300",
                   "Vendor getFeatureIds: 400", "Vendor getFeatureIds: 500",
                   "Vendor getFeatureIds: 600", "Vendor getLegitimateInterestPurposeIds: 700",
                   "Vendor getLegitimateInterestPurposeIds: 800",
                   "Vendor getLegitimateInterestPurposeIds: 900"}));
}

TEST_F(Consent, without_a_consent_manager_the_diagnostics_say_so) {
  main_menu().consentManager = nullptr;
  call("MainMenu.getConsentZone");
  // Exactly one line is required, and its level is checked as well as its text: a missing manager
  // is an Error that names the operation, not a silent return.
  ASSERT_EQ(log_.lines().size(), 1u);
  EXPECT_EQ(log_.lines()[0].level, engine::log::Level::Error);
  EXPECT_EQ(log_.lines()[0].text,
            "MainMenu.getConsentZone: no consent manager is installed; nothing to print");
}

// --- the gate in front of the advertising SDK

TEST_F(Consent, no_advertising_call_comes_before_one_of_the_set_ups_on_any_path) {
  struct Row {
    const char* path;
    std::function<void()> answer;
    std::string first_initialize;
  };
  const Row rows[] = {
      {"no form needed", [this] { consent_.info_updated(platform::Consent{}); },
       testing_support::initialize_call("has_consent=true")},
      {"request failed",
       [this] {
         consent_.info_failed({"offline", 2});
       },
       testing_support::initialize_call("has_consent=false")},
      {"form closed",
       [this] {
         consent_.should_show = platform::ShouldShow::True;
         consent_.info_updated(platform::Consent{});
         consent_.form_loaded(1.0);
         // Loaded at 1.0 and closed at 3.0, with Splash1 needing about 15.1 more, this path ends
         // near 18.1. It is the longest of the four, and the run of 25 covers it.
         consent_.form_closed(gdpr_consent(platform::ConsentStatus::Personalized), 3.0);
       },
       testing_support::initialize_call(
           "consent=" + gdpr_consent(platform::ConsentStatus::Personalized).to_text())},
      {"form error",
       [this] {
         consent_.should_show = platform::ShouldShow::True;
         consent_.info_updated(platform::Consent{});
         consent_.form_error({"broken", 1}, 1.0);
       },
       testing_support::initialize_call("has_consent=false")},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.path);
    start_main_scene();
    // Rows that need the form set True themselves, so the value is reset here to keep one row from
    // deciding the path of the next.
    consent_.should_show = platform::ShouldShow::False;
    ads_.clear();
    row.answer();
    run_for(25);
    ASSERT_FALSE(ads_.calls.empty());
    EXPECT_EQ(ads_.calls.front(), testing_support::testing_call());
    std::size_t initialize_at = 0;
    // Finds the first call beginning with "initialize". The bound stops the scan if there is none,
    // and the assertion after the loop then ends the test before the index is used.
    while (initialize_at < ads_.calls.size() &&
           ads_.calls[initialize_at].rfind("initialize", 0) != 0) {
      ++initialize_at;
    }
    ASSERT_LT(initialize_at, ads_.calls.size());
    EXPECT_EQ(ads_.calls[initialize_at], row.first_initialize);
    for (std::size_t i = 0; i < initialize_at; ++i) {
      // Before initialisation only calls beginning with set, disable or mute may appear. A "cache
      // interstitial" or "show banner-top default" at index 0 to initialize_at - 1 would fail here
      // and be named in the message.
      EXPECT_EQ(ads_.calls[i].rfind("set", 0) == 0 || ads_.calls[i].rfind("disable", 0) == 0 ||
                    ads_.calls[i].rfind("mute", 0) == 0,
                true)
          << ads_.calls[i] << " came before the SDK was initialised";
    }
    EXPECT_EQ(shown_screens(), Screens{"s2"});
  }
}

}  // namespace
