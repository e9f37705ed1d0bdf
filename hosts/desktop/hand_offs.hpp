// What the desktop does with the app's hand-offs to the outside world, and how each ended: an
// add-on is imported into the game's data folder off the frame thread (with several installs of
// the game, the one the person chose, asked once and remembered; with none, the person is told
// to start the launcher once: the desktop's handler for the type is this app itself, so the file
// is not handed to it); a link is opened by the desktop's handler. Every
// program is started with an argument vector and its exit awaited on a thread of its own, so
// the frame loop keeps running; each ending calls the wake-up, so a loop that sleeps until
// something happens looks again, and poll() on the frame thread reports each outcome once.
#pragma once

#include <sys/types.h>

#include <condition_variable>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/core/result.hpp"
#include "hosts/core/game_folder.hpp"
#include "hosts/sdl/web_page.hpp"
#include "packs/importer.hpp"

namespace desktop {

struct HandOffOutcome {
  enum class Kind { Imported, Refused, NoGame, LinkFailed, FolderNotOpened, ChooseGame };
  Kind kind = Kind::Imported;
  std::optional<packs::ImportReport> report;  // Imported
  std::optional<packs::Refusal> refusal;      // Refused
  // NoGame, ChooseGame: the add-on's file; LinkFailed: the link; FolderNotOpened: the folder;
  // else the file imported.
  std::string path;
  bool no_handler = false;                    // NoGame: no program took the file either
  std::optional<hosts::GameInstall> install;  // Imported, Refused: the game it went into
  std::vector<hosts::GameInstall> installs;   // ChooseGame: the person picks one (choose())
};

// The install the person chose, kept in the private data folder so that later imports go there
// without asking.
inline constexpr const char* kGameChoiceFile = "shared_prefs/game_folder.txt";

class HandOffs {
 public:
  // A handler: the program and its leading arguments; the path or link goes last. They are
  // tried in order, the next only when a program is not installed.
  using Handler = std::vector<std::string>;
  static std::vector<Handler> default_handlers();  // {"xdg-open"}, {"gio", "open"}

  // `wake` is called from other threads when an import or a program ended (may be empty).
  // `choice_file` keeps the person's pick among several installs (empty: asked every time).
  HandOffs(std::vector<hosts::GameInstall> installs, std::filesystem::path choice_file,
           std::vector<Handler> handlers = default_handlers(), std::function<void()> wake = {});
  // One game folder (a Given install), or none.
  HandOffs(std::optional<std::filesystem::path> game_folder,
           std::vector<Handler> handlers = default_handlers(), std::function<void()> wake = {});
  ~HandOffs();
  HandOffs(const HandOffs&) = delete;
  HandOffs& operator=(const HandOffs&) = delete;

  const std::vector<hosts::GameInstall>& installs() const { return installs_; }
  // The install the person chose earlier, when it is still one of installs().
  std::optional<hosts::GameInstall> remembered_choice() const;

  // The content opener's hand-off: returns at once; the outcome comes through poll().
  engine::Result<void> open_file(const std::string& absolute_path);
  // The person's pick after a ChooseGame outcome: remembered, then the file is imported there.
  engine::Result<void> choose(const std::string& absolute_path, const hosts::GameInstall& install);
  void open_url(const std::string& url);
  // Opens a folder in the file manager (the no-game sheet's "Open folder").
  engine::Result<void> open_folder(const std::string& folder);

  // Frame thread: reports what ended since the last call. Never waits.
  void poll(const std::function<void(const HandOffOutcome&)>& report);
  // Imports queued or running, and programs still watched.
  bool busy() const;
  // Waits for the imports to end (tests, and the end of the run).
  void wait_for_imports();

 private:
  struct Child {
    pid_t pid;
    std::function<void(bool succeeded)> on_exit;
  };
  // Programs that ended, told by the threads that wait for them. Shared with those threads:
  // a program may outlive us (a file manager left open), and its thread with it.
  struct Exits {
    std::mutex mutex;
    std::vector<std::pair<pid_t, bool>> ended;  // pid, whether it succeeded
    std::function<void()> wake;                 // set before any thread starts
  };
  // Starts the first installed handler with `target` and a thread that waits for it to end;
  // the error when none could start.
  engine::Result<pid_t> spawn(const std::string& target);
  void work();
  void queue_import(const std::string& path, const hosts::GameInstall& install);

  std::vector<hosts::GameInstall> installs_;
  std::filesystem::path choice_file_;
  std::vector<Handler> handlers_;
  std::vector<Child> children_;
  std::vector<HandOffOutcome> finished_;  // frame thread
  std::shared_ptr<Exits> exits_ = std::make_shared<Exits>();

  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::deque<std::pair<std::string, hosts::GameInstall>> queue_;  // archives to import, and where
  std::vector<HandOffOutcome> imported_;                          // done by the worker
  bool importing_ = false;
  bool stopping_ = false;
  std::thread worker_;  // last: it uses everything above
};

}  // namespace desktop
