// Flow commands for the gallery and the packaged files: what the gallery holds, the storage
// permission the person gives, and packaged files that go missing or become unreadable.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "hosts/headless/headless_host.hpp"

namespace headless {
namespace {
namespace fs = std::filesystem;

std::optional<std::string> plain_file_name(const std::string& name) {
  if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos ||
      name.find('\\') != std::string::npos) {
    return "\"" + name + "\" is not a plain file name of the packaged assets folder";
  }
  return std::nullopt;
}

// ALBUM/FILE: one separator, both sides non-empty.
std::optional<std::string> album_and_file(const std::string& word) {
  const auto slash = word.find('/');
  if (slash == std::string::npos || slash == 0 || slash + 1 == word.size() ||
      word.find('/', slash + 1) != std::string::npos) {
    return "expected ALBUM/FILE, found \"" + word + "\"";
  }
  return std::nullopt;
}

std::optional<std::string> read_whole(const fs::path& path) {
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) {
    return std::nullopt;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    return std::nullopt;
  }
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace

void add_gallery_commands(HeadlessHost& host) {
  HeadlessHost* h = &host;
  auto split = [](const std::string& word) {
    const auto slash = word.find('/');
    return std::pair{word.substr(0, slash), word.substr(slash + 1)};
  };

  host.add_command(
      {"expect gallery", 1, 1, true, [](const Args& a) { return album_and_file(a[0]); },
       [h, split](const Args& a) {
         if (auto why = album_and_file(a[0])) {
           return Verdict::fail(*why);
         }
         const auto [album, file] = split(a[0]);
         const fs::path stored = h->gallery().path_of(album, file);
         const auto image = read_whole(stored);
         if (!image) {
           return Verdict::fail("the gallery holds no image " + a[0]);
         }
         const auto packaged = read_whole(fs::path(h->assets_folder()) / file);
         if (!packaged) {
           return Verdict::fail("the packaged file " + file + " cannot be read to compare with");
         }
         if (*image != *packaged) {
           return Verdict::fail("the gallery's " + a[0] + " (" + std::to_string(image->size()) +
                                " bytes) differs from the packaged " + file + " (" +
                                std::to_string(packaged->size()) + " bytes)");
         }
         return Verdict::pass();
       }});
  host.add_command({"expect no-gallery", 1, 1, true,
                    [](const Args& a) { return album_and_file(a[0]); },
                    [h, split](const Args& a) {
                      if (auto why = album_and_file(a[0])) {
                        return Verdict::fail(*why);
                      }
                      const auto [album, file] = split(a[0]);
                      std::error_code ec;
                      const fs::path stored = h->gallery().path_of(album, file);
                      if (fs::exists(fs::symlink_status(stored, ec))) {
                        return Verdict::fail("the gallery holds " + a[0]);
                      }
                      return Verdict::pass();
                    }});

  host.add_command({"gallery permission", 1, 1, false,
                    [](const Args& a) -> std::optional<std::string> {
                      if (a[0] != "granted" && a[0] != "denied") {
                        return a[0] + " is not granted or denied";
                      }
                      return std::nullopt;
                    },
                    [h](const Args& a) {
                      h->gallery().set_permission_granted(a[0] == "granted");
                      return Verdict::pass();
                    }});

  host.add_command({"remove-asset", 1, 1, false,
                    [](const Args& a) { return plain_file_name(a[0]); },
                    [h](const Args& a) {
                      if (auto why = plain_file_name(a[0])) {
                        return Verdict::fail(*why);
                      }
                      const fs::path path = fs::path(h->assets_folder()) / a[0];
                      std::error_code ec;
                      if (!fs::remove_all(path, ec) || ec) {
                        return Verdict::fail("no packaged file " + a[0] + " to remove" +
                                             (ec ? ": " + ec.message() : ""));
                      }
                      return Verdict::pass();
                    }});
  // NOTE: an unreadable file is made by putting a folder in its place, not by taking away read
  // permission: tests often run as root, which reads any file whatever its mode, while opening a
  // folder as a file fails for everyone.
  host.add_command({"corrupt-asset", 1, 1, false,
                    [](const Args& a) { return plain_file_name(a[0]); },
                    [h](const Args& a) {
                      if (auto why = plain_file_name(a[0])) {
                        return Verdict::fail(*why);
                      }
                      const fs::path path = fs::path(h->assets_folder()) / a[0];
                      std::error_code ec;
                      fs::remove_all(path, ec);
                      if (ec || !fs::create_directory(path, ec) || ec) {
                        return Verdict::fail("cannot make " + a[0] + " unreadable" +
                                             (ec ? ": " + ec.message() : ""));
                      }
                      return Verdict::pass();
                    }});
}

}  // namespace headless
