// The hosts' output records, one line each, written the same way by every host:
//   T=<seconds, 3 decimals> <KIND> <text>
// KIND is INFO or ERROR for an engine log line, CALL for a call that leaves the process, SDK for
// a call into an SDK, ANSWER for a person's answer on the desktop.
#pragma once

#include <functional>
#include <iosfwd>
#include <mutex>
#include <string>
#include <string_view>

#include "engine/core/log.hpp"
#include "engine/core/time.hpp"

namespace hosts {

// "T=12.345"
std::string time_label(engine::Ticks now);

// A text as a record shows it: in double quotes with \" and \\ escaped, as flows write texts, and
// a line break as \n so the record stays one line.
std::string quoted(std::string_view text);

class RecordWriter {
 public:
  enum class Flush { EachLine, AtEnd };

  RecordWriter(std::ostream& out, std::function<engine::Ticks()> clock, Flush flush = Flush::AtEnd);

  // One record: the time, the kind and the text. Any thread: records never interleave.
  void write(std::string_view kind, std::string_view text);
  // "what details", or "what" alone.
  void call(std::string_view what, std::string_view details);
  void sdk(std::string_view call, std::string_view arguments);
  void log(engine::log::Level level, std::string_view text);

  engine::Ticks now() const { return clock_(); }
  std::ostream& stream() { return out_; }

 private:
  std::ostream& out_;
  std::function<engine::Ticks()> clock_;
  Flush flush_;
  std::mutex mutex_;
};

}  // namespace hosts
