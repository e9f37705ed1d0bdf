// The desktop's hand-offs: one import worker, a waiting thread per spawned handler.
#include "hosts/desktop/hand_offs.hpp"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <system_error>

extern char** environ;

namespace desktop {

namespace fs = std::filesystem;

std::string web_page_for(const std::string& url) {
  constexpr std::string_view kStore = "market://details?id=";
  if (url.rfind(kStore, 0) == 0) {
    return "https://play.google.com/store/apps/details?id=" + url.substr(kStore.size());
  }
  return url;
}

std::vector<HandOffs::Handler> HandOffs::default_handlers() {
  return {{"xdg-open"}, {"gio", "open"}};
}

HandOffs::HandOffs(std::optional<fs::path> game_folder, std::vector<Handler> handlers,
                   std::function<void()> wake)
    : game_folder_(std::move(game_folder)), handlers_(std::move(handlers)) {
  exits_->wake = std::move(wake);
  if (game_folder_) {
    worker_ = std::thread([this] { work(); });
  }
}

HandOffs::~HandOffs() {
  {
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
  if (game_folder_) {
    {
      std::lock_guard lock(mutex_);
      queue_.push_back(absolute_path);
    }
    wake_.notify_one();
    return {};
  }
  // No game here: the desktop's handler may know the file; either way the person is told
  // where it was saved.
  auto pid = spawn(absolute_path);
  if (!pid) {
    finished_.push_back({HandOffOutcome::Kind::NoGame, {}, {}, absolute_path, true});
    return {};
  }
  children_.push_back(
      {pid.value(), [this, absolute_path](bool succeeded) {
         finished_.push_back({HandOffOutcome::Kind::NoGame, {}, {}, absolute_path, !succeeded});
       }});
  return {};
}

void HandOffs::open_url(const std::string& url) {
  const std::string page = web_page_for(url);
  auto pid = spawn(page);
  if (!pid) {
    finished_.push_back({HandOffOutcome::Kind::LinkFailed, {}, {}, page, true});
    return;
  }
  children_.push_back(
      {pid.value(), [this, page](bool succeeded) {
         if (!succeeded) {
           finished_.push_back({HandOffOutcome::Kind::LinkFailed, {}, {}, page, true});
         }
       }});
}

engine::Result<void> HandOffs::open_folder(const std::string& folder) {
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
    const std::string path = queue_.front();
    queue_.pop_front();
    importing_ = true;
    lock.unlock();
    packs::Checked<packs::ImportReport> report =
        packs::import_addon(path, fs::path(path).filename().string(), *game_folder_);
    HandOffOutcome outcome;
    if (report) {
      outcome.kind = HandOffOutcome::Kind::Imported;
      outcome.report = std::move(report.value());
    } else {
      outcome.kind = HandOffOutcome::Kind::Refused;
      outcome.refusal = report.refusal();
    }
    outcome.path = path;
    lock.lock();
    imported_.push_back(std::move(outcome));
    importing_ = false;
    idle_.notify_all();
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
  done.insert(done.begin(), finished_.begin(), finished_.end());
  finished_.clear();
  for (const HandOffOutcome& outcome : done) {
    report(outcome);
  }
}

bool HandOffs::busy() const {
  std::lock_guard lock(mutex_);
  return importing_ || !queue_.empty() || !imported_.empty() || !children_.empty() ||
         !finished_.empty();
}

void HandOffs::wait_for_imports() {
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [this] { return stopping_ || (!importing_ && queue_.empty()); });
}

}  // namespace desktop
