// The importer's commit under stress: killed at every step of an upgrade, run many times at once
// from threads and processes, fed many nested packs with few descriptors, given worlds and
// templates, and refused into an empty game folder. After any of it, each pack is whole old or
// whole new, both packs of one file agree, and nothing of the import is left behind.
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "packs/importer.hpp"
#include "packs/pack_reader.hpp"
#include "packs/pack_writer.hpp"
#include "tests/packs/pack_fixtures.hpp"
#include "tests/packs/zip_maker.hpp"

namespace {

namespace fs = std::filesystem;
using packs::ImportedPack;
using packs::ImportStep;
using tests::packs::behaviour_draft;
using tests::packs::RawEntry;
using tests::packs::resource_draft;
using tests::packs::snapshot;

// A two-pack add-on whose files differ from version to version (and in number).
packs::PackDraft versioned(packs::PackDraft draft, int major) {
  // Version 1 gets three files of the letter b with 100, 200 and 300 bytes, version 2 six files of
  // the letter c. The version is also in the path, so a file left over from the old pack cannot
  // pass for one of the new.
  for (int i = 0; i < major * 3; ++i) {
    draft.add_text("data/v" + std::to_string(major) + "/" + std::to_string(i) + ".json",
                   std::string(static_cast<std::size_t>(100 * (i + 1)), 'a' + (major % 26)));
  }
  return draft;
}

class Commit : public ::testing::Test {
 protected:
  // The importer is given a game folder that exists and is empty, so whatever a test finds in it
  // came from the imports.
  void SetUp() override { fs::create_directories(game()); }

  fs::path game() const { return temp_.path() / "com.mojang"; }

  // Builds the add-on once for each version and reuses the file afterwards. Both packs carry the
  // same version, which lets a test tell whether they were upgraded together.
  fs::path addon(int major) {
    const fs::path path = temp_.path() / ("Dragons-" + std::to_string(major) + ".mcaddon");
    if (!fs::exists(path)) {
      const std::array<std::uint32_t, 3> v{static_cast<std::uint32_t>(major), 0, 0};
      EXPECT_TRUE(packs::write_mcaddon(path, {versioned(behaviour_draft("Dragons", v), major),
                                              versioned(resource_draft("Dragons", v), major)})
                      .ok());
    }
    return path;
  }

  packs::Checked<packs::ImportReport> import(const fs::path& path,
                                             const packs::ImportOptions& options = {}) {
    return packs::import_addon(path, path.filename().string(), game(), options);
  }

  // What a pack folder holds after a complete import of `major`.
  std::map<std::string, std::string> installed_files(int major, const std::string& kind) {
    // The expected files come from an uninterrupted import into a separate folder, so the tests
    // compare a recovered pack with what the importer itself produces and not with a list kept by
    // hand.
    tests::packs::TempFolder clean;
    const fs::path folder = clean.path() / "com.mojang";
    fs::create_directories(folder);
    EXPECT_TRUE(packs::import_addon(addon(major), "x.mcaddon", folder).ok());
    return snapshot(folder / kind / "Dragons");
  }

  tests::packs::TempFolder temp_;
};

// Imports in a child process that is killed (SIGKILL) right after the `n`th step; false when the
// import ended before it had `n` steps.
bool killed_at(const fs::path& file, const fs::path& game, int n) {
  // The import runs in a child so that it can die for real while the test lives on to look at the
  // folder. SIGKILL cannot be caught: no destructor or cleanup runs, and just what was already on
  // disk remains.
  const pid_t child = ::fork();
  if (child == 0) {
    int seen = 0;
    packs::ImportOptions options;
    // Steps are counted from 1, so n = 1 dies after the first step. If the import has fewer than n
    // steps, the signal is never raised and the child ends normally.
    options.on_step = [&seen, n](ImportStep, std::size_t) {
      if (++seen == n) {
        ::raise(SIGKILL);
      }
    };
    const bool ok = packs::import_addon(file, file.filename().string(), game, options).ok();
    // Leaves without running exit handlers or static destructors, which belong to the test process
    // this child was copied from. Code 3 tells the parent that the import was refused.
    std::_Exit(ok ? 0 : 3);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  // Two endings are accepted, killed or finished with success. A refused import exits with 3 and
  // fails here, so false from this function is not mistaken for a completed import.
  EXPECT_TRUE(WIFSIGNALED(status) || (WIFEXITED(status) && WEXITSTATUS(status) == 0));
  return WIFSIGNALED(status);
}

TEST_F(Commit, a_kill_at_every_step_of_an_upgrade_leaves_both_packs_whole_old_or_whole_new) {
  const std::map<std::string, std::string> old_bp = installed_files(1, "behavior_packs");
  const std::map<std::string, std::string> old_rp = installed_files(1, "resource_packs");
  const std::map<std::string, std::string> new_bp = installed_files(2, "behavior_packs");
  const std::map<std::string, std::string> new_rp = installed_files(2, "resource_packs");
  // If the two versions were alike, every comparison below would hold whatever the importer did.
  ASSERT_NE(old_bp, new_bp);

  // Staged x2, durable, journaled, then aside and placed for each pack, committed: nine steps.
  int n = 1;
  // The loop is expected to leave by the break; 20 is just a bound, so that an import with ever
  // more steps cannot run on.
  for (; n < 20; ++n) {
    SCOPED_TRACE("killed after step " + std::to_string(n));
    // Every round starts again from a clean version 1, so the state after step n owes nothing to
    // the round before.
    fs::remove_all(game());
    fs::create_directories(game());
    ASSERT_TRUE(import(addon(1)).ok());
    if (!killed_at(addon(2), game(), n)) {
      break;
    }
    // The start of the app puts the folder right, and leaves nothing of the import.
    packs::recover(game());
    EXPECT_FALSE(fs::exists(game() / packs::kStagingFolder));
    const auto bp = snapshot(game() / "behavior_packs" / "Dragons");
    const auto rp = snapshot(game() / "resource_packs" / "Dragons");
    // Once the journal is written (the fourth step) the upgrade is decided.
    const bool upgraded = n >= 4;
    EXPECT_EQ(bp, upgraded ? new_bp : old_bp);
    EXPECT_EQ(rp, upgraded ? new_rp : old_rp);
    // The 4 are the folders behavior_packs and resource_packs and a Dragons folder in each; a
    // snapshot lists folders as entries too. Anything else left in the game folder makes the count
    // too high.
    EXPECT_EQ(snapshot(game()).size(), 4 + bp.size() + rp.size()) << "a stray folder";

    // The next import says truthfully what it finds.
    packs::Checked<packs::ImportReport> again = import(addon(2));
    ASSERT_TRUE(again.ok()) << again.error().message();
    // The report must match the folder: after recovery to version 2 nothing is left to do, and
    // after a return to version 1 this import is a real upgrade.
    for (const ImportedPack& p : again.value().packs) {
      EXPECT_EQ(p.state,
                upgraded ? ImportedPack::State::AlreadyInstalled : ImportedPack::State::Upgraded);
    }
  }
  // Rounds 1 to 9 are killed and round 10 runs to its end, which breaks the loop with n at 10. A
  // step added to the commit changes this number, and one added before the journal moves the
  // threshold of 4 as well.
  EXPECT_EQ(n, 10) << "the upgrade has nine steps";
}

TEST_F(Commit, an_import_stopped_before_the_next_one_is_recovered_by_that_import) {
  ASSERT_TRUE(import(addon(1)).ok());
  // Killed with the old behaviour pack aside and the new one not yet in: it is missing now.
  ASSERT_TRUE(killed_at(addon(2), game(), 5));
  ASSERT_FALSE(fs::exists(game() / "behavior_packs" / "Dragons"));
  packs::Checked<packs::ImportReport> again = import(addon(2));
  ASSERT_TRUE(again.ok()) << again.error().message();
  // The import recovers before it compares versions: it completes the journaled upgrade, then
  // finds version 2 in place and has nothing to install.
  EXPECT_TRUE(again.value().already_installed());
  EXPECT_EQ(snapshot(game() / "behavior_packs" / "Dragons"), installed_files(2, "behavior_packs"));
  EXPECT_FALSE(fs::exists(game() / packs::kStagingFolder));
}

TEST_F(Commit, recovery_puts_back_what_an_unjournaled_import_moved_aside_and_clears_leftovers) {
  ASSERT_TRUE(import(addon(1)).ok());
  // Taken before the folder is disturbed; recovery has to bring back exactly this.
  const auto installed = snapshot(game());
  // An aside folder with no journal and no pack in its place; staged files of an import never
  // committed; what earlier versions of the app left in the game folder.
  const fs::path staging = game() / packs::kStagingFolder / "0123456789abcdef";
  fs::create_directories(staging / "old" / "behavior_packs");
  // The behaviour pack now exists nowhere but in the aside folder. With no journal there is no
  // upgrade to finish, so clearing the staging folder without putting it back would lose the pack.
  fs::rename(game() / "behavior_packs" / "Dragons", staging / "old" / "behavior_packs" / "Dragons");
  fs::create_directories(staging / "new" / "resource_packs" / "Other");
  std::ofstream(staging / ".nested-1.mcpack") << "x";
  std::ofstream(game() / ".nested-4242-0.mcpack") << "a nested archive left by a kill";
  fs::create_directories(game() / "resource_packs" / ".addon-import-4242-1" / "textures");
  // The resource pack is moved aside too, under the older naming next to its place, so recovery
  // has to know both layouts.
  fs::rename(game() / "resource_packs" / "Dragons",
             game() / "resource_packs" / ".addon-old-4242-2");

  const packs::RecoveryReport report = packs::recover(game());
  // Two packs return: the behaviour pack from the staging folder and the resource pack from its
  // older aside name. The equal snapshot then shows that the staged files and both leftovers are
  // gone.
  EXPECT_EQ(report.put_back, 2u);
  EXPECT_EQ(snapshot(game()), installed);
}

TEST_F(Commit, parallel_imports_of_one_file_install_it_once_and_the_others_say_already_installed) {
  const fs::path file = addon(1);
  constexpr int kThreads = 8;
  // Every slot starts as a refusal, so a thread that never stored its report fails the check. The
  // vector has its full size from the start and each thread writes its own slot, so no lock is
  // needed.
  std::vector<packs::Checked<packs::ImportReport>> reports(
      kThreads, packs::Refusal{packs::Reason::Damaged, "", "not run"});
  std::vector<std::thread> threads;
  for (int i = 0; i < kThreads; ++i) {
    // The index is captured by value because the loop changes it while the threads run.
    threads.emplace_back([&, i] { reports[static_cast<std::size_t>(i)] = import(file); });
  }
  for (std::thread& t : threads) {
    t.join();
  }
  int installed = 0;
  for (const auto& r : reports) {
    ASSERT_TRUE(r.ok()) << r.error().message();
    installed += r.value().already_installed() ? 0 : 1;
  }
  // Whichever thread is first installs the packs. The other seven must wait for it and report
  // already installed, not install again or fail.
  EXPECT_EQ(installed, 1);

  // And from processes, with an upgrade: one updates, the others find it updated.
  const fs::path v2 = addon(2);
  std::vector<pid_t> children;
  for (int i = 0; i < 4; ++i) {
    const pid_t child = ::fork();
    if (child == 0) {
      packs::Checked<packs::ImportReport> r = import(v2);
      // The exit code carries the result out of the child: 3 for a refusal, 10 for already
      // installed, 0 for an upgrade. Four children must give one 0 and three 10s; the parent
      // counts a child that did not exit normally as -1.
      std::_Exit(!r.ok() ? 3 : r.value().already_installed() ? 10 : 0);
    }
    children.push_back(child);
  }
  std::map<int, int> exits;
  for (const pid_t child : children) {
    int status = 0;
    ::waitpid(child, &status, 0);
    ++exits[WIFEXITED(status) ? WEXITSTATUS(status) : -1];
  }
  EXPECT_EQ(exits, (std::map<int, int>{{0, 1}, {10, 3}}));
  for (const char* kind : {"behavior_packs", "resource_packs"}) {
    // One entry in each folder means that neither a second copy nor a temporary folder stands
    // beside the pack.
    EXPECT_EQ(std::distance(fs::directory_iterator(game() / kind), fs::directory_iterator()), 1)
        << kind;
  }
  EXPECT_EQ(packs::installed_version(game(), packs::PackKind::Behavior,
                                     tests::packs::uuid_for("Dragonsbp")),
            (packs::Version{{2, 0, 0}}));
  EXPECT_FALSE(fs::exists(game() / packs::kStagingFolder));
}

// Returns the bytes of a small resource pack and removes its file. The number goes into the pack's
// name, so packs with different numbers install into folders of their own.
std::string nested_mcpack(const fs::path& folder, int n) {
  const fs::path path = folder / ("rp" + std::to_string(n) + ".mcpack");
  EXPECT_TRUE(
      packs::write_mcpack(path, resource_draft("Nested " + std::to_string(n), {1, 0, 0})).ok());
  const std::vector<std::uint8_t> bytes = tests::packs::read_bytes(path);
  fs::remove(path);
  return std::string(bytes.begin(), bytes.end());
}

TEST_F(Commit, many_nested_packs_import_with_few_descriptors_and_too_many_are_refused) {
  std::vector<RawEntry> entries;
  for (int i = 0; i < 300; ++i) {
    entries.push_back({"packs/rp" + std::to_string(i) + ".mcpack", nested_mcpack(temp_.path(), i),
                       0100644, false});
  }
  const fs::path file = temp_.path() / "many.mcaddon";
  tests::packs::make_zip(file, entries);

  // In a child limited to 32 descriptors: one nested archive open at a time is far below it.
  const pid_t child = ::fork();
  if (child == 0) {
    // Soft and hard limit are both 32, set in the child so that the test process keeps its own.
    // Holding all 300 nested archives open would run out of descriptors long before the end.
    const rlimit limit{32, 32};
    ::setrlimit(RLIMIT_NOFILE, &limit);
    packs::Checked<packs::ImportReport> r = import(file);
    // The result is judged inside the child and sent as an exit code, because a failed expectation
    // recorded there would never reach the parent.
    std::_Exit(r.ok() && r.value().packs.size() == 300 ? 0 : 3);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(
      std::distance(fs::directory_iterator(game() / "resource_packs"), fs::directory_iterator()),
      300);
  EXPECT_FALSE(fs::exists(game() / packs::kStagingFolder));

  const std::string one = nested_mcpack(temp_.path(), 0);
  entries.clear();
  // The <= makes one more than the limit, 1001 for a limit of 1000. All entries hold the same
  // pack, and the refusal has to name their number, not the repetition.
  for (std::size_t i = 0; i <= packs::kMaxNestedPacks; ++i) {
    entries.push_back({"p" + std::to_string(i) + ".mcpack", one, 0100644, false});
  }
  tests::packs::make_zip(file, entries);
  packs::Checked<packs::ImportReport> refused = import(file);
  ASSERT_FALSE(refused.ok());
  EXPECT_EQ(refused.error().reason, packs::Reason::TooManyEntries);
  EXPECT_NE(refused.error().detail.find("1001 packs inside it, more than 1000"), std::string::npos)
      << refused.error().message();
}

TEST_F(Commit, a_world_goes_into_a_new_folder_and_a_template_into_world_templates) {
  const std::vector<RawEntry> world = {
      {"Castle/level.dat", std::string("\x0a\x00\x00\x00level", 9)},
      {"Castle/levelname.txt", "Castle by the Sea\n"},
      {"Castle/db/CURRENT", "MANIFEST-000001\n"},
      {"Castle/db/000005.ldb", std::string(5000, 'w')},
  };
  const fs::path mcworld = temp_.path() / "castle.mcworld";
  tests::packs::make_zip(mcworld, world);
  std::vector<std::string> folders;
  for (int i = 0; i < 2; ++i) {
    packs::Checked<packs::ImportReport> r = import(mcworld);
    ASSERT_TRUE(r.ok()) << r.error().message();
    ASSERT_EQ(r.value().packs.size(), 1u);
    const ImportedPack& p = r.value().packs.front();
    EXPECT_EQ(p.kind, packs::PackKind::World);
    // The name comes from levelname.txt without its final newline, while the installed copy of
    // that file, compared below, keeps it.
    EXPECT_EQ(p.name, "Castle by the Sea");
    EXPECT_EQ(p.state, ImportedPack::State::Installed);
    ASSERT_TRUE(p.folder.starts_with("minecraftWorlds/")) << p.folder;
    // The wrapping Castle folder is gone: the world's files lie directly in the new folder, and
    // their bytes are unchanged.
    EXPECT_EQ(snapshot(game() / p.folder),
              (std::map<std::string, std::string>{{"db/", ""},
                                                  {"db/000005.ldb", world[3].data},
                                                  {"db/CURRENT", world[2].data},
                                                  {"level.dat", world[0].data},
                                                  {"levelname.txt", world[1].data}}));
    folders.push_back(p.folder);
  }
  // As in the game, every import of a world is a world of its own.
  EXPECT_NE(folders[0], folders[1]);

  const std::string manifest =
      R"({"format_version": 2, "header": {"name": "Sky Islands", "uuid": "6d3a3f0e-1c55-4a43-9c3c-2b7fd3c1e001", "version": [1, 0, 0], "lock_template_options": true, "base_game_version": [1, 21, 0]}, "modules": [{"type": "world_template", "uuid": "6d3a3f0e-1c55-4a43-9c3c-2b7fd3c1e002", "version": [1, 0, 0]}]})";
  const fs::path mctemplate = temp_.path() / "sky.mctemplate";
  // The template has no wrapping folder, its files lie at the top of the archive, and the manifest
  // supplies the name and the identity.
  tests::packs::make_zip(mctemplate, {{"manifest.json", manifest},
                                      {"level.dat", world[0].data},
                                      {"levelname.txt", "Sky Islands"},
                                      {"db/CURRENT", world[2].data}});
  packs::Checked<packs::ImportReport> t = import(mctemplate);
  ASSERT_TRUE(t.ok()) << t.error().message();
  ASSERT_EQ(t.value().packs.size(), 1u);
  // The space in the name becomes an underscore in the folder's name.
  EXPECT_EQ(t.value().packs.front().folder, "world_templates/Sky_Islands");
  EXPECT_TRUE(fs::is_regular_file(game() / "world_templates/Sky_Islands/db/CURRENT"));
  packs::Checked<packs::ImportReport> again = import(mctemplate);
  ASSERT_TRUE(again.ok());
  // Unlike a world, a template imported a second time at the same version is recognised and not
  // copied again.
  EXPECT_TRUE(again.value().already_installed());
}

TEST_F(Commit, a_refused_import_into_an_empty_game_folder_changes_nothing) {
  const fs::path inner = temp_.path() / "inner.mcpack";
  tests::packs::make_zip(inner, {{"readme.txt", "no manifest here"}});
  const std::vector<std::uint8_t> inner_bytes = tests::packs::read_bytes(inner);
  struct Case {
    const char* name;
    std::vector<RawEntry> entries;
  };
  // In the first case the sound pack comes before the bad one, so an importer that placed packs
  // one by one would leave it behind. In the second, textures would have to be a file and a folder
  // at once, which no disk can hold.
  const Case cases[] = {
      {"a nested pack without a manifest",
       {{"good.mcpack", nested_mcpack(temp_.path(), 1), 0100644, false},
        {"inner.mcpack", std::string(inner_bytes.begin(), inner_bytes.end())}}},
      {"a file and a folder of one name",
       {{"manifest.json",
         R"({"format_version": 2, "header": {"name": "Clash", "uuid": "b0495c0f-c107-4257-97d3-b7dca1522bca", "version": [1, 0, 0], "min_engine_version": [1, 21, 0]}, "modules": [{"type": "resources", "uuid": "3aef3a3c-401e-455d-9dfd-7577ccfdbca7", "version": [1, 0, 0]}]})"},
        {"textures", "a file"},
        {"textures/a.png", "a file in a folder of the same name"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path file = temp_.path() / "bad.mcaddon";
    tests::packs::make_zip(file, c.entries);
    packs::Checked<packs::ImportReport> r = import(file);
    ASSERT_FALSE(r.ok());
    // The refusal must come from judging the archive. WriteFailed would mean that the clash was
    // noticed only when the disk rejected the file.
    EXPECT_NE(r.error().reason, packs::Reason::WriteFailed) << r.error().message();
    // Not even an empty staging or packs folder may remain. The message reads the first entry of
    // the folder, which is sound because it is evaluated only on failure, when there is one.
    EXPECT_TRUE(fs::is_empty(game())) << fs::directory_iterator(game())->path();
  }
}

}  // namespace
