// The operation registry's binding checks and the process-state registry's names and values.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

#include "engine/core/operation_registry.hpp"
#include "engine/core/process_state.hpp"
#include "engine/core/screen_object.hpp"
#include "tests/engine/core/engine_fixture.hpp"

namespace engine_testing {
namespace {

using engine::OperationArg;

// Checks two registries that are looked up by name. The binding tests build an operation table
// over a component whose methods append to one string, so a fired binding shows which method ran
// and with what argument, and a refused one is judged by its full exception text. The state tests
// register the addresses of fixture fields in a registry of their own, then write through names
// and look at the fields directly. A refused write comes back as a result carrying a message,
// whereas a duplicate registration throws.
class Target : public engine::Component {
 public:
  std::string_view class_name() const override { return "Target"; }
  void go() { calls += "go;"; }
  void index(int i) { calls += "index " + std::to_string(i) + ";"; }
  void show(engine::ScreenObject*) { calls += "show;"; }
  std::string calls;
};

// Returned by value, so each test has a fresh table and one test may add to it without touching
// the others.
engine::OperationRegistry target_operations() {
  engine::OperationRegistry ops;
  ops.add<Target>("Target.go", &Target::go);
  ops.add<Target>("Target.index", &Target::index);
  ops.add<Target>("Target.show", &Target::show);
  return ops;
}

// Passes only if fn throws Exception, or a type derived from it, with exactly this text. Since
// std::invalid_argument derives from std::logic_error, it is the message that tells such cases
// apart. An unrelated exception type is not caught here and leaves the helper.
template <typename Exception>
void expect_throw_with(const std::function<void()>& fn, const std::string& message) {
  try {
    fn();
    ADD_FAILURE() << "no exception; expected: " << message;
  } catch (const Exception& e) {
    EXPECT_EQ(std::string(e.what()), message);
  }
}

// An arg written as {} is an empty OperationArg, meaning that no argument is bound. The label
// becomes part of the test's name, so it must be unique and hold only letters, digits and
// underscores.
struct BindRow {
  const char* label;
  const char* operation;
  bool other_class;
  OperationArg arg;
  const char* message;
};

class BadBinding : public testing::TestWithParam<BindRow> {};

TEST_P(BadBinding, throws_naming_the_operation_and_what_is_wrong) {
  const auto ops = target_operations();
  Target target;
  Other other;
  // Target and Other are unrelated to each other, so the conditional needs both branches cast to
  // the base they share before it can yield one reference.
  engine::Component& bound = GetParam().other_class ? static_cast<engine::Component&>(other)
                                                    : static_cast<engine::Component&>(target);
  // The binding is never fired: the refusal has to come from bind itself.
  expect_throw_with<std::invalid_argument>(
      [&] { (void)ops.bind(GetParam().operation, bound, GetParam().arg); }, GetParam().message);
}

// The two unknown names differ before the dot: Target has operations, so the message lists them,
// while Nobody has none. An argument too many and an argument missing give the same message.
INSTANTIATE_TEST_SUITE_P(
    Bindings, BadBinding,
    testing::Values(
        BindRow{"unknown_operation",
                "Target.gone",
                false,
                {},
                "unknown operation Target.gone (known for this class: Target.go, Target.index, "
                "Target.show)"},
        BindRow{"unknown_class",
                "Nobody.go",
                false,
                {},
                "unknown operation Nobody.go (no operations of that class)"},
        BindRow{"wrong_class",
                "Target.go",
                true,
                {},
                "operation Target.go bound to a component of class Other"},
        BindRow{"argument_where_none_is_taken", "Target.go", false, OperationArg{3},
                "operation Target.go bound with the wrong kind of argument"},
        BindRow{"missing_argument",
                "Target.index",
                false,
                {},
                "operation Target.index bound with the wrong kind of argument"}),
    [](const testing::TestParamInfo<BindRow>& info) { return info.param.label; });

TEST(OperationRegistry, a_binding_calls_its_operation_with_its_fixed_argument) {
  const auto ops = target_operations();
  Target target;
  ops.bind("Target.go", target).fire();
  ops.bind("Target.index", target, 21).fire();
  // The cast gives the null the pointer type that show takes. A null object still counts as an
  // argument, so the binding is accepted and the call is made.
  ops.bind("Target.show", target, static_cast<engine::ScreenObject*>(nullptr)).fire();
  EXPECT_EQ(target.calls, "go;index 21;show;");
}

TEST(OperationRegistry, an_operation_registered_twice_is_refused) {
  auto ops = target_operations();
  // The method is the same as in the first registration too; the repeated name alone is enough for
  // a refusal.
  expect_throw_with<std::logic_error>([&] { ops.add<Target>("Target.go", &Target::go); },
                                      "operation Target.go is registered twice");
}

// A registry of its own, so the process-wide one stays as the app registered it.
class ProcessStateTest : public testing::Test {
 protected:
  // Each initial value differs from the one its field starts with (true against false, 3 against
  // 0, text against empty), so a test can tell that add wrote through the pointer.
  ProcessStateTest() {
    state_.add("T.flag", &flag_, true);
    state_.add("T.count", &count_, 3);
    state_.add("T.text", &text_, "initial");
    state_.add_reset("T.cache", [this] { ++cache_resets_; });
  }
  engine::ProcessState state_;
  bool flag_ = false;
  int count_ = 0;
  std::string text_;
  int cache_resets_ = 0;
};

TEST_F(ProcessStateTest, registering_a_value_gives_it_its_initial_value) {
  EXPECT_EQ(state_.get("T.flag"), "true");
  EXPECT_EQ(state_.get("T.count"), "3");
  EXPECT_EQ(state_.get("T.text"), "initial");
  // Registering a reset runs it once straight away, just as registering a value writes it.
  EXPECT_EQ(cache_resets_, 1);
}

TEST_F(ProcessStateTest, reset_all_restores_every_value_as_a_new_process_has_it) {
  ASSERT_TRUE(state_.set("T.flag", "false").ok());
  ASSERT_TRUE(state_.set("T.count", "-12").ok());
  ASSERT_TRUE(state_.set("T.text", "changed").ok());
  EXPECT_EQ(flag_, false);
  EXPECT_EQ(count_, -12);
  state_.reset_all();
  EXPECT_EQ(flag_, true);
  EXPECT_EQ(count_, 3);
  EXPECT_EQ(text_, "initial");
  // One run came from registration and one from reset_all.
  EXPECT_EQ(cache_resets_, 2);
}

TEST_F(ProcessStateTest, names_list_the_readable_values_only) {
  // The names come back in alphabetical order: T.flag was registered first but follows T.count.
  EXPECT_EQ(state_.names(), (std::vector<std::string>{"T.count", "T.flag", "T.text"}));
  EXPECT_TRUE(state_.contains("T.cache"));
  // An empty answer from get has two meanings, a name that can only be reset or an unknown one;
  // contains tells them apart.
  EXPECT_EQ(state_.get("T.cache"), std::nullopt);
  EXPECT_EQ(state_.get("T.missing"), std::nullopt);
}

TEST_F(ProcessStateTest, a_name_registered_twice_is_refused) {
  int other = 0;
  expect_throw_with<std::logic_error>([&] { state_.add("T.count", &other, 1); },
                                      "process state T.count is registered twice");
}

struct BadSetRow {
  const char* label;
  const char* name;
  const char* value;
  const char* message;
};

// The parameter comes in through WithParamInterface because the fixture already derives from
// testing::Test, which TestWithParam would bring in a second time.
class ProcessStateBadSet : public ProcessStateTest,
                           public testing::WithParamInterface<BadSetRow> {};

TEST_P(ProcessStateBadSet, is_refused_with_a_clear_error_and_keeps_the_value) {
  const auto result = state_.set(GetParam().name, GetParam().value);
  ASSERT_FALSE(result.ok());
  EXPECT_EQ(result.error().message, GetParam().message);
  // Both values are checked for each row, so a refused write may disturb neither its own value nor
  // its neighbour.
  EXPECT_EQ(state_.get("T.flag"), "true");
  EXPECT_EQ(state_.get("T.count"), "3");
}

// A leading plus is refused although a minus is accepted elsewhere (-12). The value 99999999999 is
// well formed but above 2147483647, the largest 32-bit int, so it gets the range message and not
// the syntax one.
INSTANTIATE_TEST_SUITE_P(
    Values, ProcessStateBadSet,
    testing::Values(BadSetRow{"bool_word", "T.flag", "yes",
                              "T.flag is a bool: write true or false, not \"yes\""},
                    BadSetRow{"bool_capitalised", "T.flag", "True",
                              "T.flag is a bool: write true or false, not \"True\""},
                    BadSetRow{"integer_with_a_tail", "T.count", "12x",
                              "T.count is an integer: \"12x\" is not a decimal integer"},
                    BadSetRow{"integer_with_a_plus", "T.count", "+4",
                              "T.count is an integer: \"+4\" is not a decimal integer"},
                    BadSetRow{"integer_empty", "T.count", "",
                              "T.count is an integer: \"\" is not a decimal integer"},
                    BadSetRow{"integer_too_large", "T.count", "99999999999",
                              "T.count is an integer: \"99999999999\" is out of range"},
                    BadSetRow{"unknown_name", "T.missing", "1", "no process state named T.missing"},
                    BadSetRow{"reset_only", "T.cache", "1", "T.cache can only be reset, not set"}),
    [](const testing::TestParamInfo<BadSetRow>& info) { return info.param.label; });

}  // namespace
}  // namespace engine_testing
