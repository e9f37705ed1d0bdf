// The share sheet's picture, hit testing and answers; SDL only for the clipboard.
#include "hosts/sdl/share_sheet.hpp"

#include <SDL.h>

#include <utility>

#include "engine/core/scene.hpp"
#include "engine/core/screen_object.hpp"
#include "engine/render/layout.hpp"
#include "hosts/sdl/sheet_texts.hpp"

namespace desktop {
namespace {

using engine::Color;
using engine::render::kCanvasWidth;

// Lays the share sheet out as a list of parts and carries out the control that was chosen on it.
// open() fills the optional state, picture() builds the parts afresh from it, and act() either
// records a copy's outcome there or closes the sheet. The sheet is open exactly while that state
// holds a value, so closing means resetting it.
constexpr float kPanelHeight = 700.0f;
constexpr float kMargin = 60.0f;

}  // namespace

// The limit counts bytes, not characters, and the ellipsis comes on top of it. If byte 300 is the
// second half of a two-byte letter, the cut moves back to 299 and the whole letter is dropped.
std::string shown_text(const std::string& text) {
  if (text.size() <= kShownTextBytes) {
    return text;
  }
  std::size_t cut = kShownTextBytes;
  // Back to the first byte of a character: continuation bytes are 10xxxxxx.
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) {
    --cut;
  }
  return text.substr(0, cut) + "\u2026";
}

ShareSheetPicture share_sheet_picture(const ShareSheetState& state) {
  ShareSheetPicture picture;
  picture.reserve(8);  // `add` hands out references that must stay valid while they are filled
  const float inner = kCanvasWidth - 2.0f * kMargin;
  // Heights count up from the canvas bottom: the title's centre is at 700 - 90 = 610, and its 90
  // units of height span 565 to 655.
  const float top = kPanelHeight;  // the panel's top edge; the panel sits on the canvas bottom
  auto add = [&](std::string name, engine::Vec2 centre, engine::Vec2 size) -> ShareSheetPart& {
    ShareSheetPart& part = picture.emplace_back();
    part.name = std::move(name);
    part.centre = centre;
    part.size = size;
    return part;
  };

  add_sheet_backdrop(picture, "share", kPanelHeight, sheet_direction(state.language));

  ShareSheetPart& title = add("shareTitle", {kCanvasWidth / 2.0f, top - 90.0f}, {inner, 90.0f});
  title.text = state.title;
  title.text_color = sheet_colour::kInk;
  title.font_size = 52.0f;
  title.bold = true;

  // This reference is used again at the end, after the later add() calls, so the list must not
  // reallocate in between. Any new part has to fit in the reserved count together with the
  // backdrop's.
  ShareSheetPart& text = add("shareText", {kCanvasWidth / 2.0f, top - 290.0f}, {inner, 260.0f});
  text.fill = sheet_colour::kTextBox;
  text.text = shown_text(state.text);
  text.text_color = sheet_colour::kInk;
  text.font_size = 40.0f;

  // No status part exists until a copy was tried. Its place is kept free, so nothing shifts when
  // it appears: it spans 195 to 265, between the text box, which ends at 280, and the buttons,
  // which reach up to 175.
  if (state.copy != ShareSheetState::Copy::NotYet) {
    const bool copied = state.copy == ShareSheetState::Copy::Copied;
    ShareSheetPart& status =
        add("shareStatus", {kCanvasWidth / 2.0f, top - 470.0f}, {inner, 70.0f});
    status.text =
        copied ? sheet_text(SheetText::LinkCopied, state.language)
               : sheet_text(SheetText::CopyFailed, state.language, isolated(state.copy_error));
    status.text_color = copied ? sheet_colour::kMutedInk : sheet_colour::kFailureInk;
    status.font_size = 34.0f;
  }

  // Two buttons and three margins fill the width. On a canvas 1080 wide, inner is 960 and each
  // button 450, spanning 60 to 510 and 570 to 1020.
  const float button_width = (inner - kMargin) / 2.0f;
  const float button_y = 110.0f;
  ShareSheetPart& copy =
      add("shareCopy", {kMargin + button_width / 2.0f, button_y}, {button_width, 130.0f});
  copy.fill = sheet_colour::kAccent;
  copy.text = sheet_text(SheetText::CopyLink, state.language);
  copy.text_color = Color::white();
  copy.bold = true;
  copy.control = ShareSheetControl::CopyLink;

  ShareSheetPart& close =
      add("shareClose", {kCanvasWidth - kMargin - button_width / 2.0f, button_y},
          {button_width, 130.0f});
  close.fill = sheet_colour::kSecondaryButton;
  close.text = sheet_text(SheetText::Close, state.language);
  close.text_color = sheet_colour::kInk;
  close.control = ShareSheetControl::Close;
  // Runs once all parts are in, so the backdrop's get the direction too. The link's own direction
  // has to be set after this loop, or it would be overwritten.
  for (ShareSheetPart& part : picture) {
    part.direction = sheet_direction(state.language);
  }
  text.direction = engine::TextDirection::LeftToRight;  // the link
  return picture;
}

void add_to_layer(const ShareSheetPicture& picture, engine::Scene& layer) {
  add_sheet_to_layer(picture, layer);
}

ShareSheet::ShareSheet(Clipboard clipboard) : clipboard_(std::move(clipboard)) {}

// Emplacing a new state also drops the old copy status and error. The language is read once here,
// so a sheet keeps it until the next open().
void ShareSheet::open(std::string text, std::string title) {
  state_.emplace();
  state_->text = std::move(text);
  state_->title = std::move(title);
  state_->language = phone_language();
  // A press made on the sheet before, or its focus, does not carry over to the new one.
  cancel();
  forget_focus();
}

ShareSheetPicture ShareSheet::picture() const {
  return state_ ? share_sheet_picture(*state_) : ShareSheetPicture{};
}

// False means the sheet was closed and the key is still free for the caller to use.
bool ShareSheet::back_key() {
  if (!state_) {
    return false;
  }
  if (on_answer) {
    on_answer("share.close");
  }
  close();
  return true;
}

// CopyLink reads state_ without a check, so the sheet must be open. It stays open afterwards to
// show the status, and another copy overwrites the earlier outcome.
void ShareSheet::act(ShareSheetControl control) {
  switch (control) {
    case ShareSheetControl::CopyLink: {
      // Calling an empty std::function would throw, so a missing clipboard becomes an ordinary
      // failure, answered as "share.copy failed: no clipboard".
      auto copied = clipboard_ ? clipboard_(state_->text)
                               : engine::Result<void>(engine::make_error("no clipboard"));
      state_->copy = copied ? ShareSheetState::Copy::Copied : ShareSheetState::Copy::Failed;
      state_->copy_error = copied ? std::string() : copied.error().message;
      if (on_answer) {
        on_answer(copied ? "share.copy" : "share.copy failed: " + copied.error().message);
      }
      break;
    }
    case ShareSheetControl::Close:
    case ShareSheetControl::Dismiss:
      // Told before close(), so the listener still finds the sheet open and its state readable.
      if (on_answer) {
        on_answer("share.close");
      }
      close();
      break;
    case ShareSheetControl::None:
    case ShareSheetControl::Blocker:
      break;
  }
}

void ShareSheet::close() {
  state_.reset();
  cancel();
}

engine::Result<void> sdl_clipboard(const std::string& text) {
  // SDL returns 0 on success. The error text is fetched at once, as a later SDL call may replace
  // it.
  if (SDL_SetClipboardText(text.c_str()) != 0) {
    return engine::make_error(std::string("SDL_SetClipboardText: ") + SDL_GetError());
  }
  return {};
}

}  // namespace desktop
