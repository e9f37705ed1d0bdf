// Flow commands for the outside world around an install: the private data folder (full disk,
// what it holds) and the content opener (what it was handed, or told to fail as a phone with no
// app for the file would). remove-asset and corrupt-asset live with the gallery's commands.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "engine/io/files.hpp"
#include "hosts/headless/headless_host.hpp"

namespace headless {
namespace {

namespace fs = std::filesystem;

std::optional<std::string> plain_file_name(const std::string& name) {
  if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos) {
    return name + " is not a plain file name";
  }
  return std::nullopt;
}

std::optional<std::string> plain_file_names(const Args& a) {
  for (const auto& name : a) {
    if (auto why = plain_file_name(name)) {
      return why;
    }
  }
  return std::nullopt;
}

std::optional<std::string> read_all(const fs::path& path) {
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) {
    return std::nullopt;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    return std::nullopt;
  }
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The packaged original: the build's package, unaffected by remove-asset and corrupt-asset.
fs::path packaged_original(HeadlessHost& h, const std::string& name) {
  if (!h.assets_source().empty()) {
    const fs::path original = fs::path(h.assets_source()) / name;
    std::error_code ec;
    if (fs::is_regular_file(original, ec)) {
      return original;
    }
  }
  return fs::path(h.assets_folder()) / name;
}

std::string list_opened(HeadlessHost& h) {
  const auto& opened = h.opener().opened();
  std::string found;
  for (std::size_t i = h.opened_cursor(); i < opened.size(); ++i) {
    found += (found.empty() ? "" : ", ") + opened[i];
  }
  return found.empty() ? "nothing was opened" : "opened: " + found;
}

}  // namespace

void add_install_commands(HeadlessHost& host) {
  HeadlessHost* h = &host;

  host.add_command({"fill-disk", 0, 0, false, nullptr, [h](const Args&) {
                      engine::io::set_write_fault_folder(h->data_folder());
                      return Verdict::pass();
                    }});

  host.add_command({"expect data-file", 1, 1, true, plain_file_names, [h](const Args& a) {
                      const auto copy = read_all(fs::path(h->data_folder()) / a[0]);
                      if (!copy) {
                        return Verdict::fail("the private data folder holds no file " + a[0]);
                      }
                      const auto original = read_all(packaged_original(*h, a[0]));
                      if (!original) {
                        return Verdict::fail("there is no packaged " + a[0] + " to compare with");
                      }
                      if (*copy != *original) {
                        return Verdict::fail(a[0] + " holds " + std::to_string(copy->size()) +
                                             " bytes that differ from the packaged " +
                                             std::to_string(original->size()));
                      }
                      return Verdict::pass();
                    }});
  host.add_command({"expect no-data-file", 1, 1, true, plain_file_names, [h](const Args& a) {
                      std::error_code ec;
                      if (fs::exists(fs::path(h->data_folder()) / a[0], ec)) {
                        return Verdict::fail("the private data folder holds " + a[0]);
                      }
                      return Verdict::pass();
                    }});
  // Everything the private data folder holds, temporary files included: nothing half-written
  // may stay behind.
  host.add_command({"expect data-folder", 0, 64, true, plain_file_names, [h](const Args& a) {
                      const std::set<std::string> want(a.begin(), a.end());
                      std::set<std::string> found;
                      std::error_code ec;
                      for (const auto& entry : fs::directory_iterator(h->data_folder(), ec)) {
                        found.insert(entry.path().filename().string());
                      }
                      if (found == want) {
                        return Verdict::pass();
                      }
                      std::string list;
                      for (const auto& name : found) {
                        list += (list.empty() ? "" : " ") + name;
                      }
                      return Verdict::fail(list.empty() ? "the folder is empty" : "holds " + list);
                    }});

  host.add_command({"expect opened", 1, 1, true, plain_file_names, [h](const Args& a) {
                      const std::string want = (fs::path(h->data_folder()) / a[0]).string();
                      const auto& opened = h->opener().opened();
                      for (std::size_t i = h->opened_cursor(); i < opened.size(); ++i) {
                        if (opened[i] == want) {
                          h->opened_cursor() = i + 1;
                          return Verdict::pass();
                        }
                      }
                      return Verdict::fail(list_opened(*h));
                    }});
  host.add_command({"expect not-opened", 0, 0, true, nullptr, [h](const Args&) {
                      if (h->opened_cursor() == h->opener().opened().size()) {
                        return Verdict::pass();
                      }
                      return Verdict::fail(list_opened(*h));
                    }});

  // `opener fail "REASON"`: every later hand-off fails with REASON, as on a phone where no app
  // opens the file's type; `opener ok` hands files over again.
  host.add_command({"opener", 1, 2, false,
                    [](const Args& a) -> std::optional<std::string> {
                      if (a[0] == "ok" && a.size() == 1) {
                        return std::nullopt;
                      }
                      if (a[0] == "fail" && a.size() == 2) {
                        return std::nullopt;
                      }
                      return "use `opener ok` or `opener fail \"REASON\"`";
                    },
                    [h](const Args& a) {
                      h->opener().fail_with(a[0] == "fail" ? std::optional(a[1]) : std::nullopt);
                      return Verdict::pass();
                    }});
}

}  // namespace headless
