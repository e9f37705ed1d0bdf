// The C++-backed Java bridge: class lookup, overload matching, handle accounting.
#include "sdk/java/java_host.hpp"

#include <algorithm>
#include <sstream>

namespace sdk::java {
namespace {

using engine::make_error;

// "#12": a handle as the call records print it.
std::string handle_text(JavaHandle handle) {
  std::string text = "#";
  text += std::to_string(handle);
  return text;
}

// Writes a name and its parameter types as "f(A, B)", or "f()" without parameters, for the
// messages about overloads that were not found.
std::string signature(const std::string& name, const std::vector<JavaType>& params) {
  std::string out = name + "(";
  for (std::size_t i = 0; i < params.size(); ++i) {
    out += (i ? ", " : "") + std::string(platform::name_of(params[i]));
  }
  return out + ")";
}

// Gives the types in argument order, ready to be compared with an overload's parameter list.
std::vector<JavaType> types_of(const JavaArgs& args) {
  std::vector<JavaType> types;
  types.reserve(args.size());
  for (const auto& a : args) {
    types.push_back(platform::type_of(a));
  }
  return types;
}

}  // namespace

// The visitor needs an overload for every alternative of Value, or std::visit does not compile. An
// object shows as its class name only, not its contents.
std::string describe(const Value& value) {
  struct Visitor {
    std::string operator()(std::monostate) const { return "void"; }
    std::string operator()(bool b) const { return b ? "true" : "false"; }
    std::string operator()(int i) const { return std::to_string(i); }
    std::string operator()(std::int64_t i) const { return std::to_string(i); }
    // A stream gives the short form with six significant digits: 0.5 prints as "0.5", where
    // std::to_string would give "0.500000".
    std::string operator()(double d) const {
      std::ostringstream out;
      out << d;
      return out.str();
    }
    std::string operator()(const std::string& s) const { return s; }
    std::string operator()(const ObjectPtr& o) const { return o ? o->class_name() : "null"; }
  };
  return std::visit(Visitor{}, value);
}

// Uses the variant's index as the table index, so the table must keep the order of Value's
// alternatives; a new alternative needs an entry at the same place. A null ObjectPtr still counts
// as Object.
JavaType type_of(const Value& value) {
  static constexpr JavaType kByIndex[] = {JavaType::Void,  JavaType::Bool,   JavaType::Int,
                                          JavaType::Long,  JavaType::Double, JavaType::String,
                                          JavaType::Object};
  return kByIndex[value.index()];
}

// A field has one definition per name, so a second call with that name replaces the first.
// Returning the class lets definitions be chained.
JavaClass& JavaClass::static_field(std::string name, JavaType type, StaticFieldFn read) {
  static_fields_.insert_or_assign(std::move(name), Field{type, std::move(read)});
  return *this;
}

// Adds rather than replaces, because methods of one name are overloads that pick() tells apart by
// parameters and result. Of the three function slots only the static one is filled.
JavaClass& JavaClass::static_method(std::string name, JavaType result, std::vector<JavaType> params,
                                    StaticMethodFn fn) {
  static_methods_.emplace(std::move(name),
                          Callable{result, std::move(params), std::move(fn), {}, {}});
  return *this;
}

JavaClass& JavaClass::method(std::string name, JavaType result, std::vector<JavaType> params,
                             MethodFn fn) {
  methods_.emplace(std::move(name), Callable{result, std::move(params), {}, std::move(fn), {}});
  return *this;
}

// Constructors have no name to look up, so they sit in a list that new_object() searches in order;
// the first with equal parameter types is used.
JavaClass& JavaClass::constructor(std::vector<JavaType> params, ConstructorFn fn) {
  constructors_.push_back(Callable{JavaType::Object, std::move(params), {}, {}, std::move(fn)});
  return *this;
}

// The name is copied out first, because cls is moved from in the next statement. Defining a name
// again replaces the whole class, and class handles already given out then lead to the new one,
// since they hold only the name.
void JavaHost::define(JavaClass cls) {
  std::string name = cls.name();
  classes_.insert_or_assign(std::move(name), std::move(cls));
}

// Leaves handles alone: a class handle stays live and can still be released, but using it gives
// NoClassDefFoundError until the name is defined again.
void JavaHost::undefine(std::string_view class_name) {
  auto it = classes_.find(class_name);
  if (it != classes_.end()) {
    classes_.erase(it);
  }
}

bool JavaHost::defines(std::string_view class_name) const {
  return classes_.find(class_name) != classes_.end();
}

void JavaHost::record(const std::string& call, const std::string& arguments) {
  if (on_call) {
    on_call(call, arguments);
  }
}

// Adds the space only when there are arguments, so a call without any is recorded with no trailing
// blank.
std::string JavaHost::with_args(std::string head, const JavaArgs& args) const {
  if (!args.empty()) {
    head += ' ';
    head += platform::describe(args);
  }
  return head;
}

// Numbers only count up, so a released handle does not come back to life as another object. Each
// call makes a separate entry, even for an object that already has one, and each entry needs its
// own release.
JavaHandle JavaHost::make_handle(Entry entry) {
  const JavaHandle handle = next_handle_++;
  handles_.emplace(handle, std::move(entry));
  ++handles_made_;
  return handle;
}

// The pointer refers into the handle table and is good only while that entry stays there. `what`
// is the role of the handle in the error text, as in "class handle #12 is not a live handle".
engine::Result<const JavaHost::Entry*> JavaHost::live(JavaHandle handle, const char* what) const {
  auto it = handles_.find(handle);
  if (it == handles_.end()) {
    return make_error(std::string(what) + " handle #" + std::to_string(handle) +
                      " is not a live handle (never made, or already released)");
  }
  return &it->second;
}

// Goes from handle to name to class on each use. The two lookups fail differently: a bad handle is
// a misuse of the bridge, while a missing class reads as a Java error.
engine::Result<const JavaClass*> JavaHost::class_of(JavaHandle cls) const {
  const Entry* const entry = TRY(live(cls, "class"));
  if (!entry->is_class) {
    return make_error("handle #" + std::to_string(cls) + " is an object of " + entry->class_name +
                      ", not a class");
  }
  auto it = classes_.find(entry->class_name);
  if (it == classes_.end()) {
    return make_error("java.lang.NoClassDefFoundError: " + entry->class_name);
  }
  return &it->second;
}

// Turns the caller's arguments into values that members can use, replacing object handles with the
// objects themselves. It stops at the first bad argument and counts from 1 in the message, so
// args[0] is "argument 1".
engine::Result<Values> JavaHost::resolve(const JavaArgs& args) const {
  Values values;
  values.reserve(args.size());
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (const auto* o = std::get_if<platform::JavaObjectArg>(&args[i])) {
      // Zero is Java's null and has no table entry, so it must be handled before live(), which
      // would reject it.
      if (o->handle == 0) {
        values.emplace_back(ObjectPtr{});
        continue;
      }
      auto entry = live(o->handle, "argument");
      if (!entry) {
        return make_error("argument " + std::to_string(i + 1) + ": " + entry.error().message);
      }
      if (entry.value()->is_class) {
        return make_error("argument " + std::to_string(i + 1) + ": handle #" +
                          std::to_string(o->handle) + " is a class, not an object");
      }
      // The copied pointer keeps the object alive during the call, even if the member releases the
      // argument's handle.
      values.emplace_back(entry.value()->object);
    } else {
      values.push_back(std::visit(
          [](const auto& v) -> Value {
            using T = std::decay_t<decltype(v)>;
            // Object arguments were handled above; this branch is here because the visitor must
            // compile for every alternative.
            if constexpr (std::is_same_v<T, platform::JavaObjectArg>) {
              return {};
            } else {
              return v;
            }
          },
          args[i]));
    }
  }
  return values;
}

// The way back to the caller for fields and methods: passes on a failure with the member's name in
// front, checks the type, then converts the value. A new handle is made only for a non-null
// object.
engine::Result<platform::JavaValue> JavaHost::to_java(const std::string& member, JavaType declared,
                                                      MemberResult produced) {
  if (!produced) {
    return make_error(member + ": " + produced.error().message);
  }
  Value& value = produced.value();
  // Catches a host member whose function returns another type than it was defined with, before the
  // caller reads the wrong alternative.
  if (type_of(value) != declared) {
    return make_error(member + " produced " + platform::name_of(type_of(value)) + ", declared " +
                      platform::name_of(declared));
  }
  platform::JavaValue out;
  out.type = declared;
  std::visit(
      [&](auto& v) {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, ObjectPtr>) {
          const std::string class_name = v ? v->class_name() : std::string();
          // Null goes out as handle 0 with no entry, so there is nothing to release for it.
          out.value = v ? make_handle(Entry{false, class_name, v}) : JavaHandle{0};
        } else {
          out.value = std::move(v);
        }
      },
      value);
  return out;
}

// Records the lookup before testing it, so failed ones show up too. Finding the same class twice
// gives two handles, and both have to be released.
engine::Result<JavaHandle> JavaHost::find_class(const std::string& class_name) {
  record("find_class", class_name);
  if (!defines(class_name)) {
    return make_error("java.lang.ClassNotFoundException: " + class_name);
  }
  return make_handle(Entry{true, class_name, nullptr});
}

namespace {

// The overload of `name` taking exactly these argument types and giving `result`.
template <typename Map>
auto pick(const Map& callables, const std::string& owner, const std::string& kind,
          const std::string& name, JavaType result, const std::vector<JavaType>& args)
    -> engine::Result<const typename Map::mapped_type*> {
  // The range holds all overloads of the name; it is empty when the name is unknown, and the
  // message then has no list of known ones.
  const auto [first, last] = callables.equal_range(name);
  std::string known;
  for (auto it = first; it != last; ++it) {
    // Types must be equal, with no widening: an Int argument does not match a Long parameter, and
    // a different result type is also a mismatch.
    if (it->second.params == args && it->second.result == result) {
      return &it->second;
    }
    known += (known.empty() ? "" : ", ") + signature(name, it->second.params) + " " +
             platform::name_of(it->second.result);
  }
  std::string message = "java.lang.NoSuchMethodError: no " + kind + " " + owner + "." +
                        signature(name, args) + " returning " + platform::name_of(result);
  if (!known.empty()) {
    message += " (known: " + known + ")";
  }
  return engine::make_error(std::move(message));
}

}  // namespace

// Resolves the class, picks a constructor by exact argument types, and only then turns handles
// into objects, so a wrong signature is reported ahead of a dead argument handle.
engine::Result<JavaHandle> JavaHost::new_object(JavaHandle cls, const JavaArgs& args) {
  auto owner = class_of(cls);
  // The class is looked up before recording so that the record can show its name; a handle that
  // leads to no class is shown as its number.
  record("new_object", with_args(owner ? owner.value()->name() : handle_text(cls), args));
  if (!owner) {
    return owner.error();
  }
  const JavaClass& c = *owner.value();
  const auto types = types_of(args);
  const auto match = std::find_if(c.constructors_.begin(), c.constructors_.end(),
                                  [&](const auto& k) { return k.params == types; });
  if (match == c.constructors_.end()) {
    return make_error("java.lang.NoSuchMethodError: no constructor " +
                      signature(c.name() + ".<init>", types));
  }
  auto values = resolve(args);
  if (!values) {
    return make_error(c.name() + ".<init>: " + values.error().message);
  }
  auto made = match->constructor_fn(values.value());
  if (!made) {
    return make_error(c.name() + ".<init>: " + made.error().message);
  }
  // A constructor may succeed and still return null, which would otherwise be dereferenced below
  // for its class name.
  if (!made.value()) {
    return make_error(c.name() + ".<init> made no object");
  }
  return make_handle(Entry{false, made.value()->class_name(), made.value()});
}

engine::Result<platform::JavaValue> JavaHost::get_static_field(JavaHandle cls,
                                                               const std::string& name,
                                                               JavaType type) {
  auto owner = class_of(cls);
  record("get_static_field", (owner ? owner.value()->name() : handle_text(cls)) + " " + name);
  if (!owner) {
    return owner.error();
  }
  const JavaClass& c = *owner.value();
  auto it = c.static_fields_.find(name);
  if (it == c.static_fields_.end()) {
    return make_error("java.lang.NoSuchFieldError: no static field " + c.name() + "." + name);
  }
  // The caller names the type it expects, and a mismatch is reported as a missing field with both
  // types in the text.
  if (it->second.type != type) {
    return make_error("java.lang.NoSuchFieldError: static field " + c.name() + "." + name + " is " +
                      platform::name_of(it->second.type) + ", not " + platform::name_of(type));
  }
  const std::string member = c.name() + "." + name;
  // Copied before it runs, because the reader is host code and may redefine the class that `c`
  // refers to.
  const StaticFieldFn read = it->second.read;
  return to_java(member, type, read());
}

// The class comes from the object itself, not from the caller. Matching overloads, resolving
// arguments and copying the function all happen before the member runs, and its result leaves
// through to_java().
engine::Result<platform::JavaValue> JavaHost::call_method(JavaHandle object,
                                                          const std::string& name, JavaType result,
                                                          const JavaArgs& args) {
  auto entry = live(object, "object");
  record("call_method", with_args(handle_text(object) + " " + name, args));
  if (!entry) {
    return entry.error();
  }
  if (entry.value()->is_class) {
    return make_error("handle #" + std::to_string(object) + " is the class " +
                      entry.value()->class_name + ", not an object");
  }
  // A copy of the pointer, so the object outlives the call even if the member releases the handle
  // it was called through.
  const ObjectPtr self = entry.value()->object;
  auto cls = classes_.find(self->class_name());
  if (cls == classes_.end()) {
    return make_error("java.lang.NoClassDefFoundError: " + self->class_name());
  }
  const auto callable =
      TRY(pick(cls->second.methods_, cls->second.name(), "method", name, result, types_of(args)));
  auto values = resolve(args);
  if (!values) {
    return make_error(cls->second.name() + "." + name + ": " + values.error().message);
  }
  // Copies, so that a member that redefines its own class does not pull them from under the call.
  const std::string member = cls->second.name() + "." + name;
  const MethodFn fn = callable->method_fn;
  return to_java(member, result, fn(*self, values.value()));
}

// Follows the same steps as call_method(), but takes the class from a class handle and passes no
// object to the function.
engine::Result<platform::JavaValue> JavaHost::call_static_method(JavaHandle cls,
                                                                 const std::string& name,
                                                                 JavaType result,
                                                                 const JavaArgs& args) {
  auto owner = class_of(cls);
  record("call_static_method",
         with_args((owner ? owner.value()->name() : handle_text(cls)) + " " + name, args));
  if (!owner) {
    return owner.error();
  }
  const JavaClass& c = *owner.value();
  const auto callable =
      TRY(pick(c.static_methods_, c.name(), "static method", name, result, types_of(args)));
  auto values = resolve(args);
  if (!values) {
    return make_error(c.name() + "." + name + ": " + values.error().message);
  }
  const std::string member = c.name() + "." + name;
  const StaticMethodFn fn = callable->static_fn;
  return to_java(member, result, fn(values.value()));
}

// Removes one handle and its share of the object, which lives on while another handle, a chooser
// or the host still holds it. An unknown handle changes nothing but the stray count, so releasing
// #12 twice adds one stray.
void JavaHost::release(JavaHandle handle) {
  auto it = handles_.find(handle);
  record("release", handle_text(handle));
  if (it == handles_.end()) {
    ++stray_releases_;
    return;
  }
  handles_.erase(it);
}

// Counts handles, not classes: after two find_class() calls for a name and one release, the answer
// is 1.
std::size_t JavaHost::live_class_handles(std::string_view class_name) const {
  return static_cast<std::size_t>(std::count_if(
      handles_.begin(), handles_.end(),
      [&](const auto& h) { return h.second.is_class && h.second.class_name == class_name; }));
}

// An object with several handles is counted once for each: an intent made and then passed through
// setAction counts as 2 until one of them is released.
std::size_t JavaHost::live_object_handles(std::string_view class_name) const {
  return static_cast<std::size_t>(std::count_if(
      handles_.begin(), handles_.end(),
      [&](const auto& h) { return !h.second.is_class && h.second.class_name == class_name; }));
}

// Gives one line per handle, such as "#12 object android.content.Intent", which helps to find what
// was not released.
std::vector<std::string> JavaHost::describe_live_handles() const {
  std::vector<std::string> out;
  for (const auto& [handle, entry] : handles_) {
    out.push_back(handle_text(handle) + (entry.is_class ? " class " : " object ") +
                  entry.class_name);
  }
  return out;
}

// Gives null for a class handle as well as for an unknown one. The result shares ownership, so it
// stays valid after the handle is released.
ObjectPtr JavaHost::object(JavaHandle handle) const {
  auto it = handles_.find(handle);
  return it == handles_.end() || it->second.is_class ? nullptr : it->second.object;
}

}  // namespace sdk::java
