// Flow commands for the outside world around an install: the private data folder (full disk,
// what it holds) and the content opener (what it was handed, or told to fail as a phone with no
// app for the file would). remove-asset and corrupt-asset live with the gallery's commands.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "hosts/headless/flow_runner.hpp"
#include "hosts/headless/headless_host.hpp"

namespace headless {
namespace {

namespace fs = std::filesystem;

// Registers the flow commands that check or change the private data folder and the content opener.
// Each command pairs argument rules (counts and a check) with a run lambda that gives a verdict on
// the host. The run bodies index their arguments and join them to folder paths without testing
// them, so they depend on those rules having passed first. The two opener expectations share the
// host's opened() record: `expect opened` takes a matching entry, while `expect not-opened` only
// looks.
std::optional<std::string> plain_file_name(const std::string& name) {
  // A slash would make the name a path, and the two dot names are folders. Only the whole name is
  // compared, so a..b passes.
  if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos) {
    return name + " is not a plain file name";
  }
  return std::nullopt;
}

// Gives the reason for the first bad name: for a.txt ../b it is "../b is not a plain file name".
// An empty list passes, which `expect data-folder` without files needs.
std::optional<std::string> plain_file_names(const HeadlessHost&, const Args& a) {
  for (const auto& name : a) {
    if (auto why = plain_file_name(name)) {
      return why;
    }
  }
  return std::nullopt;
}

// Gives nullopt for a file that is missing, not regular or cannot be opened. An empty file gives
// an empty string, so callers can tell the two apart.
std::optional<std::string> read_all(const fs::path& path) {
  std::error_code ec;
  // The error_code form makes a failed lookup count as "not a file" instead of throwing out of the
  // command.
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
  // Without a source folder, or when it lacks the file, the run's own copy is used. That path is
  // returned even if nothing is there, and the caller's read finds out.
  if (!h.assets_source().empty()) {
    const fs::path original = fs::path(h.assets_source()) / name;
    std::error_code ec;
    if (fs::is_regular_file(original, ec)) {
      return original;
    }
  }
  return fs::path(h.assets_folder()) / name;
}

// Builds the text for failure messages from the entries not yet taken, for example "opened: /d/a,
// /d/b".
std::string list_opened(HeadlessHost& h) {
  std::string found;
  for (const auto& path : h.opened().unread()) {
    found += (found.empty() ? "" : ", ") + path;
  }
  return found.empty() ? "nothing was opened" : "opened: " + found;
}

}  // namespace

void add_install_commands(FlowRunner& runner) {
  using Why = std::optional<std::string>;
  runner.add(
      {.name = "fill-disk",
       .group = CommandGroup::Files,
       .usage = "fill-disk",
       .help = "from now on every write into the private data folder fails as on a full disk",
       .run = [](HeadlessHost& h, const Args&) {
         h.context().fill_disk(h.data_folder());
         return Verdict::pass();
       }});
  runner.add({.name = "expect data-file",
              .group = CommandGroup::Files,
              .usage = "expect data-file FILE",
              .help = "the private data folder holds FILE with exactly the packaged file's bytes",
              .kind = CommandKind::Expect,
              .min_args = 1,
              .max_args = 1,
              .check = plain_file_names,
              .run = [](HeadlessHost& h, const Args& a) {
                const auto copy = read_all(fs::path(h.data_folder()) / a[0]);
                if (!copy) {
                  return Verdict::fail("the private data folder holds no file " + a[0]);
                }
                // A missing original gets its own message, so a wrong name in the flow is not
                // mistaken for a bad copy.
                const auto original = read_all(packaged_original(h, a[0]));
                if (!original) {
                  return Verdict::fail("there is no packaged " + a[0] + " to compare with");
                }
                // The contents decide, not the sizes, so the message can show the same number
                // twice: 10 bytes that differ from the packaged 10.
                if (*copy != *original) {
                  return Verdict::fail(a[0] + " holds " + std::to_string(copy->size()) +
                                       " bytes that differ from the packaged " +
                                       std::to_string(original->size()));
                }
                return Verdict::pass();
              }});
  runner.add({.name = "expect no-data-file",
              .group = CommandGroup::Files,
              .usage = "expect no-data-file FILE",
              .help = "the private data folder holds no FILE",
              .kind = CommandKind::Expect,
              .min_args = 1,
              .max_args = 1,
              .check = plain_file_names,
              .run = [](HeadlessHost& h, const Args& a) {
                std::error_code ec;
                // A folder of that name fails this too, whereas `expect data-file` accepts regular
                // files only.
                if (fs::exists(fs::path(h.data_folder()) / a[0], ec)) {
                  return Verdict::fail("the private data folder holds " + a[0]);
                }
                return Verdict::pass();
              }});
  // Everything the private data folder holds, temporary files included: nothing half-written
  // may stay behind.
  runner.add(
      {.name = "expect data-folder",
       .group = CommandGroup::Files,
       .usage = "expect data-folder [FILE...]",
       .help = "the private data folder holds exactly those files (no temporary or partial one)",
       .kind = CommandKind::Expect,
       .min_args = 0,
       .max_args = 64,
       .check = plain_file_names,
       .run = [](HeadlessHost& h, const Args& a) {
         // Sets make the order and repetition of the arguments irrelevant, and directory iteration
         // promises no order of its own.
         const std::set<std::string> want(a.begin(), a.end());
         std::set<std::string> found;
         std::error_code ec;
         // Looks at the top level only: a subfolder counts as one entry under its own name. With
         // no arguments the command passes when nothing is found.
         for (const auto& entry : fs::directory_iterator(h.data_folder(), ec)) {
           found.insert(entry.path().filename().string());
         }
         if (found == want) {
           return Verdict::pass();
         }
         std::string list;
         for (const auto& name : found) {
           list += (list.empty() ? "" : " ") + name;
         }
         // The names come out sorted, as the set holds them: b.tmp and a.bin give "holds a.bin
         // b.tmp".
         return Verdict::fail(list.empty() ? "the folder is empty" : "holds " + list);
       }});
  runner.add({.name = "expect opened",
              .group = CommandGroup::Files,
              .usage = "expect opened FILE",
              .help = "the content opener was handed the private data folder's FILE since the "
                      "previous expect opened",
              .kind = CommandKind::Expect,
              .min_args = 1,
              .max_args = 1,
              .check = plain_file_names,
              .run = [](HeadlessHost& h, const Args& a) {
                // Joined from data_folder() and compared as plain text, so the opener must have
                // been handed the path in this same spelling.
                const std::string want = (fs::path(h.data_folder()) / a[0]).string();
                // Listed before take, which may move the record's cursor, so a failure still names
                // what was unread at the start.
                const std::string found = list_opened(h);
                return h.opened().take([&](const std::string& path) { return path == want; })
                           ? Verdict::pass()
                           : Verdict::fail(found);
              }});
  runner.add({.name = "expect not-opened",
              .group = CommandGroup::Files,
              .usage = "expect not-opened",
              .help = "nothing was handed to the content opener since the previous expect opened",
              .kind = CommandKind::Expect,
              .run = [](HeadlessHost& h, const Args&) {
                // Takes nothing from the record, so a later `expect opened` can still match these
                // entries.
                return h.opened().unread().empty() ? Verdict::pass()
                                                   : Verdict::fail(list_opened(h));
              }});
  // `opener fail "REASON"`: every later hand-off fails with REASON, as on a phone where no app
  // opens the file's type; `opener ok` hands files over again.
  runner.add({.name = "opener",
              .group = CommandGroup::Files,
              .usage = "opener ok | opener fail \"REASON\"",
              .help = "how the content opener answers the next hand-offs (default ok)",
              .min_args = 1,
              .max_args = 2,
              .check = [](const HeadlessHost&, const Args& a) -> Why {
                // The count limits alone would let through `opener ok x` and a bare `opener fail`.
                // Pairing word and count here is what makes reading a[1] valid in the run below.
                if (a[0] == "ok" && a.size() == 1) {
                  return std::nullopt;
                }
                if (a[0] == "fail" && a.size() == 2) {
                  return std::nullopt;
                }
                return "use `opener ok` or `opener fail \"REASON\"`";
              },
              .run =
                  [](HeadlessHost& h, const Args& a) {
                    // `opener ok` passes nullopt, which clears an earlier reason. The reason is
                    // wrapped in an optional because a string and nullopt have no common type for
                    // the conditional.
                    h.opener().fail_with(a[0] == "fail" ? std::optional(a[1]) : std::nullopt);
                    return Verdict::pass();
                  }});
}

}  // namespace headless
