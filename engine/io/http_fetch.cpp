// The http(s) half of a web request, through libcurl: redirects followed (to http(s) only),
// bounded waits, an error page never taken for the body, cancellation within a second.
#include <curl/curl.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "engine/io/loggable_url.hpp"
#include "engine/io/transfer.hpp"

namespace engine::io {
namespace {

constexpr long kConnectTimeoutSeconds = 15;
constexpr long kMaxRedirects = 10;
constexpr long kBufferBytes = 256 * 1024;

struct CurlDeleter {
  void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
};

struct HttpContext {
  Transfer& transfer;
  Transfer::Outcome& outcome;
  CURL* curl;
  std::string status_line;
  bool status_checked = false;
  bool error_status = false;
  bool too_large = false;
  bool header_checked = false;
  std::optional<std::string> refusal;  // the limits' header check refused the body
  std::optional<AtomicFileWriter> writer;
  std::optional<std::string> write_failure;
};

// Runs the limits' header check on the first bytes of a get's body, once.
bool header_passes(HttpContext& context) {
  const RequestLimits& limits = context.transfer.limits();
  if (context.header_checked) {
    return true;
  }
  context.header_checked = true;
  if (!limits.header_check || limits.header_bytes == 0) {
    return true;
  }
  const auto& body = context.outcome.body;
  auto checked = limits.header_check({body.data(), std::min(body.size(), limits.header_bytes)});
  if (!checked) {
    context.refusal = checked.error().message;
    return false;
  }
  return true;
}

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && (text.back() == '\r' || text.back() == '\n' || text.back() == ' ')) {
    text.remove_suffix(1);
  }
  return text;
}

std::size_t on_header(char* data, std::size_t size, std::size_t count, void* user) {
  auto& context = *static_cast<HttpContext*>(user);
  const std::size_t bytes = size * count;
  const std::string_view line(data, bytes);
  if (line.substr(0, 5) == "HTTP/") {
    // Each response of a redirect chain starts anew; the last one is the answer.
    context.status_line = std::string(trimmed(line));
    context.status_checked = false;
  }
  return bytes;
}

std::size_t on_body(char* data, std::size_t size, std::size_t count, void* user) {
  auto& context = *static_cast<HttpContext*>(user);
  const std::size_t bytes = size * count;
  if (context.transfer.cancelled()) {
    return 0;
  }
  if (!context.status_checked) {
    long code = 0;
    curl_easy_getinfo(context.curl, CURLINFO_RESPONSE_CODE, &code);
    context.error_status = code >= 400;
    context.status_checked = true;
  }
  if (context.error_status) {
    return bytes;  // an error page is not the body that was asked for
  }
  const auto* begin = reinterpret_cast<const std::byte*>(data);
  if (context.transfer.kind() == Transfer::Kind::Get) {
    auto& body = context.outcome.body;
    const std::size_t max = context.transfer.max_body_bytes();
    if (body.empty()) {
      curl_off_t announced = -1;
      curl_easy_getinfo(context.curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced);
      if (announced > 0 && static_cast<std::uint64_t>(announced) > max) {
        context.too_large = true;  // refused by what it announces, before it is read
        return 0;
      }
      // One allocation of the announced size instead of doubling copies of a growing buffer,
      // but never more than a little at once on the server's word alone.
      if (announced > 0) {
        body.reserve(std::min(static_cast<std::size_t>(announced), kMaxReserveBytes));
      }
    }
    if (body.size() + bytes > max) {
      context.too_large = true;
      return 0;
    }
    body.insert(body.end(), begin, begin + bytes);
    const RequestLimits& limits = context.transfer.limits();
    if (!context.header_checked && body.size() >= limits.header_bytes && !header_passes(context)) {
      return 0;
    }
    return bytes;
  }
  if (!context.writer) {
    auto writer = AtomicFileWriter::open(context.transfer.destination());
    if (!writer) {
      context.write_failure = writer.error().message;
      return 0;
    }
    context.writer = std::move(writer.value());
  }
  if (auto written = context.writer->write({begin, bytes}); !written) {
    context.write_failure = written.error().message;
    return 0;
  }
  return bytes;
}

int on_progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  return static_cast<HttpContext*>(user)->transfer.cancelled() ? 1 : 0;
}

// Loopback addresses never go through a proxy; the environment's exceptions still hold.
std::string no_proxy_list() {
  std::string list = "localhost,127.0.0.0/8,::1";
  for (const char* name : {"no_proxy", "NO_PROXY"}) {
    if (const char* value = std::getenv(name); value && *value) {
      list = std::string(value) + "," + list;
      break;
    }
  }
  return list;
}

}  // namespace

void run_http(Transfer& transfer, Transfer::Outcome& outcome) {
  static std::once_flag curl_ready;
  std::call_once(curl_ready, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });

  const std::string where = loggable(transfer.location());
  auto network_failed = [&](std::string_view why) {
    outcome.status = Transfer::Status::NetworkError;
    outcome.error = "cannot get " + where + ": " + std::string(why);
    outcome.body.clear();
  };

  std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
  if (!curl) {
    return network_failed("the http client could not start");
  }
  HttpContext context{transfer, outcome, curl.get(), {}, false, false, false, false, {}, {}, {}};
  char error_buffer[CURL_ERROR_SIZE] = {};
  const std::string no_proxy = no_proxy_list();
  const RequestLimits& limits = transfer.limits();
  CURL* c = curl.get();
  // Every option is checked once here: a client that refuses one (an old libcurl, a build
  // without a protocol) must not run with a looser set-up than asked for.
  CURLcode refused = CURLE_OK;
  const char* refused_option = nullptr;
  auto set = [&](const char* name, CURLcode code) {
    if (code != CURLE_OK && refused == CURLE_OK) {
      refused = code;
      refused_option = name;
    }
  };
  set("URL", curl_easy_setopt(c, CURLOPT_URL, transfer.location().c_str()));
  set("PROTOCOLS_STR", curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https"));
  set("REDIR_PROTOCOLS_STR", curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https"));
  set("FOLLOWLOCATION", curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L));
  set("MAXREDIRS", curl_easy_setopt(c, CURLOPT_MAXREDIRS, kMaxRedirects));
  set("NOSIGNAL", curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L));
  set("CONNECTTIMEOUT", curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, kConnectTimeoutSeconds));
  // A transfer slower than the floor for the whole period is given up: a trickle of a byte a
  // second would otherwise hold the request for ever.
  set("LOW_SPEED_LIMIT", curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, limits.min_bytes_per_second));
  set("LOW_SPEED_TIME", curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, limits.slow_seconds));
  set("NOPROXY", curl_easy_setopt(c, CURLOPT_NOPROXY, no_proxy.c_str()));
  set("ACCEPT_ENCODING", curl_easy_setopt(c, CURLOPT_ACCEPT_ENCODING, ""));
  set("BUFFERSIZE", curl_easy_setopt(c, CURLOPT_BUFFERSIZE, kBufferBytes));
  set("ERRORBUFFER", curl_easy_setopt(c, CURLOPT_ERRORBUFFER, error_buffer));
  set("HEADERFUNCTION", curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, on_header));
  set("HEADERDATA", curl_easy_setopt(c, CURLOPT_HEADERDATA, &context));
  set("WRITEFUNCTION", curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, on_body));
  set("WRITEDATA", curl_easy_setopt(c, CURLOPT_WRITEDATA, &context));
  set("NOPROGRESS", curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L));
  set("XFERINFOFUNCTION", curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, on_progress));
  set("XFERINFODATA", curl_easy_setopt(c, CURLOPT_XFERINFODATA, &context));
  if (refused != CURLE_OK) {
    return network_failed(std::string("the http client refused its option ") + refused_option +
                          ": " + curl_easy_strerror(refused));
  }

  const CURLcode result = curl_easy_perform(c);
  if (transfer.cancelled()) {
    return;  // nobody wants the outcome; the writer removes its temporary file
  }
  long code = 0;
  curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &code);
  outcome.response_code = code;

  if (context.write_failure) {
    outcome.status = Transfer::Status::WriteError;
    outcome.error = *context.write_failure;
    return;
  }
  auto refuse = [&](const std::string& why) {
    outcome.status = Transfer::Status::Rejected;
    outcome.error = "refused " + where + ": " + why;
    outcome.body.clear();
  };
  if (context.refusal) {
    return refuse(*context.refusal);
  }
  if (context.too_large) {
    if (transfer.max_body_bytes() < kMaxBodyBytes) {
      return refuse(transfer.too_large_text());
    }
    return network_failed("the body is " + transfer.too_large_text());
  }
  if (result != CURLE_OK) {
    return network_failed(error_buffer[0] ? error_buffer : curl_easy_strerror(result));
  }
  if (code >= 400) {
    char* effective = nullptr;
    curl_easy_getinfo(c, CURLINFO_EFFECTIVE_URL, &effective);
    outcome.status = Transfer::Status::HttpError;
    outcome.error =
        (context.status_line.empty() ? "HTTP " + std::to_string(code) : context.status_line) +
        " (" + loggable(effective ? effective : transfer.location()) + ")";
    outcome.body.clear();
    return;
  }
  if (transfer.kind() == Transfer::Kind::GetToFile) {
    if (!context.writer) {
      // An empty body still makes an (empty) file.
      auto writer = AtomicFileWriter::open(transfer.destination());
      if (!writer) {
        outcome.status = Transfer::Status::WriteError;
        outcome.error = writer.error().message;
        return;
      }
      context.writer = std::move(writer.value());
    }
    if (auto finished = context.writer->finish(); !finished) {
      outcome.status = Transfer::Status::WriteError;
      outcome.error = finished.error().message;
      return;
    }
    outcome.writer = std::move(context.writer);
  } else if (!header_passes(context)) {
    return refuse(*context.refusal);  // shorter than its header, and not what it should be
  }
  outcome.status = Transfer::Status::Ok;
}

}  // namespace engine::io
