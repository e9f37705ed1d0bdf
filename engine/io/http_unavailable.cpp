// The http(s) half of a web request in a build without an http client (the default: the app
// reads only its packaged files, and no screen a person reaches asks for a web address). A
// request for one fails at once as a network error that says so, which the app logs as it logs
// any failed request; nothing is sent anywhere.
#include "engine/io/loggable_url.hpp"
#include "engine/io/transfer.hpp"

namespace engine::io {

void run_http(Transfer& transfer, Transfer::Outcome& outcome) {
  outcome.status = Transfer::Status::NetworkError;
  outcome.error = "cannot get " + loggable(transfer.location()) +
                  ": this build has no http client (configure with -DADDON_HTTP=ON for one)";
  outcome.body.clear();
}

}  // namespace engine::io
