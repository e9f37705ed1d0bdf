// Result<T, E> and TRY: a chain of fallible steps yields each value moved, never copied; the first
// error stops the chain and reaches the caller with every field it carried; void steps take part.
#include "engine/core/result.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// GCC 12 at -O3 takes the error string moved through the inlined TRY of the release build for
// uninitialised (a false warning; the debug build and the sanitizers see it set).
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

namespace {

using engine::Result;

// A structured error, as a caller that must act on it needs one.
struct Fault {
  int code = 0;
  std::string where;
};

// Counts its copies and moves, so a copy on the way through TRY shows.
struct Probe {
  int copies = 0;
  int moves = 0;
  std::string text;

  explicit Probe(std::string t) : text(std::move(t)) {}
  Probe(const Probe& other) : copies(other.copies + 1), moves(other.moves), text(other.text) {}
  Probe(Probe&& other) noexcept
      : copies(other.copies), moves(other.moves + 1), text(std::move(other.text)) {}
  Probe& operator=(const Probe&) = delete;
  Probe& operator=(Probe&&) = delete;
};

struct Steps {
  std::vector<std::string> ran;
  std::string fail_at;  // the step that fails, or none

  Result<Probe, Fault> read(const std::string& text) {
    ran.push_back("read");
    if (fail_at == "read") {
      return Fault{2, "read of " + text};
    }
    return Probe(text);
  }
  Result<void, Fault> check(const Probe& probe) {
    ran.push_back("check");
    if (fail_at == "check") {
      return Fault{3, "check of " + probe.text};
    }
    return {};
  }
  Result<std::unique_ptr<int>, Fault> own(int value) {
    ran.push_back("own");
    if (fail_at == "own") {
      return Fault{4, "own"};
    }
    return std::make_unique<int>(value);
  }
  // The chain as straight-line code: each step's value, or the first fault.
  Result<std::string, Fault> run(const std::string& text) {
    Probe probe = TRY(read(text));
    TRY(check(probe));
    std::unique_ptr<int> owned = TRY(own(static_cast<int>(probe.text.size())));
    ran.push_back("done");
    return probe.text + " " + std::to_string(*owned) + " copies " + std::to_string(probe.copies);
  }
};

TEST(Result, try_yields_each_value_moved_and_never_copied) {
  Steps steps;
  const auto result = steps.run("skins");
  ASSERT_TRUE(result.ok()) << result.error().where;
  EXPECT_EQ(result.value(), "skins 5 copies 0");
  EXPECT_EQ(steps.ran, (std::vector<std::string>{"read", "check", "own", "done"}));

  // The value comes out of a Result by moves alone, move-only types included.
  Result<Probe, Fault> read = Steps().read("x");
  const Probe out = read.release_value();
  EXPECT_EQ(out.copies, 0);
  EXPECT_EQ(out.text, "x");
}

TEST(Result, the_first_error_stops_the_chain_and_arrives_whole) {
  struct Row {
    std::string fail_at;
    Fault fault;
    std::vector<std::string> ran;
  };
  const Row rows[] = {
      {"read", {2, "read of pack"}, {"read"}},
      {"check", {3, "check of pack"}, {"read", "check"}},
      {"own", {4, "own"}, {"read", "check", "own"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.fail_at);
    Steps steps{.ran = {}, .fail_at = row.fail_at};
    const auto result = steps.run("pack");
    ASSERT_FALSE(result.ok());
    EXPECT_FALSE(static_cast<bool>(result));
    EXPECT_EQ(result.error().code, row.fault.code);
    EXPECT_EQ(result.error().where, row.fault.where);
    EXPECT_EQ(steps.ran, row.ran);
  }
}

TEST(Result, void_results_pass_through_try_and_engine_try) {
  const auto step = [](bool fails) -> Result<void> {
    if (fails) {
      return engine::make_error("the disk is full");
    }
    return {};
  };
  const auto twice = [&](bool first_fails, bool second_fails) -> Result<int> {
    TRY(step(first_fails));
    ENGINE_TRY(step(second_fails));
    return 7;
  };
  EXPECT_EQ(twice(false, false).value(), 7);
  EXPECT_EQ(twice(true, false).error().message, "the disk is full");
  EXPECT_EQ(twice(false, true).error().message, "the disk is full");

  // ENGINE_TRY checks a named Result and leaves its value where it is.
  const auto named = [](Result<std::string> text) -> Result<std::size_t> {
    ENGINE_TRY(text);
    return text.value().size();
  };
  EXPECT_EQ(named(std::string("four")).value(), 4u);
  EXPECT_EQ(named(engine::make_error("no text")).error().message, "no text");
}

}  // namespace
