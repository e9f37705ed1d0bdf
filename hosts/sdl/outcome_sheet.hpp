// The desktop's outcome sheets: how a hand-off to the outside world ended, drawn by the host
// over the app as the share sheet is: an add-on installed into the game (and which install got
// it), already installed, refused (with the reason), no game found (where the file was saved,
// with "Open folder" and "Copy path"), or a link no program opened (with "Copy link"); and,
// where the game is installed more than once, which install an add-on goes into. The picture is a
// pure function of the sheet's state, so layout, hit testing and texts are tested without a window.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/core/result.hpp"
#include "hosts/core/game_folder.hpp"
#include "hosts/sdl/outcome_texts.hpp"
#include "hosts/sdl/picture.hpp"

namespace engine {
class Scene;
}

namespace desktop {

enum class OutcomeControl {
  None,
  Blocker,  // on the panel, and nothing happens
  Dismiss,  // beside the panel: closes the sheet, as on a phone
  Close,
  CopyLink,
  CopyPath,
  OpenFolder,
  // The installs of the game to choose from, top to bottom.
  Choose0,
  Choose1,
  Choose2,
  Choose3,
};
// How many installs the chooser lists (the first ones found).
inline constexpr std::size_t kMostChoices = 4;

struct OutcomeSheetState {
  enum class Kind { Installed, AlreadyInstalled, Refused, NoGame, LinkFailed, ChooseGame };
  Kind kind = Kind::Installed;
  std::string language;
  std::string title;
  std::string body;
  std::string boxed;  // the path or the link, shown in a box and copied whole
  std::vector<OutcomeControl> buttons;
  std::string status;  // after a copy or an open: what happened
  bool status_failed = false;
  // ChooseGame: the add-on's file and the installs, one Choose button each.
  std::string file;
  std::vector<hosts::GameInstall> installs;
};

using OutcomeSheetPart = PicturePart<OutcomeControl>;
using OutcomeSheetPicture = Picture<OutcomeControl>;

OutcomeSheetPicture outcome_sheet_picture(const OutcomeSheetState& state);
void add_to_layer(const OutcomeSheetPicture& picture, engine::Scene& layer);

class OutcomeSheet : public SheetPointer<OutcomeSheet, OutcomeControl> {
 public:
  using Clipboard = std::function<engine::Result<void>(const std::string& text)>;
  using FolderOpener = std::function<engine::Result<void>(const std::string& folder)>;
  OutcomeSheet(Clipboard clipboard, FolderOpener open_folder);

  // Told of every answer the person gives ("outcome.copy-path", "outcome.close"), for the log.
  std::function<void(const std::string& answer)> on_answer;

  // The person picked an install for `file` (ChooseGame); the sheet then closes.
  std::function<void(const std::string& file, const hosts::GameInstall& install)> on_choose;

  // `install`: the one that got the pack, named with its folder.
  void show_installed(const std::string& language, const packs::ImportReport& report,
                      const std::optional<hosts::GameInstall>& install = std::nullopt);
  void show_refused(const std::string& language, const packs::Refusal& refusal);
  // `saved` is the add-on's copy; `no_handler`: no program took it either.
  void show_no_game(const std::string& language, const std::string& saved, bool no_handler);
  void show_link_failed(const std::string& language, const std::string& url);
  // The folder of the no-game sheet could not be opened (no file manager, or it gave up): the
  // sheet becomes the Copy path sheet, saying so. Nothing when another sheet is shown.
  void folder_not_opened();
  void show_choose_game(const std::string& language, const std::string& file,
                        const std::vector<hosts::GameInstall>& installs);

  bool is_open() const { return state_.has_value(); }
  const std::optional<OutcomeSheetState>& state() const { return state_; }
  OutcomeSheetPicture picture() const;

  bool back_key();

 private:
  friend class SheetPointer<OutcomeSheet, OutcomeControl>;
  void show(OutcomeSheetState state);
  void act(OutcomeControl control);

  Clipboard clipboard_;
  FolderOpener open_folder_;
  std::optional<OutcomeSheetState> state_;
};

}  // namespace desktop
