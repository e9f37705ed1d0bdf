// The engagement controls of the main scene: the rating dialog over every screen (opened 0.5 s
// after the home screen is first shown, again from "Rate us", and by the install progress when
// it ends), sharing and the privacy policy on s2.
#include "app/engagement/rating.hpp"
#include "app/engagement/share.hpp"
#include "app/scenes/main_scene.hpp"
#include "app/scenes/scene_texts.hpp"

namespace app {
namespace {

namespace texts = scene_texts;

constexpr engine::Color kBackdropColor{0.0f, 0.0f, 0.0f, 0.6f};
constexpr engine::Color kPanelColor = engine::Color::rgb(0xf4, 0xec, 0xd8);
}  // namespace

void add_engagement_controls(MainSceneLayout& layout) {
  auto& menu = layout.screen(2);

  // The dialog: backdrop and panel sit on the canvas after the screens, so they draw on top.
  auto& grey = layout.canvas.add_child("grey");
  grey.set_size(kCanvasSize);
  grey.add_image().set_color(kBackdropColor);
  grey.set_active(false);
  auto& rat = layout.canvas.add_child("rat");
  rat.set_size({900.0f, 780.0f});
  rat.add_image().set_color(kPanelColor);
  rat.set_active(false);
  auto& question = rat.add_child("ratTitle");
  question.set_local_position({0.0f, 255.0f, 0.0f});
  question.set_size({820.0f, 170.0f});
  auto& question_text = question.add_text(texts::local(texts::kRateQuestion));
  question_text.set_font_size(48.0f);
  question_text.set_bold(true);
  question_text.set_color(style::kPlainTitle);
  layout.theme.Title.push_back(&question_text);
  layout.rating_panel = &rat;
  layout.rating_backdrop = &grey;

  auto& stars = rat.add_component<starsactive>();
  const char* const handlers[] = {"starsactive.Close11", "starsactive.Close22",
                                  "starsactive.Close33", "starsactive.Market11",
                                  "starsactive.Market22"};
  engine::Button** empty[] = {&stars.button1, &stars.button2, &stars.button3, &stars.button4,
                              &stars.button5};
  engine::Button** filled[] = {&stars.button11, &stars.button22, &stars.button33, &stars.button44,
                               &stars.button55};
  const StarRow row = add_star_row(rat, 70.0f);
  for (int i = 0; i < 5; ++i) {
    *empty[i] = row.empty[i];
    // A lit star lies over its star and answers a tap the same way.
    *filled[i] = row.lit[i];
    (*empty[i])->add_binding(layout.binding(handlers[i], stars));
    (*filled[i])->add_binding(layout.binding(handlers[i], stars));
    (*filled[i])->object().set_active(false);
  }
  auto& closer = rat.add_component<CloseRat>();
  closer.rat = rat.image();
  closer.grey = grey.image();
  // The store button and the close button share a place: the stars show one of them.
  auto& close =
      add_labelled_button(layout, rat, "close", texts::local(texts::kClose), {0.0f, -120.0f, 0.0f});
  close.button()->add_binding(layout.binding("CloseRat.CloseRate", closer));
  close.set_active(false);
  stars.close = close.button();
  auto& market = add_labelled_button(layout, rat, "market", texts::local(texts::kRateInStore),
                                     {0.0f, -120.0f, 0.0f});
  market.button()->add_binding(layout.binding("CloseRat.Open", closer));
  market.set_active(false);
  stars.market = market.button();
  auto& later = add_labelled_button(layout, rat, "btnRateLater", texts::local(texts::kNotNow),
                                    {0.0f, -290.0f, 0.0f}, kSmallButtonSize);
  later.button()->add_binding(layout.binding("CloseRat.CloseRate", closer));

  // The dialog opens by itself half a second after the home screen is first shown...
  auto& prompt = menu.add_child("ratePrompt");
  prompt.add_component<Rat>().rat = rat.image();
  // ...and again from the home screen's button.
  auto& rate = add_labelled_button(layout, menu, "btnRate", texts::local(texts::kRateUs),
                                   {-195.0f, -485.0f, 0.0f}, kHalfButtonSize);
  rate.button()->add_binding(layout.binding("Rat.startRate", *prompt.get_component<Rat>()));

  auto& share = add_labelled_button(layout, menu, "btnShare", texts::local(texts::kShare),
                                    {195.0f, -485.0f, 0.0f}, kHalfButtonSize);
  share.button()->add_binding(layout.binding("Share.OnShareClicked", share.add_component<Share>()));
  auto& policy = add_labelled_button(layout, menu, "btnPolicy", texts::local(texts::kPrivacyPolicy),
                                     {0.0f, -635.0f, 0.0f});
  policy.button()->add_binding(
      layout.binding("OpenPolicy.Click", policy.add_component<OpenPolicy>()));
}

}  // namespace app
