// Web requests: a GET of a packaged file or an http(s) address, awaited inside a sequence.
//
//   auto www = engine::io::WebRequest::get(assets + "/" + name);
//   co_await www.send();  // resumes in a later frame
//   if (www.is_network_error() || www.is_http_error()) log::info(www.error());
//
// A request is an RAII handle: destroying it (its sequence was disposed, say) cancels a transfer
// that is still running, and a get_to_file() destination is then left as it was.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "engine/core/result.hpp"
#include "engine/core/sequence.hpp"

namespace engine::io {

class Transfer;

// A check of a file's contents; an error says why the file is refused.
using FileCheck = std::function<Result<void>(const std::string& path)>;

// What a get() accepts before it keeps a body, for callers that know what the body can be (a
// skin image, say): nothing past `max_bytes` is read (a file's size or an announced length over
// it is refused before the body is read), and `header_check` sees the first `header_bytes` bytes
// (fewer if the body is shorter) before the rest is read. Over http a transfer that moves fewer
// than `min_bytes_per_second` for `slow_seconds` in a row is given up. A refusal is
// is_rejected(), its error "refused <location>: <why>".
struct RequestLimits {
  static constexpr std::size_t kMaxBodyBytes = std::size_t{512} << 20;  // what get() keeps
  static constexpr long kMinBytesPerSecond = 512;
  static constexpr long kSlowSeconds = 30;

  std::size_t max_bytes = kMaxBodyBytes;
  std::string what = "request";  // for messages: "more than the 4096 KiB a skin can be"
  std::size_t header_bytes = 0;
  std::function<Result<void>(std::span<const std::byte> header)> header_check;
  long min_bytes_per_second = kMinBytesPerSecond;
  long slow_seconds = kSlowSeconds;
};

class WebRequest {
 public:
  // `location`: an absolute path of a local (packaged) file, the same as a "file://" URL, or an
  // "http://" / "https://" address. Anything else fails as a network error when sent.
  [[nodiscard]] static WebRequest get(std::string location, RequestLimits limits = {});
  // Streams the body into `destination` instead of memory. The destination appears, whole,
  // only when the transfer and the write both succeeded; on any failure, and when the request
  // is destroyed before it completed, there is no partial file and an earlier file at that path
  // is kept. An http error status writes nothing.
  // `check`, when given, runs on the transfer's thread with the path of the complete copy before
  // it replaces the destination; its error rejects the copy (is_rejected()), which is then
  // removed and the destination kept as it was.
  [[nodiscard]] static WebRequest get_to_file(std::string location, std::string destination,
                                              FileCheck check = {}, RequestLimits limits = {});

  WebRequest(WebRequest&& other) noexcept;
  WebRequest& operator=(WebRequest&& other) noexcept;
  WebRequest(const WebRequest&) = delete;
  WebRequest& operator=(const WebRequest&) = delete;
  ~WebRequest();

  // Starts the transfer on the installed executor; co_await the result to resume in the frame
  // that sees the completion. Sending a request twice is a programming error.
  [[nodiscard]] engine::WaitUntil send();

  bool is_sent() const;
  // Turns true in the executor's pump on the frame thread, never between frames.
  bool is_done() const;
  // The resource could not be reached or read: a missing or unreadable file, a directory, an
  // unsupported location, a failed name lookup or connection, a broken transfer.
  bool is_network_error() const;
  // The server answered with a status of 400 or more.
  bool is_http_error() const;
  // get_to_file only: the destination could not be written.
  bool is_write_error() const;
  // The check of get_to_file refused the copy, or the limits of get refused the body; error()
  // holds the reason.
  bool is_rejected() const;
  // The http status; 200 for a local file that was read, 0 when nothing answered.
  long response_code() const;
  // What failed and where, e.g. "cannot read /abs/skin1.png: No such file or directory",
  // "HTTP/1.1 404 Not Found (https://host/x)", "cannot write /data/x.mcaddon: No space left on
  // device". Empty on success.
  const std::string& error() const;
  // get only: the body; empty unless the request succeeded.
  std::span<const std::byte> data() const;
  std::string_view text() const;

  // Requests constructed and not yet destroyed (moved-from ones excluded). Tests use it to prove
  // that every way out of a sequence releases its request exactly once.
  static int live_count();

 private:
  explicit WebRequest(std::shared_ptr<Transfer> transfer);
  const Transfer& done_transfer() const;

  std::shared_ptr<Transfer> transfer_;
};

}  // namespace engine::io
