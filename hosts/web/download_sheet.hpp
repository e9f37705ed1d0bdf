// The web host's download sheet: after the page downloaded an add-on or a skin pack, what the
// person does next: "Open the downloaded file to add it to Minecraft", which on a phone or a
// computer gives it to the game. Drawn as the desktop's outcome sheets are.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "hosts/sdl/outcome_sheet.hpp"
#include "hosts/sdl/picture.hpp"

namespace web {

// The sheet's words in the phone's language (the app's language rule).
const std::string& downloaded_title(const std::string& language);
const std::string& downloaded_body(const std::string& language);

class DownloadSheet : public desktop::SheetPointer<DownloadSheet, desktop::OutcomeControl> {
 public:
  std::function<void(const std::string& answer)> on_answer;

  void show(const std::string& language, const std::string& file_name);
  bool is_open() const { return state_.has_value(); }
  const std::optional<desktop::OutcomeSheetState>& state() const { return state_; }
  desktop::OutcomeSheetPicture picture() const;
  bool back_key();

 private:
  friend class desktop::SheetPointer<DownloadSheet, desktop::OutcomeControl>;
  void act(desktop::OutcomeControl control);

  std::optional<desktop::OutcomeSheetState> state_;
};

}  // namespace web
