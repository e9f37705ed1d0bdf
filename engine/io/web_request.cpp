// Web requests: the RAII handle, the hand-over at completion, and reading local files.
#include "engine/io/web_request.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cassert>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <optional>
#include <utility>

#include "engine/core/hex.hpp"
#include "engine/io/system_error.hpp"
#include "engine/io/transfer.hpp"
#include "engine/io/unique_fd.hpp"

namespace engine::io {
namespace {

// Large enough that a copy is a handful of system calls per second of transfer, small enough
// that a cancellation or a fault armed mid-way is seen soon.
constexpr std::size_t kCopyStepBytes = std::size_t{8} << 20;
// A smaller step than for file copies, since each pass of the read loop in run_local() looks at
// cancelled() once before it reads.
constexpr std::size_t kReadStepBytes = std::size_t{1} << 20;

// Goes up when a handle is built around a transfer and down when a handle that still holds one is
// destroyed. It is only a count and orders no other memory, so relaxed access is enough.
std::atomic<int> g_live{0};

// Only `text` is lowered, so `prefix` must be given in lower case. The size test comes first
// because std::equal would otherwise read past the end of a short `text`.
bool starts_with_nocase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() &&
         std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
           // The cast matters: std::tolower is undefined for a negative char, which a byte of
           // UTF-8 text can be.
           return std::tolower(static_cast<unsigned char>(a)) == b;
         });
}

bool is_http(std::string_view location) {
  return starts_with_nocase(location, "http://") || starts_with_nocase(location, "https://");
}

// The absolute path a local location names, or nothing when it names none.
std::optional<std::string> local_path(std::string_view location) {
  std::string path;
  if (starts_with_nocase(location, "file://")) {
    std::string_view rest = location.substr(7);
    if (starts_with_nocase(rest, "localhost/")) {
      rest.remove_prefix(9);
    }
    for (std::size_t i = 0; i < rest.size(); ++i) {
      // Both digits must lie inside the text before either is looked up. "%41" becomes 4 * 16 + 1
      // = 65, the letter A; a '%' without two hex digits after it is kept as it stands.
      const auto high = i + 2 < rest.size() ? engine::hex_digit_value(rest[i + 1]) : std::nullopt;
      const auto low = i + 2 < rest.size() ? engine::hex_digit_value(rest[i + 2]) : std::nullopt;
      if (rest[i] == '%' && high && low) {
        path += static_cast<char>(*high * 16 + *low);
        i += 2;
      } else {
        path += rest[i];
      }
    }
  } else {
    // A plain path is taken literally, so a '%' in a file name is not decoded here.
    path = location;
  }
  // A NUL would silently cut the path short at the system call.
  if (path.empty() || path.front() != '/' || path.find('\0') != std::string::npos) {
    return std::nullopt;
  }
  return path;
}

// error() returns a reference, so the empty text it gives before completion needs an object that
// outlives the call.
const std::string kNoError;

}  // namespace

// True for whatever is not http(s), including a location that run() will go on to refuse as
// unsupported.
bool Transfer::is_local() const {
  return !is_http(location_);
}

// Whole mebibytes are shown as MiB and other limits as KiB: 4194304 bytes read "4 MiB", 1572864
// read "1536 KiB". A limit equal to the default is worded as the memory limit of requests, any
// other as the caller's own.
std::string Transfer::too_large_text() const {
  const std::size_t max = max_body_bytes();
  const std::string amount = max >= (std::size_t{1} << 20) && max % (std::size_t{1} << 20) == 0
                                 ? std::to_string(max >> 20) + " MiB"
                                 : std::to_string(max >> 10) + " KiB";
  return max == kMaxBodyBytes ? "larger than the " + amount + " a request keeps in memory"
                              : "more than the " + amount + " a " + limits_.what + " can be";
}

void Transfer::run() {
  // Leaves the outcome as it is; complete() turns one that is still Pending into a "cancelled"
  // error.
  if (cancelled()) {
    return;
  }
  if (is_http(location_)) {
    run_http(*this, outcome);
  } else if (auto path = local_path(location_)) {
    run_local(*path);
  } else {
    outcome.status = Status::NetworkError;
    outcome.error = "cannot get " + location_ +
                    ": unsupported location (expected an absolute path, a file:// URL or an "
                    "http(s):// address)";
    return;
  }
  // The finished copy is checked where it lies, before it may replace the destination.
  if (outcome.status == Status::Ok && outcome.writer && check_ && !cancelled()) {
    // A refused copy loses its writer here, so complete() finds nothing to commit and the
    // destination keeps its earlier content.
    if (auto checked = check_(outcome.writer->temporary_path()); !checked) {
      outcome.status = Status::Rejected;
      outcome.error = checked.error().message;
      outcome.writer.reset();
    }
  }
}

void Transfer::run_local(const std::string& path) {
  auto read_failed = [&](const std::string& why) {
    outcome.status = Status::NetworkError;
    outcome.error = "cannot read " + path + ": " + why;
  };
  // O_NONBLOCK: opening a FIFO planted in place of the file must not hang the frame thread.
  const UniqueFd source(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
  if (source.get() < 0) {
    return read_failed(system_error_text(errno));
  }
  struct stat info {};
  // Asks the open descriptor rather than the path, so the type and size belong to the very file
  // that is read below, even if the path is replaced meanwhile.
  if (::fstat(source.get(), &info) != 0) {
    return read_failed(system_error_text(errno));
  }
  // Opening a directory for reading succeeds, so it has to be turned away here to get the usual
  // message.
  if (S_ISDIR(info.st_mode)) {
    return read_failed(system_error_text(EISDIR));
  }
  if (!S_ISREG(info.st_mode)) {
    return read_failed("not a regular file");
  }
  ::posix_fadvise(source.get(), 0, 0, POSIX_FADV_SEQUENTIAL);

  if (kind_ == Kind::Get) {
    auto refused = [&](const std::string& why) {
      outcome.status = Status::Rejected;
      outcome.error = "refused " + path + ": " + why;
    };
    const std::size_t max = max_body_bytes();
    // Going over the default limit counts as a failed read (NetworkError), going over a limit the
    // caller chose as a refusal (Rejected). The same split is made again below for a file that
    // grows while it is read.
    if (static_cast<std::uint64_t>(info.st_size) > max) {
      // Refused by its size alone, before a byte of it is read.
      if (max == kMaxBodyBytes) {
        return read_failed(too_large_text());
      }
      return refused(std::to_string(info.st_size) + " bytes, " + too_large_text());
    }
    std::vector<std::byte> body(static_cast<std::size_t>(info.st_size));
    std::size_t size = 0;
    // The header first, checked before the rest is read.
    const bool checks_header = limits_.header_check && limits_.header_bytes > 0;
    // Cut to the file's size so that the loop never waits for header bytes the file does not have.
    // It is 0 when there is no header check.
    const std::size_t header = std::min(checks_header ? limits_.header_bytes : 0, body.size());
    bool header_checked = !checks_header;
    while (size < body.size()) {
      if (cancelled()) {
        return;
      }
      if (!header_checked && size >= header) {
        header_checked = true;
        if (auto checked = limits_.header_check({body.data(), header}); !checked) {
          return refused(checked.error().message);
        }
      }
      // Until the header is accepted, a read asks only for what is missing of it: with a header of
      // 64 bytes and 40 already read, the next asks for 24.
      const std::size_t step = header_checked ? kReadStepBytes : header - size;
      const ssize_t n =
          ::read(source.get(), body.data() + size, std::min(body.size() - size, step));
      // A signal interrupted the call before it read anything; going round again also looks at
      // cancelled() first.
      if (n < 0 && errno == EINTR) {
        continue;
      }
      if (n < 0) {
        return read_failed(system_error_text(errno));
      }
      if (n == 0) {
        break;  // shrank since fstat
      }
      size += static_cast<std::size_t>(n);
    }
    // Drops the zero-filled tail that remains when the file turned out shorter than fstat said.
    body.resize(size);
    // It may also have grown: take the rest in small steps rather than doubling the buffer for
    // the end-of-file that is almost always there.
    std::byte more[64 * 1024];
    for (;;) {
      if (cancelled()) {
        return;
      }
      const ssize_t n = ::read(source.get(), more, sizeof more);
      if (n < 0 && errno == EINTR) {
        continue;
      }
      if (n < 0) {
        return read_failed(system_error_text(errno));
      }
      if (n == 0) {
        break;
      }
      // Tested before the insert, so the body never grows past the limit, not even for a moment.
      if (body.size() + static_cast<std::size_t>(n) > max) {
        if (max == kMaxBodyBytes) {
          return read_failed(too_large_text());
        }
        return refused(too_large_text());
      }
      body.insert(body.end(), more, more + n);
    }
    // Also reached when the file is exactly as long as its header, because the loop above ends
    // before its own check can run. An empty file is checked too, as an empty span.
    if (!header_checked) {
      // Shorter than its header: the check sees what there is.
      if (auto checked = limits_.header_check({body.data(), body.size()}); !checked) {
        return refused(checked.error().message);
      }
    }
    // Set only once every check has passed; a refusal or failed read above returns without handing
    // over a partial body.
    outcome.body = std::move(body);
  } else {
    auto writer = AtomicFileWriter::open(destination_);
    if (!writer) {
      outcome.status = Status::WriteError;
      outcome.error = writer.error().message;
      return;
    }
    for (;;) {
      if (cancelled()) {
        return;  // the writer removes its temporary file
      }
      // Copies one bounded step at a time so that cancelled() is looked at in between; a step of 0
      // bytes marks the end of the source.
      auto step = writer.value().write_from(source.get(), path, kCopyStepBytes);
      if (step.failed) {
        // The failing side decides the status: trouble with the source is reported like any
        // unreadable location, trouble with the copy as a write error.
        outcome.status = *step.failed == AtomicFileWriter::Side::Reading ? Status::NetworkError
                                                                         : Status::WriteError;
        outcome.error = std::move(step.error);
        return;
      }
      if (step.bytes == 0) {
        break;
      }
    }
    if (auto finished = writer.value().finish(); !finished) {
      outcome.status = Status::WriteError;
      outcome.error = finished.error().message;
      return;
    }
    // Handed on uncommitted: run() may still check the copy, and complete() puts it in place.
    outcome.writer = std::move(writer.value());
  }
  outcome.status = Status::Ok;
  outcome.response_code = 200;
}

// The commit waits for this call instead of happening in run(), so a handle destroyed between the
// two still leaves the destination untouched.
void Transfer::complete() {
  if (released) {
    outcome.writer.reset();
    return;
  }
  if (outcome.status == Status::Pending) {
    // Cancelled before it ran; only a dying executor does that to a live request.
    outcome.status = Status::NetworkError;
    outcome.error = "cannot get " + location_ + ": cancelled";
  }
  if (outcome.writer) {
    if (auto committed = outcome.writer->commit(); !committed) {
      outcome.status = Status::WriteError;
      outcome.error = committed.error().message;
    }
    outcome.writer.reset();
  }
  // Set last, because the accessors of WebRequest take the outcome as final once they see it.
  done = true;
}

WebRequest WebRequest::get(std::string location, RequestLimits limits) {
  return WebRequest(std::make_shared<Transfer>(Transfer::Kind::Get, std::move(location), "",
                                               FileCheck{}, std::move(limits)));
}

WebRequest WebRequest::get_to_file(std::string location, std::string destination, FileCheck check,
                                   RequestLimits limits) {
  return WebRequest(std::make_shared<Transfer>(Transfer::Kind::GetToFile, std::move(location),
                                               std::move(destination), std::move(check),
                                               std::move(limits)));
}

// The one place that counts up; both factories come through here with a fresh transfer.
WebRequest::WebRequest(std::shared_ptr<Transfer> transfer) : transfer_(std::move(transfer)) {
  g_live.fetch_add(1, std::memory_order_relaxed);
}

// The live count stays the same: the source is left with a null pointer, and its destructor then
// neither cancels nor counts down.
WebRequest::WebRequest(WebRequest&& other) noexcept : transfer_(std::move(other.transfer_)) {}

WebRequest& WebRequest::operator=(WebRequest&& other) noexcept {
  if (this != &other) {
    // Takes over the transfer held so far, and its destructor cancels that and counts it down.
    // Without the self-assignment test above, a request assigned to itself would cancel its own
    // transfer.
    WebRequest dying(std::move(*this));
    transfer_ = std::move(other.transfer_);
  }
  return *this;
}

WebRequest::~WebRequest() {
  if (transfer_) {
    // The executor or a wait may still share the transfer, so it is marked rather than destroyed;
    // complete() sees the mark and discards the result.
    transfer_->released = true;
    transfer_->cancel();
    g_live.fetch_sub(1, std::memory_order_relaxed);
  }
}

int WebRequest::live_count() {
  return g_live.load(std::memory_order_relaxed);
}

engine::WaitUntil WebRequest::send() {
  assert(transfer_ && "sending a moved-from WebRequest");
  assert(!transfer_->sent && "a WebRequest is sent only once");
  RequestExecutor* executor = installed_executor();
  assert(executor && "no RequestExecutor installed; a host installs one at start");
  transfer_->sent = true;
  // Where asserts are compiled out, a missing executor ends the request at once with an error, so
  // that a sequence awaiting it does not wait forever.
  if (executor) {
    executor->submit(transfer_);
  } else {
    transfer_->outcome.status = Transfer::Status::NetworkError;
    transfer_->outcome.error = "cannot get " + transfer_->location() + ": no request executor";
    transfer_->done = true;
  }
  // The condition holds its own share of the transfer, so it can still be evaluated after the
  // handle has been moved or destroyed.
  return engine::wait_until([transfer = transfer_] { return transfer->done; });
}

// Despite the name it does not test `done`; callers that read the outcome must do so themselves.
// Only a moved-from handle is ruled out.
const Transfer& WebRequest::done_transfer() const {
  assert(transfer_ && "using a moved-from WebRequest");
  return *transfer_;
}

bool WebRequest::is_sent() const {
  return done_transfer().sent;
}

bool WebRequest::is_done() const {
  return done_transfer().done;
}

// False until completion, as are the three tests below, since the outcome may still change while
// the transfer runs.
bool WebRequest::is_network_error() const {
  const Transfer& t = done_transfer();
  return t.done && t.outcome.status == Transfer::Status::NetworkError;
}

bool WebRequest::is_http_error() const {
  const Transfer& t = done_transfer();
  return t.done && t.outcome.status == Transfer::Status::HttpError;
}

bool WebRequest::is_rejected() const {
  const Transfer& t = done_transfer();
  return t.done && t.outcome.status == Transfer::Status::Rejected;
}

bool WebRequest::is_write_error() const {
  const Transfer& t = done_transfer();
  return t.done && t.outcome.status == Transfer::Status::WriteError;
}

long WebRequest::response_code() const {
  const Transfer& t = done_transfer();
  return t.done ? t.outcome.response_code : 0;
}

const std::string& WebRequest::error() const {
  const Transfer& t = done_transfer();
  return t.done ? t.outcome.error : kNoError;
}

// A view into the transfer's own buffer, not a copy: it must not be used after the request is
// gone.
std::span<const std::byte> WebRequest::data() const {
  const Transfer& t = done_transfer();
  assert(t.kind() == Transfer::Kind::Get && "data() of a get_to_file request; the body is a file");
  if (!t.done || t.outcome.status != Transfer::Status::Ok) {
    return {};
  }
  return t.outcome.body;
}

// Shares the lifetime of data() and its empty result on failure. The bytes are not checked to be
// valid text, and no NUL follows them.
std::string_view WebRequest::text() const {
  const auto bytes = data();
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

}  // namespace engine::io
