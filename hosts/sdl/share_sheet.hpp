// The desktop's share sheet: what a phone's share chooser shows when the app shares its store
// link, drawn by the host over the scene: the chooser's title, the shared text, "Copy link" (to
// the clipboard) and "Close". The picture is a pure function of the sheet's state, so layout,
// hit testing and texts are tested without a window.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/elements.hpp"
#include "engine/core/math.hpp"
#include "engine/core/result.hpp"
#include "hosts/sdl/picture.hpp"

namespace engine {
class Scene;
}

namespace desktop {

// What a point does when tapped while the sheet is open.
enum class ShareSheetControl {
  None,      // the sheet is closed: the scene gets the pointer
  Blocker,   // on the panel, and nothing happens
  Dismiss,   // beside the panel, over the dimmed app: closes the sheet, as on a phone
  CopyLink,  // puts the shared text on the clipboard
  Close,
};

// What is on the sheet.
struct ShareSheetState {
  enum class Copy { NotYet, Copied, Failed };
  std::string text;
  std::string title;
  Copy copy = Copy::NotYet;
  std::string copy_error;  // why the clipboard refused the text
  // The phone's system language, which the sheet speaks (sheet_texts.hpp).
  std::string language;
};

using ShareSheetPart = PicturePart<ShareSheetControl>;
using ShareSheetPicture = Picture<ShareSheetControl>;

// The most of the shared text that the sheet shows; the clipboard always gets all of it.
inline constexpr std::size_t kShownTextBytes = 300;

// A dimmed app under a bottom panel with the title, the text, a status line after a copy, and
// the two buttons.
ShareSheetPicture share_sheet_picture(const ShareSheetState& state);
// Hit tests: control_at and find_part of picture.hpp.
// The text as the sheet shows it: cut on a character boundary with "…" past kShownTextBytes.
std::string shown_text(const std::string& text);

// Adds the picture to `layer` as root objects named as the parts, for the renderer to draw over
// the scene; parts with a control get a button, so the renderer can draw one pressed.
void add_to_layer(const ShareSheetPicture& picture, engine::Scene& layer);

// The sheet over a running app: opened by the share chooser, takes the pointer and the back key
// while open, copies through the host's clipboard.
class ShareSheet : public SheetPointer<ShareSheet, ShareSheetControl> {
 public:
  using Clipboard = std::function<engine::Result<void>(const std::string& text)>;
  explicit ShareSheet(Clipboard clipboard);

  // Told of every answer the person gives ("share.copy", "share.close"), for the log.
  std::function<void(const std::string& answer)> on_answer;

  // Shows the text; a share made while one is shown replaces it, as a new chooser would.
  void open(std::string text, std::string title);
  bool is_open() const { return state_.has_value(); }
  const std::optional<ShareSheetState>& state() const { return state_; }
  ShareSheetPicture picture() const;

  // The back key closes the sheet, as on a phone; true when the sheet took it.
  bool back_key();

 private:
  friend class SheetPointer<ShareSheet, ShareSheetControl>;
  void act(ShareSheetControl control);
  void close();

  Clipboard clipboard_;
  std::optional<ShareSheetState> state_;
};

// SDL's clipboard (needs SDL's video subsystem); its error text when it refuses.
engine::Result<void> sdl_clipboard(const std::string& text);

}  // namespace desktop
