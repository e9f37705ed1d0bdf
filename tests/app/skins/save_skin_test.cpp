// SaveSkin: the interstitial turn of a direct save, the save sequences (bytes into the album,
// failures logged, refusals logged with the plug-in's status), the saved notice only for an
// accepted image, the request released on every way out, and the furn.mcpack copy.
#include "app/skins/save_skin.hpp"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/catalogue/app_config.hpp"
#include "app/catalogue/select_mod.hpp"
#include "app/shell/main_menu.hpp"
#include "engine/core/process_state.hpp"
#include "engine/core/scene.hpp"
#include "engine/io/files.hpp"
#include "engine/io/web_request.hpp"
#include "platform/advertising.hpp"
#include "sdk/gallery/gallery_stand_in.hpp"
#include "tests/support/app_fixture.hpp"
#include "tests/support/file_bytes.hpp"
#include "tests/support/png_bytes.hpp"

namespace {
namespace fs = std::filesystem;
using app::AppConfig;
using app::SaveSkin;

// Builds a small scene with a SaveSkin, its two notices and a separate Runner, then triggers saves
// by operation name and checks the album folder, the log, the notices and the number of live web
// requests. A save starts its request inside the call, and reading the file, handing it to the
// gallery and the gallery's answer follow in a frame. Tests therefore check once before frame()
// and again after it. Most of them share the packaged files written by the fixture and change or
// remove one to force a failure.
constexpr int kSkinScene = 242;

// An advertising SDK that only answers can_show and counts shows.
class InterstitialDouble : public platform::AdvertisingSdk {
 public:
  bool available = false;
  int shows = 0;

  bool can_show(int types, const std::string&) override {
    // types is a bit mask, so a request that includes interstitials among other kinds also counts.
    return available && (types & platform::kAdInterstitial);
  }
  // A successful show uses up the availability, so a second show counts only if the test offers
  // another interstitial.
  bool show(platform::ShowStyle style, const std::string&) override {
    if (style == platform::ShowStyle::Interstitial && available) {
      ++shows;
      available = false;
      return true;
    }
    return false;
  }
  // The remaining calls do nothing, so a save can affect a test only through can_show and show.
  void set_testing(bool) override {}
  void disable_location_permission_check() override {}
  void set_trigger_on_loaded_on_precache(int, bool) override {}
  void set_smart_banners(bool) override {}
  void set_banner_animation(bool) override {}
  void set_tablet_banners(bool) override {}
  void set_banner_background(bool) override {}
  void set_child_directed_treatment(bool) override {}
  void mute_videos_if_calls_muted(bool) override {}
  void set_shared_ads_instance_across_activities(bool) override {}
  void set_auto_cache(int, bool) override {}
  void initialize(const std::string&, int, bool) override {}
  void initialize(const std::string&, int, const platform::Consent&) override {}
  void set_banner_callbacks(platform::BannerListener*) override {}
  void set_interstitial_callbacks(platform::InterstitialListener*) override {}
  void set_rewarded_video_callbacks(platform::RewardedVideoListener*) override {}
  bool show_banner_view(int, platform::BannerGravity, const std::string&) override { return false; }
  void hide(int) override {}
  void hide_banner_view() override {}
  void cache(int) override {}
  void destroy(int) override {}
};

// A gallery whose hand-off raises an error, as a failing plug-in bridge would.
class ThrowingGallery : public platform::GalleryPlugin {
 public:
  platform::GalleryStatus save_image(std::span<const std::byte>, const std::string&,
                                     const std::string&, std::function<void()>) override {
    // Thrown before a status is returned, so the save sequence sees neither an acceptance nor a
    // refusal.
    throw std::runtime_error("gallery bridge broke");
  }
};

// Runs sequences that belong to nobody else, as the main screen controller runs gated saves.
class Runner : public engine::Component {
 public:
  static constexpr std::string_view kClassName = "Runner";
  std::string_view class_name() const override { return kClassName; }
};

// skin runs from 1 to 6 and becomes index 0 to 5 without a check. The array holds pointers to the
// AppConfig strings, so a changed name is picked up rather than an old copy.
const std::string& skin_name(int skin) {
  static const std::array<const std::string*, 6> names{&AppConfig::Skin1, &AppConfig::Skin2,
                                                       &AppConfig::Skin3, &AppConfig::Skin4,
                                                       &AppConfig::Skin5, &AppConfig::Skin6};
  return *names[static_cast<std::size_t>(skin - 1)];
}

class SaveSkinTest : public testing_support::AppFixture {
 protected:
  SaveSkinTest()
      : gallery_((root_ / "gallery").string(), [this](std::function<void()> fn) {
          // The gallery's answer is posted to the engine's event queue instead of running inside
          // save_image, so a notice can appear only once a frame handles it.
          engine_->events().post(now_, std::move(fn));
        }) {
    // The flags and configuration are static and would otherwise carry over from the test that ran
    // before.
    engine::ProcessState::instance().reset_all();
    // Our own skin images, so the tests do not depend on the packaged art.
    for (int skin = 1; skin <= 5; ++skin) {
      testing_support::write_file_bytes(
          assets_ / skin_name(skin),
          testing_support::make_png(8, 8, static_cast<std::uint8_t>(skin)));
    }
    // Skin 6 has no packaged image by default; the one test that needs it writes its own.
    fs::remove(assets_ / AppConfig::Skin6);
    testing_support::write_file_bytes(assets_ / SaveSkin::kAddOnFile,
                                      testing_support::bytes_of("PK furniture pack"));
    gallery_.on_call = [this](const sdk::GalleryCall& call) { gallery_calls_.push_back(call); };
    // The gallery and advertising doubles are put in place before the scene is loaded at the end
    // of this constructor.
    services().gallery = &gallery_;
    services().ads = &ads_;

    scenes_.add(kSkinScene, [](engine::Scene& scene) {
      auto& root = scene.add_root("root");
      auto& screen = root.add_child("screen");
      // The notices below are siblings of this object, not children, so hiding the screen does not
      // hide them by itself. The tests that leave the screen during a notice rely on that.
      auto& saver = screen.add_component<SaveSkin>();
      auto& toast = root.add_child("toast");
      saver.toast = &toast.add_text("layout");
      toast.set_active(false);
      auto& failed = root.add_child("saveFailed");
      saver.failed_toast = &failed.add_text("layout");
      failed.set_active(false);
      // The Runner sits on its own object, so a test can stop its sequences by hiding it while the
      // screen stays active.
      root.add_child("runner").add_component<Runner>();
    });
    load_scene(kSkinScene);
  }

  SaveSkin& saver() { return *object("screen").get_component<SaveSkin>(); }
  Runner& runner() { return *object("runner").get_component<Runner>(); }
  bool notice_shown() { return object("toast").active_self(); }
  std::string notice_text() { return object("toast").text()->text(); }
  fs::path album() { return root_ / "gallery" / std::string(SaveSkin::kAlbum); }
  std::vector<std::string> album_files() {
    std::vector<std::string> out;
    // The album folder need not exist before the first accepted save; a missing folder counts as
    // an empty album.
    if (fs::exists(album())) {
      for (const auto& entry : fs::directory_iterator(album())) {
        out.push_back(entry.path().filename().string());
      }
    }
    // directory_iterator gives entries in no fixed order, so they are sorted before being compared
    // with a literal list.
    std::sort(out.begin(), out.end());
    return out;
  }
  // Builds the operation name from the number, so save(3) calls SaveSkin.SaveSkinToGallery3.
  void save(int skin) { call("SaveSkin.SaveSkinToGallery" + std::to_string(skin)); }
  // Whether the notice came up at any frame over the next `seconds`.
  bool notice_seen_within(double seconds) {
    const engine::Ticks end = now_ + engine::seconds_to_ticks(seconds);
    bool seen = false;
    // Runs the full time even after the notice was seen, so the clock ends at the same point
    // either way and callers can use this as a wait.
    while (now_ < end) {
      frame();
      seen = seen || notice_shown();
    }
    return seen;
  }
  std::array<bool, 5> flags() const {
    return {SaveSkin::isSkin1, SaveSkin::isSkin2, SaveSkin::isSkin3, SaveSkin::isSkin4,
            SaveSkin::isSkin5};
  }

  sdk::GalleryStandIn gallery_;
  std::vector<sdk::GalleryCall> gallery_calls_;
  InterstitialDouble ads_;
};

TEST_F(SaveSkinTest, a_direct_save_puts_the_packaged_bytes_into_the_album_and_then_the_notice) {
  for (int skin = 1; skin <= 5; ++skin) {
    SCOPED_TRACE("skin " + std::to_string(skin));
    // A notice stays for two seconds, so 2.5 s makes sure the one checked below belongs to this
    // save.
    run_for(2.5);  // the previous notice has gone
    log_.clear();
    save(skin);
    EXPECT_FALSE(notice_shown());  // the gallery has not answered yet
    frame();
    EXPECT_EQ(testing_support::read_file_bytes(album() / skin_name(skin)),
              testing_support::read_file_bytes(assets_ / skin_name(skin)));
    EXPECT_TRUE(notice_shown());
    EXPECT_EQ(notice_text(), "Saved to Gallery");
    // Skin 2 is the one save here that logs its success; the others must leave the log empty.
    const std::vector<std::string> expected_log =
        skin == 2 ? std::vector<std::string>{"SKIN DOWNLOAD"} : std::vector<std::string>{};
    EXPECT_EQ(log_.texts(), expected_log);
  }
  EXPECT_EQ(album_files(), (std::vector<std::string>{"skin1.png", "skin2.png", "skin3.png",
                                                     "skin4.png", "skin5.png"}));
  // After the last save no web request may still be held, whichever skin it was for.
  EXPECT_EQ(engine::io::WebRequest::live_count(), 0);
}

TEST_F(SaveSkinTest, the_saved_notice_speaks_the_device_language_for_two_seconds) {
  struct Row {
    const char* language;
    const char* text;
  };
  // de has no text of its own and falls back to English, while pt-BR is matched by its pt part.
  const Row rows[] = {{"ru", "Загружено в галерею"}, {"es", "Guardado en la galería"},
                      {"pt", "Salvo na Galeria"},    {"ar", "تم الحفظ في المعرض"},
                      {"en", "Saved to Gallery"},    {"de", "Saved to Gallery"},
                      {"pt-BR", "Salvo na Galeria"}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.language);
    device_.language = row.language;
    save(3);
    frame();
    ASSERT_TRUE(notice_shown());
    const double shown_at = seconds();
    EXPECT_EQ(notice_text(), row.text);
    // The five-second cap ends the loop if the notice never goes, so the check below fails instead
    // of the test hanging.
    while (notice_shown() && seconds() < shown_at + 5) {
      frame();
    }
    // The wait ends on the first frame at or after its due time, so the measured time can run
    // slightly over two seconds.
    EXPECT_NEAR(seconds() - shown_at, 2.0, 0.02);
  }
}

TEST_F(SaveSkinTest, each_direct_save_takes_its_turn_in_the_interstitial_alternation_first) {
  struct Row {
    bool ads_before;
    bool interstitial_available;
    int shows;
    bool ads_after;
    bool gate_opened;  // showInterstitial's fallback opens the interstitial gate
  };
  // With ads false the save just sets it and shows nothing, available or not. With ads true it
  // clears the flag and either shows the interstitial or, when there is none, opens the gate.
  const Row rows[] = {
      {false, false, 0, true, false},
      {false, true, 0, true, false},
      {true, true, 1, false, false},
      {true, false, 0, false, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(::testing::Message()
                 << "ads " << row.ads_before << ", available " << row.interstitial_available);
    app::MainMenu::ads = row.ads_before;
    app::MainMenu::interIsShow = false;
    ads_.available = row.interstitial_available;
    ads_.shows = 0;
    // The list of gallery calls grows from row to row, so the checks compare against its size
    // before this save.
    const auto requests_before = gallery_calls_.size();
    save(1);
    // The turn is taken in the call itself, before the save has done anything.
    EXPECT_EQ(ads_.shows, row.shows);
    EXPECT_EQ(app::MainMenu::ads, row.ads_after);
    EXPECT_EQ(app::MainMenu::interIsShow, row.gate_opened);
    EXPECT_EQ(gallery_calls_.size(), requests_before);
    frame();
    EXPECT_EQ(gallery_calls_.size(), requests_before + 1);  // the save still happens
  }
}

TEST_F(SaveSkinTest, saves_and_notices_never_touch_the_skin_gate_flags) {
  // An alternating pattern changes if an operation sets, clears or flips the whole group of flags.
  const std::array<bool, 5> pattern{true, false, true, false, true};
  const char* const operations[] = {"SaveSkin.SaveSkinToGallery1",
                                    "SaveSkin.SaveSkinToGallery2",
                                    "SaveSkin.SaveSkinToGallery3",
                                    "SaveSkin.SaveSkinToGallery4",
                                    "SaveSkin.SaveSkinToGallery5",
                                    "SaveSkin.SaveSkinToGallery6",
                                    "SaveSkin.Toast",
                                    "SaveSkin.Save"};
  for (const char* operation : operations) {
    SCOPED_TRACE(operation);
    SaveSkin::isSkin1 = pattern[0];
    SaveSkin::isSkin2 = pattern[1];
    SaveSkin::isSkin3 = pattern[2];
    SaveSkin::isSkin4 = pattern[3];
    SaveSkin::isSkin5 = pattern[4];
    call(operation);
    // Long enough for a save and for its two-second notice to go, so changes made at the end of
    // the notice would be seen too.
    run_for(2.5);
    EXPECT_EQ(flags(), pattern);
  }
}

TEST_F(SaveSkinTest, a_save_that_cannot_read_its_file_logs_the_error_and_shows_no_notice) {
  struct Row {
    const char* what;
    int skin;
    bool corrupt;  // a folder where the file should be: unreadable even for root
  };
  const Row rows[] = {
      {"missing skin 3", 3, false},
      {"corrupt skin 4", 4, true},
      {"missing skin 2", 2, false},
      {"skin 6 is the bare .png, not packaged", 6, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    const fs::path file = assets_ / skin_name(row.skin);
    // remove_all also accepts a folder or a path that does not exist, which the skin 6 row needs.
    fs::remove_all(file);
    if (row.corrupt) {
      fs::create_directory(file);
    }
    log_.clear();
    save(row.skin);
    // Three seconds outlast the failure notice, so it is gone before the next row starts.
    EXPECT_FALSE(notice_seen_within(3.0));
    ASSERT_FALSE(log_.lines().empty());
    // The first line must name the full path, so a reader of the log can tell which file could not
    // be read.
    EXPECT_NE(log_.lines()[0].text.find(file.string()), std::string::npos) << log_.lines()[0].text;
    const std::vector<std::string> tail =
        row.skin == 2 ? std::vector<std::string>{"SKIN NOT DOWNLOAD"} : std::vector<std::string>{};
    const auto texts = log_.texts();
    // Everything after the first line must match exactly; the ASSERT above makes begin() + 1
    // valid. Only skin 2 adds a line of its own.
    EXPECT_EQ(std::vector<std::string>(texts.begin() + 1, texts.end()), tail);
    EXPECT_TRUE(album_files().empty());
    // The read fails before the hand-off, so the gallery is not asked at all.
    EXPECT_TRUE(gallery_calls_.empty());
  }
  EXPECT_EQ(engine::io::WebRequest::live_count(), 0);
}

TEST_F(SaveSkinTest, a_refused_save_logs_the_plug_in_status_and_shows_no_notice) {
  struct Row {
    const char* what;
    int skin;
    bool permission;
    bool broken_image;
    std::vector<std::string> log;
  };
  // For skin 2 the download line comes before the refusal: it tells that the file was read, not
  // that the gallery took it.
  const std::vector<Row> rows = {
      {"no permission", 1, false, false, {"SaveImageToGallery refused: Denied"}},
      {"no permission, skin 2",
       2,
       false,
       false,
       {"SKIN DOWNLOAD", "SaveImageToGallery refused: Denied"}},
      {"not an image", 5, true, true, {"SaveImageToGallery refused: NotAnImage"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    gallery_.set_permission_granted(row.permission);
    if (row.broken_image) {
      // A skin's header, then a body cut short: only the plug-in's full check can tell.
      auto cut = testing_support::make_png(8, 8, 5);
      // The PNG signature takes 8 bytes and the IHDR chunk 25, so 40 bytes keep the complete
      // header and cut the image 7 bytes into the next chunk.
      cut.resize(40);
      testing_support::write_file_bytes(assets_ / skin_name(row.skin), cut);
    }
    log_.clear();
    save(row.skin);
    EXPECT_FALSE(notice_seen_within(3.0));
    EXPECT_EQ(log_.texts(), row.log);
    // A refused image must not leave a partial file in the album.
    EXPECT_TRUE(album_files().empty());
  }
}

TEST_F(SaveSkinTest, a_failed_direct_save_shows_the_failure_notice_for_two_seconds) {
  struct Row {
    const char* what;
    const char* language;
    // Each row breaks one thing just before its save; the loop first restores the image and the
    // permission, so failures do not add up.
    std::function<void()> break_it;
    const char* text;
  };
  const Row rows[] = {
      {"missing image, English", "en", [this] { fs::remove(assets_ / skin_name(3)); },
       "Could not save to the gallery"},
      {"no permission, Russian", "ru", [this] { gallery_.set_permission_granted(false); },
       "Не удалось сохранить в галерею"},
      {"not an image, Spanish", "es",
       [this] {
         testing_support::write_file_bytes(assets_ / skin_name(3),
                                           testing_support::bytes_of("GIF89a not a png"));
       },
       "No se pudo guardar en la galería"},
      {"no permission, Portuguese", "pt", [this] { gallery_.set_permission_granted(false); },
       "Não foi possível salvar na galeria"},
      {"no permission, Arabic", "ar", [this] { gallery_.set_permission_granted(false); },
       "تعذر الحفظ في المعرض"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    testing_support::write_file_bytes(assets_ / skin_name(3), testing_support::make_png(8, 8, 3));
    gallery_.set_permission_granted(true);
    // Has to come after the two restoring lines above, which would undo it.
    row.break_it();
    device_.language = row.language;
    save(3);
    frame();
    EXPECT_TRUE(object("saveFailed").active_self());
    EXPECT_EQ(object("saveFailed").text()->text(), row.text);
    // This check also lets 1.9 s pass. The failure notice must still be up then and gone 0.2 s
    // later, which places its end around two seconds.
    EXPECT_FALSE(notice_seen_within(1.9)) << "the saved notice over a failed save";
    EXPECT_TRUE(object("saveFailed").active_self());
    run_for(0.2);
    EXPECT_FALSE(object("saveFailed").active_self());
  }
  // A save that works shows the saved notice only.
  gallery_.set_permission_granted(true);
  // The same skin and scene as the failed saves, so an earlier failure must not affect a later
  // success.
  save(3);
  frame();
  EXPECT_TRUE(notice_shown());
  EXPECT_FALSE(object("saveFailed").active_self());
}

TEST_F(SaveSkinTest, a_file_that_is_not_a_skin_is_refused_by_its_size_or_header_unread) {
  struct Row {
    const char* what;
    std::function<void(const fs::path&)> make;
    const char* reason;
  };
  const Row rows[] = {
      {"500 MiB named like a skin",
       [](const fs::path& p) {
         testing_support::write_file_bytes(p, testing_support::make_png(8, 8, 2));
         // 500 << 20 is 524288000 bytes, the number in the expected reason. The file begins as a
         // valid PNG, so its size alone must cause the refusal.
         fs::resize_file(p, std::uintmax_t{500} << 20);  // sparse: nothing of it is on disk
       },
       "524288000 bytes, more than the 4 MiB a skin can be"},
      {"a GIF",
       [](const fs::path& p) {
         // Nine bytes are fewer than a PNG header needs, so the length is reported before the
         // signature is looked at.
         testing_support::write_file_bytes(p, testing_support::bytes_of("GIF89a..."));
       },
       "too short for a PNG image"},
      {"a PNG far larger than a skin",
       [](const fs::path& p) {
         auto png = testing_support::make_png(8, 8, 2);
         // In a PNG the width is the big-endian number in bytes 16 to 19, after the signature and
         // the chunk's length and type. 00 01 00 08 reads as 65544, far over 1024.
         png[16] = std::byte{0x00};
         png[17] = std::byte{0x01};  // width 65536 + 8
         testing_support::write_file_bytes(p, png);
       },
       "pixels, not the size of a skin (at most 1024 x 1024)"},
      {"text with a long story",
       [](const fs::path& p) {
         // 4096 bytes are long enough for a header, so this row gets past the length check and
         // fails on the signature.
         testing_support::write_file_bytes(p, testing_support::bytes_of(std::string(4096, 'x')));
       },
       "not a PNG image (no PNG signature)"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // Skin 2 is used because its failed save adds the second log line checked below.
    const fs::path file = assets_ / skin_name(2);
    fs::remove(file);
    row.make(file);
    log_.clear();
    gallery_calls_.clear();
    save(2);
    run_for(0.1);
    const auto texts = log_.texts();
    ASSERT_EQ(texts.size(), 2u);
    // The line must begin with the refusal and the full path; the reason is searched for
    // separately, because the text around it differs.
    EXPECT_EQ(texts[0].rfind("refused " + file.string() + ": ", 0), 0u) << texts[0];
    EXPECT_NE(texts[0].find(row.reason), std::string::npos) << texts[0];
    EXPECT_EQ(texts[1], "SKIN NOT DOWNLOAD");
    EXPECT_TRUE(gallery_calls_.empty());
    EXPECT_TRUE(object("saveFailed").active_self());
    // Lets the failure notice go, so the next row cannot pass on a notice left from this one.
    run_for(2.5);
  }
  EXPECT_EQ(engine::io::WebRequest::live_count(), 0);
}

TEST_F(SaveSkinTest, a_skin_6_image_when_packaged_is_saved_under_its_configured_name) {
  testing_support::write_file_bytes(assets_ / AppConfig::Skin6, testing_support::make_png(2, 2, 6));
  // Skin 6 goes through the same steps as the others once its file exists; its absence is what
  // makes it fail elsewhere.
  save(6);
  frame();
  EXPECT_TRUE(notice_shown());
  EXPECT_EQ(testing_support::read_file_bytes(album() / AppConfig::Skin6),
            testing_support::read_file_bytes(assets_ / AppConfig::Skin6));
}

TEST_F(SaveSkinTest, two_saves_a_second_apart_share_one_notice_hidden_by_the_first) {
  save(1);
  frame();
  ASSERT_TRUE(notice_shown());
  const double first_shown = seconds();
  run_for(1.0);
  // A changed text makes it visible that the second save writes the notice again, although the
  // notice is already up.
  object("toast").text()->set_text("overwritten");
  save(2);
  frame();
  EXPECT_EQ(notice_text(), "Saved to Gallery");  // the second set the text again
  while (notice_shown() && seconds() < first_shown + 5) {
    frame();
  }
  // The first notice ends two seconds after it came up. The second began about a second later and
  // would end at about three, but the shared object is hidden by then.
  EXPECT_NEAR(seconds() - first_shown, 2.0, 0.02);
  // The second notice's end hides an already hidden object and shows nothing.
  EXPECT_FALSE(notice_seen_within(2.0));
  EXPECT_EQ(album_files(), (std::vector<std::string>{"skin1.png", "skin2.png"}));
}

TEST_F(SaveSkinTest, leaving_the_screen_while_the_request_waits_releases_it_and_saves_nothing) {
  save(3);
  // No frame has run yet, so the request is created inside the call itself.
  EXPECT_EQ(engine::io::WebRequest::live_count(), 1);
  object("screen").set_active(false);  // the sequence is disposed of at its wait
  // The count falls to zero without a frame, so hiding the object disposes of its sequence at once
  // and the sequence gives up its request.
  EXPECT_EQ(engine::io::WebRequest::live_count(), 0);
  EXPECT_FALSE(notice_seen_within(3.0));
  EXPECT_TRUE(album_files().empty());
  // Leaving the screen is no failure, so nothing is logged.
  EXPECT_TRUE(log_.lines().empty());
}

TEST_F(SaveSkinTest, reloading_the_scene_while_the_request_waits_releases_it) {
  save(4);
  EXPECT_EQ(engine::io::WebRequest::live_count(), 1);
  // Loading the scene again destroys the old SaveSkin, and its waiting sequence has to release the
  // request just as hiding it does.
  load_scene(kSkinScene);
  EXPECT_EQ(engine::io::WebRequest::live_count(), 0);
  run_for(1.0);
  EXPECT_TRUE(album_files().empty());
}

TEST_F(SaveSkinTest, leaving_the_screen_during_the_notice_takes_the_notice_down) {
  save(1);
  frame();
  ASSERT_TRUE(notice_shown());
  run_for(0.5);
  object("screen").set_active(false);
  // The notice is not a child of the screen, so it goes down because the ended sequence takes it
  // down.
  EXPECT_FALSE(notice_shown());
  object("screen").set_active(true);
  // Showing the screen again does not resume the old sequence or its notice.
  EXPECT_FALSE(notice_seen_within(3.0));
}

TEST_F(SaveSkinTest, a_save_sequence_reports_its_outcome_to_the_component_that_runs_it) {
  struct Row {
    const char* what;
    int skin;
    bool remove_file;
    bool permission;
    // Read with * below without a check, so each row has to give a value.
    std::optional<bool> outcome;
  };
  const Row rows[] = {
      {"saved", 1, false, true, true},
      {"missing file", 2, true, true, false},
      {"refused", 3, false, false, false},
      {"skin 6 missing", 6, false, true, false},
  };
  // The sequences run on this object from another component, so it is declared outside the loop
  // and outlives them.
  SaveSkin bare;  // as the main screen controller keeps one, attached to nothing
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    if (row.remove_file) {
      fs::remove(assets_ / skin_name(row.skin));
    }
    gallery_.set_permission_granted(row.permission);
    // A list rather than a single bool, so an outcome reported twice fails the comparison.
    std::vector<bool> outcomes;
    auto record = [&outcomes](bool saved) { outcomes.push_back(saved); };
    // All six sequences are created but only the chosen one is started. The others must do nothing
    // when destroyed unstarted: no outcome is recorded for them and no request stays open.
    engine::Sequence sequences[] = {bare.save1(record), bare.save2(record), bare.save3(record),
                                    bare.save4(record), bare.save5(record), bare.save6(record)};
    runner().start(std::move(sequences[row.skin - 1]));
    // The sequence writes to outcomes by reference, so it has to finish within this row.
    run_for(0.5);
    EXPECT_EQ(outcomes, std::vector<bool>{*row.outcome});
    EXPECT_FALSE(notice_shown());  // the sequence itself shows nothing
    EXPECT_EQ(engine::io::WebRequest::live_count(), 0);
  }
}

TEST_F(SaveSkinTest, a_disposed_save_sequence_never_reports_and_releases_its_request) {
  SaveSkin bare;
  int reports = 0;
  runner().start(bare.save5([&reports](bool) { ++reports; }));
  EXPECT_EQ(engine::io::WebRequest::live_count(), 1);
  // Hiding the Runner's object disposes of the sequence at its wait; the component that runs a
  // sequence decides its lifetime, not the SaveSkin that made it.
  object("runner").set_active(false);
  run_for(0.5);
  EXPECT_EQ(reports, 0);
  EXPECT_EQ(engine::io::WebRequest::live_count(), 0);
  EXPECT_TRUE(album_files().empty());
}

TEST_F(SaveSkinTest, an_error_raised_by_the_plug_in_ends_the_save_releases_it_and_reports_failure) {
  ThrowingGallery throwing;
  services().gallery = &throwing;
  // The fixture has already loaded the scene with the working gallery, so the replacement has to
  // be installed again.
  install_services();
  std::vector<bool> outcomes;
  SaveSkin bare;
  runner().start(bare.save2([&outcomes](bool saved) { outcomes.push_back(saved); }));
  run_for(0.5);
  EXPECT_EQ(outcomes, std::vector<bool>{false});
  EXPECT_TRUE(log_.contains("sequence ended by an error: gallery bridge broke"));
  // The download line is logged after the hand-off returns, so an exception raised inside the
  // hand-off skips it.
  EXPECT_FALSE(log_.contains("SKIN DOWNLOAD"));
  EXPECT_EQ(engine::io::WebRequest::live_count(), 0);
  // A direct save meets the same exception and must not show the saved notice either.
  save(1);
  EXPECT_FALSE(notice_seen_within(3.0));
}

TEST_F(SaveSkinTest, save_copies_the_packaged_add_on_file_into_the_private_data_folder) {
  const fs::path copy = data_ / std::string(SaveSkin::kAddOnFile);
  call("SaveSkin.Save");
  frame();
  EXPECT_EQ(testing_support::read_file_bytes(copy),
            testing_support::read_file_bytes(assets_ / std::string(SaveSkin::kAddOnFile)));
  // The add-on copy shows no saved notice, unlike a skin save.
  EXPECT_FALSE(notice_seen_within(2.5));
  EXPECT_TRUE(log_.lines().empty());
  // Again over an existing copy: replaced whole.
  testing_support::write_file_bytes(assets_ / std::string(SaveSkin::kAddOnFile),
                                    testing_support::bytes_of("v2"));
  call("SaveSkin.Save");
  frame();
  // The new content is shorter than the first, so a copy written over the old bytes without
  // replacing the file would leave a tail behind.
  EXPECT_EQ(testing_support::read_file_bytes(copy), testing_support::bytes_of("v2"));
  EXPECT_EQ(engine::io::WebRequest::live_count(), 0);
}

TEST_F(SaveSkinTest, a_failed_add_on_copy_logs_why_and_keeps_what_was_there) {
  const fs::path copy = data_ / std::string(SaveSkin::kAddOnFile);
  // An existing copy with known bytes shows whether a failed copy truncates or removes it.
  testing_support::write_file_bytes(copy, testing_support::bytes_of("earlier copy"));
  struct Row {
    const char* what;
    bool remove_source;
    bool full_disk;
    const char* in_error;
  };
  const Row rows[] = {
      {"missing packaged file", true, false, "furn.mcpack"},
      {"full disk", false, true, "No space left on device"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    if (row.remove_source) {
      fs::remove(assets_ / std::string(SaveSkin::kAddOnFile));
    } else {
      testing_support::write_file_bytes(assets_ / std::string(SaveSkin::kAddOnFile),
                                        testing_support::bytes_of("new"));
    }
    // Makes writes into the private data folder fail in the full-disk row only; the first row
    // fails at the missing source instead.
    engine::io::set_write_fault_folder(row.full_disk ? std::optional(data_.string())
                                                     : std::nullopt);
    log_.clear();
    call("SaveSkin.Save");
    run_for(0.5);
    ASSERT_EQ(log_.lines().size(), 1u);
    EXPECT_NE(log_.lines()[0].text.find(row.in_error), std::string::npos) << log_.lines()[0].text;
    EXPECT_EQ(testing_support::read_file_bytes(copy), testing_support::bytes_of("earlier copy"));
    std::vector<std::string> data_files;
    for (const auto& entry : fs::directory_iterator(data_)) {
      data_files.push_back(entry.path().filename().string());
    }
    // The folder may hold nothing but the earlier copy, so a half-written or temporary file left
    // behind fails the test.
    EXPECT_EQ(data_files, std::vector<std::string>{"furn.mcpack"});
  }
  // The fault is set for the whole process, so it has to be cleared or later tests could not write
  // to that folder.
  engine::io::set_write_fault_folder(std::nullopt);
}

TEST_F(SaveSkinTest, leaving_the_screen_during_the_add_on_copy_leaves_no_file) {
  call("SaveSkin.Save");
  // No frame runs between the call and this line, so the copy is stopped while its request still
  // waits and before the target file is written.
  object("screen").set_active(false);
  run_for(0.5);
  EXPECT_EQ(engine::io::WebRequest::live_count(), 0);
  EXPECT_FALSE(fs::exists(data_ / std::string(SaveSkin::kAddOnFile)));
}

}  // namespace
