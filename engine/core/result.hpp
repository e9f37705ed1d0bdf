// Result<T, E>: the value of an operation that can fail in an expected way, or an error that says
// what failed and where. Programming errors are asserts, not Results.
#pragma once

#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>

namespace engine {

struct Error {
  std::string message;
};

// A value, or the error that stopped it: an Error by default, or a structured value (as the pack
// library's Refusal) where a caller must act on what went wrong.
template <typename T, typename E = Error>
class [[nodiscard]] Result {
  static_assert(!std::is_same_v<T, E>, "a Result's value and error must differ in type");

 public:
  Result(T value) : data_(std::in_place_index<0>, std::move(value)) {}
  Result(E error) : data_(std::in_place_index<1>, std::move(error)) {}

  bool ok() const { return data_.index() == 0; }
  explicit operator bool() const { return ok(); }
  T& value() { return std::get<0>(data_); }
  const T& value() const { return std::get<0>(data_); }
  const E& error() const { return std::get<1>(data_); }

  // The value or the error moved out, leaving this Result with a moved-from one.
  T release_value() { return std::move(std::get<0>(data_)); }
  E release_error() { return std::move(std::get<1>(data_)); }

 private:
  std::variant<T, E> data_;
};

template <typename E>
class [[nodiscard]] Result<void, E> {
 public:
  Result() = default;
  Result(E error) : error_(std::move(error)) {}

  bool ok() const { return !error_.has_value(); }
  explicit operator bool() const { return ok(); }
  const E& error() const { return *error_; }

  void release_value() {}
  E release_error() { return std::move(*error_); }

 private:
  std::optional<E> error_;
};

inline Error make_error(std::string message) {
  return Error{std::move(message)};
}

}  // namespace engine

// The value of a Result expression, moved out; on an error, returns the error from the enclosing
// function (whose result must be constructible from it). Reads as `auto pack = TRY(read(path));`.
// A named Result is checked with ENGINE_TRY instead, which leaves its value where it is.
#define TRY(expr)                                                                      \
  __extension__({                                                                      \
    static_assert(!std::is_lvalue_reference_v<decltype((expr))>,                       \
                  "TRY moves the value out of its Result: pass the call, not a name"); \
    auto engine_try_result_ = (expr);                                                  \
    if (!engine_try_result_.ok()) {                                                    \
      return engine_try_result_.release_error();                                       \
    }                                                                                  \
    engine_try_result_.release_value();                                                \
  })

// Returns the error of a Result expression from the enclosing function, yielding nothing.
#define ENGINE_TRY(expr)                 \
  do {                                   \
    auto&& engine_try_result_ = (expr);  \
    if (!engine_try_result_.ok()) {      \
      return engine_try_result_.error(); \
    }                                    \
  } while (false)
