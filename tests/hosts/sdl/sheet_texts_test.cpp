// The desktop's sheets speak the phone's language: every word of the table in all five
// languages, picked by the app's language rule, and every sheet in every language fits its
// boxes with glyphs for all its letters.
#include "hosts/sdl/sheet_texts.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/core/scene.hpp"
#include "engine/render/renderer.hpp"
#include "hosts/sdl/overlays.hpp"
#include "hosts/sdl/share_sheet.hpp"
#include "platform/services.hpp"
#include "tests/engine/render/scene_fixture.hpp"
#include "tests/support/fake_device.hpp"

namespace {

using desktop::SheetText;
using Place = sdk::AdvertisingStandIn::BannerPlace;

// Both the translation test and the fitting test walk this list, so a further language is covered
// by them once its code is added here.
constexpr const char* kLanguages[] = {"en", "ru", "es", "pt", "ar"};

TEST(SheetTexts, follow_the_language_rule_of_the_app) {
  struct Case {
    const char* system_language;
    const char* close;
  };
  // The rows pin the rule: a region after a hyphen or an underscore is ignored, so ru-RU and pt_BR
  // give Russian and Portuguese; letter case is ignored, so ES gives Spanish; an unsupported or
  // empty language falls back to English.
  const Case cases[] = {
      {"en", "Close"},     {"ru", "Закрыть"},  {"ru-RU", "Закрыть"}, {"ES", "Cerrar"},
      {"pt_BR", "Fechar"}, {"ar-EG", "إغلاق"}, {"de", "Close"},      {"", "Close"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.system_language);
    EXPECT_EQ(desktop::sheet_text(SheetText::Close, c.system_language), c.close);
  }
  EXPECT_EQ(desktop::sheet_text(SheetText::CopyLink, "pt"), "Copiar link");
  EXPECT_EQ(desktop::sheet_text(SheetText::LinkCopied, "es"), "Enlace copiado");
  // The third argument takes the place of {} in the table's text, here the 7 in the countdown.
  EXPECT_EQ(desktop::sheet_text(SheetText::RewardCountdown, "ru", "7"), "Награда через 7 с");
  // The value goes in as it is, without direction marks. The share sheet's own status line has
  // them around the error, so they are added outside this plain lookup.
  EXPECT_EQ(desktop::sheet_text(SheetText::CopyFailed, "en", "no clipboard"),
            "Could not copy the link: no clipboard");
}

TEST(SheetTexts, are_translated_for_every_language_with_their_place_for_a_value) {
  const std::string assets = ADDON_PACKAGE_DIR "/assets";
  // The loop casts each number from 0 up to Count, so the enumerators must stay consecutive with
  // Count last, or a text would be skipped.
  for (int i = 0; i < static_cast<int>(SheetText::Count); ++i) {
    const auto which = static_cast<SheetText>(i);
    const std::string& english = desktop::sheet_text(which, "en");
    // The English text sets the rule for the others: if it has a place for a value, every
    // translation must have one, and if not, none may. No value is passed here, so the {} is still
    // in the text.
    const bool has_value = english.find("{}") != std::string::npos;
    std::set<std::string> seen;
    for (const char* language : kLanguages) {
      SCOPED_TRACE(std::to_string(i) + " " + language);
      std::string text;
      ASSERT_NO_THROW(text = desktop::sheet_text(which, language));
      EXPECT_FALSE(text.empty());
      EXPECT_EQ(text.find("{}") != std::string::npos, has_value);
      // A letter the font lacks could not be drawn even when the translation itself is right, so
      // the list of missing glyphs has to be empty.
      EXPECT_TRUE(engine::render::glyphs_missing_from_font(text, assets, true).empty());
      seen.insert(text);
    }
    // Five languages, five texts: none left in English (the banner's one word is the same
    // in Russian and Arabic upright and flat alike, which is why the bound is four).
    EXPECT_GE(seen.size(), 4u) << english;
  }
}

// Every sheet the desktop draws, as a scene on a phone-sized target.
template <typename Picture>
void expect_fits(const Picture& picture, const std::string& what) {
  // The overlay's picture and the share sheet's are both sequences of parts that add_part accepts,
  // which is why one template can build a scene from either.
  render_test::SceneFixture f([&](engine::Scene& layer) {
    for (const auto& part : picture) {
      desktop::add_part(part, layer);
    }
  });
  const engine::Scene& layer = f.scene();
  // Both sizes have the proportions 9:16, so the layout is the same and the scale differs: 450 is
  // about 0.42 of 1080. Text that fits at the large size can still overflow at the small one
  // through rounding of glyph sizes.
  for (const auto& [w, h] : {std::pair{1080, 1920}, std::pair{450, 800}}) {
    engine::render::OffscreenTarget target(w, h);
    engine::render::Renderer renderer(target.renderer(), ADDON_PACKAGE_DIR "/assets");
    for (const auto& root : layer.roots()) {
      // Plain boxes and empty labels have nothing to lay out. Only the roots are examined, so text
      // on a child node would go unmeasured.
      if (!root->text() || root->text()->text().empty()) {
        continue;
      }
      const auto laid = renderer.text_lines(*root);
      EXPECT_TRUE(laid.fits) << what << " " << w << "x" << h << ": " << root->name() << " \""
                             << root->text()->text() << "\" " << laid.width << "x" << laid.height;
      // The advert badge's one word has room to be drawn at its own size.
      if (root->name() == "banner_badge") {
        // Fitting alone does not settle this, as a text may fit by being drawn smaller than asked.
        // The badge must keep the size it asked for.
        EXPECT_EQ(laid.pixel_size, laid.asked_pixel_size)
            << what << " " << w << "x" << h << ": \"" << root->text()->text() << "\"";
      }
    }
  }
}

TEST(SheetTexts, fit_every_sheet_in_every_language) {
  for (const char* language : kLanguages) {
    SCOPED_TRACE(language);
    // Each state turns on one sheet and leaves the others unset, so a failure belongs to that
    // sheet alone.
    std::vector<desktop::OverlayState> states(7);
    states[0].banner = desktop::OverlayState::Banner{Place::Top};
    states[1].banner = desktop::OverlayState::Banner{Place::Left};
    states[2].advert = desktop::OverlayState::Advert{platform::kAdInterstitial, 4, 0, 0};
    states[3].advert = desktop::OverlayState::Advert{platform::kAdInterstitial, 0, 0, 0};
    states[4].advert = desktop::OverlayState::Advert{platform::kAdRewardedVideo, 0, 0.3, 12};
    states[5].consent_form = sdk::FormStyle::Dialog;
    states[6].consent_form = sdk::FormStyle::Activity;
    for (auto& state : states) {
      state.language = language;
      expect_fits(desktop::overlay_picture(state), "overlay");
    }
    desktop::ShareSheetState share;
    share.language = language;
    share.title = "Share";
    share.text = "market://details?id=com.example.addons";
    // These two outcomes are the ones that add a status line. Before a copy the sheet shows the
    // same parts without it, so that state has no further text to measure.
    for (const auto copy :
         {desktop::ShareSheetState::Copy::Copied, desktop::ShareSheetState::Copy::Failed}) {
      share.copy = copy;
      share.copy_error = "the clipboard is not available";
      const auto picture = desktop::share_sheet_picture(share);
      // This proves the language reached the picture. Without it, a sheet stuck in English would
      // pass the fitting check five times.
      EXPECT_EQ(desktop::find_part(picture, "shareClose")->text,
                desktop::sheet_text(SheetText::Close, language));
      expect_fits(picture, "share sheet");
    }
  }
}

TEST(SheetTexts, speak_the_language_of_the_installed_phone) {
  testing_support::FakeDevice phone;
  phone.language = "ru-RU";
  platform::Services services;
  services.device = &phone;
  // The services hold a pointer to the phone, so the phone and the services are declared first and
  // outlive this installation of them.
  const platform::ScopedServices installed(services);
  const auto state = desktop::read_overlay_state(nullptr, nullptr, {1080, 1920});
  EXPECT_EQ(state.language, "ru-RU");
  desktop::ShareSheet sheet([](const std::string&) -> engine::Result<void> { return {}; });
  // The title comes from the caller in whatever language it chose, while the button's word is
  // looked up by the phone's language.
  sheet.open("market://details?id=org.example.test", "Поделиться");
  EXPECT_EQ(desktop::find_part(sheet.picture(), "shareCopy")->text, "Копировать ссылку");
  // A language changed while the app runs reaches the next sheet.
  phone.language = "ar";
  // The sheet object was built while the phone spoke Russian, so this passes only if the language
  // is not fixed at construction.
  sheet.open("market://details?id=org.example.test", "مشاركة");
  EXPECT_EQ(desktop::find_part(sheet.picture(), "shareClose")->text, "إغلاق");
}

}  // namespace
