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

#include "hosts/core/records.hpp"
#include "hosts/headless/flow_runner.hpp"
#include "hosts/headless/game_folder.hpp"
#include "hosts/headless/headless_host.hpp"
#include "packs/importer.hpp"
#include "packs/pack_reader.hpp"

namespace headless {
namespace {

namespace fs = std::filesystem;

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
    for (const auto& item : fs::directory_iterator(game / packs::kind_folder(kind), ec)) {
      std::ifstream in(item.path() / "manifest.json", std::ios::binary);
      const std::string text((std::istreambuf_iterator<char>(in)),
                             std::istreambuf_iterator<char>());
      packs::Checked<packs::Manifest> m = packs::parse_manifest(text, "manifest.json");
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
  for (auto it = fs::recursive_directory_iterator(folder, ec);
       !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    std::error_code size_error;
    const auto size = it->is_regular_file() ? it->file_size(size_error) : 0;
    out[fs::relative(it->path(), folder).generic_string()] = size + 1;
  }
  return out;
}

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
  const GameFolder& game = h.game();
  if (game.folder.empty()) {
    return Verdict::fail("this run has no game folder (game present)");
  }
  std::string found;
  for (const PackOnDisk& p : packs_in(game.folder)) {
    found += (found.empty() ? "" : ", ") + fs::relative(p.folder, game.folder).generic_string() +
             " \"" + p.manifest.name + "\" " + p.manifest.version.to_string();
    if (p.manifest.name != a[1] || p.manifest.kind() != kind ||
        p.folder.parent_path().filename() != packs::kind_folder(kind) ||
        (a.size() == 3 && p.manifest.version.to_string() != a[2])) {
      continue;
    }
    // Complete: every file the imported pack holds, at its size.
    const auto expected = game.expected.find(p.manifest.uuid);
    if (expected == game.expected.end()) {
      return Verdict::fail(a[1] + " is there but was not imported in this run");
    }
    for (const auto& [path, size] : expected->second) {
      std::error_code ec;
      if (fs::file_size(p.folder / path, ec) != size || ec) {
        return Verdict::fail(a[1] + " is incomplete: " + path + " is missing or cut");
      }
    }
    return Verdict::pass();
  }
  return Verdict::fail(found.empty() ? "the game folder holds no pack" : "holds " + found);
}

}  // namespace

void GameFolder::hand_off(HeadlessHost& host, const std::string& path) {
  if (folder.empty()) {
    return;
  }
  const std::string file = fs::path(path).filename().string();
  const auto before = snapshot(folder);
  packs::Checked<packs::ImportReport> report = packs::import_addon(path, file, folder);
  imported = true;
  last_changed_folder = snapshot(folder) != before;
  if (!report) {
    last_refusal = report.refusal();
    host.print_call("import", "refused " + hosts::quoted(report.refusal().message()));
    return;
  }
  last_refusal.reset();
  if (packs::Checked<packs::Addon> addon = packs::read_addon(path)) {
    for (const packs::Pack& pack : addon.value().packs()) {
      auto& files = expected[pack.manifest.uuid];
      files.clear();
      for (const packs::PackFile& f : pack.files) {
        files[f.path] = f.entry->size;
      }
    }
  }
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
              .run = [](HeadlessHost& h, const Args&) {
                GameFolder& game = h.game();
                game.folder = h.root_folder() / "games" / "com.mojang";
                std::error_code ec;
                fs::remove_all(game.folder, ec);
                fs::create_directories(game.folder, ec);
                if (ec) {
                  return Verdict::fail("cannot make " + game.folder.string() + ": " + ec.message());
                }
                game.expected.clear();
                game.last_refusal.reset();
                game.imported = false;
                return Verdict::pass();
              }});
  runner.add({.name = "game absent",
              .group = CommandGroup::Game,
              .usage = "game absent",
              .help = "no game folder (the default): hand-offs go to the system's handler",
              .run = [](HeadlessHost& h, const Args&) {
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
                if (game.folder.empty()) {
                  return Verdict::pass();
                }
                for (const PackOnDisk& p : packs_in(game.folder)) {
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
              .help = "the last import was refused with a reason containing TEXT, the game "
                      "folder unchanged",
              .kind = CommandKind::Expect,
              .min_args = 1,
              .max_args = 1,
              .run = [](HeadlessHost& h, const Args& a) {
                const GameFolder& game = h.game();
                if (!game.imported) {
                  return Verdict::fail("nothing was imported");
                }
                if (!game.last_refusal) {
                  return Verdict::fail("the last import was not refused");
                }
                const std::string message = game.last_refusal->message();
                if (message.find(a[0]) == std::string::npos) {
                  return Verdict::fail("refused: " + message);
                }
                if (game.last_changed_folder) {
                  return Verdict::fail("refused, but the game folder changed");
                }
                return Verdict::pass();
              }});
}

}  // namespace headless
