// The system's text for an errno value ("No such file or directory"), safe on any thread.
#pragma once

#include <cstring>
#include <string>

namespace engine::io {

inline std::string system_error_text(int error_number) {
  char buffer[256];
#if defined(__GLIBC__) && defined(_GNU_SOURCE)
  return ::strerror_r(error_number, buffer, sizeof buffer);
#else
  if (::strerror_r(error_number, buffer, sizeof buffer) != 0) {
    return "error " + std::to_string(error_number);
  }
  return buffer;
#endif
}

}  // namespace engine::io
