// The http(s) half of a web request in the browser build. The page runs the app on its one
// thread, where a transfer cannot wait for the network without stopping every frame, so the
// browser build makes no http(s) requests: each fails at once as a network failure, which the
// app logs and abandons like any other. Packaged files are the page's own (preloaded).
#include <string>

#include "engine/io/transfer.hpp"

namespace engine::io {

void run_http(Transfer& transfer, Transfer::Outcome& outcome) {
  std::string where = transfer.location();
  // The address as it may appear in a log: without a user name or password.
  if (const auto scheme_end = where.find("://"); scheme_end != std::string::npos) {
    const auto authority = scheme_end + 3;
    const auto authority_end = where.find_first_of("/?#", authority);
    const auto at = where.substr(0, authority_end).rfind('@');
    if (at != std::string::npos && at >= authority) {
      where.erase(authority, at + 1 - authority);
    }
  }
  outcome.status = Transfer::Status::NetworkError;
  outcome.error = "cannot get " + where + ": the browser build makes no http(s) requests";
  outcome.body.clear();
}

}  // namespace engine::io
