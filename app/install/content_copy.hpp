// The copy sequence behind an install: fetch a location (a packaged file, or a web address) and
// stream it into the private data folder under a plain file name, then hand the copy on. Shared
// by down's four copy sequences and OpenFileExample's download.
#pragma once

#include <functional>
#include <stdexcept>
#include <string>

#include "engine/core/sequence.hpp"

namespace app {

// A write into the private data folder that failed; it ends the copy sequence (after the
// request is released) and the scheduler logs it.
class CopyFailed : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// `folder` joined with `name` by one path separator.
std::string join_path(const std::string& folder, const std::string& name);

// GETs `location` into <private data folder>/<file_name> and then calls load_content with that
// path. With `check_addon`, the complete copy is first read by the platform's add-on check: a
// copy it refuses logs the reason at error level, is never put in place (an earlier copy stays)
// and is never handed on. The copy is atomic: it appears whole or not at all, and an earlier copy
// survives any failure. A failed request logs its error text at information level and writes
// nothing; a failed write throws CopyFailed; load_content's own failures pass out of the sequence.
// The request is released on every way out, also when the sequence is disposed while it waits.
enum class CheckAddon { No, Yes };
engine::Sequence copy_into_data_folder(std::string location, std::string file_name,
                                       std::function<void(const std::string& path)> load_content,
                                       CheckAddon check_addon = CheckAddon::No);

}  // namespace app
