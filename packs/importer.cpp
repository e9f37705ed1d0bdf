// The game importer: plan by UUID and version, unpack beside the targets, rename into place.
#include "packs/importer.hpp"

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <cerrno>
#include <map>
#include <set>
#include <system_error>

#include "packs/pack_reader.hpp"

namespace packs {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kStagingPrefix = ".addon-import-";
constexpr std::string_view kOldPrefix = ".addon-old-";
constexpr std::size_t kMaxFolderName = 64;

std::atomic<unsigned> g_counter{0};

std::string private_name(std::string_view prefix) {
  return std::string(prefix) + std::to_string(::getpid()) + "-" +
         std::to_string(g_counter.fetch_add(1));
}

// Folders an import of a process that no longer runs left behind (it was killed mid-way).
void remove_leftovers(const fs::path& kind_folder) {
  std::error_code error;
  for (const fs::directory_entry& item : fs::directory_iterator(kind_folder, error)) {
    const std::string name = item.path().filename().string();
    for (const std::string_view prefix : {kStagingPrefix, kOldPrefix}) {
      if (!name.starts_with(prefix)) {
        continue;
      }
      const std::string rest = name.substr(prefix.size());
      const long pid = std::strtol(rest.c_str(), nullptr, 10);
      if (pid > 0 && pid != ::getpid() && ::kill(static_cast<pid_t>(pid), 0) != 0 &&
          errno == ESRCH) {
        std::error_code ignored;
        fs::remove_all(item.path(), ignored);
      }
    }
  }
}

struct Installed {
  fs::path folder;
  Version version;
};

// The packs installed in one kind folder, by UUID.
std::map<std::string, Installed> installed_in(const fs::path& kind_folder) {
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

Refusal write_failed(const std::string& file, const std::string& what, const std::error_code& e) {
  return Refusal{Reason::WriteFailed, file, what + ": " + e.message()};
}

struct Step {
  const Pack* pack = nullptr;
  ImportedPack report;
  fs::path target;
  fs::path staging;
  std::optional<fs::path> replaced;  // the installed folder this pack replaces
  std::optional<fs::path> aside;     // where the replaced folder went during the commit
  bool placed = false;
};

// Removes what an unfinished import made and puts replaced packs back.
class Rollback {
 public:
  explicit Rollback(std::vector<Step>& steps) : steps_(steps) {}
  ~Rollback() {
    if (done_) {
      return;
    }
    std::error_code ignored;
    for (auto it = steps_.rbegin(); it != steps_.rend(); ++it) {
      if (it->placed) {
        fs::remove_all(it->target, ignored);
      }
      if (it->aside) {
        fs::rename(*it->aside, *it->replaced, ignored);
      }
      if (!it->staging.empty()) {
        fs::remove_all(it->staging, ignored);
      }
    }
  }
  void done() { done_ = true; }

 private:
  std::vector<Step>& steps_;
  bool done_ = false;
};

Checked<void> unpack_pack(const Pack& pack, const fs::path& staging, const std::string& file) {
  std::error_code error;
  if (!fs::create_directory(staging, error)) {
    return write_failed(file, "cannot make " + staging.string(), error);
  }
  std::set<fs::path> folders{staging};
  for (const PackFile& f : pack.files) {
    const fs::path target = staging / f.path;
    const fs::path parent = target.parent_path();
    if (!folders.contains(parent)) {
      fs::create_directories(parent, error);
      if (error) {
        return write_failed(file, "cannot make " + parent.string(), error);
      }
      for (fs::path p = parent; p != staging && folders.insert(p).second; p = p.parent_path()) {
      }
    }
    PACKS_TRY(unpack_file(pack, f, target));
  }
  return {};
}

}  // namespace

bool ImportReport::already_installed() const {
  return !packs.empty() && std::all_of(packs.begin(), packs.end(), [](const ImportedPack& p) {
    return p.state == ImportedPack::State::AlreadyInstalled;
  });
}

std::string ImportReport::kinds_in_words() const {
  std::string out;
  for (std::size_t i = 0; i < packs.size(); ++i) {
    out += i == 0 ? "" : (i + 1 == packs.size() ? " and " : ", ");
    out += "a " + std::string(kind_words(packs[i].kind));
  }
  return out;
}

std::string folder_name_for(const std::string& pack_name) {
  std::string out;
  for (std::size_t i = 0; i < pack_name.size() && out.size() < kMaxFolderName; ++i) {
    const unsigned char c = static_cast<unsigned char>(pack_name[i]);
    // The game's formatting codes (§ and a letter) colour a name; they are not part of it.
    if (c == 0xC2 && i + 1 < pack_name.size() &&
        static_cast<unsigned char>(pack_name[i + 1]) == 0xA7) {
      i += 2;
      continue;
    }
    if (std::isalnum(c) || c == '-' || c == '_') {
      out += static_cast<char>(c);
    } else if ((c == ' ' || c == '.') && !out.empty() && out.back() != '_') {
      out += '_';
    }
  }
  while (!out.empty() && out.back() == '_') {
    out.pop_back();
  }
  return out.empty() ? "pack" : out;
}

std::optional<Version> installed_version(const fs::path& game_folder, PackKind kind,
                                         const std::string& uuid) {
  const auto installed = installed_in(game_folder / kind_folder(kind));
  const auto found = installed.find(uuid);
  if (found == installed.end()) {
    return std::nullopt;
  }
  return found->second.version;
}

Checked<ImportReport> import_addon(const fs::path& archive, const std::string& file,
                                   const fs::path& game_folder) {
  std::error_code error;
  if (!fs::is_directory(game_folder, error)) {
    return Refusal{Reason::WriteFailed, file, game_folder.string() + " is not a folder"};
  }
  Checked<Addon> addon = read_addon(archive, file, game_folder);
  PACKS_TRY(addon);

  // Plan every pack before anything is written.
  std::map<PackKind, std::map<std::string, Installed>> installed;
  std::map<PackKind, std::set<std::string>> claimed;  // folder names taken in this import
  std::vector<Step> steps;
  ImportReport report;
  report.file = file;
  report.notes = addon.value().notes();
  for (const Pack& pack : addon.value().packs()) {
    const PackKind kind = pack.kind();
    if (kind == PackKind::WorldTemplate) {
      return Refusal{Reason::Unsupported, file, pack.name + " is a world template"};
    }
    const fs::path kind_path = game_folder / kind_folder(kind);
    fs::create_directories(kind_path, error);
    if (error) {
      return write_failed(file, "cannot make " + kind_path.string(), error);
    }
    if (!installed.contains(kind)) {
      remove_leftovers(kind_path);
      installed[kind] = installed_in(kind_path);
    }
    Step step;
    step.pack = &pack;
    step.report.name = pack.name;
    step.report.kind = kind;
    step.report.version = pack.manifest.version;
    const auto present = installed[kind].find(pack.manifest.uuid);
    if (present != installed[kind].end()) {
      const Version& have = present->second.version;
      step.report.previous = have;
      if (have > pack.manifest.version) {
        return Refusal{Reason::OlderVersion, file,
                       pack.name + " " + have.to_string() + " is installed, this file holds " +
                           pack.manifest.version.to_string()};
      }
      step.target = present->second.folder;
      step.report.state = have == pack.manifest.version ? ImportedPack::State::AlreadyInstalled
                                                        : ImportedPack::State::Upgraded;
      if (step.report.state == ImportedPack::State::Upgraded) {
        step.replaced = step.target;
      }
    } else {
      const std::string base = folder_name_for(pack.name);
      std::string name = base;
      for (int n = 2; fs::exists(kind_path / name, error) || claimed[kind].contains(name); ++n) {
        name = base + "_" + std::to_string(n);
      }
      step.target = kind_path / name;
    }
    claimed[kind].insert(step.target.filename().string());
    step.report.folder = (fs::path(kind_folder(kind)) / step.target.filename()).generic_string();
    steps.push_back(std::move(step));
  }

  Rollback rollback(steps);
  for (Step& step : steps) {
    if (step.report.state == ImportedPack::State::AlreadyInstalled) {
      continue;
    }
    step.staging = step.target.parent_path() / private_name(kStagingPrefix);
    PACKS_TRY(unpack_pack(*step.pack, step.staging, file));
  }
  for (Step& step : steps) {
    if (step.staging.empty()) {
      continue;
    }
    if (step.replaced) {
      const fs::path aside = step.target.parent_path() / private_name(kOldPrefix);
      fs::rename(*step.replaced, aside, error);
      if (error) {
        return write_failed(file, "cannot move " + step.replaced->string() + " aside", error);
      }
      step.aside = aside;
    }
    fs::rename(step.staging, step.target, error);
    if (error) {
      return write_failed(file, "cannot put " + step.target.string() + " in place", error);
    }
    step.staging.clear();
    step.placed = true;
  }
  rollback.done();
  for (Step& step : steps) {
    if (step.aside) {
      fs::remove_all(*step.aside, error);
    }
    report.packs.push_back(step.report);
  }
  return report;
}

}  // namespace packs
