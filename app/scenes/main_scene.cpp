// The main scene's skeleton: canvas, screens, the objects MainMenu refers to, the controller and
// the back-key handler, the main menu's own buttons; then the area builders fill their screens,
// the theme is given every button and title, and every reference is checked.
#include "app/scenes/main_scene.hpp"

#include <stdexcept>
#include <utility>

#include "app/catalogue/app_config.hpp"
#include "app/catalogue/presentation.hpp"
#include "app/scenes/scene_texts.hpp"
#include "app/shell/back_android1.hpp"
#include "app/shell/inert_components.hpp"
#include "app/shell/load_notad.hpp"
#include "app/shell/main_menu.hpp"
#include "engine/core/engine.hpp"

namespace app {
namespace {

namespace texts = scene_texts;

// Assembles one object tree and the references into it. The canvas, fourteen screens, overlays and
// controllers come first, because the layout passed to each builder refers to them; the start and
// home screens and the area builders then add their controls and collect themed ones in
// layout.theme. Theme and reading direction are applied after that, and the wiring check runs
// last, so a missing reference ends the build with an exception. Screens count from 1 in their
// names and in layout.screen(n), but from 0 in the array.
constexpr engine::Color kBannerBackColor = engine::Color::rgb(0x08, 0x0D, 0x0B);
constexpr engine::Color kToastColor{0.05f, 0.08f, 0.07f, 0.92f};
constexpr engine::Color kGrass = engine::Color::rgb(0x5d, 0xa1, 0x30);
constexpr engine::Color kDirt = engine::Color::rgb(0x86, 0x60, 0x43);
// The screens' header band, behind the banner strip and the title.
constexpr float kHeaderHeight = 360.0f;

// Pointers convert to bool at the call, so null means absent. The text in what is the only clue to
// which reference was missed.
void require(bool present, const char* what) {
  if (!present) {
    throw std::logic_error(std::string("main scene: ") + what +
                           " is not set; every MainMenu and back-key reference must be wired");
  }
}

// Stops at the first missing reference. For the numbered screens the message gives only the range,
// not the number that is null.
void check_wiring(const MainMenu& menu, const backAndroid1& back) {
  require(menu.LoadingText, "MainMenu.LoadingText");
  require(menu.backAds, "MainMenu.backAds");
  require(menu.loadingImage, "MainMenu.loadingImage");
  require(menu.loadingImageText, "MainMenu.loadingImageText");
  require(menu.btnInstall, "MainMenu.btnInstall");
  require(menu.toast, "MainMenu.toast");
  for (engine::ScreenObject* screen : menu.screens()) {
    require(screen, "one of MainMenu.s1 .. s14");
  }
  require(back.NumberScene, "backAndroid1.NumberScene");
  for (engine::ScreenObject* screen : back.screens()) {
    require(screen, "one of backAndroid1.s1 .. s14");
  }
}

// s1: the app's name over a grass block while the start-up runs.
void build_start_screen(MainSceneLayout& layout) {
  auto& s1 = layout.screen(1);
  add_title(layout, s1, texts::local(texts::kAppName));
  // The child's position is relative to the block. The block's edges lie at ±210, and a strip 120
  // high centred at 150 covers 90 to 210, so the grass ends flush with the top.
  auto& block = add_panel(s1, "startPicture", {0.0f, 150.0f, 0.0f}, {420.0f, 420.0f}, kDirt);
  add_panel(block, "startPictureTop", {0.0f, 150.0f, 0.0f}, {420.0f, 120.0f}, kGrass);
  auto& loading_text = s1.add_child("LoadingText");
  loading_text.set_local_position({0.0f, -600.0f, 0.0f});
  loading_text.set_size({600.0f, 100.0f});
  auto& text = loading_text.add_text("Loading...");
  text.set_color(style::kBodyText);
  text.set_font_size(52.0f);
  // The object is stored here; build_main_scene later takes its text component for
  // MainMenu.LoadingText.
  layout.LoadingText = &loading_text;
}

// s2: the four add-ons' pictures with their names, then the menu.
void build_home_screen(MainSceneLayout& layout) {
  auto& s2 = layout.screen(2);
  add_title(layout, s2, texts::local(texts::kAppName));
  add_body_text(s2, "homeCaption", texts::local(texts::kHomeCaption), {0.0f, 560.0f, 0.0f},
                {1000.0f, 70.0f}, 38.0f, style::kCaptionText);
  for (int n = 1; n <= 4; ++n) {
    const std::string suffix = std::to_string(n);
    // Two columns by two rows: odd numbers go left, and 1 and 2 go in the upper row. For n = 3
    // this gives x = -250, y = 55. Centres 500 and 300 apart leave gaps of 20 and 10 between tiles
    // of 480 by 290.
    const float x = n % 2 == 1 ? -250.0f : 250.0f;
    const float y = n <= 2 ? 355.0f : 55.0f;
    auto& tile = add_panel(s2, "homeAddOn" + suffix, {x, y, 0.0f}, {480.0f, 290.0f}, style::kCard);
    add_panel(tile, "homePicture" + suffix, {0.0f, 22.0f, 0.0f}, {464.0f, 232.0f},
              engine::Color::white(), "addon" + suffix + "_preview1.png");
    auto& name = add_body_text(tile, "homeName" + suffix, texts::add_on_name(n),
                               {0.0f, -120.0f, 0.0f}, {460.0f, 50.0f}, 32.0f);
    name.set_bold(true);
  }
  auto& menu = layout.main_menu;
  auto& addons = add_labelled_button(layout, s2, "btnAddons", texts::local(texts::kAddOns),
                                     {0.0f, -185.0f, 0.0f});
  // The target screen travels as the operation's argument, so one operation serves both this
  // button and the skins button.
  addons.button()->add_binding(layout.binding("MainMenu.LoadScene", menu, &layout.screen(3)));
  auto& skins = add_labelled_button(layout, s2, "btnSkins", texts::local(texts::kSkins),
                                    {0.0f, -335.0f, 0.0f});
  skins.button()->add_binding(layout.binding("MainMenu.LoadScene", menu, &layout.screen(4)));
  auto& exit = add_labelled_button(layout, s2, "btnExit", texts::local(texts::kExit),
                                   {0.0f, kBackButtonY, 0.0f}, kSmallButtonSize);
  exit.button()->add_binding(layout.binding("load_notad.Exit", layout.scene_loader));
}

}  // namespace

engine::ScreenObject& MainSceneLayout::screen(int n) const {
  // The range tests come first, so the array is not indexed for a bad n: 0 would otherwise wrap to
  // a huge index, and 15 would lie past the last slot. An empty slot throws the same exception.
  if (n < 1 || n > static_cast<int>(screens.size()) || !screens[static_cast<std::size_t>(n - 1)]) {
    throw std::out_of_range("main scene: there is no screen s" + std::to_string(n));
  }
  return *screens[static_cast<std::size_t>(n - 1)];
}

engine::Binding MainSceneLayout::binding(std::string_view operation, engine::Component& target,
                                         engine::OperationArg arg) const {
  // The argument is received by value and moved on, which spares a second copy.
  return scene.engine().operations().bind(operation, target, std::move(arg));
}

engine::ScreenObject& add_labelled_button(MainSceneLayout& layout, engine::ScreenObject& parent,
                                          std::string name, std::string label,
                                          engine::Vec3 position, engine::Vec2 size) {
  // Passing layout.theme puts the button under the theme that is applied at the end of the build.
  return add_themed_button(layout.theme, parent, name, std::move(label), position, size);
}

engine::ScreenObject& add_nav_button(MainSceneLayout& layout, engine::ScreenObject& parent,
                                     std::string name, std::string label, engine::Vec3 position,
                                     engine::ScreenObject& target, engine::Vec2 size) {
  auto& button =
      add_labelled_button(layout, parent, std::move(name), std::move(label), position, size);
  // The target is passed by address, so it must exist for as long as the button can be pressed.
  // This binds MainMenu.NotAd, whereas the home screen's buttons bind MainMenu.LoadScene.
  button.button()->add_binding(layout.binding("MainMenu.NotAd", layout.main_menu, &target));
  return button;
}

// Label, position and size are fixed here, so back buttons made this way share one place; callers
// choose only the name and the target.
engine::ScreenObject& add_back_button(MainSceneLayout& layout, engine::ScreenObject& screen,
                                      std::string name, engine::ScreenObject& target) {
  return add_nav_button(layout, screen, std::move(name), texts::local(texts::kBack),
                        {0.0f, kBackButtonY, 0.0f}, target, kSmallButtonSize);
}

engine::ScreenObject& add_title(MainSceneLayout& layout, engine::ScreenObject& screen,
                                std::string title) {
  // The object's name comes from the screen's: s1 gives s1Title. A second title on the same screen
  // would repeat that name.
  return add_themed_title(layout.theme, screen, screen.name() + "Title", std::move(title), kTitleY);
}

engine::ScreenObject& add_add_on_name(engine::ScreenObject& screen, const std::string& name,
                                      engine::Vec3 position, engine::Vec2 size) {
  // The text is created empty and handed to SetSplashName, which sits on the text's own object, so
  // the pointer and its target share one owner.
  auto& text = add_body_text(screen, name, "", position, size, 56.0f);
  text.set_bold(true);
  text.object().add_component<SetSplashName>().Name = &text;
  return text.object();
}

// The references stored here are plain pointers to objects created through the scene. Nothing is
// caught, so an exception from a builder or the wiring check leaves through this function with the
// tree already partly built.
void build_main_scene(engine::Scene& scene) {
  auto& canvas = scene.add_root("canvas");
  canvas.set_size(kCanvasSize);
  // SetGameName gets its lists once every area has added its buttons and titles.
  auto& theme_object = canvas.add_child("theme");
  // Zero size, as this object only carries a component and has nothing to draw; the controller
  // objects below do the same.
  theme_object.set_size({0.0f, 0.0f});

  std::array<engine::ScreenObject*, 14> screens{};
  for (std::size_t i = 0; i < screens.size(); ++i) {
    // Index 0 becomes s1 and index 13 becomes s14; header and title names are built from these.
    auto& screen = canvas.add_child("s" + std::to_string(i + 1));
    screen.set_size(kCanvasSize);
    screen.add_image().set_color(style::kBackground);
    add_panel(screen, screen.name() + "Header",
              {0.0f, (kCanvasSize.y - kHeaderHeight) / 2.0f, 0.0f}, {kCanvasSize.x, kHeaderHeight},
              style::kHeader);
    // Only s1 starts active, so the start screen shows first.
    screen.set_active(i == 0);
    screens[i] = &screen;
  }

  // Over every screen: the banner's backdrop at the top edge and the saved notice.
  auto& back_ads = canvas.add_child("backAds");
  // Subtracting 85, half the strip's height of 170, from half the canvas height puts the strip's
  // top edge on the canvas's top edge.
  back_ads.set_local_position({0.0f, kCanvasSize.y / 2.0f - 85.0f, 0.0f});
  back_ads.set_size({kCanvasSize.x, 170.0f});
  back_ads.add_image().set_color(kBannerBackColor);
  back_ads.set_active(false);

  auto& toast = canvas.add_child("toast");
  toast.set_local_position({0.0f, -700.0f, 0.0f});
  toast.set_size({760.0f, 100.0f});
  toast.add_image().set_color(kToastColor);
  auto& toast_text = toast.add_text();
  toast_text.set_color(engine::Color::white());
  toast_text.set_font_size(44.0f);
  toast.set_active(false);
  // The failure notice: the saved notice's place and style, an object of its own.
  auto& save_failed = canvas.add_child("saveFailed");
  // Position, size and text style are read back from the toast, so it must be set up first, and
  // later changes to it carry over here.
  save_failed.set_local_position(toast.local_position());
  save_failed.set_size(toast.size());
  save_failed.add_image().set_color(kToastColor);
  auto& save_failed_text = save_failed.add_text();
  save_failed_text.set_color(toast_text.color());
  save_failed_text.set_font_size(toast_text.font_size());
  save_failed.set_active(false);

  // The controllers live on objects of their own, so hiding a screen never stops their
  // sequences.
  auto& menu_object = canvas.add_child("mainMenu");
  menu_object.set_size({0.0f, 0.0f});
  auto& menu = menu_object.add_component<MainMenu>();
  auto& back_object = canvas.add_child("backHandler");
  back_object.set_size({0.0f, 0.0f});
  auto& back = back_object.add_component<backAndroid1>();
  auto& loader_object = canvas.add_child("sceneLoader");
  loader_object.set_size({0.0f, 0.0f});
  auto& loader = loader_object.add_component<load_notad>();
  // The app's inert components live with the controllers: none has behaviour of its own.
  loader_object.add_component<load_scene>();
  menu_object.add_component<MyAppStart>();
  menu_object.add_component<ad>();
  menu_object.add_component<ShowInterstitialScript>();

  // The screens must be filled before this, because the builders look them up by number and throw
  // on an empty slot.
  MainSceneLayout layout{scene, canvas, menu, back, loader, screens, {}};
  build_start_screen(layout);
  build_home_screen(layout);

  // s11 carries the install progress that the gate and the owed rewarded video run: a track,
  // the bar over it and a highlight along the bar's top, filled together.
  auto& s11 = layout.screen(11);
  add_panel(s11, "loadingTrack", {0.0f, 60.0f, 0.0f}, {820.0f, 80.0f}, style::kTrack);
  auto& loading_image = s11.add_child("loadingImage");
  // The bar shares the track's centre and is 20 smaller each way, which leaves a border of 10 all
  // round.
  loading_image.set_local_position({0.0f, 60.0f, 0.0f});
  loading_image.set_size({800.0f, 60.0f});
  loading_image.add_image().set_color(style::kCaptionText);
  loading_image.image()->set_fill_amount(0.0f);
  auto& loading_image_text = s11.add_child("loadingImageText");
  // The highlight covers 74 to 86, inside the bar's 30 to 90, so it ends 4 below the bar's top
  // edge.
  loading_image_text.set_local_position({0.0f, 80.0f, 0.0f});
  loading_image_text.set_size({800.0f, 12.0f});
  loading_image_text.add_image().set_color({1.0f, 1.0f, 1.0f, 0.45f});
  loading_image_text.image()->set_fill_amount(0.0f);
  auto& install = add_labelled_button(layout, s11, "btnInstall", texts::local(texts::kInstall),
                                      {0.0f, -300.0f, 0.0f});
  // The layout keeps whole objects, while MainMenu below mostly receives their image, text or
  // button components.
  layout.loadingImage = &loading_image;
  layout.loadingImageText = &loading_image_text;
  layout.btnInstall = &install;
  layout.backAds = &back_ads;
  layout.toast = &toast;
  layout.save_failed = &save_failed;
  layout.theme.Loading = loading_image.image();

  // Needs build_start_screen to have run, since that call sets layout.LoadingText, which is
  // dereferenced here.
  menu.LoadingText = layout.LoadingText->text();
  menu.backAds = &back_ads;
  menu.loadingImage = loading_image.image();
  menu.loadingImageText = loading_image_text.image();
  menu.btnInstall = install.button();
  // Each member sN takes screens[N - 1]; a slip in this list would go unnoticed by the wiring
  // check, which tests only for null.
  menu.s1 = screens[0];
  menu.s2 = screens[1];
  menu.s3 = screens[2];
  menu.s4 = screens[3];
  menu.s5 = screens[4];
  menu.s6 = screens[5];
  menu.s7 = screens[6];
  menu.s8 = screens[7];
  menu.s9 = screens[8];
  menu.s10 = screens[9];
  menu.s11 = screens[10];
  menu.s12 = screens[11];
  menu.s13 = screens[12];
  menu.s14 = screens[13];
  // The text was added to the toast object itself, so its object() is the whole notice, backdrop
  // included.
  menu.toast = toast.text();
  menu.failed_toast = save_failed.text();

  // The back key returns to the main menu from anywhere.
  back.NumberScene = screens[1];
  // Same numbering as the menu's list: both must name the same objects.
  back.s1 = screens[0];
  back.s2 = screens[1];
  back.s3 = screens[2];
  back.s4 = screens[3];
  back.s5 = screens[4];
  back.s6 = screens[5];
  back.s7 = screens[6];
  back.s8 = screens[7];
  back.s9 = screens[8];
  back.s10 = screens[9];
  back.s11 = screens[10];
  back.s12 = screens[11];
  back.s13 = screens[12];
  back.s14 = screens[13];

  // The layout's install controls and overlays are set by now, so the area builders can use them.
  add_catalogue_screens(layout);
  add_skin_screens(layout);
  // The rating dialog comes before the install screens: the progress opens it when it ends.
  add_engagement_controls(layout);
  add_install_screens(layout);
  add_advertising_controls(layout);

  add_theme(theme_object, layout.theme);
  // Applied to the canvas once its tree is complete, so the area builders' objects are already
  // under it.
  apply_reading_direction(canvas);
  check_wiring(menu, back);
}

}  // namespace app
