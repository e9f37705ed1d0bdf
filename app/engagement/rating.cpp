// The rating dialog.
#include "app/engagement/rating.hpp"

#include "engine/core/screen_object.hpp"
#include "platform/device.hpp"
#include "platform/services.hpp"

namespace app {
namespace {

// Runs the rating dialog by showing and hiding its elements. Star handlers go through rate, which
// lights the stars first and then swaps the close and store buttons; Stars passes false for
// `exactly` and starsactive passes true. Null elements are skipped, so a layout may leave
// references unset.
template <typename Element>
void set_shown(Element* element, bool shown) {
  if (element) {
    element->object().set_active(shown);
  }
}

enum class Offer { Close, Store };

// Close handlers hide the store button, then show the close button; store handlers the reverse.
void offer(const StarButtons& b, Offer what) {
  if (what == Offer::Close) {
    set_shown(b.market, false);
    set_shown(b.close, true);
  } else {
    set_shown(b.close, false);
    set_shown(b.market, true);
  }
}

// Lights the first `count` filled stars in ascending order; with `exactly`, puts out the rest.
void light(const StarButtons& b, int count, bool exactly) {
  // Order matters: index i holds star i + 1. A count of 3 lights indexes 0 to 2 and, with
  // `exactly`, puts out 3 and 4.
  engine::Button* filled[] = {b.button11, b.button22, b.button33, b.button44, b.button55};
  for (int i = 0; i < 5; ++i) {
    if (i < count) {
      set_shown(filled[i], true);
    } else if (exactly) {
      set_shown(filled[i], false);
    }
  }
}

void rate(const StarButtons& b, int stars, bool exactly) {
  light(b, stars, exactly);
  offer(b, stars <= 3 ? Offer::Close : Offer::Store);
}

}  // namespace

std::string store_page_link() {
  return "market://details?id=" + platform::device().package_identifier();
}

void open_store_page() {
  platform::device().open_url(store_page_link());
}

void Rat::on_create() {
  // The callback holds a bare `this`, so it relies on the component still existing when the half
  // second is over.
  invoke_after(0.5, [this] { startRate(); });
}

void Rat::startRate() {
  set_shown(rat, true);
}

void CloseRat::CloseRate() {
  set_shown(rat, false);
  set_shown(grey, false);
}

void CloseRat::Open() {
  open_store_page();
}

void CloseRatImage::CloseRate() {
  set_shown(rat, false);
}

void CloseRatImage::Open() {
  open_store_page();
}

void Stars::on_create() {
  // Both offers stay hidden until a star is chosen, when offer shows one of them. button1 to
  // button5 are not touched and keep the layout's state.
  for (engine::Button* b : {close, market, button11, button22, button33, button44, button55}) {
    set_shown(b, false);
  }
}

void Stars::Close1() {
  rate(*this, 1, false);
}
void Stars::Close2() {
  rate(*this, 2, false);
}
void Stars::Close3() {
  rate(*this, 3, false);
}
void Stars::Market1() {
  rate(*this, 4, false);
}
void Stars::Market2() {
  rate(*this, 5, false);
}

void starsactive::Close11() {
  rate(*this, 1, true);
}
void starsactive::Close22() {
  rate(*this, 2, true);
}
void starsactive::Close33() {
  rate(*this, 3, true);
}
void starsactive::Market11() {
  rate(*this, 4, true);
}
void starsactive::Market22() {
  rate(*this, 5, true);
}

}  // namespace app
