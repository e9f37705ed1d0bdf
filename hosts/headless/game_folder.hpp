// The game's data folder of a headless run, the importer a computer uses in place of the game:
// after `game present`, every hand-off to the content opener is imported into a fresh
// com.mojang of the run, and the game commands look at what it holds and how the last install
// or import ended (refused by the check before the hand-off, or by the importer).
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>

#include "packs/refusal.hpp"
#include "platform/addon_check.hpp"

namespace headless {

class HeadlessHost;

struct GameFolder {
  // How an install or import ended.
  struct Ending {
    std::optional<packs::Refusal> refusal;  // unset: it was taken
    bool changed_folder = false;
  };

  std::filesystem::path folder;  // empty: `game absent`
  // What each imported pack holds (path inside the pack -> size), by UUID, to check that an
  // installed pack is complete.
  std::map<std::string, std::map<std::string, std::uint64_t>> expected;

  // Imports the file the content opener was handed when the run has a game folder, and prints
  // how it ended as a CALL line.
  void hand_off(HeadlessHost& host, const std::string& path);

  // NOTE: the check before the hand-off runs on the copy's transfer thread, so the last ending
  // is kept behind a lock.
  void record(Ending ending);
  // Unset: nothing was installed or imported since the start or the last forget().
  std::optional<Ending> last_ending() const;
  void forget();

 private:
  mutable std::mutex mutex_;
  std::optional<Ending> last_;
};

// The add-on check of a headless run: the pack library's check, whose verdict is also the
// last ending of the run's game folder when it refuses, or when there is no game folder to
// import into (`expect import-refused` sees both).
class RecordedAddonCheck final : public platform::AddonCheck {
 public:
  explicit RecordedAddonCheck(GameFolder& game) : game_(game) {}
  engine::Result<void> check(const std::string& path, const std::string& file_name) override;

 private:
  GameFolder& game_;
};

}  // namespace headless
