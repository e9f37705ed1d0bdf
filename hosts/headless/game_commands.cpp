// Flow commands for the game's data folder, the importer a computer uses in place of the game:
// `game present` gives the run a fresh com.mojang that every hand-off is imported into, and the
// expects look at what the folder holds and at how the last import ended.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "hosts/core/records.hpp"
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

struct GameState {
  fs::path folder;  // empty: `game absent`
  // What each imported pack holds (path inside the pack -> size), by UUID, to check that an
  // installed pack is complete.
  std::map<std::string, std::map<std::string, std::uint64_t>> expected;
  std::optional<packs::Refusal> last_refusal;
  bool last_changed_folder = false;
  bool imported = false;
};

std::optional<packs::PackKind> kind_named(const std::string& word) {
  if (word == "behavior") {
    return packs::PackKind::Behavior;
  }
  if (word == "resource") {
    return packs::PackKind::Resource;
  }
  if (word == "skin") {
    return packs::PackKind::Skin;
  }
  return std::nullopt;
}

}  // namespace

void add_game_commands(HeadlessHost& host) {
  HeadlessHost* h = &host;
  auto state = std::make_shared<GameState>();

  // The hand-off goes to the importer when the run has a game folder; the content opener has
  // recorded it first, so `expect opened` sees every hand-off either way.
  h->on_hand_off = [h, state](const std::string& path) {
    if (state->folder.empty()) {
      return;
    }
    const std::string file = fs::path(path).filename().string();
    const auto before = snapshot(state->folder);
    packs::Checked<packs::ImportReport> report = packs::import_addon(path, file, state->folder);
    state->imported = true;
    state->last_changed_folder = snapshot(state->folder) != before;
    if (!report) {
      state->last_refusal = report.refusal();
      h->print_call("import", "refused " + hosts::quoted(report.refusal().message()));
      return;
    }
    state->last_refusal.reset();
    if (packs::Checked<packs::Addon> addon = packs::read_addon(path)) {
      for (const packs::Pack& pack : addon.value().packs()) {
        auto& files = state->expected[pack.manifest.uuid];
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
    h->print_call("import", details);
  };

  host.add_command({"game present", 0, 0, false, nullptr, [h, state](const Args&) {
                      state->folder = fs::path(h->root_folder()) / "games" / "com.mojang";
                      std::error_code ec;
                      fs::remove_all(state->folder, ec);
                      fs::create_directories(state->folder, ec);
                      if (ec) {
                        return Verdict::fail("cannot make " + state->folder.string() + ": " +
                                             ec.message());
                      }
                      state->expected.clear();
                      state->last_refusal.reset();
                      state->imported = false;
                      return Verdict::pass();
                    }});
  host.add_command({"game absent", 0, 0, false, nullptr, [state](const Args&) {
                      state->folder.clear();
                      return Verdict::pass();
                    }});

  auto check_kind = [](const Args& a) -> std::optional<std::string> {
    if (!kind_named(a[0])) {
      return "the kind must be behavior, resource or skin, not " + a[0];
    }
    return std::nullopt;
  };
  host.add_command(
      {"expect game-pack", 2, 3, true, check_kind, [state](const Args& a) {
         if (state->folder.empty()) {
           return Verdict::fail("this run has no game folder (game present)");
         }
         const packs::PackKind kind = *kind_named(a[0]);
         std::string found;
         for (const PackOnDisk& p : packs_in(state->folder)) {
           found += (found.empty() ? "" : ", ") +
                    fs::relative(p.folder, state->folder).generic_string() + " \"" +
                    p.manifest.name + "\" " + p.manifest.version.to_string();
           if (p.manifest.name != a[1] || p.manifest.kind() != kind ||
               p.folder.parent_path().filename() != packs::kind_folder(kind) ||
               (a.size() == 3 && p.manifest.version.to_string() != a[2])) {
             continue;
           }
           // Complete: every file the imported pack holds, at its size.
           const auto expected = state->expected.find(p.manifest.uuid);
           if (expected == state->expected.end()) {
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
       }});
  host.add_command({"expect no-game-pack", 1, 1, true, nullptr, [state](const Args& a) {
                      if (state->folder.empty()) {
                        return Verdict::pass();
                      }
                      for (const PackOnDisk& p : packs_in(state->folder)) {
                        if (p.manifest.name == a[0]) {
                          return Verdict::fail(
                              "holds " + fs::relative(p.folder, state->folder).generic_string());
                        }
                      }
                      return Verdict::pass();
                    }});
  host.add_command({"expect import-refused", 1, 1, true, nullptr, [state](const Args& a) {
                      if (!state->imported) {
                        return Verdict::fail("nothing was imported");
                      }
                      if (!state->last_refusal) {
                        return Verdict::fail("the last import was not refused");
                      }
                      const std::string message = state->last_refusal->message();
                      if (message.find(a[0]) == std::string::npos) {
                        return Verdict::fail("refused: " + message);
                      }
                      if (state->last_changed_folder) {
                        return Verdict::fail("refused, but the game folder changed");
                      }
                      return Verdict::pass();
                    }});
}

}  // namespace headless
