// The game importer: plan by UUID and version, stage every pack in one folder, make it durable
// once, and commit under a journal.
#include "packs/importer.hpp"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <map>
#include <random>
#include <set>
#include <system_error>

#include "packs/pack_reader.hpp"

namespace packs {
namespace {

namespace fs = std::filesystem;

// Installs the packs of an add-on into the game folder so that a failure on the way can be taken
// back. import_addon takes the folder's lock, lets recovery run, makes a staging folder and reads
// the add-on, then plans a Step for each pack that is not yet there at its version. The new packs
// are written to staging and synced, a journal of the moves is written, and only then do renames
// shift old versions aside and new ones into place. The flags in each Step record which renames
// were done, and undo_commit goes by them. That order must hold, since the journal names packs
// that have to be on the device already.
constexpr std::size_t kMaxFolderName = 64;

struct Installed {
  fs::path folder;
  Version version;
};

// The packs installed in one kind folder, by UUID.
std::map<std::string, Installed> installed_in(const fs::path& kind_folder) {
  // A kind folder that does not exist gives an empty map, since the iterator then starts at its
  // end. Entries without a readable manifest of acceptable size are passed over, so they count as
  // not installed.
  std::map<std::string, Installed> out;
  std::error_code error;
  for (const fs::directory_entry& item : fs::directory_iterator(kind_folder, error)) {
    if (item.path().filename().string().starts_with(".") || !item.is_directory(error)) {
      continue;
    }
    const fs::path manifest = item.path() / "manifest.json";
    std::error_code size_error;
    const auto size = fs::file_size(manifest, size_error);
    if (size_error || size > kMaxSmallFileBytes) {
      continue;
    }
    std::FILE* in = std::fopen(manifest.c_str(), "rb");
    if (in == nullptr) {
      continue;
    }
    std::string text(static_cast<std::size_t>(size), '\0');
    const std::size_t got = std::fread(text.data(), 1, text.size(), in);
    std::fclose(in);
    // The file may have become shorter since its size was taken; the text keeps only what was
    // read.
    text.resize(got);
    // Leniently: a pack the game took is known by its UUID even where parse_manifest would
    // refuse it, so it is never installed a second time beside itself.
    Checked<InstalledHeader> header = read_installed_header(text, "manifest.json");
    if (header) {
      out[header.value().uuid] = {item.path(), header.value().version};
    }
  }
  return out;
}

// The plan for one pack to be written. pack points into the Addon, which must outlive the steps.
// replaces is set while planning; aside and placed are set during the commit, each after its
// rename has succeeded.
struct Step {
  const Pack* pack = nullptr;
  ImportedPack report;
  PackMove move;
  bool replaces = false;  // an installed version moves aside
  bool aside = false;     // it did
  bool placed = false;
};

// A folder name for a new world, as the game makes one: twelve characters of base64.
std::string world_folder_name() {
  // The last digit is '-' where standard base64 has '/', which would split the name into two
  // folders. There are 64 digits, so the remainder below is always a valid index.
  static constexpr char kDigits[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+-";
  std::random_device random;
  std::string out;
  for (int i = 0; i < 11; ++i) {
    out += kDigits[random() % 64];
  }
  return out + "=";
}

// An import's own staging folder: made first, removed with everything in it at the end (and
// the staging root when that leaves it empty).
class Staging {
 public:
  static Checked<Staging> make(const fs::path& game, const std::string& file) {
    const fs::path root = game / kStagingFolder;
    std::error_code error;
    // A staging root that is already there is no error, so it can be shared with what another
    // import left.
    fs::create_directory(root, error);
    if (error) {
      return write_refusal(file, "cannot make the staging folder", error.value());
    }
    const std::string name = unique_suffix();
    fs::create_directory(root / name, error);
    if (error) {
      fs::remove(root, error);
      return write_refusal(file, "cannot make the staging folder", error.value());
    }
    return Staging(root, name);
  }
  Staging(Staging&& other) noexcept : root_(std::move(other.root_)), name_(std::move(other.name_)) {
    // An emptied name tells the destructor that this object owns nothing; without it the
    // moved-from object could delete the folder its successor is using.
    other.name_.clear();
  }
  Staging(const Staging&) = delete;
  ~Staging() {
    if (name_.empty()) {
      return;
    }
    std::error_code ignored;
    fs::remove_all(root_ / name_, ignored);
    fs::remove(root_, ignored);  // only when empty
  }
  fs::path path() const { return root_ / name_; }
  // Relative to the game folder.
  fs::path relative() const { return fs::path(kStagingFolder) / name_; }

 private:
  Staging(fs::path root, std::string name) : root_(std::move(root)), name_(std::move(name)) {}
  fs::path root_;
  std::string name_;
};

Checked<void> stage_pack(Addon& addon, const Pack& pack, const fs::path& relative,
                         const std::string& shown, StagedWriter& writer) {
  TRY(writer.make_folder(relative, shown));
  // The folder made last, so files that follow one another in the same folder ask for it once. It
  // starts empty, so the first file asks again even for the pack's own folder, and make_folder has
  // to accept one that exists.
  fs::path folder;
  for (const PackFile& f : pack.files) {
    const fs::path target = relative / f.path;
    if (target.parent_path() != folder) {
      folder = target.parent_path();
      TRY(writer.make_folder(folder, shown + "/" + fs::path(f.path).parent_path().string()));
    }
    TRY(writer.create(target, shown + "/" + f.path));
    TRY(addon.stream(pack, f, [&writer](std::span<const std::byte> chunk) {
      return writer.write(chunk.data(), chunk.size());
    }));
    TRY(writer.close());
  }
  return writer.flush();
}

// Takes back what a failed commit did: new versions out, old ones back, kind folders it made.
void undo_commit(const fs::path& game, const fs::path& staging, std::vector<Step>& steps,
                 const std::vector<fs::path>& made_folders) {
  std::error_code ignored;
  // Backwards through the steps, and within a step the new version leaves before the old one
  // returns, because both use the same target name. A step that failed between its two renames has
  // only aside set and just gets its old version back.
  for (auto it = steps.rbegin(); it != steps.rend(); ++it) {
    const fs::path target = game / it->move.kind / it->move.name;
    if (it->placed) {
      fs::rename(target, new_place(staging, it->move), ignored);
    }
    if (it->aside) {
      fs::rename(old_place(staging, it->move), target, ignored);
    }
  }
  for (const fs::path& folder : made_folders) {
    // Removes a folder only when it is empty, so anything else that has appeared in it stays.
    fs::remove(folder, ignored);
  }
  remove_journal(staging);
}

// pack is an index into the steps, not into the report, which also lists packs already installed;
// stages that concern the whole import pass 0.
void step_done(const ImportOptions& options, ImportStep step, std::size_t pack) {
  if (options.on_step) {
    options.on_step(step, pack);
  }
}

}  // namespace

bool ImportReport::already_installed() const {
  // all_of is true for an empty list, so a report without packs needs the first test to give
  // false.
  return !packs.empty() && std::all_of(packs.begin(), packs.end(), [](const ImportedPack& p) {
    return p.state == ImportedPack::State::AlreadyInstalled;
  });
}

std::string ImportReport::kinds_in_words() const {
  std::string out;
  for (std::size_t i = 0; i < packs.size(); ++i) {
    // Three packs give "a X, a Y and a Z": the second gets ", " and the last gets " and ". With
    // two, the second is the last and no comma appears.
    out += i == 0 ? "" : (i + 1 == packs.size() ? " and " : ", ");
    out += "a " + std::string(kind_words(packs[i].kind));
  }
  return out;
}

std::string folder_name_for(const std::string& pack_name) {
  std::string out;
  // The limit counts bytes of the result, so characters that are dropped do not use it up. "My
  // Pack v1.2!" becomes "My_Pack_v1_2".
  for (std::size_t i = 0; i < pack_name.size() && out.size() < kMaxFolderName; ++i) {
    const unsigned char c = static_cast<unsigned char>(pack_name[i]);
    // The game's formatting codes (§ and a letter) colour a name; they are not part of it.
    if (c == 0xC2 && i + 1 < pack_name.size() &&
        static_cast<unsigned char>(pack_name[i + 1]) == 0xA7) {
      // Two steps here and one from the loop pass both bytes of the sign and the letter after it.
      i += 2;
      continue;
    }
    if (std::isalnum(c) || c == '-' || c == '_') {
      out += static_cast<char>(c);
    } else if ((c == ' ' || c == '.') && !out.empty() && out.back() != '_') {
      // Leading spaces and dots are dropped and a run of them gives one underscore, so "A . B"
      // becomes "A_B".
      out += '_';
    }
  }
  while (!out.empty() && out.back() == '_') {
    out.pop_back();
  }
  // A name with nothing usable in it, such as "...", still gets a folder.
  return out.empty() ? "pack" : out;
}

std::optional<Version> installed_version(const fs::path& game_folder, PackKind kind,
                                         const std::string& uuid) {
  // Reads the manifests of the whole kind folder on each call; nothing is kept between calls.
  const auto installed = installed_in(game_folder / kind_folder(kind));
  const auto found = installed.find(uuid);
  if (found == installed.end()) {
    return std::nullopt;
  }
  return found->second.version;
}

Checked<ImportReport> import_addon(const fs::path& archive, const std::string& file,
                                   const fs::path& game_folder, const ImportOptions& options) {
  std::error_code error;
  if (!fs::is_directory(game_folder, error)) {
    return Refusal{Reason::WriteFailed, file, "the game folder is missing"};
  }
  // Destructors run in reverse order, so the lock declared first is released last, after the
  // staging folder has been removed. Recovery runs under the lock and before this import has a
  // staging folder of its own that it could meet.
  const GameFolderLock lock = TRY(GameFolderLock::take(game_folder, file));
  recover_locked(game_folder);
  const Staging staging = TRY(Staging::make(game_folder, file));
  Addon addon = TRY(read_addon(archive, file, staging.path()));

  // Plan every pack before anything is written.
  std::map<PackKind, std::map<std::string, Installed>> installed;
  std::map<PackKind, std::set<std::string>> claimed;  // folder names taken in this import
  std::vector<Step> steps;
  ImportReport report;
  report.file = file;
  report.notes = addon.notes();
  for (const Pack& pack : addon.packs()) {
    const PackKind kind = pack.kind();
    const fs::path kind_path = game_folder / kind_folder(kind);
    // Each kind folder is read once per import, however many packs of that kind the file holds.
    // Worlds get an empty map because they are not matched by UUID: a world is always added as a
    // new one.
    if (!installed.contains(kind)) {
      installed[kind] =
          kind == PackKind::World ? std::map<std::string, Installed>{} : installed_in(kind_path);
    }
    Step step;
    step.pack = &pack;
    step.report.name = pack.name;
    step.report.kind = kind;
    step.report.version = pack.manifest.version;
    step.move.kind = std::string(kind_folder(kind));
    const auto present =
        pack.world ? installed[kind].end() : installed[kind].find(pack.manifest.uuid);
    if (present != installed[kind].end()) {
      const Version& have = present->second.version;
      step.report.previous = have;
      // One older pack refuses the whole file, and as this is still planning, nothing has been
      // installed by then. With 1.2.0 installed, 1.1.0 is refused, 1.2.0 is reported as already
      // there and 1.3.0 is an upgrade.
      if (have > pack.manifest.version) {
        return Refusal{Reason::OlderVersion, file,
                       pack.name + " " + have.to_string() + " is installed, this file holds " +
                           pack.manifest.version.to_string()};
      }
      // An upgrade keeps the folder name the pack already has, whatever its new name would give.
      step.move.name = present->second.folder.filename().string();
      step.report.state = have == pack.manifest.version ? ImportedPack::State::AlreadyInstalled
                                                        : ImportedPack::State::Upgraded;
      step.replaces = step.report.state == ImportedPack::State::Upgraded;
    } else {
      const std::string base = pack.world ? world_folder_name() : folder_name_for(pack.name);
      std::string name = base;
      // The disk alone is not enough: two packs of one kind with the same name in this file are
      // both still unwritten, and claimed sends the second to "Name_2". For a world each round
      // draws a new random name.
      for (int n = 2; fs::exists(kind_path / name, error) || claimed[kind].contains(name); ++n) {
        name = pack.world ? world_folder_name() : base + "_" + std::to_string(n);
      }
      step.move.name = name;
    }
    claimed[kind].insert(step.move.name);
    step.report.folder = step.move.kind + "/" + step.move.name;
    // The report is copied before the step is moved from below, and it lists packs that need no
    // work as well.
    report.packs.push_back(step.report);
    if (step.report.state != ImportedPack::State::AlreadyInstalled) {
      steps.push_back(std::move(step));
    }
  }
  if (steps.empty()) {
    return report;
  }

  // Every pack unpacked in the staging folder, then all of it made durable at once.
  const fs::path stage = staging.path();
  {
    StagedWriter writer(game_folder, file, options.sync);
    for (std::size_t i = 0; i < steps.size(); ++i) {
      const Step& step = steps[i];
      const fs::path relative = fs::relative(new_place(stage, step.move), game_folder, error);
      TRY(stage_pack(addon, *step.pack, relative, step.report.folder, writer));
      step_done(options, ImportStep::Staged, i);
    }
    // Has to come before the journal, so that each pack the journal names is already whole on the
    // device.
    TRY(writer.sync());
    step_done(options, ImportStep::Durable, 0);
  }
  std::vector<PackMove> moves;
  for (const Step& step : steps) {
    moves.push_back(step.move);
  }
  TRY(write_journal(stage, moves, file));
  step_done(options, ImportStep::Journaled, 0);

  // The commit: each installed version aside, each new one in place.
  std::vector<fs::path> made_folders;
  std::set<std::string> kinds;
  // A failed step takes the commit back and refuses the file with what failed.
  auto abandon = [&](const std::string& what) -> Refusal {
    // error is captured by reference, so abandon must be called before another call overwrites it.
    // undo_commit uses an error code of its own.
    Refusal refusal = write_refusal(file, what, error.value());
    undo_commit(game_folder, stage, steps, made_folders);
    return refusal;
  };
  for (std::size_t i = 0; i < steps.size(); ++i) {
    Step& step = steps[i];
    const fs::path kind_path = game_folder / step.move.kind;
    const fs::path target = kind_path / step.move.name;
    if (kinds.insert(step.move.kind).second) {
      // True only when the folder was made just now; one that existed gives false without an error
      // and is not noted, so an undo leaves it alone.
      if (fs::create_directory(kind_path, error)) {
        made_folders.push_back(kind_path);
      } else if (error) {
        return abandon("cannot make " + step.move.kind);
      }
    }
    if (step.replaces) {
      const fs::path old = old_place(stage, step.move);
      fs::create_directories(old.parent_path(), error);
      if (!error) {
        fs::rename(target, old, error);
      }
      if (error) {
        return abandon("cannot move " + step.report.folder + " aside");
      }
      // Set only after the rename has worked, since undo_commit would otherwise move back
      // something that never left.
      step.aside = true;
      step_done(options, ImportStep::MovedAside, i);
    }
    // The target is free by now: an old version has just moved aside, and a new pack's name was
    // chosen to be unused.
    fs::rename(new_place(stage, step.move), target, error);
    if (error) {
      return abandon("cannot put " + step.report.folder + " in place");
    }
    step.placed = true;
    step_done(options, ImportStep::Placed, i);
  }
  // The renames, and the kind folders made, on the device before the import says it is done.
  for (const std::string& kind : kinds) {
    if (const int e = sync_folder(game_folder / kind); e != 0) {
      return write_refusal(file, "cannot save " + kind, e);
    }
  }
  // A kind folder made by this import is itself an entry of the game folder, so syncing the kind
  // folder alone would not save it.
  if (const int e = sync_folder(game_folder); e != 0) {
    return write_refusal(file, "cannot save the game folder", e);
  }
  step_done(options, ImportStep::Committed, 0);
  // The journal goes only after the syncs, when the moves no longer need it; the staging folder
  // follows when the function returns.
  remove_journal(stage);
  return report;
}

}  // namespace packs
