// The desktop's hand-offs: one import worker, a waiting thread per spawned handler.
#include "hosts/desktop/hand_offs.hpp"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <span>
#include <sstream>
#include <system_error>

#include "engine/io/files.hpp"

// Queues add-on imports for a worker thread and starts programs for links and folders, gathering
// what the person must hear in imported_ and finished_ until poll() hands it over. Two locks split
// the shared state: mutex_ guards the queue, the import results and the flags, while the mutex in
// exits_ guards the list of ended programs. children_ and finished_ have no lock, so open_file(),
// open_url(), open_folder(), poll() and busy() belong on one thread.
extern char** environ;

namespace desktop {

namespace fs = std::filesystem;

std::vector<HandOffs::Handler> HandOffs::default_handlers() {
  return {{"xdg-open"}, {"gio", "open"}};
}

namespace {

std::vector<hosts::GameInstall> given(const std::optional<fs::path>& game_folder) {
  if (!game_folder) {
    return {};
  }
  return {hosts::GameInstall{hosts::GameInstall::Kind::Given, {}, *game_folder}};
}

}  // namespace

HandOffs::HandOffs(std::vector<hosts::GameInstall> installs, fs::path choice_file,
                   std::vector<Handler> handlers, std::function<void()> wake)
    : installs_(std::move(installs)),
      choice_file_(std::move(choice_file)),
      handlers_(std::move(handlers)) {
  // Set before the worker or a waiting thread exists, so they read it without a lock. With no
  // installs no worker starts, and open_file() queues nothing in that case.
  exits_->wake = std::move(wake);
  if (!installs_.empty()) {
    worker_ = std::thread([this] { work(); });
  }
}

HandOffs::HandOffs(std::optional<fs::path> game_folder, std::vector<Handler> handlers,
                   std::function<void()> wake)
    : HandOffs(given(game_folder), {}, std::move(handlers), std::move(wake)) {}

std::optional<hosts::GameInstall> HandOffs::remembered_choice() const {
  if (choice_file_.empty()) {
    return std::nullopt;
  }
  std::ifstream in(choice_file_);
  std::string line;
  if (!std::getline(in, line)) {
    return std::nullopt;
  }
  // The stored line must equal the folder's text exactly: /games/a does not match /games/a/. An
  // empty or unreadable file counts as no choice.
  for (const hosts::GameInstall& install : installs_) {
    if (install.folder.string() == line) {
      return install;
    }
  }
  return std::nullopt;  // that install is gone: ask again
}

HandOffs::~HandOffs() {
  {
    // The flag changes under the lock so that the worker cannot check it, miss the change and then
    // sleep through the notify.
    std::lock_guard lock(mutex_);
    stopping_ = true;
    queue_.clear();  // an import not begun is dropped; the one running finishes whole
  }
  wake_.notify_all();
  if (worker_.joinable()) {
    worker_.join();
  }
  // Handlers still running are left to finish on their own, their waiting threads with them.
}

engine::Result<pid_t> HandOffs::spawn(const std::string& target) {
  std::string tried;
  for (const Handler& handler : handlers_) {
    if (handler.empty()) {
      continue;
    }
    std::vector<std::string> words = handler;
    words.push_back(target);
    std::vector<char*> argv;
    for (auto& w : words) {
      argv.push_back(w.data());
    }
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ);
    if (rc == 0) {
      // The lambda holds exits_ by shared pointer and not this, because the thread running it may
      // outlive the object. The wake-up comes after the inner lock is released, so it does not
      // hold up other endings.
      const auto ended = [exits = exits_, pid](bool succeeded) {
        {
          std::lock_guard lock(exits->mutex);
          exits->ended.emplace_back(pid, succeeded);
        }
        if (exits->wake) {
          exits->wake();
        }
      };
      try {
        std::thread([ended, pid] {
          // Only a normal exit with status 0 is success: status 3 gives false, and so does death
          // by a signal.
          int status = 0;
          pid_t r = 0;
          do {
            r = waitpid(pid, &status, 0);
          } while (r < 0 && errno == EINTR);
          // r == -1 (ECHILD): someone else reaped it; its outcome is unknown, take it as handled.
          ended(r < 0 || (WIFEXITED(status) && WEXITSTATUS(status) == 0));
        }).detach();
      } catch (const std::system_error&) {
        // No thread to wait with: the program runs on unwatched, taken as handled, so that
        // nothing waits for it (it is reaped when we exit).
        ended(true);
      }
      return pid;
    }
    tried += (tried.empty() ? "" : ", ") + handler.front() + " (" + std::strerror(rc) + ")";
    // A program that is missing or may not be run leads to the next handler; another error, such
    // as ENOMEM, ends the search.
    if (rc != ENOENT && rc != EACCES) {
      break;
    }
  }
  return engine::make_error(
      "no program could open " + target +
      (tried.empty() ? std::string(": no handler configured") : ": tried " + tried));
}

engine::Result<void> HandOffs::open_file(const std::string& absolute_path) {
  if (absolute_path.empty() || absolute_path.front() != '/') {
    return engine::make_error("not an absolute path: " + absolute_path);
  }
  if (installs_.size() == 1) {
    queue_import(absolute_path, installs_.front());
    return {};
  }
  if (!installs_.empty()) {
    if (const auto chosen = remembered_choice()) {
      queue_import(absolute_path, *chosen);
      return {};
    }
    // Nothing is queued yet: the outcome carries the path and the installs, and the import begins
    // only when choose() is called with them.
    HandOffOutcome outcome;
    outcome.kind = HandOffOutcome::Kind::ChooseGame;
    outcome.path = absolute_path;
    outcome.installs = installs_;
    finished_.push_back(std::move(outcome));
    if (exits_->wake) {
      exits_->wake();
    }
    return {};
  }
  // No game here. The desktop's handler for the file's type is this app, so the file is not
  // handed to it: the person is told where it was saved and to start the launcher once.
  HandOffOutcome outcome;
  outcome.kind = HandOffOutcome::Kind::NoGame;
  outcome.path = absolute_path;
  finished_.push_back(std::move(outcome));
  if (exits_->wake) {
    exits_->wake();
  }
  return {};
}

engine::Result<void> HandOffs::choose(const std::string& absolute_path,
                                      const hosts::GameInstall& install) {
  if (std::find(installs_.begin(), installs_.end(), install) == installs_.end()) {
    return engine::make_error("not a game install found here: " + install.folder.string());
  }
  // Queued before the choice is saved, so an error from the saving below means only that the pick
  // was not stored; this import still runs.
  queue_import(absolute_path, install);
  if (choice_file_.empty()) {
    return {};
  }
  std::error_code ec;
  fs::create_directories(choice_file_.parent_path(), ec);
  const std::string line = install.folder.string() + "\n";
  auto written =
      engine::io::write_file_atomic(choice_file_.string(), std::as_bytes(std::span(line)));
  if (!written) {
    return engine::make_error("the choice of game is not remembered: " + written.error().message);
  }
  fs::permissions(choice_file_, fs::perms::owner_read | fs::perms::owner_write, ec);
  return {};
}

void HandOffs::queue_import(const std::string& path, const hosts::GameInstall& install) {
  {
    std::lock_guard lock(mutex_);
    queue_.emplace_back(path, install);
  }
  wake_.notify_one();
}

void HandOffs::open_url(const std::string& url) {
  const std::string page = web_page_for(url);
  auto pid = spawn(page);
  if (!pid) {
    // The fields go by position, the fourth being path and the fifth no_handler, so reordering
    // HandOffOutcome would change what this line says.
    finished_.push_back({HandOffOutcome::Kind::LinkFailed, {}, {}, page, true});
    return;
  }
  // The callback may hold this because only poll() runs it, on a live object. A program that ends
  // before this push is not lost: its pid stays in exits_ until the next poll().
  children_.push_back(
      {pid.value(), [this, page](bool succeeded) {
         if (!succeeded) {
           finished_.push_back({HandOffOutcome::Kind::LinkFailed, {}, {}, page, true});
         }
       }});
}

engine::Result<void> HandOffs::open_folder(const std::string& folder) {
  // A program that cannot start is returned as an error and yields no outcome, unlike in
  // open_url().
  const pid_t pid = TRY(spawn(folder));
  // xdg-open starts and then finds no file manager registered for folders: it fails later, and
  // the person is told then.
  children_.push_back(
      {pid, [this, folder](bool succeeded) {
         if (!succeeded) {
           finished_.push_back({HandOffOutcome::Kind::FolderNotOpened, {}, {}, folder, true});
         }
       }});
  return {};
}

void HandOffs::work() {
  std::unique_lock lock(mutex_);
  while (true) {
    wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
    if (stopping_) {
      return;
    }
    // The binding copies the entry, so path and install stay valid after pop_front(). The lock is
    // released during the import so that the frame thread can queue and poll meanwhile; importing_
    // shows the work going on when the queue is already empty.
    const auto [path, install] = queue_.front();
    queue_.pop_front();
    importing_ = true;
    lock.unlock();
    packs::Checked<packs::ImportReport> report =
        packs::import_addon(path, fs::path(path).filename().string(), install.folder);
    HandOffOutcome outcome;
    if (report) {
      outcome.kind = HandOffOutcome::Kind::Imported;
      outcome.report = std::move(report.value());
    } else {
      outcome.kind = HandOffOutcome::Kind::Refused;
      outcome.refusal = report.error();
    }
    outcome.path = path;
    outcome.install = install;
    lock.lock();
    imported_.push_back(std::move(outcome));
    importing_ = false;
    idle_.notify_all();
    // The wake-up runs here with mutex_ held, so it must not call busy(), poll() or anything else
    // that locks it.
    if (exits_->wake) {
      exits_->wake();
    }
  }
}

void HandOffs::poll(const std::function<void(const HandOffOutcome&)>& report) {
  std::vector<std::pair<pid_t, bool>> ended;
  {
    std::lock_guard lock(exits_->mutex);
    ended.swap(exits_->ended);
  }
  for (const auto& [pid, succeeded] : ended) {
    const auto it = std::find_if(children_.begin(), children_.end(),
                                 [pid = pid](const Child& c) { return c.pid == pid; });
    if (it == children_.end()) {
      continue;
    }
    auto on_exit = std::move(it->on_exit);
    children_.erase(it);
    if (on_exit) {
      on_exit(succeeded);
    }
  }
  std::vector<HandOffOutcome> done;
  {
    std::lock_guard lock(mutex_);
    done.swap(imported_);
  }
  // The exit callbacks above may have added to finished_, so a failed program is reported in this
  // same call. finished_ is emptied before reporting, so an outcome that report() adds, say
  // through open_file(), waits for the next poll() instead of being wiped.
  done.insert(done.begin(), finished_.begin(), finished_.end());
  finished_.clear();
  for (const HandOffOutcome& outcome : done) {
    report(outcome);
  }
}

bool HandOffs::busy() const {
  std::lock_guard lock(mutex_);
  // Outcomes not yet polled count too, so a loop that runs while this is true does not miss the
  // last one.
  return importing_ || !queue_.empty() || !imported_.empty() || !children_.empty() ||
         !finished_.empty();
}

void HandOffs::wait_for_imports() {
  std::unique_lock lock(mutex_);
  // Returns once the worker is idle, with results still in imported_ until a poll() reports them.
  // Without installs it returns at once.
  idle_.wait(lock, [this] { return stopping_ || (!importing_ && queue_.empty()); });
}

}  // namespace desktop
