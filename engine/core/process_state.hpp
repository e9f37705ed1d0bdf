// The process-state registry: every process-wide static of the app, by its qualified name
// ("MainMenu.ads", "SelectMod.MOD"), with its class-initialisation value. It can restore every
// value as a new process would have it, and read or set a value by name (flows, tests).
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/result.hpp"

namespace engine {

class ProcessState {
 public:
  static ProcessState& instance();

  void add(std::string name, bool* field, bool initial);
  void add(std::string name, int* field, int initial);
  void add(std::string name, std::string* field, std::string initial);
  // State that is not a plain value (cached handles, say): only reset, never read or set.
  void add_reset(std::string name, std::function<void()> reset);

  // Every registered value back to its class-initialisation value.
  void reset_all();

  bool contains(std::string_view name) const;
  // "true"/"false", a decimal integer, or the text.
  std::optional<std::string> get(std::string_view name) const;
  Result<void> set(std::string_view name, std::string_view value);
  std::vector<std::string> names() const;

 private:
  struct Entry {
    std::function<std::string()> get;
    std::function<Result<void>(std::string_view)> set;
    std::function<void()> reset;
  };
  void insert(std::string name, Entry entry);
  std::map<std::string, Entry, std::less<>> entries_;
};

}  // namespace engine
