// Result<T>: the value of an operation that can fail in an expected way, or an error that says
// what failed and where. Programming errors are asserts, not Results.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace engine {

struct Error {
  std::string message;
};

template <typename T>
class [[nodiscard]] Result {
 public:
  Result(T value) : data_(std::move(value)) {}
  Result(Error error) : data_(std::move(error)) {}

  bool ok() const { return std::holds_alternative<T>(data_); }
  explicit operator bool() const { return ok(); }
  T& value() { return std::get<T>(data_); }
  const T& value() const { return std::get<T>(data_); }
  const Error& error() const { return std::get<Error>(data_); }

 private:
  std::variant<T, Error> data_;
};

template <>
class [[nodiscard]] Result<void> {
 public:
  Result() = default;
  Result(Error error) : error_(std::move(error)) {}

  bool ok() const { return !error_.has_value(); }
  explicit operator bool() const { return ok(); }
  const Error& error() const { return *error_; }

 private:
  std::optional<Error> error_;
};

inline Error make_error(std::string message) {
  return Error{std::move(message)};
}

}  // namespace engine

// Propagates the error of a Result<...> expression out of a function returning a Result.
#define ENGINE_TRY(expr)                 \
  do {                                   \
    auto engine_try_result_ = (expr);    \
    if (!engine_try_result_.ok()) {      \
      return engine_try_result_.error(); \
    }                                    \
  } while (false)
