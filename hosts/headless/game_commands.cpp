// Flow commands for the game's data folder (game_folder.hpp): `game present` gives the run a
// fresh com.mojang that every hand-off is imported into, and the expects look at what the folder
// holds and at how the last import ended.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "hosts/core/records.hpp"
#include "hosts/headless/flow_runner.hpp"
#include "hosts/headless/game_folder.hpp"
#include "hosts/headless/headless_host.hpp"
#include "packs/addon_check.hpp"
#include "packs/importer.hpp"
#include "packs/pack_reader.hpp"

namespace headless {
namespace {

namespace fs = std::filesystem;

// One installed pack as packs_in found it: the folder it lies in and its parsed manifest. The two
// are kept together because the expects compare the manifest with the place the pack was put.
struct PackOnDisk {
  fs::path folder;
  packs::Manifest manifest;
};

// Every pack installed in the game folder, read through its manifest.
std::vector<PackOnDisk> packs_in(const fs::path& game) {
  std::vector<PackOnDisk> out;
  for (const packs::PackKind kind :
       {packs::PackKind::Behavior, packs::PackKind::Resource, packs::PackKind::Skin}) {
    std::error_code ec;
    // With ec given, a kind folder that does not exist yields an empty range instead of throwing.
    // That is the normal state after `game present`, which makes com.mojang with nothing inside.
    for (const auto& item : fs::directory_iterator(game / packs::kind_folder(kind), ec)) {
      std::ifstream in(item.path() / "manifest.json", std::ios::binary);
      // The extra parentheses around the first iterator are needed: without them this line would
      // declare a function named text instead of reading the file.
      const std::string text((std::istreambuf_iterator<char>(in)),
                             std::istreambuf_iterator<char>());
      packs::Checked<packs::Manifest> m = packs::parse_manifest(text, "manifest.json");
      // `in` is false when the manifest could not be opened, so stray files and folders without a
      // manifest are passed over, as are manifests that do not parse. No expect sees such an
      // entry.
      if (in && m) {
        out.push_back({item.path(), std::move(m.value())});
      }
    }
  }
  return out;
}

// Every file and folder under `folder` with its size, so any change shows.
std::map<std::string, std::uintmax_t> snapshot(const fs::path& folder) {
  std::map<std::string, std::uintmax_t> out;
  std::error_code ec;
  // Stepping with increment(ec) instead of ++ reports a failure through ec rather than by an
  // exception; the walk then ends with what it has gathered so far.
  for (auto it = fs::recursive_directory_iterator(folder, ec);
       !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    std::error_code size_error;
    const auto size = it->is_regular_file() ? it->file_size(size_error) : 0;
    // Adding 1 sets a failed size apart: file_size then returns the largest value, which wraps to
    // 0, while an empty file or a folder is stored as 1 and a 10-byte file as 11. Keys are
    // relative to the folder, so two snapshots of it can be compared directly.
    out[fs::relative(it->path(), folder).generic_string()] = size + 1;
  }
  return out;
}

// Takes the exact lower-case words only. It is called from the prepare step of `expect game-pack`,
// so a wrong kind is reported while the flow is read, before any step has run.
engine::Result<packs::PackKind> kind_named(const std::string& word) {
  if (word == "behavior") {
    return packs::PackKind::Behavior;
  }
  if (word == "resource") {
    return packs::PackKind::Resource;
  }
  if (word == "skin") {
    return packs::PackKind::Skin;
  }
  return engine::make_error("the kind must be behavior, resource or skin, not " + word);
}

// `expect game-pack`: the game folder holds the pack of that kind and name (and version),
// complete.
Verdict expect_game_pack(HeadlessHost& h, packs::PackKind kind, const Args& a) {
  // The kind arrives already read from a[0]; a[1] is the pack's name and a[2], when given, its
  // version.
  const GameFolder& game = h.game();
  if (game.folder.empty()) {
    return Verdict::fail("this run has no game folder (game present)");
  }
  std::string found;
  for (const PackOnDisk& p : packs_in(game.folder)) {
    // Each pack looked at is added to the list, matching or not, so that a failure at the end can
    // show what the folder does hold.
    found += (found.empty() ? "" : ", ") + fs::relative(p.folder, game.folder).generic_string() +
             " \"" + p.manifest.name + "\" " + p.manifest.version.to_string();
    // The kind is tested twice, by the manifest and by the folder the pack lies in, so a resource
    // pack put among the behavior packs does not count as either. Without a third argument any
    // version will do.
    if (p.manifest.name != a[1] || p.manifest.kind() != kind ||
        p.folder.parent_path().filename() != packs::kind_folder(kind) ||
        (a.size() == 3 && p.manifest.version.to_string() != a[2])) {
      continue;
    }
    // Complete: every file the imported pack holds, at its size.
    const auto expected = game.expected.find(p.manifest.uuid);
    // The first pack that matches decides the verdict. One without an entry in `expected` fails at
    // once, because there is no list of files to measure it against.
    if (expected == game.expected.end()) {
      return Verdict::fail(a[1] + " is there but was not imported in this run");
    }
    for (const auto& [path, size] : expected->second) {
      std::error_code ec;
      // A missing file sets ec, a cut one differs in size. Only the files listed by the import are
      // looked at, so extra files in the pack's folder do not fail the step.
      if (fs::file_size(p.folder / path, ec) != size || ec) {
        return Verdict::fail(a[1] + " is incomplete: " + path + " is missing or cut");
      }
    }
    return Verdict::pass();
  }
  return Verdict::fail(found.empty() ? "the game folder holds no pack" : "holds " + found);
}

// What each pack of the imported file holds, so that expect game-pack can tell it complete.
void remember_packs(GameFolder& game, const fs::path& file) {
  // A file that cannot be read as an add-on leaves `expected` as it was. Both callers come here
  // only after import_addon has accepted the same file.
  if (packs::Checked<packs::Addon> addon = packs::read_addon(file)) {
    for (const packs::Pack& pack : addon.value().packs()) {
      auto& files = game.expected[pack.manifest.uuid];
      // The list is kept per UUID, so importing another version of a pack replaces it. Without the
      // clear, a file that only the earlier version had would still be demanded, and expect
      // game-pack would call the new one incomplete.
      files.clear();
      for (const packs::PackFile& f : pack.files) {
        files[f.path] = f.entry.size;
      }
    }
  }
}

// A fresh, empty com.mojang for the run, and nothing remembered of an earlier one.
Verdict make_fresh(HeadlessHost& h) {
  GameFolder& game = h.game();
  game.folder = h.root_folder() / "games" / "com.mojang";
  std::error_code ec;
  fs::remove_all(game.folder, ec);
  fs::create_directories(game.folder, ec);
  if (ec) {
    return Verdict::fail("cannot make " + game.folder.string() + ": " + ec.message());
  }
  // Both records must go with the old folder: otherwise a refusal from before `game present` could
  // still satisfy expect import-refused, and old file lists would outlive their packs.
  game.expected.clear();
  game.forget();
  return Verdict::pass();
}

}  // namespace

// Only the latest ending is kept. During one install the check records first and hand_off, when
// there is a game folder, then replaces that with the importer's result.
void GameFolder::record(Ending ending) {
  std::lock_guard lock(mutex_);
  last_ = std::move(ending);
}

// Returns a copy made under the lock, so the caller can go on reading it while another thread
// records a new ending.
std::optional<GameFolder::Ending> GameFolder::last_ending() const {
  std::lock_guard lock(mutex_);
  return last_;
}

void GameFolder::forget() {
  std::lock_guard lock(mutex_);
  last_.reset();
}

engine::Result<void> RecordedAddonCheck::check(const std::string& path,
                                               const std::string& file_name) {
  const fs::path file(path);
  packs::Checked<void> checked = packs::check_addon_archive(file, file_name, file.parent_path());
  if (!checked) {
    // The check is not given the game folder, so the ending says it is unchanged. The refusal
    // itself is stored, and expect import-refused searches its message(), not the
    // check_failure_text returned to the caller.
    game_.record({checked.error(), false});
    return engine::make_error(packs::check_failure_text(checked.error()));
  }
  // Passed: the import after the hand-off (if the run has a game folder) says how it ends.
  game_.record({});
  return {};
}

void GameFolder::hand_off(HeadlessHost& host, const std::string& path) {
  // With no game folder the ending recorded by the check stays the last one.
  if (folder.empty()) {
    return;
  }
  const std::string file = fs::path(path).filename().string();
  const auto before = snapshot(folder);
  packs::Checked<packs::ImportReport> report = packs::import_addon(path, file, folder);
  // Taken before the report is looked at, so that a refused import which still wrote something is
  // caught: expect import-refused fails on a changed folder.
  const bool changed = snapshot(folder) != before;
  if (!report) {
    record({report.error(), changed});
    host.print_call("import", "refused " + hosts::quoted(report.error().message()));
    return;
  }
  record({std::nullopt, changed});
  for (const std::string& note : report.value().notes) {
    engine::log::info(note);
  }
  remember_packs(*this, path);
  // The CALL line starts with one of these two phrases and then names each pack's folder and
  // version, separated by spaces.
  std::string details = report.value().already_installed() ? "already installed" : "installed";
  for (const packs::ImportedPack& p : report.value().packs) {
    details += " " + p.folder + " " + p.version.to_string();
  }
  host.print_call("import", details);
}

void add_game_commands(FlowRunner& runner) {
  runner.add({.name = "game present",
              .group = CommandGroup::Game,
              .usage = "game present",
              .help = "a fresh, empty game data folder (com.mojang) that hand-offs import into",
              .run = [](HeadlessHost& h, const Args&) { return make_fresh(h); }});
  runner.add({.name = "game has",
              .group = CommandGroup::Game,
              .usage = "game has FILE",
              .help = "the game folder (made present if it was not) already holds every pack of "
                      "the packaged FILE, as if installed earlier",
              .min_args = 1,
              .max_args = 1,
              .run = [](HeadlessHost& h, const Args& a) {
                GameFolder& game = h.game();
                if (game.folder.empty()) {
                  // Only an absent folder is made fresh, so several `game has` steps in a row add
                  // up in the same folder instead of wiping each other's packs.
                  if (Verdict made = make_fresh(h); !made.ok) {
                    return made;
                  }
                }
                std::error_code ec;
                const fs::path packaged = fs::path(h.assets_folder()) / a[0];
                if (a[0].find('/') != std::string::npos || !fs::is_regular_file(packaged, ec)) {
                  return Verdict::fail(a[0] + " is not a file of the packaged assets folder");
                }
                // Installed earlier, by the game itself: nothing of this run's records.
                packs::Checked<packs::ImportReport> report =
                    packs::import_addon(packaged, a[0], game.folder);
                // Neither outcome is passed to record(), so expect import-refused does not see
                // this import; a refusal fails this step directly.
                if (!report) {
                  return Verdict::fail("the game would not take " + a[0] + ": " +
                                       report.error().message());
                }
                // Lets expect game-pack check these packs for completeness just like those that
                // arrive through a hand-off.
                remember_packs(game, packaged);
                return Verdict::pass();
              }});
  runner.add({.name = "game absent",
              .group = CommandGroup::Game,
              .usage = "game absent",
              .help = "no game folder (the default): hand-offs go to the system's handler",
              .run = [](HeadlessHost& h, const Args&) {
                // An empty path is what marks the game as absent, and hand_off and the expects
                // test for it. The files stay on disk until make_fresh removes them, and the last
                // ending is kept.
                h.game().folder.clear();
                return Verdict::pass();
              }});
  runner.add({.name = "expect game-pack",
              .group = CommandGroup::Game,
              .usage = "expect game-pack behavior|resource|skin \"NAME\" [VERSION]",
              .help = "the game folder holds that pack (by its header name, and version), complete",
              .kind = CommandKind::Expect,
              .min_args = 2,
              .max_args = 3,
              .prepare = [](const HeadlessHost&, const Args& a) {
                return step_with(kind_named(a[0]), expect_game_pack);
              }});
  runner.add({.name = "expect no-game-pack",
              .group = CommandGroup::Game,
              .usage = "expect no-game-pack \"NAME\"",
              .help = "the game folder holds no pack of that name",
              .kind = CommandKind::Expect,
              .min_args = 1,
              .max_args = 1,
              .run = [](HeadlessHost& h, const Args& a) {
                const GameFolder& game = h.game();
                // Without a game folder no pack can be held, so the step passes, whereas expect
                // game-pack fails in the same state.
                if (game.folder.empty()) {
                  return Verdict::pass();
                }
                for (const PackOnDisk& p : packs_in(game.folder)) {
                  // Only the name counts: a pack of any kind or version with exactly this name
                  // fails the step.
                  if (p.manifest.name == a[0]) {
                    return Verdict::fail("holds " +
                                         fs::relative(p.folder, game.folder).generic_string());
                  }
                }
                return Verdict::pass();
              }});
  runner.add({.name = "expect import-refused",
              .group = CommandGroup::Game,
              .usage = "expect import-refused \"TEXT\"",
              .help = "the last install or import was refused with a reason containing TEXT "
                      "(by the check before the hand-off or by the importer), the game folder "
                      "unchanged",
              .kind = CommandKind::Expect,
              .min_args = 1,
              .max_args = 1,
              .run = [](HeadlessHost& h, const Args& a) {
                const std::optional<GameFolder::Ending> last = h.game().last_ending();
                if (!last) {
                  return Verdict::fail("nothing was installed or imported");
                }
                if (!last->refusal) {
                  return Verdict::fail("the last install or import was not refused");
                }
                const std::string message = last->refusal->message();
                // A plain, case-sensitive search for the text anywhere in the message. It comes
                // before the folder test, so a refusal for another reason is reported as such
                // first.
                if (message.find(a[0]) == std::string::npos) {
                  return Verdict::fail("refused: " + message);
                }
                if (last->changed_folder) {
                  return Verdict::fail("refused, but the game folder changed");
                }
                return Verdict::pass();
              }});
}

}  // namespace headless
