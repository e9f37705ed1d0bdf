// The C++-backed Java bridge: members through handles, handle accounting, and failures that name
// the class and member.
#include "sdk/java/java_host.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using platform::JavaObjectArg;
using platform::JavaType;
using sdk::java::JavaClass;
using sdk::java::JavaHost;
using sdk::java::JavaObject;
using sdk::java::MemberResult;
using sdk::java::ObjectPtr;
using sdk::java::Value;
using sdk::java::Values;

constexpr const char* kCounter = "org.test.Counter";

// A minimal Java object with some state. The total is public so that a test can read it from the
// C++ object behind a handle and compare it with what the bridge reports.
class Counter : public JavaObject {
 public:
  explicit Counter(int start) : JavaObject(kCounter), total(start) {}
  int total;
};

// Describes a class with one example of every kind of member the tests use: a constructor,
// overloaded methods, a method that fails, a static field and static methods. The two "add"
// entries share a name and differ in their argument and result types, so a lookup has to match the
// signature and not just the name.
JavaClass counter_class() {
  JavaClass cls(kCounter);
  cls.constructor({JavaType::Int},
                  [](const Values& a) -> engine::Result<ObjectPtr> {
                    // std::get throws if the variant holds another type, so this relies on the
                    // host having matched the arguments against the declared Int.
                    return ObjectPtr(std::make_shared<Counter>(std::get<int>(a[0])));
                  })
      .method("add", JavaType::Int, {JavaType::Int},
              [](JavaObject& self, const Values& a) -> MemberResult {
                // The cast is unchecked. It holds because the method belongs to this class, whose
                // constructor and "zero" both make Counter objects.
                auto& c = static_cast<Counter&>(self);
                c.total += std::get<int>(a[0]);
                return Value{c.total};
              })
      .method("add", JavaType::String, {JavaType::String},
              [](JavaObject&, const Values& a) -> MemberResult {
                return Value{"text " + std::get<std::string>(a[0])};
              })
      .method("fail", JavaType::Void, {},
              [](JavaObject&, const Values&) -> MemberResult {
                // The text names neither class nor method. The host puts "org.test.Counter.fail: "
                // in front, as the failure table below expects.
                return engine::make_error("java.lang.IllegalStateException: broken");
              })
      .static_field("NAME", JavaType::String,
                    []() -> MemberResult { return Value{std::string("counter")}; })
      .static_method("zero", JavaType::Object, {},
                     [](const Values&) -> MemberResult {
                       // The member returns an object, not a handle; the host makes the handle
                       // that the caller receives.
                       return Value{ObjectPtr(std::make_shared<Counter>(0))};
                     })
      .static_method("same", JavaType::Bool, {JavaType::Object, JavaType::Object},
                     [](const Values& a) -> MemberResult {
                       // Compares the pointers, so the result tells whether both arguments are one
                       // object. Two counters with equal totals would not be the same.
                       return Value{std::get<ObjectPtr>(a[0]) == std::get<ObjectPtr>(a[1])};
                     });
  return cls;
}

class JavaHostTest : public ::testing::Test {
 protected:
  JavaHostTest() { host.define(counter_class()); }
  // Each call makes a new handle, and the caller has to release it. The handle tests below count
  // on that.
  platform::JavaHandle counter_class_handle() {
    auto cls = host.find_class(kCounter);
    EXPECT_TRUE(cls.ok());
    return cls.value();
  }
  JavaHost host;
};

TEST_F(JavaHostTest, members_implemented_in_cpp_answer_through_handles) {
  const auto cls = counter_class_handle();
  auto name = host.get_static_field(cls, "NAME", JavaType::String);
  ASSERT_TRUE(name.ok()) << name.error().message;
  EXPECT_EQ(*name.value().string(), "counter");

  auto made = host.new_object(cls, {5});
  ASSERT_TRUE(made.ok()) << made.error().message;
  auto sum = host.call_method(made.value(), "add", JavaType::Int, {3});
  ASSERT_TRUE(sum.ok()) << sum.error().message;
  // The constructor started the total at 5 and the call added 3.
  EXPECT_EQ(std::get<int>(sum.value().value), 8);
  // Same name as the call above, but the String argument and result select the other overload,
  // which leaves the total alone.
  auto overload = host.call_method(made.value(), "add", JavaType::String, {std::string("x")});
  ASSERT_TRUE(overload.ok()) << overload.error().message;
  EXPECT_EQ(*overload.value().string(), "text x");

  auto zero = host.call_static_method(cls, "zero", JavaType::Object, {});
  ASSERT_TRUE(zero.ok()) << zero.error().message;
  EXPECT_NE(zero.value().object(), 0u);
  // host.object gives the C++ object behind the handle, so the state can be checked without going
  // through a bridge call.
  EXPECT_EQ(static_cast<Counter&>(*host.object(zero.value().object())).total, 0);

  auto same = host.call_static_method(cls, "same", JavaType::Bool,
                                      {JavaObjectArg{made.value()}, JavaObjectArg{made.value()}});
  ASSERT_TRUE(same.ok()) << same.error().message;
  EXPECT_TRUE(std::get<bool>(same.value().value));
}

TEST_F(JavaHostTest, every_handle_stays_live_until_its_release_and_is_counted_once) {
  const auto first = counter_class_handle();
  const auto second = counter_class_handle();
  EXPECT_NE(first, second) << "each lookup is a handle of its own, as a JNI local reference";
  auto made = host.new_object(first, {1});
  ASSERT_TRUE(made.ok());
  // Two class handles and one object handle; the next two lines check the split.
  EXPECT_EQ(host.live_handles(), 3u);
  EXPECT_EQ(host.live_class_handles(kCounter), 2u);
  EXPECT_EQ(host.live_object_handles(kCounter), 1u);
  EXPECT_EQ(host.handles_made(), 3u);

  host.release(first);
  host.release(made.value());
  // After the two releases one handle is left. Its number is put in at run time, so the test does
  // not depend on how the host assigns numbers.
  EXPECT_EQ(host.describe_live_handles(),
            std::vector<std::string>{"#" + std::to_string(second) + " class " + kCounter});
  host.release(first);  // a second release of the same handle is the caller's bug
  host.release(0);
  // One for the repeated release and one for handle 0. Neither affects the handle that is still
  // live, as the release below shows.
  EXPECT_EQ(host.stray_releases(), 2u);
  host.release(second);
  EXPECT_EQ(host.live_handles(), 0u);
}

TEST_F(JavaHostTest, an_raii_reference_releases_its_handle_and_a_leaked_one_stays) {
  {
    platform::JavaRef temporary(&host, counter_class_handle());
    platform::JavaRef cached(&host, counter_class_handle());
    // release() gives up ownership and returns the handle, so the destructor has nothing left to
    // free. Of the two references in this block, temporary frees its handle at the closing brace
    // and the one from cached stays.
    EXPECT_NE(cached.release(), 0u);
  }
  EXPECT_EQ(host.live_handles(), 1u);
  EXPECT_EQ(host.stray_releases(), 0u);
}

TEST_F(JavaHostTest, failures_name_the_class_and_member) {
  const auto cls = counter_class_handle();
  auto object = host.new_object(cls, {0});
  ASSERT_TRUE(object.ok());
  const auto obj = object.value();
  auto released = host.new_object(cls, {0});
  ASSERT_TRUE(released.ok());
  // Leaves a number that was once valid, which tests a stale handle and not one that was made up.
  host.release(released.value());

  // The call is stored as a function, so nothing runs while the table is built. The loop can then
  // compare the live handles before and after the calls.
  struct Row {
    const char* what;
    std::function<engine::Result<platform::JavaValue>()> call;
    std::string expected;
  };
  // find_class and new_object return a handle, the other calls a value. This gives them one result
  // type for the table. A success becomes an empty value, so a call that should have failed is
  // still noticed in the loop.
  auto as_value =
      [](engine::Result<platform::JavaHandle> r) -> engine::Result<platform::JavaValue> {
    if (!r) {
      return r.error();
    }
    return platform::JavaValue{};
  };
  // The expected strings are parts of the messages, so handle numbers need not be known. In the
  // row with a bad overload the message also lists the known signatures. In the last row the
  // object is good and the second handle is stale, so the message has to say argument 2, counted
  // from one.
  const std::vector<Row> rows = {
      {"unknown class", [&] { return as_value(host.find_class("org.test.Missing")); },
       "java.lang.ClassNotFoundException: org.test.Missing"},
      {"unknown static field", [&] { return host.get_static_field(cls, "SIZE", JavaType::Int); },
       "no static field org.test.Counter.SIZE"},
      {"static field of another type",
       [&] { return host.get_static_field(cls, "NAME", JavaType::Object); },
       "static field org.test.Counter.NAME is String, not Object"},
      {"unknown static method",
       [&] { return host.call_static_method(cls, "reset", JavaType::Void, {}); },
       "no static method org.test.Counter.reset() returning Void"},
      {"method with other argument types",
       [&] { return host.call_method(obj, "add", JavaType::Int, {2.5}); },
       "no method org.test.Counter.add(Double) returning Int (known: add(Int) Int, add(String) "
       "String)"},
      {"method with another result type",
       [&] { return host.call_method(obj, "add", JavaType::Long, {1}); },
       "no method org.test.Counter.add(Int) returning Long"},
      {"constructor with other arguments", [&] { return as_value(host.new_object(cls, {})); },
       "no constructor org.test.Counter.<init>()"},
      {"a member that throws", [&] { return host.call_method(obj, "fail", JavaType::Void, {}); },
       "org.test.Counter.fail: java.lang.IllegalStateException: broken"},
      {"a released handle",
       [&] { return host.call_method(released.value(), "add", JavaType::Int, {1}); },
       "is not a live handle"},
      {"an object used as a class",
       [&] { return host.get_static_field(obj, "NAME", JavaType::String); },
       "is an object of org.test.Counter, not a class"},
      {"a class used as an object",
       [&] { return host.call_method(cls, "add", JavaType::Int, {1}); },
       "is the class org.test.Counter, not an object"},
      {"a released handle as an argument",
       [&] {
         return host.call_static_method(cls, "same", JavaType::Bool,
                                        {JavaObjectArg{obj}, JavaObjectArg{released.value()}});
       },
       "org.test.Counter.same: argument 2: argument handle"},
  };
  // Two handles are live at this point, cls and obj, since the third was released above.
  const std::size_t live_before = host.live_handles();
  for (const Row& row : rows) {
    auto r = row.call();
    ASSERT_FALSE(r.ok()) << row.what;
    EXPECT_NE(r.error().message.find(row.expected), std::string::npos)
        << row.what << ": " << r.error().message;
  }
  EXPECT_EQ(host.live_handles(), live_before) << "a failed call makes no handle";
}

TEST_F(JavaHostTest, a_class_removed_after_a_lookup_fails_its_later_calls) {
  const auto cls = counter_class_handle();
  // The handle was valid when it was made and has not been released. What is gone is the class
  // behind it, so the error differs from the one for a dead handle.
  host.undefine(kCounter);
  auto r = host.get_static_field(cls, "NAME", JavaType::String);
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error().message, "java.lang.NoClassDefFoundError: org.test.Counter");
  // A new lookup fails too, so the class is gone for later callers as well as for holders of an
  // old handle.
  EXPECT_FALSE(host.find_class(kCounter).ok());
}

TEST_F(JavaHostTest, calls_are_recorded_in_order_with_their_arguments) {
  std::vector<std::string> calls;
  // Set before the first lookup so that find_class is recorded as well. The arguments arrive
  // already formatted as text.
  host.on_call = [&](const std::string& call, const std::string& args) {
    calls.push_back(call + " " + args);
  };
  const auto cls = counter_class_handle();
  auto object = host.new_object(cls, {7});
  ASSERT_TRUE(object.ok());
  (void)host.call_static_method(cls, "same", JavaType::Bool,
                                {JavaObjectArg{object.value()}, JavaObjectArg{0}});
  // Releases are recorded like calls. The object's handle is not released before the comparison,
  // so the list ends with this one entry.
  host.release(cls);
  // Handles show up in the record as "#" and their number, so the expected lines are built from
  // the real values. The 0 passed as an object above is written as null.
  const std::string c = "#" + std::to_string(cls);
  const std::string o = "#" + std::to_string(object.value());
  EXPECT_EQ(calls, (std::vector<std::string>{
                       "find_class org.test.Counter",
                       "new_object org.test.Counter 7",
                       "call_static_method org.test.Counter same " + o + " null",
                       "release " + c,
                   }));
}

}  // namespace
