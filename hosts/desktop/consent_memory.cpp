// The consent answer as one line of text in the preference folder.
#include "hosts/desktop/consent_memory.hpp"

#include <filesystem>
#include <fstream>
#include <span>
#include <sstream>
#include <system_error>

#include "engine/io/files.hpp"

namespace desktop {
namespace fs = std::filesystem;
namespace {

// Reading accepts only the statuses listed here, so a new one has to be added before an answer of
// that kind can be read back.
constexpr platform::ConsentStatus kAnswers[] = {platform::ConsentStatus::Personalized,
                                                platform::ConsentStatus::NonPersonalized,
                                                platform::ConsentStatus::PartlyPersonalized};
// In bytes, checked before the file is read into memory: 4096 still passes, 4097 is refused.
constexpr std::uintmax_t kLargestFile = 4096;

}  // namespace

engine::Result<std::optional<platform::ConsentStatus>> read_consent_memory(
    const std::string& preference_folder) {
  const fs::path path = fs::path(preference_folder) / kConsentMemoryFile;
  std::error_code ec;
  if (!fs::exists(path, ec)) {
    return std::optional<platform::ConsentStatus>{};
  }
  // The error code is asked first because a failed file_size() returns the largest possible
  // number, which would otherwise be reported as a file that is too large.
  const auto size = fs::file_size(path, ec);
  if (ec || size > kLargestFile) {
    return engine::make_error("the stored consent " + path.string() +
                              (ec ? " cannot be read: " + ec.message() : " is too large"));
  }
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  // Copying through rdbuf() leaves the flags of `in` alone, so this catches a file that could not
  // be opened. An empty file passes and ends in the last error below.
  if (!in && !in.eof()) {
    return engine::make_error("the stored consent " + path.string() + " cannot be read");
  }
  std::string line = text.str();
  // Line ends of either style are dropped, so "status=PERSONALIZED\r\n" is compared as
  // "status=PERSONALIZED". Spaces stay and make the value unknown.
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) {
    line.pop_back();
  }
  constexpr std::string_view kKey = "status=";
  // Searching backwards from position 0 can only match at the very start, which makes this a
  // prefix test.
  if (line.rfind(kKey, 0) == 0) {
    const std::string value = line.substr(kKey.size());
    for (const platform::ConsentStatus status : kAnswers) {
      if (value == platform::name_of(status)) {
        return std::optional<platform::ConsentStatus>(status);
      }
    }
  }
  return engine::make_error("the stored consent " + path.string() +
                            " does not hold status=PERSONALIZED, NON_PERSONALIZED or "
                            "PARTLY_PERSONALIZED");
}

engine::Result<void> write_consent_memory(const std::string& preference_folder,
                                          platform::ConsentStatus status) {
  const fs::path path = fs::path(preference_folder) / kConsentMemoryFile;
  std::error_code ec;
  // The parent path includes shared_prefs, so that folder is made too. One that already exists is
  // no error.
  fs::create_directories(path.parent_path(), ec);
  if (ec) {
    return engine::make_error("cannot store the consent answer in " + path.string() + ": " +
                              ec.message());
  }
  const std::string line = std::string("status=") + platform::name_of(status) + "\n";
  if (auto written = engine::io::write_file_atomic(path.string(), std::as_bytes(std::span(line)));
      !written) {
    return written;
  }
  // The person's answer is theirs alone, whatever the umask made of the new file (its folder is
  // private too, so nobody else could reach it in between).
  fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write, ec);
  // The answer is already in place by now; this error concerns only its permissions.
  if (ec) {
    return engine::make_error("cannot keep the consent answer " + path.string() +
                              " private: " + ec.message());
  }
  return {};
}

}  // namespace desktop
