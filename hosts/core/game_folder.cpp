// The game data folder's known places on Linux.
#include "hosts/core/game_folder.hpp"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/core/hex.hpp"

namespace hosts {

namespace fs = std::filesystem;

namespace {

// Builds candidate com.mojang paths from HOME and XDG_DATA_HOME, then keeps those that exist as
// folders. For each launcher, add_launcher reads profiles.ini through ini_file, has
// read_launcher_profiles turn its text into profiles, and appends one path for each.
// find_game_folder takes that list, drops missing and repeated folders and reports the first left,
// unless the caller gave a folder. Variables arrive through the Environment function, so a caller
// can supply its own values. The limit below is 1,048,576 bytes for a profiles file.
constexpr std::uintmax_t kLargestProfiles = 1 << 20;

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
    text.remove_prefix(1);
  }
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) {
    text.remove_suffix(1);
  }
  return text;
}

// Gives -1 for a character that is no hex digit, so callers test for >= 0.
int hex_digit(char c) {
  return engine::hex_digit_value(c).value_or(-1);
}

// Both callers read at most four hex digits, so a code never exceeds 0xFFFF and three bytes are
// enough. For example 0xE9 takes the middle branch and becomes C3 A9.
void append_utf8(std::string& out, unsigned code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

// A group or key name: Qt writes characters outside letters, digits and a few signs as %XX
// (and %UXXXX for wider ones).
std::string unescaped_name(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // The whole six-character form must fit: "%U0416" becomes the bytes D0 96. If one of the four
    // digits is bad, the test for %XX below fails too, as 'U' is no hex digit, and the '%' is kept
    // as it stands.
    if (text[i] == '%' && i + 5 < text.size() && text[i + 1] == 'U') {
      unsigned code = 0;
      bool ok = true;
      for (std::size_t k = i + 2; k < i + 6; ++k) {
        const int d = hex_digit(text[k]);
        ok = ok && d >= 0;
        code = code * 16 + static_cast<unsigned>(d < 0 ? 0 : d);
      }
      if (ok) {
        append_utf8(out, code);
        // Five here and one from the loop's own ++i step over all six characters.
        i += 5;
        continue;
      }
    }
    // "%20" gives 2 * 16 + 0 = 32, a space. A '%' without two hex digits after it is copied
    // unchanged.
    if (text[i] == '%' && i + 2 < text.size() && hex_digit(text[i + 1]) >= 0 &&
        hex_digit(text[i + 2]) >= 0) {
      out += static_cast<char>(hex_digit(text[i + 1]) * 16 + hex_digit(text[i + 2]));
      i += 2;
      continue;
    }
    out += text[i];
  }
  return out;
}

// A value: quoted or bare, with Qt's backslash escapes (\\ \" \n \t \r \xHHHH).
std::string unescaped_value(std::string_view text) {
  // Trimming comes before the quotes are removed, so blanks inside quotes survive.
  text = trimmed(text);
  std::string out;
  bool quoted = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '"') {
      quoted = !quoted;
      continue;
    }
    // A backslash that ends the text has nothing to escape and is kept as an ordinary character.
    if (c == '\\' && i + 1 < text.size()) {
      const char n = text[++i];
      switch (n) {
        case 'n':
          out += '\n';
          break;
        case 't':
          out += '\t';
          break;
        case 'r':
          out += '\r';
          break;
        case 'x': {
          unsigned code = 0;
          std::size_t digits = 0;
          // Looks at the next character before taking it, so the first one that is no hex digit is
          // left for the outer loop: "\x41g" gives "A", then "g".
          while (digits < 4 && i + 1 < text.size() && hex_digit(text[i + 1]) >= 0) {
            code = code * 16 + static_cast<unsigned>(hex_digit(text[++i]));
            ++digits;
          }
          append_utf8(out, code);
          break;
        }
        default:
          out += n;
      }
      continue;
    }
    if (c == ';' && !quoted) {
      break;  // a comment
    }
    out += c;
  }
  return out;
}

// Gives std::nullopt for a file that is missing, too large or unreadable. The size is checked
// before anything is read into memory. The last test is on `in` and not on `text`, because
// inserting an empty buffer sets the fail bit of `text`; an empty file thus gives an empty string.
std::optional<std::string> ini_file(const fs::path& path) {
  std::error_code ec;
  const auto size = fs::file_size(path, ec);
  if (ec || size > kLargestProfiles) {
    return std::nullopt;
  }
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return in ? std::optional(text.str()) : std::nullopt;
}

// A launcher's installs: its default data folder, then its profiles' in the order of its file.
void add_launcher(std::vector<GameInstall>& places, GameInstall::Kind kind,
                  const fs::path& data_folder) {
  // Added without looking at the disk; find_game_folder does the check. The empty profile name
  // marks the default folder.
  places.push_back({kind, {}, data_folder / "games" / "com.mojang"});
  if (const auto ini = ini_file(data_folder / "profiles" / "profiles.ini")) {
    for (const LauncherProfile& profile : read_launcher_profiles(*ini)) {
      places.push_back({kind, profile.name, profile.data_folder / "games" / "com.mojang"});
    }
  }
}

}  // namespace

// A variable set to an empty string counts as unset, so an empty HOME does not turn into relative
// paths.
std::optional<std::string> process_environment(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr || *value == '\0') {
    return std::nullopt;
  }
  return std::string(value);
}

// Works in two passes: first it collects every group with its two keys, then it keeps the groups
// that qualify. A group can be judged only once it is complete, since dataDir and dataDirCustom
// may come in either order. If a key is repeated in a group, the last one wins.
std::vector<LauncherProfile> read_launcher_profiles(std::string_view ini) {
  struct Group {
    std::string name;
    bool custom = false;
    std::string data_dir;
  };
  std::vector<Group> groups;
  // Points into `groups`, whose elements may move when it grows. That is harmless only because
  // each emplace_back at once replaces this pointer with the new element's address.
  Group* current = nullptr;
  while (!ini.empty()) {
    const std::size_t end = ini.find('\n');
    const std::string_view line = trimmed(ini.substr(0, end));
    // Only the view moves on, so `line` still points at valid text. A last line without a line
    // break uses up the rest, which ends the loop.
    ini.remove_prefix(end == std::string_view::npos ? ini.size() : end + 1);
    if (line.empty() || line.front() == ';' || line.front() == '#') {
      continue;
    }
    if (line.front() == '[') {
      const std::size_t close = line.find(']');
      // Cleared before the name is judged, so keys under a skipped or malformed header are dropped
      // and not credited to the profile before it.
      current = nullptr;
      if (close != std::string_view::npos) {
        const std::string name = unescaped_name(line.substr(1, close - 1));
        // [General] holds the launcher's own settings; [Metadata] is no profile either.
        if (!name.empty() && name != "General" && name != "Metadata") {
          current = &groups.emplace_back(Group{name, false, {}});
        }
      }
      continue;
    }
    // Splits at the first '=', so a folder path may itself contain one.
    const std::size_t eq = line.find('=');
    if (current == nullptr || eq == std::string_view::npos) {
      continue;
    }
    const std::string key = unescaped_name(trimmed(line.substr(0, eq)));
    const std::string value = unescaped_value(line.substr(eq + 1));
    if (key == "dataDirCustom") {
      current->custom = value == "true" || value == "1";
    } else if (key == "dataDir") {
      current->data_dir = value;
    }
  }
  std::vector<LauncherProfile> profiles;
  for (const Group& group : groups) {
    // The path is normalised as text only, without touching the disk: "/data/x/../y" becomes
    // "/data/y".
    if (group.custom && !group.data_dir.empty() && fs::path(group.data_dir).is_absolute()) {
      profiles.push_back({group.name, fs::path(group.data_dir).lexically_normal()});
    }
  }
  return profiles;
}

// The order matters, as find_game_folder takes the first existing place as the found one. With
// HOME=/home/u and no usable XDG_DATA_HOME, the first entry is
// /home/u/.local/share/mcpelauncher/games/com.mojang. The Flatpak's path depends on HOME alone.
// With neither variable the list is empty.
std::vector<GameInstall> known_game_installs(const Environment& environment) {
  std::vector<GameInstall> places;
  const std::optional<std::string> home = environment("HOME");
  // XDG: a relative XDG_DATA_HOME is invalid and ignored.
  std::optional<std::string> data_home = environment("XDG_DATA_HOME");
  if (data_home && !fs::path(*data_home).is_absolute()) {
    data_home.reset();
  }
  if (!data_home && home) {
    data_home = (fs::path(*home) / ".local" / "share").string();
  }
  if (data_home) {
    add_launcher(places, GameInstall::Kind::Native, fs::path(*data_home) / "mcpelauncher");
  }
  if (home) {
    add_launcher(
        places, GameInstall::Kind::Flatpak,
        fs::path(*home) / ".var" / "app" / "io.mrarm.mcpelauncher" / "data" / "mcpelauncher");
  }
  return places;
}

std::vector<fs::path> known_game_folders(const Environment& environment) {
  std::vector<fs::path> folders;
  for (const GameInstall& install : known_game_installs(environment)) {
    folders.push_back(install.folder);
  }
  return folders;
}

// Fails only for a given folder that is not one. When no known place exists the call still
// succeeds, with `found` unset and `looked_at` listing what was tried.
engine::Result<GameFolderSearch> find_game_folder(const std::optional<std::string>& given,
                                                  const Environment& environment) {
  GameFolderSearch search;
  std::error_code error;
  if (given) {
    const fs::path folder = fs::absolute(*given, error);
    if (error || !fs::is_directory(folder, error)) {
      return engine::make_error("--game-dir " + *given + ": not a folder");
    }
    search.looked_at.push_back(folder);
    search.found = folder;
    search.installs.push_back({GameInstall::Kind::Given, {}, folder});
    return search;
  }
  std::vector<fs::path> seen;  // the same folder through two profiles is one install
  for (const GameInstall& place : known_game_installs(environment)) {
    // Recorded before the check, so places that do not exist are listed as well.
    search.looked_at.push_back(place.folder);
    if (!fs::is_directory(place.folder, error)) {
      continue;
    }
    // Resolves symbolic links for the comparison only; the install keeps the path as the
    // launcher's layout spells it.
    const fs::path real = fs::weakly_canonical(place.folder, error);
    if (std::find(seen.begin(), seen.end(), real) != seen.end()) {
      continue;
    }
    seen.push_back(real);
    search.installs.push_back(place);
  }
  if (!search.installs.empty()) {
    search.found = search.installs.front().folder;
  }
  return search;
}

}  // namespace hosts
