// The process-state registry.
#include "engine/core/process_state.hpp"

#include <charconv>
#include <stdexcept>

namespace engine {

// Maps each name to closures that read, write and reset a field through the pointer captured at
// registration. The add overloads build the closures for their type and pass them to insert, which
// resets the field at once; later lookups by name just call the stored closures. A registered
// field must therefore outlive its use through this registry.
ProcessState& ProcessState::instance() {
  static ProcessState state;
  return state;
}

void ProcessState::insert(std::string name, Entry entry) {
  if (entries_.count(name)) {
    throw std::logic_error("process state " + name + " is registered twice");
  }
  // Registering also initialises the field. This comes after the duplicate check, so a rejected
  // second registration leaves the field as it was.
  entry.reset();
  entries_.emplace(std::move(name), std::move(entry));
}

void ProcessState::add(std::string name, bool* field, bool initial) {
  // A copy for the error message in set, since name itself is moved into insert.
  const std::string label = name;
  insert(std::move(name), {[field] { return std::string(*field ? "true" : "false"); },
                           [field, label](std::string_view v) -> Result<void> {
                             if (v == "true" || v == "false") {
                               *field = v == "true";
                               return {};
                             }
                             return make_error(label + " is a bool: write true or false, not \"" +
                                               std::string(v) + "\"");
                           },
                           [field, initial] { *field = initial; }});
}

void ProcessState::add(std::string name, int* field, int initial) {
  const std::string label = name;
  insert(std::move(name), {[field] { return std::to_string(*field); },
                           [field, label](std::string_view v) -> Result<void> {
                             int parsed = 0;
                             const auto [end, ec] =
                                 std::from_chars(v.data(), v.data() + v.size(), parsed);
                             // Tested before the general check, which would also catch this code
                             // and report a number that is merely too large as not decimal.
                             if (ec == std::errc::result_out_of_range) {
                               return make_error(label + " is an integer: \"" + std::string(v) +
                                                 "\" is out of range");
                             }
                             // Parsing stops at the first character that does not fit: "12x"
                             // yields 12 with end at the x, so comparing end rejects it. Empty
                             // text fails through ec. The field is written only after both checks,
                             // so a failed set keeps the old value.
                             if (ec != std::errc() || end != v.data() + v.size()) {
                               return make_error(label + " is an integer: \"" + std::string(v) +
                                                 "\" is not a decimal integer");
                             }
                             *field = parsed;
                             return {};
                           },
                           [field, initial] { *field = initial; }});
}

void ProcessState::add(std::string name, std::string* field, std::string initial) {
  insert(std::move(name), {[field] { return *field; },
                           [field](std::string_view v) -> Result<void> {
                             *field = std::string(v);
                             return {};
                           },
                           [field, initial] { *field = initial; }});
}

void ProcessState::add_reset(std::string name, std::function<void()> reset) {
  // The empty get and set mark a reset-only entry: get returns nothing, set returns an error and
  // names leaves it out, though contains still finds it.
  insert(std::move(name), {nullptr, nullptr, std::move(reset)});
}

void ProcessState::reset_all() {
  // Runs in name order, not registration order, so a reset must not rely on another having run
  // first.
  for (auto& [name, entry] : entries_) {
    entry.reset();
  }
}

bool ProcessState::contains(std::string_view name) const {
  return entries_.count(name) != 0;
}

std::optional<std::string> ProcessState::get(std::string_view name) const {
  auto it = entries_.find(name);
  if (it == entries_.end() || !it->second.get) {
    return std::nullopt;
  }
  return it->second.get();
}

Result<void> ProcessState::set(std::string_view name, std::string_view value) {
  auto it = entries_.find(name);
  if (it == entries_.end()) {
    return make_error("no process state named " + std::string(name));
  }
  if (!it->second.set) {
    return make_error(std::string(name) + " can only be reset, not set");
  }
  return it->second.set(value);
}

std::vector<std::string> ProcessState::names() const {
  std::vector<std::string> out;
  for (const auto& [name, entry] : entries_) {
    if (entry.get) {
      out.push_back(name);
    }
  }
  return out;
}

}  // namespace engine
