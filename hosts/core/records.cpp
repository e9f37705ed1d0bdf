// The hosts' output records.
#include "hosts/core/records.hpp"

#include <cstdio>
#include <ostream>

namespace hosts {

// Formats records and writes them to one shared stream. call, sdk and log all end in write, which
// takes the time from the host's clock and holds the mutex for the whole line.
std::string time_label(engine::Ticks now) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "T=%.3f", engine::ticks_to_seconds(now));
  return buffer;
}

std::string quoted(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    // The text say "hi" comes out as "say \"hi\"", outer quotes included.
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (c == '\n') {
      out += "\\n";
    } else {
      out += c;
    }
  }
  return out + '"';
}

RecordWriter::RecordWriter(std::ostream& out, std::function<engine::Ticks()> clock, Flush flush)
    : out_(out), clock_(std::move(clock)), flush_(flush) {}

void RecordWriter::write(std::string_view kind, std::string_view text) {
  // The clock is read under the lock too, so records stand in the order in which their times were
  // taken.
  std::lock_guard lock(mutex_);
  out_ << time_label(clock_()) << ' ' << kind << ' ' << text << '\n';
  if (flush_ == Flush::EachLine) {
    out_.flush();
  }
}

void RecordWriter::call(std::string_view what, std::string_view details) {
  if (details.empty()) {
    write("CALL", what);
  } else {
    write("CALL", std::string(what) + ' ' + std::string(details));
  }
}

void RecordWriter::sdk(std::string_view call, std::string_view arguments) {
  if (arguments.empty()) {
    write("SDK", call);
  } else {
    write("SDK", std::string(call) + ' ' + std::string(arguments));
  }
}

void RecordWriter::log(engine::log::Level level, std::string_view text) {
  // Every level other than Info is written as ERROR.
  write(level == engine::log::Level::Info ? "INFO" : "ERROR", text);
}

}  // namespace hosts
