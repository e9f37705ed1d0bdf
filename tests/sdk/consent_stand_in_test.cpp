// The consent stand-in as the app sees it: information answers and failures after the latency,
// the form's load, open and close, consent strings and custom vendors.
#include "sdk/consent/consent_stand_in.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/sdk/frame_clock.hpp"

namespace {

using platform::ConsentStatus;
using platform::ConsentZone;
using platform::ShouldShow;
using sdk::ConsentInfoAnswer;
using sdk::ConsentStandIn;

// Plays an app's side of a consent manager: it asks for information, loads and shows a form,
// closes it, and checks both the callbacks and the values the manager then holds. The recorder
// turns each callback into a line of text with the clock's time, and keeps the latest consent and
// error until a newer one replaces them. Time moves only when a test runs the clock, so answers
// with their half-second latency and the form's opened and closed callbacks arrive during such a
// run. The order matters: a form loads only after a successful information update, and shows only
// once loaded. Separate managers stand for later launches.
struct Recorder : platform::ConsentInfoUpdateListener, platform::ConsentFormListener {
  explicit Recorder(const testing_support::FrameClock& clock) : clock(clock) {}
  const testing_support::FrameClock& clock;
  std::vector<std::string> events;
  std::vector<double> times;
  std::optional<platform::Consent> consent;
  std::optional<platform::ConsentManagerError> error;

  // Both lists grow together, so times[i] belongs to events[i]. The fixture's updated() clears
  // events alone, so the times are usable only in a test that does not call it.
  void add(std::string event) {
    events.push_back(std::move(event));
    times.push_back(clock.seconds());
  }
  void onConsentInfoUpdated(const platform::Consent& c) override {
    // Keeps a copy, so a test can still look at the consent after the callback has returned.
    consent = c;
    add(std::string("onConsentInfoUpdated(") + platform::name_of(c.status) + ")");
  }
  void onFailedToUpdateConsentInfo(const platform::ConsentManagerError& e) override {
    error = e;
    // Code 2 with reason "timeout" becomes "onFailedToUpdateConsentInfo(2,timeout)".
    add("onFailedToUpdateConsentInfo(" + std::to_string(e.code) + "," + e.reason + ")");
  }
  void onConsentFormLoaded() override { add("onConsentFormLoaded"); }
  void onConsentFormError(const platform::ConsentManagerError& e) override {
    error = e;
    // The form's error line leaves out the code; a test that needs it reads it from the stored
    // error.
    add("onConsentFormError(" + e.reason + ")");
  }
  void onConsentFormOpened() override { add("onConsentFormOpened"); }
  void onConsentFormClosed(const platform::Consent& c) override {
    consent = c;
    add(std::string("onConsentFormClosed(") + platform::name_of(c.status) + ")");
  }
};

// Leaves the answer's kind at its default, which the tests rely on to mean a successful update.
ConsentInfoAnswer ok(ShouldShow dialog, ConsentZone zone, ConsentStatus status) {
  ConsentInfoAnswer answer;
  answer.dialog = dialog;
  answer.zone = zone;
  answer.status = status;
  return answer;
}

ConsentInfoAnswer fail(int code, std::string reason) {
  ConsentInfoAnswer answer;
  answer.kind = ConsentInfoAnswer::Kind::Fail;
  // The error takes the reason first and the code second, the reverse of this function's
  // parameters.
  answer.error = {std::move(reason), code};
  return answer;
}

// Reads `width` bits at `offset` of a base64url TCF string.
std::uint64_t tcf_bits(const std::string& tcf, int offset, int width) {
  // A character's position in this alphabet is its 6-bit value: 'A' is 0, 'C' is 2 and '_' is 63.
  static const std::string kAlphabet =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
  std::uint64_t value = 0;
  for (int bit = offset; bit < offset + width; ++bit) {
    // Bit 8, for example, lies in character 1 (8 / 6) at place 2 (8 % 6). at() throws if the
    // string is too short for the requested field, so a truncated string cannot pass as zeros.
    const auto sextet = kAlphabet.find(tcf.at(static_cast<std::size_t>(bit / 6)));
    EXPECT_NE(sextet, std::string::npos) << tcf;
    // Bits are numbered from the highest of each sextet, hence the shift by 5 - bit % 6; for bit 8
    // that is a shift of 3. Earlier bits move up as later ones join, so a first character 'C'
    // (000010) read with width 6 gives 2.
    value = (value << 1) | ((sextet >> (5 - bit % 6)) & 1u);
  }
  return value;
}

class ConsentStandInTest : public ::testing::Test {
 protected:
  ConsentStandInTest() {
    consent.on_call = [this](const std::string& call, const std::string& args) {
      calls.push_back(args.empty() ? call : call + " " + args);
    };
  }
  // An information update that asks for the dialog, answered.
  void updated(ConsentZone zone = ConsentZone::GDPR) {
    // The dialog is needed and the status unknown, the starting point from which a form makes
    // sense.
    consent.set_info_answer(ok(ShouldShow::True, zone, ConsentStatus::Unknown));
    consent.request_consent_info_update("key", &recorder);
    // A little more than the half-second latency, so the answer has arrived when this returns.
    clock.run_for(0.6);
    // Tests that start from here compare the whole list, so the update's own line must not be in
    // it. The recorded consent stays.
    recorder.events.clear();
  }

  // The clock comes first because the manager and the recorder are built on it; being destroyed in
  // reverse order, both are gone before it is.
  testing_support::FrameClock clock;
  ConsentStandIn consent{clock.queue, clock.clock()};
  Recorder recorder{clock};
  std::vector<std::string> calls;
};

TEST_F(ConsentStandInTest, the_information_arrives_after_the_latency_and_sets_the_values) {
  consent.set_info_answer(ok(ShouldShow::True, ConsentZone::GDPR, ConsentStatus::Unknown));
  consent.request_consent_info_update("the-app-key", &recorder);
  // The call is reported at once, before the clock has moved at all.
  EXPECT_EQ(calls, std::vector<std::string>{"consent.requestConsentInfoUpdate the-app-key"});
  // 0.45 s is just short of the latency; the 0.06 s further down brings the total to 0.51 s, just
  // past it.
  clock.run_for(0.45);
  EXPECT_TRUE(recorder.events.empty());
  EXPECT_EQ(consent.should_show_consent_dialog(), ShouldShow::Unknown) << "nothing known yet";
  EXPECT_FALSE(consent.consent());
  clock.run_for(0.06);
  ASSERT_EQ(recorder.events, std::vector<std::string>{"onConsentInfoUpdated(UNKNOWN)"});
  // The small allowance covers rounding where frame times are summed as floating-point numbers.
  EXPECT_GE(recorder.times[0], 0.5 - 1e-9);
  EXPECT_EQ(consent.should_show_consent_dialog(), ShouldShow::True);
  EXPECT_EQ(consent.consent_zone(), ConsentZone::GDPR);
  EXPECT_EQ(consent.consent_status(), ConsentStatus::Unknown);
  ASSERT_TRUE(consent.consent());
  EXPECT_EQ(consent.consent()->zone, ConsentZone::GDPR);
}

TEST_F(ConsentStandInTest, the_default_answer_needs_no_dialog) {
  // No answer has been set, so this shows the default: no zone, unknown status and no dialog.
  consent.request_consent_info_update("key", &recorder);
  clock.run_for(1);
  ASSERT_TRUE(recorder.consent);
  EXPECT_EQ(recorder.consent->zone, ConsentZone::None);
  EXPECT_EQ(recorder.consent->status, ConsentStatus::Unknown);
  EXPECT_EQ(consent.should_show_consent_dialog(), ShouldShow::False);
}

TEST_F(ConsentStandInTest, a_failure_carries_its_reason_and_code_and_changes_no_value) {
  for (int code : {0, 1, 2, 3, 9}) {
    // Each code gets its own clock, manager and recorder, so nothing learned in one pass can hide
    // a wrong result in the next.
    testing_support::FrameClock local;
    ConsentStandIn manager(local.queue, local.clock());
    Recorder heard(local);
    manager.set_info_answer(fail(code, "no route to host"));
    manager.request_consent_info_update("key", &heard);
    local.run_for(1);
    ASSERT_TRUE(heard.error) << code;
    EXPECT_EQ(heard.error->code, code);
    EXPECT_EQ(heard.error->reason, "no route to host");
    EXPECT_EQ(heard.events.size(), 1u);
    // Still Unknown and not False: a failed update must not look like an answer that no dialog is
    // needed.
    EXPECT_EQ(manager.should_show_consent_dialog(), ShouldShow::Unknown);
    EXPECT_FALSE(manager.consent());
  }
}

TEST_F(ConsentStandInTest, a_silent_manager_never_answers) {
  ConsentInfoAnswer silent;
  silent.kind = ConsentInfoAnswer::Kind::Silent;
  consent.set_info_answer(silent);
  consent.request_consent_info_update("key", &recorder);
  clock.run_for(60);
  EXPECT_TRUE(recorder.events.empty());
  // An empty queue shows that no answer is merely waiting beyond the 60 seconds; none was ever
  // scheduled.
  EXPECT_EQ(clock.queue.pending(), 0u);
}

TEST_F(ConsentStandInTest, a_request_without_an_application_key_fails_as_misuse) {
  // The default answer would succeed, so the failure comes from the empty key alone.
  consent.request_consent_info_update("", &recorder);
  clock.run_for(1);
  ASSERT_TRUE(recorder.error);
  EXPECT_EQ(recorder.error->code, 3);
}

TEST_F(ConsentStandInTest, the_answer_set_before_a_request_is_the_one_it_gets) {
  consent.request_consent_info_update("key", &recorder);
  // Set after the first request but before its answer is due. The first still gets the default, so
  // an answer is fixed when the request is made, not when it is delivered.
  consent.set_info_answer(fail(2, "timeout"));
  consent.request_consent_info_update("key", &recorder);
  clock.run_for(1);
  EXPECT_EQ(recorder.events, (std::vector<std::string>{"onConsentInfoUpdated(UNKNOWN)",
                                                       "onFailedToUpdateConsentInfo(2,timeout)"}));
}

TEST_F(ConsentStandInTest, a_cancelled_listener_is_never_called_but_the_manager_still_learns) {
  {
    Recorder leaving(clock);
    consent.set_info_answer(ok(ShouldShow::True, ConsentZone::GDPR, ConsentStatus::Unknown));
    consent.request_consent_info_update("key", &leaving);
    // A second request with another listener shows that cancelling removes only the listener
    // named.
    consent.request_consent_info_update("key", &recorder);
    // Has to happen before the block ends, because the manager holds a pointer to a listener that
    // is destroyed there.
    consent.cancel_consent_info_update(&leaving);  // from its destroy hook
  }
  clock.run_for(1);  // a call into the destroyed listener would be caught by the sanitizer
  EXPECT_EQ(recorder.events, std::vector<std::string>{"onConsentInfoUpdated(UNKNOWN)"});
  EXPECT_EQ(consent.should_show_consent_dialog(), ShouldShow::True);
}

TEST_F(ConsentStandInTest, a_form_loads_opens_on_show_and_closes_with_the_chosen_status) {
  updated();
  auto form = consent.build_form(&recorder);
  ASSERT_TRUE(form);
  EXPECT_FALSE(form->is_loaded());
  form->load();
  clock.run_for(0.45);
  EXPECT_TRUE(recorder.events.empty());
  clock.run_for(0.06);
  EXPECT_EQ(recorder.events, std::vector<std::string>{"onConsentFormLoaded"});
  EXPECT_TRUE(form->is_loaded());

  form->show_as_dialog();
  // The form is on the screen as soon as it is shown; only the opened callback waits for the
  // frame.
  ASSERT_TRUE(consent.form_on_screen());
  EXPECT_EQ(consent.form_on_screen()->style, sdk::FormStyle::Dialog);
  clock.frame();
  EXPECT_EQ(recorder.events.back(), "onConsentFormOpened");

  EXPECT_TRUE(consent.close_form(ConsentStatus::PartlyPersonalized));
  // Closing follows the same pattern: the screen is empty at once and the callback comes with the
  // next frame.
  EXPECT_FALSE(consent.form_on_screen());
  EXPECT_FALSE(consent.close_form(ConsentStatus::Personalized)) << "closed already";
  clock.frame();
  EXPECT_EQ(recorder.events.back(), "onConsentFormClosed(PARTLY_PERSONALIZED)");
  // The form chooses only a status; the zone still comes from the earlier information update.
  EXPECT_EQ(recorder.consent->zone, ConsentZone::GDPR);
  // The manager now holds the person's answer and does not ask again.
  EXPECT_EQ(consent.consent_status(), ConsentStatus::PartlyPersonalized);
  EXPECT_EQ(consent.should_show_consent_dialog(), ShouldShow::False);
  EXPECT_FALSE(form->is_loaded()) << "a form is shown once";
}

TEST_F(ConsentStandInTest, an_answer_stored_in_an_earlier_launch_needs_no_form) {
  std::vector<ConsentStatus> stored;
  consent.on_answer_stored = [&](ConsentStatus status) { stored.push_back(status); };
  // Asked and answered: the answer is stored.
  updated();
  auto form = consent.build_form(&recorder);
  form->load();
  clock.run_for(0.6);
  form->show_as_dialog();
  ASSERT_TRUE(consent.reject_all());
  // Rejecting everything is stored as NonPersonalized, and stored exactly once.
  EXPECT_EQ(stored, std::vector<ConsentStatus>{ConsentStatus::NonPersonalized});

  // The next launch: a manager that starts with the stored answer, in the same zone.
  testing_support::FrameClock later;
  ConsentStandIn next{later.queue, later.clock()};
  // Given before the request, as a launch would do on reading back its saved answer.
  next.set_stored_status(consent.stored_status());
  // This answer asks for the dialog with an unknown status, so the NonPersonalized checked below
  // can come only from the stored one.
  next.set_info_answer(ok(ShouldShow::True, ConsentZone::GDPR, ConsentStatus::Unknown));
  Recorder heard{later};
  next.request_consent_info_update("key", &heard);
  later.run_for(0.6);
  ASSERT_TRUE(heard.consent);
  EXPECT_EQ(heard.consent->status, ConsentStatus::NonPersonalized);
  EXPECT_EQ(heard.consent->zone, ConsentZone::GDPR);
  EXPECT_EQ(next.should_show_consent_dialog(), ShouldShow::False);
  EXPECT_EQ(next.consent_status(), ConsentStatus::NonPersonalized);

  // Without a stored answer the same request asks for the form.
  ConsentStandIn fresh{later.queue, later.clock()};
  fresh.set_info_answer(ok(ShouldShow::True, ConsentZone::GDPR, ConsentStatus::Unknown));
  // Reuses the same recorder, whose consent must go back from NonPersonalized to Unknown, so a
  // missing callback would be noticed.
  fresh.request_consent_info_update("key", &heard);
  later.run_for(0.6);
  EXPECT_EQ(fresh.should_show_consent_dialog(), ShouldShow::True);
  EXPECT_EQ(heard.consent->status, ConsentStatus::Unknown);
}

TEST_F(ConsentStandInTest, the_desktop_buttons_close_with_accept_all_or_reject_all) {
  updated();
  for (bool accept : {true, false}) {
    // A new form for each pass, since one that has been shown no longer counts as loaded. The
    // single update above serves both passes, even though the first has already left an answer.
    auto form = consent.build_form(&recorder);
    form->load();
    clock.run_for(0.6);
    form->show_as_activity();
    EXPECT_EQ(consent.form_on_screen()->style, sdk::FormStyle::Activity);
    EXPECT_TRUE(accept ? consent.accept_all() : consent.reject_all());
    clock.frame();
    EXPECT_EQ(recorder.consent->status,
              accept ? ConsentStatus::Personalized : ConsentStatus::NonPersonalized);
  }
}

TEST_F(ConsentStandInTest, a_form_load_can_fail_and_a_form_not_loaded_cannot_show) {
  updated();
  // Makes the load answer with this reason instead of success, after a latency as usual.
  consent.set_form_load_error("form server unreachable");
  auto form = consent.build_form(&recorder);
  form->load();
  clock.run_for(1);
  EXPECT_EQ(recorder.events,
            std::vector<std::string>{"onConsentFormError(form server unreachable)"});
  EXPECT_FALSE(form->is_loaded());
  form->show_as_dialog();
  clock.frame();
  EXPECT_FALSE(consent.form_on_screen());
  // Showing the unloaded form reports an error of its own, so there are two lines: the failed load
  // and the refused show.
  EXPECT_EQ(recorder.events.size(), 2u);
  // rfind with position 0 tests for a prefix, which leaves the wording of the reason open.
  EXPECT_EQ(recorder.events.back().rfind("onConsentFormError(", 0), 0u);
}

TEST_F(ConsentStandInTest, a_form_cannot_load_before_the_information_was_updated) {
  auto form = consent.build_form(&recorder);
  form->load();
  clock.run_for(1);
  ASSERT_TRUE(recorder.error);
  // The same code 3 that a request with an empty key gets.
  EXPECT_EQ(recorder.error->code, 3);
  EXPECT_FALSE(form->is_loaded());
}

TEST_F(ConsentStandInTest, a_form_destroyed_on_screen_leaves_the_screen_and_hears_nothing_more) {
  updated();
  auto form = consent.build_form(&recorder);
  form->load();
  form.reset();  // its owner went away while it loaded
  clock.run_for(1);
  // The load's latency has passed, yet its result must not reach the recorder once the form is
  // gone.
  EXPECT_TRUE(recorder.events.empty());

  form = consent.build_form(&recorder);
  form->load();
  clock.run_for(0.6);
  form->show_as_dialog();
  // Destroyed before the frame that would have delivered the opened callback, so neither opened
  // nor closed may be heard and only the load remains in the list.
  form.reset();
  EXPECT_FALSE(consent.form_on_screen());
  clock.frame();
  EXPECT_EQ(recorder.events, std::vector<std::string>{"onConsentFormLoaded"});
}

TEST_F(ConsentStandInTest, consent_strings_follow_the_zone_and_the_status) {
  // A fixed moment of simulated time, so the created field has one exact expected value.
  const sdk::TcfTime made = sdk::simulated_tcf_time(0);
  const std::string personalized =
      sdk::iab_consent_string(ConsentZone::GDPR, ConsentStatus::Personalized, made);
  const std::string refused =
      sdk::iab_consent_string(ConsentZone::GDPR, ConsentStatus::NonPersonalized, made);
  ASSERT_FALSE(personalized.empty());
  EXPECT_EQ(personalized.find_first_not_of(
                "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_"),
            std::string::npos);
  EXPECT_EQ(tcf_bits(personalized, 0, 6), 2u) << "TCF version 2";
  // 17,040,672,000 tenths of a second are 1,704,067,200 seconds since the Unix epoch. The value
  // does not fit in 32 bits, hence the 36-bit field.
  EXPECT_EQ(tcf_bits(personalized, 6, 36), 17'040'672'000u) << "created, in deciseconds";
  // Purpose 1 is the highest of the 24 bits. Ten ones followed by fourteen zeros give 0xFFC000,
  // and purpose 1 alone gives 0x800000.
  EXPECT_EQ(tcf_bits(personalized, 152, 24), 0xFFC000u) << "purposes 1 to 10";
  EXPECT_EQ(tcf_bits(refused, 152, 24), 0x800000u) << "purpose 1 only";
  EXPECT_EQ(tcf_bits(personalized, 78, 12), 2u) << "CMP id (ids start at 2)";
  // The time sits in a field of fixed width, so a string made a minute later has different bits
  // but the same length.
  EXPECT_EQ(sdk::iab_consent_string(ConsentZone::GDPR, ConsentStatus::Personalized,
                                    sdk::simulated_tcf_time(engine::seconds_to_ticks(60)))
                .size(),
            personalized.size());
  // Under CCPA the string is the short US privacy form, whose third character, Y, says the person
  // opted out of sale, in line with the refused status.
  EXPECT_EQ(sdk::iab_consent_string(ConsentZone::CCPA, ConsentStatus::NonPersonalized, made),
            "1YYN");
  // Outside any zone there is no string, even for a person who accepted everything.
  EXPECT_EQ(sdk::iab_consent_string(ConsentZone::None, ConsentStatus::Personalized, made), "");

  updated(ConsentZone::GDPR);
  auto form = consent.build_form(&recorder);
  form->load();
  clock.run_for(0.6);
  form->show_as_dialog();
  consent.accept_all();
  clock.frame();
  // The same purposes as in the string built directly above, now reached through a real form, so
  // the form's path must use the chosen status and zone.
  EXPECT_EQ(tcf_bits(recorder.consent->iab_consent_string, 152, 24), 0xFFC000u);
  EXPECT_EQ(consent.consent()->iab_consent_string, recorder.consent->iab_consent_string);
}

TEST_F(ConsentStandInTest, custom_vendors_are_kept_by_bundle_and_get_consent_by_status) {
  // Every id is different, so a list stored or printed under the wrong heading would show up in
  // the checks.
  platform::Vendor vendor{"Test Vendor",   "com.example.vendor", "https://example.com/privacy",
                          {100, 200, 300}, {400, 500, 600},      {700, 800, 900}};
  consent.set_custom_vendor(vendor);
  // The name is quoted because it contains a space, while the other fields stay plain.
  EXPECT_EQ(calls.back(),
            "consent.setCustomVendor \"Test Vendor\" com.example.vendor "
            "https://example.com/privacy purposes=100,200,300 features=400,500,600 "
            "legitimate=700,800,900");
  auto back = consent.custom_vendor("com.example.vendor");
  ASSERT_TRUE(back);
  EXPECT_EQ(back->name, "Test Vendor");
  EXPECT_EQ(back->purpose_ids, (std::vector<int>{100, 200, 300}));
  EXPECT_EQ(back->legitimate_interest_purpose_ids, (std::vector<int>{700, 800, 900}));
  EXPECT_FALSE(consent.custom_vendor("com.example.other"));
  // The bundle is the key a vendor is kept under, so one without a bundle cannot be found
  // afterwards.
  consent.set_custom_vendor({"No Bundle", "", "", {}, {}, {}});
  EXPECT_FALSE(consent.custom_vendor(""));

  struct Case {
    ConsentStatus status;
    platform::HasConsent has;
  };
  // Full consent alone counts as consent for a custom vendor; a partial answer gives False, and
  // only an unknown status gives Unknown.
  for (const Case& c : {Case{ConsentStatus::Personalized, platform::HasConsent::True},
                        Case{ConsentStatus::NonPersonalized, platform::HasConsent::False},
                        Case{ConsentStatus::PartlyPersonalized, platform::HasConsent::False},
                        Case{ConsentStatus::Unknown, platform::HasConsent::Unknown}}) {
    // Each pass replaces the previous status by a new update. No form is closed in this test, so
    // no stored answer takes the place of the one set here.
    consent.set_info_answer(ok(ShouldShow::False, ConsentZone::GDPR, c.status));
    consent.request_consent_info_update("key", &recorder);
    clock.run_for(0.6);
    EXPECT_EQ(consent.consent()->has_consent_for_vendor("com.example.vendor"), c.has)
        << platform::name_of(c.status);
  }
}

}  // namespace
