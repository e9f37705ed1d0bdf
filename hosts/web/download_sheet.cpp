// The web host's download sheet.
#include "hosts/web/download_sheet.hpp"

#include "app/catalogue/language.hpp"

namespace web {
namespace {

// Fills the desktop's outcome sheet with translated words and the downloaded file's name, and
// reports when it is closed. show() stores the state, picture() draws from it, and act() clears it
// again; without a state the picture is empty.
const app::LocalisedTexts kTitle{
    .english = "Downloaded",
    .russian = "Файл загружен",
    .spanish = "Descargado",
    .portuguese = "Transferido",
    .arabic = "تم التنزيل",
};

const app::LocalisedTexts kBody{
    .english = "Open the downloaded file to add it to Minecraft",
    .russian = "Откройте загруженный файл, чтобы добавить его в Minecraft",
    .spanish = "Abre el archivo descargado para añadirlo a Minecraft",
    .portuguese = "Abra o arquivo baixado para adicioná-lo ao Minecraft",
    .arabic = "افتح الملف الذي تم تنزيله لإضافته إلى Minecraft",
};

}  // namespace

const std::string& downloaded_title(const std::string& language) {
  return app::pick_by_language(kTitle, language);
}

const std::string& downloaded_body(const std::string& language) {
  return app::pick_by_language(kBody, language);
}

// The new state is built in full and then replaces any sheet still shown; cancel() keeps a press
// begun on the old one from acting on the new.
void DownloadSheet::show(const std::string& language, const std::string& file_name) {
  desktop::OutcomeSheetState s;
  s.language = language;
  s.kind = desktop::OutcomeSheetState::Kind::Installed;
  s.title = downloaded_title(language);
  s.body = downloaded_body(language);
  s.boxed = file_name;
  s.buttons = {desktop::OutcomeControl::Close};
  state_ = std::move(s);
  cancel();
}

desktop::OutcomeSheetPicture DownloadSheet::picture() const {
  return state_ ? desktop::outcome_sheet_picture(*state_) : desktop::OutcomeSheetPicture{};
}

bool DownloadSheet::back_key() {
  if (!state_) {
    return false;
  }
  // Goes through act(), so the listener hears the same "download.close" as for the button.
  act(desktop::OutcomeControl::Close);
  return true;
}

void DownloadSheet::act(desktop::OutcomeControl control) {
  // Any other control leaves the sheet open and unanswered.
  if (control == desktop::OutcomeControl::Close || control == desktop::OutcomeControl::Dismiss) {
    if (on_answer) {
      on_answer("download.close");
    }
    state_.reset();
    cancel();
  }
}

}  // namespace web
