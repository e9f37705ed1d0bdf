// A tiny http server on 127.0.0.1 for the request tests: fixed answers by path, one connection
// at a time, answers that stop half-way until the test lets them go on. Bounded in
// connections and waits; it stops when destroyed. Answers may also hang up half-way, or trickle.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace io_test {

class LoopbackServer {
 public:
  struct Answer {
    std::string head;  // status line and headers, up to the blank line
    std::string body;
    std::size_t hold_at = std::string::npos;  // send this much of the body, then wait for go_on()
    std::size_t cut_at = std::string::npos;   // send this much of the body, then hang up
    int trickle_ms = 0;  // send the body one byte at a time, this far apart (bounded in time)
  };

  static Answer answer(int code, const std::string& reason, std::string body,
                       const std::string& headers = "") {
    Answer a;
    a.head = "HTTP/1.1 " + std::to_string(code) + " " + reason +
             "\r\nContent-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n" +
             headers + "\r\n";
    a.body = std::move(body);
    return a;
  }

  explicit LoopbackServer(std::map<std::string, Answer> answers) : answers_(std::move(answers)) {
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t length = sizeof address;
    if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        ::listen(listener_, 8) != 0 ||
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
      return;
    }
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { serve(); });
  }

  ~LoopbackServer() {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    go_on_.notify_all();
    if (thread_.joinable()) {
      thread_.join();
    }
    if (listener_ >= 0) {
      ::close(listener_);
    }
  }

  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  int port() const { return port_; }
  std::string url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }
  // Lets held answers send the rest of their body.
  void go_on() {
    {
      std::lock_guard lock(mutex_);
      released_ = true;
    }
    go_on_.notify_all();
  }
  int served() const { return served_.load(); }

 private:
  static constexpr int kMaxConnections = 64;
  static constexpr auto kHoldBudget = std::chrono::seconds(20);

  bool stopping() {
    std::lock_guard lock(mutex_);
    return stopping_;
  }

  void serve() {
    while (served_ < kMaxConnections && !stopping()) {
      pollfd waiting{listener_, POLLIN, 0};
      if (::poll(&waiting, 1, 20) <= 0) {
        continue;
      }
      const int connection = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
      if (connection < 0) {
        continue;
      }
      ++served_;
      handle(connection);
      ::close(connection);
    }
  }

  void handle(int connection) {
    std::string request;
    char buffer[4096];
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (request.find("\r\n\r\n") == std::string::npos && request.size() < 16384 &&
           std::chrono::steady_clock::now() < end) {
      pollfd readable{connection, POLLIN, 0};
      if (::poll(&readable, 1, 20) <= 0) {
        continue;
      }
      const ssize_t n = ::recv(connection, buffer, sizeof buffer, 0);
      if (n <= 0) {
        return;
      }
      request.append(buffer, static_cast<std::size_t>(n));
    }
    const auto first_space = request.find(' ');
    const auto second_space = request.find(' ', first_space + 1);
    if (first_space == std::string::npos || second_space == std::string::npos) {
      return;
    }
    const std::string path = request.substr(first_space + 1, second_space - first_space - 1);
    auto found = answers_.find(path);
    const Answer answer =
        found != answers_.end() ? found->second : LoopbackServer::answer(404, "Not Found", "");
    if (!send_all(connection, answer.head)) {
      return;
    }
    if (answer.trickle_ms > 0) {
      const auto give_up = std::chrono::steady_clock::now() + kHoldBudget;
      for (std::size_t i = 0;
           i < answer.body.size() && !stopping() && std::chrono::steady_clock::now() < give_up;
           ++i) {
        if (!send_all(connection, answer.body.substr(i, 1))) {
          return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(answer.trickle_ms));
      }
      return;
    }
    if (answer.cut_at != std::string::npos) {
      send_all(connection, answer.body.substr(0, answer.cut_at));
      return;
    }
    if (answer.hold_at == std::string::npos) {
      send_all(connection, answer.body);
      return;
    }
    if (!send_all(connection, answer.body.substr(0, answer.hold_at))) {
      return;
    }
    std::unique_lock lock(mutex_);
    go_on_.wait_for(lock, kHoldBudget, [this] { return released_ || stopping_; });
    const bool carry_on = released_ && !stopping_;
    lock.unlock();
    if (carry_on) {
      send_all(connection, answer.body.substr(answer.hold_at));
    }
  }

  static bool send_all(int connection, const std::string& bytes) {
    std::size_t sent = 0;
    while (sent < bytes.size()) {
      // MSG_NOSIGNAL: a client that hung up must not kill the test process.
      const ssize_t n = ::send(connection, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
      if (n <= 0) {
        return false;
      }
      sent += static_cast<std::size_t>(n);
    }
    return true;
  }

  std::map<std::string, Answer> answers_;
  int listener_ = -1;
  int port_ = 0;
  std::thread thread_;
  std::mutex mutex_;
  std::condition_variable go_on_;
  bool stopping_ = false;
  bool released_ = false;
  std::atomic<int> served_{0};
};

}  // namespace io_test
