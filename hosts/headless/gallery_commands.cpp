// Flow commands for the gallery and the packaged files: what the gallery holds, the storage
// permission the person gives, and packaged files that go missing or become unreadable.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "hosts/headless/flow_runner.hpp"
#include "hosts/headless/headless_host.hpp"

namespace headless {
namespace {
namespace fs = std::filesystem;

// Returns the reason the name is refused, or nullopt when it is fine. The name is joined to the
// assets folder and may then go to remove_all, which deletes whole trees: an empty name or "."
// would mean the assets folder itself, ".." its parent, and a separator could lead elsewhere.
std::optional<std::string> plain_file_name(const std::string& name) {
  if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos ||
      name.find('\\') != std::string::npos) {
    return "\"" + name + "\" is not a plain file name of the packaged assets folder";
  }
  return std::nullopt;
}

// A command on one file of this run's packaged assets folder, the file named by its one
// argument: `change` is given the file's path and its name.
template <Verdict (*change)(const fs::path& path, const std::string& file)>
Command asset_command(std::string_view name, std::string_view usage, std::string_view help) {
  // `change` is a template argument, so the run lambda has nothing to capture and each command
  // gets its own instance of this function. Run joins the argument to the folder as it stands and
  // relies on check for its form.
  return {.name = name,
          .group = CommandGroup::Files,
          .usage = usage,
          .help = help,
          .min_args = 1,
          .max_args = 1,
          .check = [](const HeadlessHost&, const Args& a) { return plain_file_name(a[0]); },
          .run = [](HeadlessHost& h,
                    const Args& a) { return change(fs::path(h.assets_folder()) / a[0], a[0]); }};
}

Verdict remove_asset(const fs::path& path, const std::string& file) {
  std::error_code ec;
  // remove_all gives the number of entries removed. A missing file is no error but counts 0, so it
  // fails without a system reason; a real error returns the largest value, not 0, which is why ec
  // is tested as well.
  if (!fs::remove_all(path, ec) || ec) {
    return Verdict::fail("no packaged file " + file + " to remove" +
                         (ec ? ": " + ec.message() : ""));
  }
  return Verdict::pass();
}

Verdict corrupt_asset(const fs::path& path, const std::string& file) {
  std::error_code ec;
  fs::remove_all(path, ec);
  // The old entry has to go first, since create_directory cannot replace a file. It returns false
  // without an error when a folder is already there, so both the result and ec are tested.
  if (ec || !fs::create_directory(path, ec) || ec) {
    return Verdict::fail("cannot make " + file + " unreadable" + (ec ? ": " + ec.message() : ""));
  }
  return Verdict::pass();
}

Verdict cut_asset(const fs::path& path, const std::string& file) {
  std::error_code ec;
  const std::uintmax_t size = fs::file_size(path, ec);
  if (!ec) {
    // Runs only when the size was read: on an error file_size returns the largest value, and half
    // of that would be a huge length. The division rounds down, so 1001 bytes become 500 and a
    // 1-byte file becomes empty.
    fs::resize_file(path, size / 2, ec);
  }
  if (ec) {
    return Verdict::fail("cannot cut " + file + ": " + ec.message());
  }
  return Verdict::pass();
}

// ALBUM/FILE: one separator, both sides non-empty.
std::optional<std::string> album_and_file(const std::string& word) {
  const auto slash = word.find('/');
  // The npos test must come first, because npos + 1 wraps to 0 in the later tests. "/a.png" fails
  // on the empty album, "Trip/" on the empty file and "a/b/c" on the second slash.
  if (slash == std::string::npos || slash == 0 || slash + 1 == word.size() ||
      word.find('/', slash + 1) != std::string::npos) {
    return "expected ALBUM/FILE, found \"" + word + "\"";
  }
  return std::nullopt;
}

std::optional<std::string> read_whole(const fs::path& path) {
  std::error_code ec;
  // Some platforms let a stream open a folder and then read nothing from it. Without this test the
  // folder that corrupt_asset leaves could pass for an empty file instead of an unreadable one.
  if (!fs::is_regular_file(path, ec)) {
    return std::nullopt;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    return std::nullopt;
  }
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Expects a word that album_and_file has accepted: "Trip/a.png" gives "Trip" and "a.png". Without
// a slash both halves would be the whole word, since npos + 1 is 0.
std::pair<std::string, std::string> split(const std::string& word) {
  const auto slash = word.find('/');
  return {word.substr(0, slash), word.substr(slash + 1)};
}

}  // namespace

void add_gallery_commands(FlowRunner& runner) {
  using Why = std::optional<std::string>;
  runner.add({.name = "expect gallery",
              .group = CommandGroup::Files,
              .usage = "expect gallery ALBUM/FILE",
              .help = "the gallery holds that image with the packaged file's bytes",
              .kind = CommandKind::Expect,
              .min_args = 1,
              .max_args = 1,
              .check = [](const HeadlessHost&, const Args& a) { return album_and_file(a[0]); },
              .run =
                  [](HeadlessHost& h, const Args& a) {
                    const auto [album, file] = split(a[0]);
                    const auto image = read_whole(h.gallery().path_of(album, file));
                    if (!image) {
                      return Verdict::fail("the gallery holds no image " + a[0]);
                    }
                    // The album matters only on the gallery's side; the packaged file is looked up
                    // by its file name alone, directly in the assets folder. If an earlier step
                    // removed or corrupted it, the step fails here even though the gallery has its
                    // image.
                    const auto packaged = read_whole(fs::path(h.assets_folder()) / file);
                    if (!packaged) {
                      return Verdict::fail("the packaged file " + file +
                                           " cannot be read to compare with");
                    }
                    // Compares the whole contents, not just the lengths, so the two sizes in the
                    // message can be equal when only some bytes differ.
                    if (*image != *packaged) {
                      return Verdict::fail("the gallery's " + a[0] + " (" +
                                           std::to_string(image->size()) +
                                           " bytes) differs from the packaged " + file + " (" +
                                           std::to_string(packaged->size()) + " bytes)");
                    }
                    return Verdict::pass();
                  }});
  runner.add({.name = "expect no-gallery",
              .group = CommandGroup::Files,
              .usage = "expect no-gallery ALBUM/FILE",
              .help = "the gallery holds no such image",
              .kind = CommandKind::Expect,
              .min_args = 1,
              .max_args = 1,
              .check = [](const HeadlessHost&, const Args& a) { return album_and_file(a[0]); },
              .run =
                  [](HeadlessHost& h, const Args& a) {
                    const auto [album, file] = split(a[0]);
                    std::error_code ec;
                    // symlink_status looks at the entry itself and does not follow a link, so a
                    // link whose target is gone still counts as something in the gallery.
                    if (fs::exists(fs::symlink_status(h.gallery().path_of(album, file), ec))) {
                      return Verdict::fail("the gallery holds " + a[0]);
                    }
                    return Verdict::pass();
                  }});
  runner.add({.name = "gallery permission",
              .group = CommandGroup::Files,
              .usage = "gallery permission granted|denied",
              .help = "the person's answer to the gallery's permission request (default granted)",
              .min_args = 1,
              .max_args = 1,
              .check = [](const HeadlessHost&, const Args& a) -> Why {
                if (a[0] != "granted" && a[0] != "denied") {
                  return a[0] + " is not granted or denied";
                }
                return std::nullopt;
              },
              .run =
                  [](HeadlessHost& h, const Args& a) {
                    // The check has let through only the two exact words, so whatever is not
                    // "granted" here is "denied".
                    h.gallery().set_permission_granted(a[0] == "granted");
                    return Verdict::pass();
                  }});
  runner.add(
      asset_command<remove_asset>("remove-asset", "remove-asset FILE",
                                  "deletes a packaged file in this run's packaged assets folder"));
  // NOTE: an unreadable file is made by putting a folder in its place, not by taking away read
  // permission: tests often run as root, which reads any file whatever its mode, while opening a
  // folder as a file fails for everyone.
  runner.add(asset_command<corrupt_asset>(
      "corrupt-asset", "corrupt-asset FILE",
      "makes a packaged file unreadable in this run's packaged assets folder"));
  runner.add(
      asset_command<cut_asset>("cut-asset", "cut-asset FILE",
                               "cuts a packaged file to half its length, as an interrupted "
                               "download leaves it (an add-on so cut is a damaged archive)"));
}

}  // namespace headless
