// The outcome sheets' pictures, hit testing and answers.
#include "hosts/sdl/outcome_sheet.hpp"

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <string_view>
#include <utility>

#include "engine/core/scene.hpp"
#include "engine/core/screen_object.hpp"
#include "hosts/sdl/sheet_texts.hpp"

namespace desktop {
namespace {

using engine::Color;

// Builds the outcome sheet as a list of parts on a canvas and carries its state from one of the
// show methods to the person's answer. Each show method fills an OutcomeSheetState and passes it
// to show(), which replaces the old one. picture() lays the current state out from scratch on each
// call, so a changed status or button list appears in the next picture. act() carries out a chosen
// control and reports it through on_answer, and an install picked goes to on_choose. An empty
// state_ means the sheet is closed, and act() must not be called then.
constexpr float kWidth = kPictureCanvasWidth;
// The title's band tells the outcome at a glance: green installed, grey already there, red
// refused, amber where the person has something left to do.
constexpr Color kInstalled = Color::rgb(0x1E, 0x8E, 0x3E);
constexpr Color kAlready = Color::rgb(0x5F, 0x63, 0x68);
constexpr Color kRefused = Color::rgb(0xC5, 0x22, 0x1F);
constexpr Color kAttention = Color::rgb(0xE3, 0x74, 0x00);

// Also the y of the panel's top edge, as y grows upwards here: parts hang from it by an offset, so
// the band, centred 12 below and 24 high, spans 876 to 900.
constexpr float kPanelHeight = 900.0f;
constexpr float kMargin = 60.0f;

Color band_colour(OutcomeSheetState::Kind kind) {
  switch (kind) {
    case OutcomeSheetState::Kind::Installed:
      return kInstalled;
    case OutcomeSheetState::Kind::AlreadyInstalled:
      return kAlready;
    case OutcomeSheetState::Kind::Refused:
      return kRefused;
    case OutcomeSheetState::Kind::NoGame:
    case OutcomeSheetState::Kind::LinkFailed:
    case OutcomeSheetState::Kind::ChooseGame:
      return kAttention;
  }
  // Reached only by a value outside the enumeration, which is given the amber too.
  return kAttention;
}

// Relies on Choose0 to Choose3 being consecutive enumerators, so that Choose2 gives 2. Pass only
// one of those four: for an enumerator before Choose0 the unsigned subtraction would wrap round to
// a huge index.
std::size_t choice_index(OutcomeControl control) {
  return static_cast<std::size_t>(control) - static_cast<std::size_t>(OutcomeControl::Choose0);
}

// The inverse of choice_index; the index must be 0 to 3 to land on a Choose control.
OutcomeControl choice_control(std::size_t index) {
  return static_cast<OutcomeControl>(static_cast<std::size_t>(OutcomeControl::Choose0) + index);
}

// The Choose controls get no text from here, as their rows are labelled with the install's name
// and folder where the picture is built.
std::string button_text(const OutcomeTexts& t, OutcomeControl control) {
  switch (control) {
    case OutcomeControl::Close:
      return t.close;
    case OutcomeControl::CopyLink:
      return t.copy_link;
    case OutcomeControl::CopyPath:
      return t.copy_path;
    case OutcomeControl::OpenFolder:
      return t.open_folder;
    default:
      return "";
  }
}

std::string button_name(OutcomeControl control) {
  switch (control) {
    case OutcomeControl::Close:
      return "outcomeClose";
    case OutcomeControl::CopyLink:
      return "outcomeCopyLink";
    case OutcomeControl::CopyPath:
      return "outcomeCopyPath";
    case OutcomeControl::OpenFolder:
      return "outcomeOpenFolder";
    case OutcomeControl::Choose0:
    case OutcomeControl::Choose1:
    case OutcomeControl::Choose2:
    case OutcomeControl::Choose3:
      return "outcomeChoose" + std::to_string(choice_index(control));
    default:
      return "outcomeButton";
  }
}

}  // namespace

// Depends on nothing but the state and the texts of its language, and keeps no picture between
// calls. Parts that act() can answer carry a control.
OutcomeSheetPicture outcome_sheet_picture(const OutcomeSheetState& state) {
  const OutcomeTexts& texts = outcome_texts(state.language);
  // The sheet's own sentences read in the direction of the phone's language; a path or a link
  // in its box reads left to right.
  const engine::TextDirection direction = sheet_direction(state.language);
  OutcomeSheetPicture picture;
  // Apart from the choice rows, up to five parts are added below and one for each button. The show
  // methods set at most three buttons, which leaves four of the 12 for the backdrop; raise the
  // number when adding parts.
  picture.reserve(
      12 + kMostChoices);  // `add` hands out references that must stay valid while they are filled
  const float inner = kWidth - 2.0f * kMargin;
  const float top = kPanelHeight;
  auto add = [&](std::string name, engine::Vec2 centre, engine::Vec2 size) -> OutcomeSheetPart& {
    OutcomeSheetPart& part = picture.emplace_back();
    part.name = std::move(name);
    part.centre = centre;
    part.size = size;
    part.direction = direction;
    return part;
  };

  add_sheet_backdrop(picture, "outcome", kPanelHeight, direction);

  OutcomeSheetPart& band = add("outcomeBand", {kWidth / 2.0f, top - 12.0f}, {kWidth, 24.0f});
  band.fill = band_colour(state.kind);

  OutcomeSheetPart& title = add("outcomeTitle", {kWidth / 2.0f, top - 100.0f}, {inner, 90.0f});
  title.text = state.title;
  title.text_color = band_colour(state.kind);
  title.font_size = 52.0f;
  title.bold = true;

  const bool boxed = !state.boxed.empty();
  const bool choosing = state.kind == OutcomeSheetState::Kind::ChooseGame;
  // The body's place depends on what follows it. With a box it spans 515 to 745 and so ends above
  // the box, whose top is at 485; with neither box nor choices it may reach down to 375.
  OutcomeSheetPart& body = add("outcomeBody",
                               {kWidth / 2.0f, top - (choosing ? 230.0f
                                                      : boxed  ? 270.0f
                                                               : 340.0f)},
                               {inner, choosing ? 170.0f
                                       : boxed  ? 230.0f
                                                : 370.0f});
  body.text = state.body;
  body.text_color = sheet_colour::kInk;
  body.font_size = 38.0f;

  if (boxed) {
    OutcomeSheetPart& box = add("outcomeBoxed", {kWidth / 2.0f, top - 500.0f}, {inner, 170.0f});
    box.fill = sheet_colour::kTextBox;
    box.text = state.boxed;
    box.text_color = sheet_colour::kInk;
    box.font_size = 32.0f;
    box.direction = engine::TextDirection::LeftToRight;
  }

  if (!state.status.empty()) {
    OutcomeSheetPart& status = add("outcomeStatus", {kWidth / 2.0f, top - 640.0f}, {inner, 70.0f});
    status.text = state.status;
    status.text_color = state.status_failed ? sheet_colour::kFailureInk : sheet_colour::kMutedInk;
    status.font_size = 32.0f;
  }

  // The installs to choose from, one row each, the folder under the launcher's name.
  if (choosing) {
    // Each row carries the Choose control of its own index into installs, which act() turns back
    // into the install. The rows must therefore keep the order of that list.
    for (std::size_t i = 0; i < state.installs.size() && i < kMostChoices; ++i) {
      const hosts::GameInstall& install = state.installs[i];
      OutcomeSheetPart& row =
          add("outcomeChoose" + std::to_string(i),
              {kWidth / 2.0f, top - 400.0f - static_cast<float>(i) * 105.0f}, {inner, 95.0f});
      row.fill = i == 0 ? sheet_colour::kAccent : sheet_colour::kSecondaryButton;
      row.text = install_name(state.language, install) + ": " + install.folder.string();
      row.text_color = i == 0 ? Color::white() : sheet_colour::kInk;
      row.font_size = 30.0f;
      row.control = choice_control(i);
    }
  }

  // The buttons share one row, the main one first and coloured.
  const std::size_t count = state.buttons.size();
  const float gap = 30.0f;
  // Three buttons share the inner width less two gaps of 30, so each gets (inner - 60) / 3. No
  // buttons is a case of its own, because count - 1 would wrap round on an unsigned 0 and the
  // division would be by zero.
  const float width =
      count == 0 ? inner
                 : (inner - gap * static_cast<float>(count - 1)) / static_cast<float>(count);
  for (std::size_t i = 0; i < count; ++i) {
    const OutcomeControl control = state.buttons[i];
    OutcomeSheetPart& button = add(
        button_name(control),
        {kMargin + width / 2.0f + static_cast<float>(i) * (width + gap), 110.0f}, {width, 130.0f});
    // A lone button, such as Close on the refused sheet, has nothing to stand out from and stays
    // in the secondary colour.
    const bool main = i == 0 && count > 1;
    button.fill = main ? sheet_colour::kAccent : sheet_colour::kSecondaryButton;
    button.text = button_text(texts, control);
    button.text_color = main ? Color::white() : sheet_colour::kInk;
    button.bold = main;
    // Three buttons are narrower than two, so their text is set smaller.
    button.font_size = count > 2 ? 36.0f : 44.0f;
    button.control = control;
  }
  return picture;
}

void add_to_layer(const OutcomeSheetPicture& picture, engine::Scene& layer) {
  add_sheet_to_layer(picture, layer);
}

OutcomeSheet::OutcomeSheet(Clipboard clipboard, FolderOpener open_folder)
    : clipboard_(std::move(clipboard)), open_folder_(std::move(open_folder)) {}

// Replaces a sheet that is still open without reporting an answer for it. The press and the focus
// are dropped as well, since they belong to the old sheet's controls and could otherwise act on
// the new one.
void OutcomeSheet::show(OutcomeSheetState state) {
  state_ = std::move(state);
  cancel();
  forget_focus();
}

void OutcomeSheet::show_installed(const std::string& language, const packs::ImportReport& report,
                                  const std::optional<hosts::GameInstall>& install) {
  const OutcomeTexts& t = outcome_texts(language);
  OutcomeSheetState s;
  s.language = language;
  if (report.already_installed()) {
    s.kind = OutcomeSheetState::Kind::AlreadyInstalled;
    s.title = t.already_title;
    s.body = already_text(language, report);
  } else {
    // One upgraded pack is enough for the title to speak of an update, even when others in the
    // report are new.
    const bool updated =
        std::any_of(report.packs.begin(), report.packs.end(), [](const packs::ImportedPack& p) {
          return p.state == packs::ImportedPack::State::Upgraded;
        });
    s.kind = OutcomeSheetState::Kind::Installed;
    s.title = updated ? t.updated_title : t.installed_title;
    s.body = installed_text(language, report);
  }
  if (install) {
    s.body += " " + std::string(game_texts(language).where);
    const std::string where = install_name(language, *install);
    // The text for where the packs went must hold the {install} placeholder in every language, as
    // the position found goes straight into replace.
    const auto at = s.body.find("{install}");
    s.body.replace(at, std::string_view("{install}").size(), where);
    s.boxed = install->folder.string();
  }
  s.buttons = {OutcomeControl::Close};
  show(std::move(s));
}

void OutcomeSheet::show_refused(const std::string& language, const packs::Refusal& refusal) {
  OutcomeSheetState s;
  s.language = language;
  s.kind = OutcomeSheetState::Kind::Refused;
  s.title = outcome_texts(language).refused_title;
  s.body = refused_text(language, refusal);
  s.buttons = {OutcomeControl::Close};
  show(std::move(s));
}

void OutcomeSheet::show_no_game(const std::string& language, const std::string& saved,
                                bool no_handler) {
  const OutcomeTexts& t = outcome_texts(language);
  OutcomeSheetState s;
  s.language = language;
  s.kind = OutcomeSheetState::Kind::NoGame;
  s.title = t.no_game_title;
  // The sentence about the missing handler is joined in only when no_handler is set; the last one
  // introduces the path shown in the box.
  s.body = t.no_game + (no_handler ? " " + t.no_handler : std::string()) + " " +
           game_texts(language).start_launcher + " " + t.saved_here;
  // act() works from this path: CopyPath copies it whole, and OpenFolder opens the folder that
  // contains it.
  s.boxed = saved;
  s.buttons = {OutcomeControl::OpenFolder, OutcomeControl::CopyPath, OutcomeControl::Close};
  show(std::move(s));
}

void OutcomeSheet::show_link_failed(const std::string& language, const std::string& url) {
  const OutcomeTexts& t = outcome_texts(language);
  OutcomeSheetState s;
  s.language = language;
  s.kind = OutcomeSheetState::Kind::LinkFailed;
  s.title = t.link_title;
  s.body = t.link_failed;
  // The link must go in the box, because CopyLink copies whatever the box holds.
  s.boxed = url;
  s.buttons = {OutcomeControl::CopyLink, OutcomeControl::Close};
  show(std::move(s));
}

// Does nothing once the sheet has closed or shows another outcome, so a failure reported late
// cannot alter an unrelated sheet.
void OutcomeSheet::folder_not_opened() {
  if (!state_ || state_->kind != OutcomeSheetState::Kind::NoGame) {
    return;
  }
  // With this button gone CopyPath comes first, so the next picture draws it as the main one.
  std::erase(state_->buttons, OutcomeControl::OpenFolder);
  state_->status = outcome_texts(state_->language).no_file_manager;
  state_->status_failed = true;
}

void OutcomeSheet::show_choose_game(const std::string& language, const std::string& file,
                                    const std::vector<hosts::GameInstall>& installs) {
  const GameTexts& g = game_texts(language);
  OutcomeSheetState s;
  s.language = language;
  s.kind = OutcomeSheetState::Kind::ChooseGame;
  s.title = g.choose_title;
  s.body = g.choose_body;
  // The sentence names only the file, while the full path is kept in the state for on_choose.
  const std::string name = std::filesystem::path(file).filename().string();
  s.body.replace(s.body.find("{file}"), std::string_view("{file}").size(), name);
  s.file = file;
  // Installs beyond kMostChoices are dropped and the caller's order is kept, so the first one
  // given gets the highlighted row.
  s.installs.assign(installs.begin(), installs.begin() + static_cast<std::ptrdiff_t>(std::min(
                                                             installs.size(), kMostChoices)));
  s.buttons = {OutcomeControl::Close};
  show(std::move(s));
}

OutcomeSheetPicture OutcomeSheet::picture() const {
  return state_ ? outcome_sheet_picture(*state_) : OutcomeSheetPicture{};
}

// False means the sheet was closed and the key was not used. When open, this is the same as
// pressing Close, on_answer included.
bool OutcomeSheet::back_key() {
  if (!state_) {
    return false;
  }
  act(OutcomeControl::Close);
  return true;
}

// Needs an open sheet, as state_ is read at once. Copying and opening a folder leave the sheet up
// with a status to show; closing and choosing empty state_, after which nothing of it may be read.
void OutcomeSheet::act(OutcomeControl control) {
  const OutcomeTexts& t = outcome_texts(state_->language);
  auto tell = [this](const std::string& answer) {
    if (on_answer) {
      on_answer(answer);
    }
  };
  switch (control) {
    case OutcomeControl::CopyLink:
    case OutcomeControl::CopyPath: {
      // Having no clipboard is treated as a failed copy, so it takes the same path: the status
      // shows the failure and on_answer gets, for example, "outcome.copy-link failed: no
      // clipboard".
      auto copied = clipboard_ ? clipboard_(state_->boxed)
                               : engine::Result<void>(engine::make_error("no clipboard"));
      state_->status = copied ? t.copied : t.copy_failed + copied.error().message;
      state_->status_failed = !copied;
      tell(std::string(control == OutcomeControl::CopyLink ? "outcome.copy-link"
                                                           : "outcome.copy-path") +
           (copied ? "" : " failed: " + copied.error().message));
      break;
    }
    case OutcomeControl::OpenFolder: {
      // A saved file /tmp/a/b opens the folder /tmp/a.
      const std::string folder = std::filesystem::path(state_->boxed).parent_path().string();
      auto opened = open_folder_ ? open_folder_(folder)
                                 : engine::Result<void>(engine::make_error("no file manager"));
      tell("outcome.open-folder " + folder + (opened ? "" : " failed: " + opened.error().message));
      if (opened) {
        // Wipes a message left by an earlier button, such as a failed copy, which would otherwise
        // seem to be about the folder.
        state_->status.clear();
        state_->status_failed = false;
      } else {
        folder_not_opened();
      }
      break;
    }
    case OutcomeControl::Close:
    case OutcomeControl::Dismiss:
      // Dismiss is reported as a close too, so a listener cannot tell the two apart.
      tell("outcome.close");
      state_.reset();
      cancel();
      break;
    case OutcomeControl::Choose0:
    case OutcomeControl::Choose1:
    case OutcomeControl::Choose2:
    case OutcomeControl::Choose3: {
      const std::size_t index = choice_index(control);
      // A choice without an install behind it is ignored: the sheet stays open and nothing is
      // reported.
      if (index >= state_->installs.size()) {
        break;
      }
      // The install and the file are copied out because the reset below destroys the state that
      // holds them. The sheet is closed before on_choose runs, so the callback may show a new
      // sheet; a reset after it would wipe that one out.
      const hosts::GameInstall install = state_->installs[index];
      const std::string file = state_->file;
      tell("outcome.choose " + install.folder.string());
      state_.reset();
      cancel();
      if (on_choose) {
        on_choose(file, install);
      }
      break;
    }
    case OutcomeControl::None:
    case OutcomeControl::Blocker:
      break;
  }
}

}  // namespace desktop
