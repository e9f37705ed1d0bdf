// The JNI adapter of the Java bridge: references, exception checks, reflection-based member
// lookup and the frame-thread rule.
#include "platform/jni/jni_bridge.hpp"

#include <algorithm>
#include <utility>

#include "engine/core/utf8.hpp"

namespace platform::jni {
namespace {

using engine::make_error;

// Runs the bridge's calls on one JNI environment, bound to the thread that attached it. A call
// checks the thread, reports itself through record, opens a LocalFrame, resolves its handles in
// handles_ and, where a member is needed, picks it by reflection before converting arguments and
// result. Java objects leave a call as numbers whose global references sit in handles_, so they
// outlive the frame. attach must succeed first, because bootstrap fills in the class references
// and method IDs that the later steps use.
constexpr jint kStaticModifier = 0x0008;  // java.lang.reflect.Modifier.STATIC

std::string handle_text(JavaHandle handle) {
  return "#" + std::to_string(handle);
}

// Spells a call by the types of its arguments, for example put(String, Int), so that a lookup
// error can be set beside the signatures the class does have.
std::string kinds_text(const std::string& name, const JavaArgs& args) {
  std::string out = name + "(";
  for (std::size_t i = 0; i < args.size(); ++i) {
    out += (i ? ", " : "") + std::string(name_of(type_of(args[i])));
  }
  return out + ")";
}

// A class name as loadClass takes it: dot-separated Java identifiers ('$' for nested classes).
bool is_class_name(const std::string& name) {
  // Testing both ends first also keeps the look-ahead below in range: a dot is not the last
  // character, so name[i + 1] exists when it is read. "a.b" passes, while "", ".a", "a." and
  // "a..b" fail.
  if (name.empty() || name.front() == '.' || name.back() == '.') {
    return false;
  }
  for (std::size_t i = 0; i < name.size(); ++i) {
    const char c = name[i];
    // Slash, semicolon and bracket belong to JNI's own class names and descriptors, which
    // loadClass does not take. Refusing them early lets find_class answer with the form it
    // expects.
    if (c == '/' || c == ';' || c == '[' || c == ' ' || (c == '.' && name[i + 1] == '.')) {
      return false;
    }
  }
  return true;
}

// Every call of the bridge runs in a local frame of its own: the local references it deletes
// itself are gone anyway, and so is one the VM leaves behind (HotSpot's NewObject keeps the
// half-made object's local reference when its constructor throws).
class LocalFrame {
 public:
  // The frame must be declared before the LocalRefs of its call: locals are destroyed in reverse
  // order, so the references delete themselves first and the pop comes last. A failed
  // PushLocalFrame leaves an exception pending, and pushed_ then keeps the destructor from popping
  // a frame that belongs to an outer caller.
  explicit LocalFrame(JNIEnv* env) : env_(env), pushed_(env->PushLocalFrame(kCapacity) == JNI_OK) {
    if (!pushed_) {
      env_->ExceptionClear();  // the OutOfMemoryError is reported as the call's failure
    }
  }
  LocalFrame(const LocalFrame&) = delete;
  LocalFrame& operator=(const LocalFrame&) = delete;
  ~LocalFrame() {
    if (pushed_) {
      // Null means that no reference is carried to the outer frame, so a result must by now be a
      // copied value or a handle backed by a global reference.
      env_->PopLocalFrame(nullptr);
    }
  }
  // The constructor cannot return an error, so the calls ask here straight after making the frame.
  engine::Result<void> ok() const {
    if (!pushed_) {
      return make_error("the Java virtual machine has no room for the call's local references");
    }
    return {};
  }

 private:
  // A lookup holds a few references per fitting overload at once; -Xcheck:jni warns beyond this.
  static constexpr jint kCapacity = 32;
  JNIEnv* env_;
  bool pushed_;
};

}  // namespace

// --- references -------------------------------------------------------------------------------

LocalRef::LocalRef(LocalRef&& other) noexcept
    : env_(other.env_), ref_(std::exchange(other.ref_, nullptr)) {}

// Drops the held reference before taking the new one, and leaves the other side null so that the
// same reference is not deleted twice. Without the self test, reset would delete the very
// reference about to be kept.
LocalRef& LocalRef::operator=(LocalRef&& other) noexcept {
  if (this != &other) {
    reset();
    env_ = other.env_;
    ref_ = std::exchange(other.ref_, nullptr);
  }
  return *this;
}

void LocalRef::reset() {
  if (ref_) {
    env_->DeleteLocalRef(ref_);
  }
  ref_ = nullptr;
}

// Moving transfers ownership without a JNI call. make_handle relies on this when it moves an
// entry, reference included, into handles_.
GlobalRef::GlobalRef(GlobalRef&& other) noexcept
    : env_(other.env_), ref_(std::exchange(other.ref_, nullptr)) {}

GlobalRef& GlobalRef::operator=(GlobalRef&& other) noexcept {
  if (this != &other) {
    reset();
    env_ = other.env_;
    ref_ = std::exchange(other.ref_, nullptr);
  }
  return *this;
}

// A JNIEnv is valid only on the thread it came from, so this must run on the frame thread while a
// reference is held.
void GlobalRef::reset() {
  if (ref_) {
    env_->DeleteGlobalRef(ref_);
  }
  ref_ = nullptr;
}

// --- text -------------------------------------------------------------------------------------

engine::Result<std::u16string> utf8_to_utf16(std::string_view text) {
  // JNI's own UTF functions use a modified encoding, so text crosses the bridge as UTF-16 built
  // here. One to three UTF-8 bytes make one unit and four make two, so the reserve covers the
  // whole result.
  std::u16string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    const engine::Utf8Char c = engine::decode_utf8_at(text, i);
    switch (c.fault) {
      case engine::Utf8Fault::None:
        break;
      // A character that is cut short is reported at its first byte; for the other faults fault_at
      // is added, so the message points at the offending byte inside the character.
      case engine::Utf8Fault::CutShort:
        return make_error("not valid UTF-8 at byte " + std::to_string(i) + " (cut short)");
      case engine::Utf8Fault::BadByte:
      case engine::Utf8Fault::OutOfRange:
        return make_error("not valid UTF-8 at byte " + std::to_string(i + c.fault_at));
    }
    char32_t cp = c.code_point;
    const std::size_t length = c.length;
    // Code points beyond 16 bits become a surrogate pair. U+1F600 less 0x10000 is 0xF600; its
    // upper bits, 0x3D, give 0xD83D and its low ten bits, 0x200, give 0xDE00.
    if (cp >= 0x10000) {
      cp -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(cp));
    }
    i += length;
  }
  return out;
}

std::string utf16_to_utf8(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t cp = text[i];
    // Joins a surrogate pair, undoing the split in utf8_to_utf16: 0xD83D and 0xDE00 give 0x10000 +
    // 0xF400 + 0x200 = 0x1F600, and the extra ++i steps over the second half. Java strings may
    // hold half a pair; such a unit does not match and goes to append_utf8 as it stands. The
    // length is tested before text[i + 1] is read.
    if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] <= 0xDFFF) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    }
    engine::append_utf8(out, cp);
  }
  return out;
}

// --- set-up -----------------------------------------------------------------------------------

engine::Result<std::unique_ptr<JniBridge>> JniBridge::attach(JavaVM* vm, jobject class_loader) {
  if (!vm) {
    return make_error("JNI bridge: no Java virtual machine");
  }
  JNIEnv* env = nullptr;
  bool attached_here = false;
  // Three answers matter: the thread is already attached, it is detached and must be attached
  // here, or the version is not offered. Only the second sets attached_here, so the destructor
  // does not detach a thread that somebody else attached.
  jint got = vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
  if (got == JNI_EDETACHED) {
    if (vm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) != JNI_OK) {
      return make_error("JNI bridge: cannot attach the frame thread to the Java virtual machine");
    }
    attached_here = true;
  } else if (got != JNI_OK) {
    return make_error("JNI bridge: the Java virtual machine does not offer JNI 1.6");
  }
  // From here on the bridge owns the attachment. If bootstrap fails halfway, leaving this function
  // destroys the bridge, which drops the references made so far and detaches the thread if it was
  // attached above.
  std::unique_ptr<JniBridge> bridge(new JniBridge(vm, env, attached_here));
  auto ready = bridge->bootstrap(class_loader);
  if (!ready) {
    return make_error("JNI bridge: " + ready.error().message);
  }
  return bridge;
}

// thread_ is the constructing thread, which in attach is also the one env was obtained on. The
// later thread checks compare against it.
JniBridge::JniBridge(JavaVM* vm, JNIEnv* env, bool attached_here)
    : vm_(vm), env_(env), attached_here_(attached_here), thread_(std::this_thread::get_id()) {}

// Resolves once what the later calls use: global references to classes, since local ones end with
// their frame, and method IDs, which stay valid while their class is loaded. A class is fetched
// before its methods, and the first failure ends the set-up with the name of what was looked up.
// loader_class and throwable_class may go at the end, because the core java.lang classes are not
// unloaded.
engine::Result<void> JniBridge::bootstrap(jobject class_loader) {
  // The classes and members of java.lang and java.lang.reflect the bridge itself relies on.
  auto global_class = [&](const char* name, GlobalRef& into) -> engine::Result<void> {
    LocalRef local(env_, env_->FindClass(name));
    // The exception has to be taken before NewGlobalRef, since few JNI functions may be called
    // while one is pending.
    TRY(check(name));
    into = GlobalRef(env_, env_->NewGlobalRef(local.get()));
    return {};
  };
  auto method = [&](jobject cls, const char* name, const char* signature,
                    jmethodID& into) -> engine::Result<void> {
    into = env_->GetMethodID(static_cast<jclass>(cls), name, signature);
    return check(std::string("method ") + name + signature);
  };
  GlobalRef loader_class, throwable_class;
  TRY(global_class("java/lang/Class", class_class_));
  TRY(global_class("java/lang/String", string_class_));
  TRY(global_class("java/lang/ClassLoader", loader_class));
  TRY(global_class("java/lang/Throwable", throwable_class));
  TRY(global_class("java/lang/reflect/Method", method_class_));
  TRY(global_class("java/lang/reflect/Constructor", constructor_class_));
  TRY(global_class("java/lang/reflect/Field", field_class_));
  TRY(method(throwable_class.get(), "toString", "()Ljava/lang/String;", to_string_));
  TRY(method(class_class_.get(), "getName", "()Ljava/lang/String;", class_get_name_));
  TRY(method(class_class_.get(), "getMethods", "()[Ljava/lang/reflect/Method;",
             class_get_methods_));
  TRY(method(class_class_.get(), "getConstructors", "()[Ljava/lang/reflect/Constructor;",
             class_get_constructors_));
  TRY(method(class_class_.get(), "getField", "(Ljava/lang/String;)Ljava/lang/reflect/Field;",
             class_get_field_));
  TRY(method(class_class_.get(), "isPrimitive", "()Z", class_is_primitive_));
  TRY(method(loader_class.get(), "loadClass", "(Ljava/lang/String;)Ljava/lang/Class;",
             load_class_));
  TRY(method(method_class_.get(), "getName", "()Ljava/lang/String;", method_get_name_));
  TRY(method(method_class_.get(), "getParameterTypes", "()[Ljava/lang/Class;", method_get_params_));
  TRY(method(method_class_.get(), "getReturnType", "()Ljava/lang/Class;", method_get_return_));
  TRY(method(method_class_.get(), "getModifiers", "()I", method_get_modifiers_));
  TRY(method(constructor_class_.get(), "getParameterTypes", "()[Ljava/lang/Class;",
             constructor_get_params_));
  TRY(method(field_class_.get(), "getType", "()Ljava/lang/Class;", field_get_type_));
  TRY(method(field_class_.get(), "getModifiers", "()I", field_get_modifiers_));

  // The primitive types, as Class objects: Integer.TYPE is int.class.
  auto primitive = [&](const char* box, GlobalRef& into) -> engine::Result<void> {
    LocalRef cls(env_, env_->FindClass(box));
    TRY(check(box));
    // FindClass has no name for a primitive type, hence the way through the box's static field.
    // fits and returns later compare parameter and return types with these Class objects by
    // identity.
    jfieldID type = env_->GetStaticFieldID(cls.as<jclass>(), "TYPE", "Ljava/lang/Class;");
    TRY(check(std::string(box) + ".TYPE"));
    LocalRef value(env_, env_->GetStaticObjectField(cls.as<jclass>(), type));
    TRY(check(std::string(box) + ".TYPE"));
    into = GlobalRef(env_, env_->NewGlobalRef(value.get()));
    return {};
  };
  TRY(primitive("java/lang/Boolean", boolean_type_));
  TRY(primitive("java/lang/Integer", int_type_));
  TRY(primitive("java/lang/Long", long_type_));
  TRY(primitive("java/lang/Double", double_type_));
  TRY(primitive("java/lang/Void", void_type_));

  // Classes are loaded through an explicit loader because FindClass, on a thread attached from
  // native code, uses the system loader, which on Android does not know the app's own classes. The
  // bridge makes a global reference of its own, so class_loader itself stays the caller's.
  if (class_loader) {
    loader_ = GlobalRef(env_, env_->NewGlobalRef(class_loader));
  } else {
    jmethodID system = env_->GetStaticMethodID(loader_class.as<jclass>(), "getSystemClassLoader",
                                               "()Ljava/lang/ClassLoader;");
    TRY(check("ClassLoader.getSystemClassLoader"));
    LocalRef loader(env_, env_->CallStaticObjectMethod(loader_class.as<jclass>(), system));
    TRY(check("ClassLoader.getSystemClassLoader"));
    loader_ = GlobalRef(env_, env_->NewGlobalRef(loader.get()));
  }
  // Covers both branches: NewGlobalRef gives null when memory runs out as well as for a null
  // loader.
  if (!loader_.get()) {
    return make_error("no class loader");
  }
  return {};
}

// On the frame thread the handles go first, then the bridge's own references, then the attachment.
// On another thread it lets go without a JNI call. It also runs after a failed bootstrap, when
// some references are still null; reset skips those.
JniBridge::~JniBridge() {
  if (std::this_thread::get_id() != thread_) {
    // The JNI environment belongs to the frame thread: leaking the references is the lesser
    // harm than using it here.
    for (auto& [handle, entry] : handles_) {
      entry.ref.abandon();
    }
    for (GlobalRef* ref :
         {&loader_, &class_class_, &string_class_, &method_class_, &constructor_class_,
          &field_class_, &boolean_type_, &int_type_, &long_type_, &double_type_, &void_type_}) {
      ref->abandon();
    }
    return;
  }
  handles_.clear();
  // Detaching must come after every reference is gone, so the members' own go first here.
  for (GlobalRef* ref :
       {&loader_, &class_class_, &string_class_, &method_class_, &constructor_class_, &field_class_,
        &boolean_type_, &int_type_, &long_type_, &double_type_, &void_type_}) {
    ref->reset();
  }
  if (attached_here_) {
    vm_->DetachCurrentThread();
  }
}

// --- checks -----------------------------------------------------------------------------------

void JniBridge::record(const std::string& call, const std::string& arguments) {
  // The hook is optional. Callers check the thread before they record, so a call refused for its
  // thread leaves no trace here, while one that fails later, such as a call on a dead handle, is
  // still recorded.
  if (on_call) {
    on_call(call, arguments);
  }
}

// The bridge's calls start with this test and go no further when it fails, because env_ must not
// be used from another thread.
engine::Result<void> JniBridge::on_frame_thread() const {
  if (std::this_thread::get_id() != thread_) {
    return make_error(
        "JNI call from a thread other than the frame thread the bridge is bound to; the call "
        "was not made");
  }
  return {};
}

// Returns the pending exception as text and clears it, or nothing when there is none. The clear
// must come before toString() is called, since Java code may not be called with an exception
// pending. toString() may throw as well, hence the second check, and a null from it ends up as "a
// Java exception: null string".
std::optional<std::string> JniBridge::take_exception() {
  if (!env_->ExceptionCheck()) {
    return std::nullopt;
  }
  LocalRef thrown(env_, env_->ExceptionOccurred());
  env_->ExceptionClear();
  LocalRef text(env_, env_->CallObjectMethod(thrown.get(), to_string_));
  if (env_->ExceptionCheck()) {
    env_->ExceptionClear();
    return "a Java exception whose toString() threw in turn";
  }
  auto described = from_jstring(text.as<jstring>());
  return described ? described.value() : "a Java exception: " + described.error().message;
}

// Belongs straight after a JNI call that can throw, before its result is used. where becomes the
// prefix, as in "a.B.run: java.lang.IllegalStateException: closed"; an empty where passes on the
// exception's own text.
engine::Result<void> JniBridge::check(const std::string& where) {
  if (auto thrown = take_exception()) {
    return make_error(where.empty() ? *thrown : where + ": " + *thrown);
  }
  return {};
}

engine::Result<LocalRef> JniBridge::to_jstring(const std::string& text, const std::string& what) {
  auto utf16 = utf8_to_utf16(text);
  if (!utf16) {
    return make_error(what + " is " + utf16.error().message);
  }
  const auto& chars = utf16.value();
  // NewString takes a length, so a zero character inside the text survives. The cast relies on
  // char16_t and jchar both being 16-bit units.
  LocalRef out(env_, env_->NewString(reinterpret_cast<const jchar*>(chars.data()),
                                     static_cast<jsize>(chars.size())));
  TRY(check(what));
  return out;
}

// Null is an error here, not an empty string. The units are copied into chars, so there is no
// buffer to hand back to the Java virtual machine afterwards, and text stays the caller's
// reference.
engine::Result<std::string> JniBridge::from_jstring(jstring text) {
  if (!text) {
    return make_error("null string");
  }
  const jsize length = env_->GetStringLength(text);
  std::u16string chars(static_cast<std::size_t>(length), u'\0');
  env_->GetStringRegion(text, 0, length, reinterpret_cast<jchar*>(chars.data()));
  if (env_->ExceptionCheck()) {
    env_->ExceptionClear();
    return make_error("cannot read a Java string");
  }
  return utf16_to_utf8(chars);
}

// Serves messages and bookkeeping, so a failure gives "?" instead of an error, with the exception
// cleared so that later JNI calls can go on. The name has the dotted form of Class.getName, such
// as java.lang.String.
std::string JniBridge::class_name_of(jclass cls) {
  LocalRef name(env_, env_->CallObjectMethod(cls, class_get_name_));
  if (env_->ExceptionCheck()) {
    env_->ExceptionClear();
    return "?";
  }
  auto text = from_jstring(name.as<jstring>());
  return text ? text.value() : "?";
}

// --- handles ----------------------------------------------------------------------------------

engine::Result<const JniBridge::Entry*> JniBridge::live(JavaHandle handle, const char* what) const {
  // The pointer returned leads into handles_ and holds only until that handle is released. what is
  // the kind the caller expected, for the message.
  auto it = handles_.find(handle);
  if (it == handles_.end()) {
    return make_error(std::string(what) + " handle #" + std::to_string(handle) +
                      " is not a live handle (never made, or already released)");
  }
  return &it->second;
}

engine::Result<const JniBridge::Entry*> JniBridge::live_class(JavaHandle handle) const {
  auto entry = live(handle, "class");
  // A live handle of the wrong kind must stop here: JNI does not check that a reference passed as
  // a class really is one, and the behaviour would be undefined rather than a Java exception.
  if (entry && !entry.value()->is_class) {
    return make_error("handle #" + std::to_string(handle) + " is an object of " +
                      entry.value()->class_name + ", not a class");
  }
  return entry;
}

engine::Result<const JniBridge::Entry*> JniBridge::live_object(JavaHandle handle) const {
  auto entry = live(handle, "object");
  if (entry && entry.value()->is_class) {
    return make_error("handle #" + std::to_string(handle) + " is the class " +
                      entry.value()->class_name + ", not an object");
  }
  return entry;
}

// Turns a local reference into a handle the caller owns until release. local stays the caller's
// and may end with its frame, since the entry holds a global reference of its own. The class name
// is read once and stored, so later messages, records and live counts need no JNI call for it.
engine::Result<JavaHandle> JniBridge::make_handle(jobject local, bool is_class) {
  Entry entry;
  entry.is_class = is_class;
  entry.ref = GlobalRef(env_, env_->NewGlobalRef(local));
  if (!entry.ref.get()) {
    // Called for its clearing effect; the text it returns is not needed.
    take_exception();
    return make_error("the Java virtual machine could not make a global reference");
  }
  if (is_class) {
    entry.class_name = class_name_of(static_cast<jclass>(local));
  } else {
    LocalRef cls(env_, env_->GetObjectClass(local));
    entry.class_name = class_name_of(cls.as<jclass>());
  }
  // Numbers go up and a released one is not given out again, so a handle used after its release
  // fails in live instead of naming a newer object.
  const JavaHandle handle = next_handle_++;
  handles_.emplace(handle, std::move(entry));
  return handle;
}

void JniBridge::release(JavaHandle handle) {
  // Off the frame thread nothing is touched, not even the record: the call was not made.
  if (!on_frame_thread()) {
    ++stray_releases_;
    return;
  }
  record("release", handle_text(handle));
  auto it = handles_.find(handle);
  // A second release of one handle, or the release of a number never given out, is counted and
  // otherwise ignored, as release has no way to return an error.
  if (it == handles_.end()) {
    ++stray_releases_;
    return;
  }
  handles_.erase(it);
}

// Compares with the exact name stored when the handle was made, so a subclass counts under its own
// name and not under its parent's.
std::size_t JniBridge::live_class_handles(std::string_view class_name) const {
  return static_cast<std::size_t>(std::count_if(
      handles_.begin(), handles_.end(),
      [&](const auto& h) { return h.second.is_class && h.second.class_name == class_name; }));
}

std::size_t JniBridge::live_object_handles(std::string_view class_name) const {
  return static_cast<std::size_t>(std::count_if(
      handles_.begin(), handles_.end(),
      [&](const auto& h) { return !h.second.is_class && h.second.class_name == class_name; }));
}

std::vector<std::string> JniBridge::describe_live_handles() const {
  std::vector<std::string> out;
  for (const auto& [handle, entry] : handles_) {
    out.push_back(handle_text(handle) + (entry.is_class ? " class " : " object ") +
                  entry.class_name);
  }
  return out;
}

// Gives null for an unknown handle. to_jvalues can do without a check of its own because pick has
// already run argument_classes over the same arguments, and that refuses a dead handle.
jobject JniBridge::reference(JavaHandle handle) const {
  auto it = handles_.find(handle);
  return it == handles_.end() ? nullptr : it->second.ref.get();
}

// --- member lookup ----------------------------------------------------------------------------

engine::Result<std::vector<LocalRef>> JniBridge::argument_classes(const JavaArgs& args) {
  // Keeps one entry per argument at the same index, so that pick can read both lists side by side.
  // A dead handle or a class handle among the arguments fails here, before a member is looked up;
  // the position in the message counts from 1.
  std::vector<LocalRef> classes;
  classes.reserve(args.size());
  for (std::size_t i = 0; i < args.size(); ++i) {
    const auto* object = std::get_if<JavaObjectArg>(&args[i]);
    if (!object || object->handle == 0) {
      // The empty reference stands for a primitive, a string or a null object, and fits judges
      // these by the argument alone.
      classes.emplace_back();
      continue;
    }
    auto entry = live_object(object->handle);
    if (!entry) {
      return make_error("argument " + std::to_string(i + 1) + ": " + entry.error().message);
    }
    classes.emplace_back(env_, env_->GetObjectClass(entry.value()->ref.get()));
  }
  return classes;
}

// Primitives must match exactly, without widening or boxing: an int argument fits int, but neither
// long nor Integer. A string fits whatever a String can be assigned to, such as CharSequence or
// Object. An object is judged by its runtime class in arg_class; a null arg_class there means the
// null handle.
bool JniBridge::fits(jclass param, const JavaArg& arg, jclass arg_class) {
  auto same = [&](const GlobalRef& type) { return env_->IsSameObject(param, type.get()); };
  switch (type_of(arg)) {
    case JavaType::Bool:
      return same(boolean_type_);
    case JavaType::Int:
      return same(int_type_);
    case JavaType::Long:
      return same(long_type_);
    case JavaType::Double:
      return same(double_type_);
    case JavaType::String:
      return env_->IsAssignableFrom(string_class_.as<jclass>(), param);
    case JavaType::Object: {
      if (arg_class) {
        return env_->IsAssignableFrom(arg_class, param);
      }
      // null fits any reference type.
      const jboolean primitive = env_->CallBooleanMethod(param, class_is_primitive_);
      // take_exception stands first so that a pending exception is cleared in any case. A type
      // whose isPrimitive() threw counts as not fitting.
      return !take_exception() && !primitive;
    }
    case JavaType::Void:
      break;
  }
  return false;
}

// Tells whether a declared type can be read as the requested result. String needs exactly
// java.lang.String, so a method declared to return CharSequence has to be asked for as Object.
// Object takes any reference type, String included, and refuses void, whose Class object counts as
// primitive.
bool JniBridge::returns(jclass type, JavaType result) {
  auto same = [&](const GlobalRef& t) { return env_->IsSameObject(type, t.get()); };
  switch (result) {
    case JavaType::Void:
      return same(void_type_);
    case JavaType::Bool:
      return same(boolean_type_);
    case JavaType::Int:
      return same(int_type_);
    case JavaType::Long:
      return same(long_type_);
    case JavaType::Double:
      return same(double_type_);
    case JavaType::String:
      return same(string_class_);
    case JavaType::Object: {
      const jboolean primitive = env_->CallBooleanMethod(type, class_is_primitive_);
      return !take_exception() && !primitive;
    }
  }
  return false;
}

// Gathers the members that match name, kind, arguments and result, fails with the known signatures
// when there are none, and otherwise takes the most specific. getMethods lists public methods,
// inherited ones included, and getConstructors lists public constructors, so other members are not
// found. The result is a local reference to the reflected Method or Constructor, which
// FromReflectedMethod then turns into an ID.
engine::Result<LocalRef> JniBridge::pick(jclass cls, const std::string& owner, MemberKind kind,
                                         const std::string& name, JavaType result,
                                         const JavaArgs& args) {
  const bool constructor = kind == MemberKind::Constructor;
  const std::string member = owner + "." + (constructor ? "<init>" : name);
  auto arg_classes = argument_classes(args);
  if (!arg_classes) {
    return make_error(member + ": " + arg_classes.error().message);
  }
  LocalRef members(env_, env_->CallObjectMethod(
                             cls, constructor ? class_get_constructors_ : class_get_methods_));
  TRY(check(member));
  const jsize count = env_->GetArrayLength(members.as<jobjectArray>());

  std::vector<Candidate> fitting;
  std::string known;  // the signatures of that name, for the message when none fits
  // References to a member that does not fit are deleted within its turn of the loop, so a class
  // with hundreds of methods does not fill the local frame.
  for (jsize m = 0; m < count; ++m) {
    LocalRef reflected(env_, env_->GetObjectArrayElement(members.as<jobjectArray>(), m));
    TRY(check(member));
    if (!constructor) {
      LocalRef reflected_name(env_, env_->CallObjectMethod(reflected.get(), method_get_name_));
      TRY(check(member));
      auto text = from_jstring(reflected_name.as<jstring>());
      if (!text || text.value() != name) {
        continue;
      }
      const jint modifiers = env_->CallIntMethod(reflected.get(), method_get_modifiers_);
      TRY(check(member));
      // Static and instance methods of one name are kept apart because they need different JNI
      // call functions. One of the wrong kind is left out of known as well.
      if (((modifiers & kStaticModifier) != 0) != (kind == MemberKind::StaticMethod)) {
        continue;
      }
    }
    LocalRef params(
        env_, env_->CallObjectMethod(reflected.get(),
                                     constructor ? constructor_get_params_ : method_get_params_));
    TRY(check(member));
    const jsize arity = env_->GetArrayLength(params.as<jobjectArray>());
    Candidate candidate;
    std::string signature;
    // A wrong parameter count rules the member out, yet the loop still runs to spell its signature
    // for known. The flag also guards the indexing: args is read only while fit holds, and then it
    // is as long as the parameter list.
    bool fit = static_cast<std::size_t>(arity) == args.size();
    for (jsize p = 0; p < arity; ++p) {
      LocalRef param(env_, env_->GetObjectArrayElement(params.as<jobjectArray>(), p));
      TRY(check(member));
      signature += (p ? ", " : "") + class_name_of(param.as<jclass>());
      if (fit) {
        fit = fits(param.as<jclass>(), args[static_cast<std::size_t>(p)],
                   arg_classes.value()[static_cast<std::size_t>(p)].as<jclass>());
      }
      candidate.params.push_back(std::move(param));
    }
    std::string returned;
    if (!constructor) {
      LocalRef type(env_, env_->CallObjectMethod(reflected.get(), method_get_return_));
      TRY(check(member));
      returned = " " + class_name_of(type.as<jclass>());
      // The result type takes part in the choice because it decides which JNI function invoke
      // uses. Asking for Bool does not reach a method that returns int.
      fit = fit && returns(type.as<jclass>(), result);
    }
    known += (known.empty() ? "" : ", ") + (constructor ? owner : name) + "(" + signature + ")" +
             returned;
    if (fit) {
      candidate.member = std::move(reflected);
      fitting.push_back(std::move(candidate));
    }
  }

  if (fitting.empty()) {
    const char* what = kind == MemberKind::StaticMethod ? "static method "
                       : constructor                    ? "constructor "
                                                        : "method ";
    std::string message = "java.lang.NoSuchMethodError: no " + std::string(what) + owner + "." +
                          kinds_text(constructor ? "<init>" : name, args);
    if (!constructor) {
      message += std::string(" returning ") + name_of(result);
    }
    if (!known.empty()) {
      message += " (known: " + known + ")";
    }
    return make_error(std::move(message));
  }
  // The most specific: the one whose every parameter type is assignable to the others'.
  auto at_least_as_specific = [&](const Candidate& a, const Candidate& b) {
    // Reads both lists by one index, which works because the candidates in fitting have as many
    // parameters as there are arguments. With no parameters the answer is true.
    for (std::size_t p = 0; p < a.params.size(); ++p) {
      if (!env_->IsAssignableFrom(a.params[p].as<jclass>(), b.params[p].as<jclass>())) {
        return false;
      }
    }
    return true;
  };
  // Given one string, set(Object) and set(String) both fit, and set(String) wins since String is
  // assignable to Object but not the reverse. Given two strings, set(String, Object) and
  // set(Object, String) each fail against the other, so the call is ambiguous. Equal parameter
  // lists, as an override with a narrower return type can produce, pass both ways, and the first
  // one listed wins.
  for (std::size_t i = 0; i < fitting.size(); ++i) {
    bool best = true;
    for (std::size_t j = 0; j < fitting.size() && best; ++j) {
      best = i == j || at_least_as_specific(fitting[i], fitting[j]);
    }
    if (best) {
      return std::move(fitting[i].member);
    }
  }
  return make_error("java.lang.NoSuchMethodError: " + member + " is ambiguous for " +
                    kinds_text(constructor ? "<init>" : name, args) + " (fitting: " + known + ")");
}

// strings belongs to the caller because a jvalue holds a bare reference: the Java strings made
// here must live until the call has returned. A LocalRef keeps its reference value when it is
// moved, so v.l stays right when the vector takes it in or grows.
engine::Result<std::vector<jvalue>> JniBridge::to_jvalues(const JavaArgs& args,
                                                          std::vector<LocalRef>& strings,
                                                          const std::string& where) {
  std::vector<jvalue> values(args.size());
  for (std::size_t i = 0; i < args.size(); ++i) {
    jvalue& v = values[i];
    if (const auto* b = std::get_if<bool>(&args[i])) {
      v.z = *b ? JNI_TRUE : JNI_FALSE;
    } else if (const auto* n = std::get_if<int>(&args[i])) {
      v.i = static_cast<jint>(*n);
    } else if (const auto* l = std::get_if<std::int64_t>(&args[i])) {
      v.j = static_cast<jlong>(*l);
    } else if (const auto* d = std::get_if<double>(&args[i])) {
      v.d = static_cast<jdouble>(*d);
    } else if (const auto* s = std::get_if<std::string>(&args[i])) {
      LocalRef text = TRY(to_jstring(*s, where + ": argument " + std::to_string(i + 1)));
      v.l = text.get();
      strings.push_back(std::move(text));
    } else if (const auto* o = std::get_if<JavaObjectArg>(&args[i])) {
      v.l = o->handle ? reference(o->handle) : nullptr;
    }
  }
  return values;
}

// Deals with String and Object results; the callers read primitives themselves. A string is copied
// out and needs no release, a non-null object becomes a new handle, and a null object is a success
// with handle 0.
engine::Result<JavaValue> JniBridge::to_result(LocalRef object, JavaType type,
                                               const std::string& where) {
  JavaValue out;
  out.type = type;
  if (type == JavaType::String) {
    if (!object) {
      // The bridge's String has no null; a null read as "" would pass on as a real value.
      return make_error(where + " is null where a String was expected");
    }
    auto text = from_jstring(object.as<jstring>());
    if (!text) {
      return make_error(where + ": " + text.error().message);
    }
    out.value = std::move(text.value());
    return out;
  }
  if (!object) {
    out.value = JavaHandle{0};
    return out;
  }
  auto handle = make_handle(object.get(), false);
  if (!handle) {
    return make_error(where + ": " + handle.error().message);
  }
  out.value = handle.value();
  return out;
}

// --- the bridge's calls -----------------------------------------------------------------------

engine::Result<JavaHandle> JniBridge::find_class(const std::string& class_name) {
  // The thread check has to stand before the rest, the record included, because what follows works
  // on env_ and handles_.
  TRY(on_frame_thread());
  record("find_class", class_name);
  const LocalFrame frame(env_);
  TRY(frame.ok());
  if (!is_class_name(class_name)) {
    return make_error("not a class name: \"" + class_name +
                      "\" (dot-separated, as android.content.Intent)");
  }
  const LocalRef name = TRY(to_jstring(class_name, "class name " + class_name));
  LocalRef cls(env_, env_->CallObjectMethod(loader_.get(), load_class_, name.get()));
  // The loader's own exception names the class: java.lang.ClassNotFoundException: a.b.C.
  TRY(check(""));
  return make_handle(cls.get(), true);
}

engine::Result<JavaHandle> JniBridge::new_object(JavaHandle cls, const JavaArgs& args) {
  TRY(on_frame_thread());
  // The lookup precedes the record so that the record can show the class name. Its error is
  // returned only afterwards, so a call on a dead handle is still recorded, as "#7" for handle 7.
  auto owner = live_class(cls);
  record("new_object", (owner ? owner.value()->class_name : handle_text(cls)) +
                           (args.empty() ? std::string() : " " + platform::describe(args)));
  const LocalFrame frame(env_);
  TRY(frame.ok());
  if (!owner) {
    return owner.error();
  }
  const std::string& class_name = owner.value()->class_name;
  const auto jcls = owner.value()->ref.as<jclass>();
  const LocalRef constructor =
      TRY(pick(jcls, class_name, MemberKind::Constructor, "<init>", JavaType::Object, args));
  const std::string where = class_name + ".<init>";
  // FromReflectedMethod takes a Constructor as well as a Method. The ID is not a reference and
  // needs no release.
  const jmethodID id = env_->FromReflectedMethod(constructor.get());
  TRY(check(where));
  std::vector<LocalRef> strings;
  const std::vector<jvalue> values = TRY(to_jvalues(args, strings, where));
  LocalRef made(env_, env_->NewObjectA(jcls, id, values.data()));
  // If the constructor threw, made is null, so the check must come before a handle is made from
  // it.
  TRY(check(where));
  return make_handle(made.get(), false);
}

// getField finds public fields, inherited ones included. The static flag and the declared type are
// compared first because the JNI getters do not check them: reading a long field with
// GetStaticIntField is undefined, not a Java exception.
engine::Result<JavaValue> JniBridge::get_static_field(JavaHandle cls, const std::string& name,
                                                      JavaType type) {
  TRY(on_frame_thread());
  auto owner = live_class(cls);
  record("get_static_field", (owner ? owner.value()->class_name : handle_text(cls)) + " " + name);
  const LocalFrame frame(env_);
  TRY(frame.ok());
  if (!owner) {
    return owner.error();
  }
  const std::string where = owner.value()->class_name + "." + name;
  const auto jcls = owner.value()->ref.as<jclass>();
  const LocalRef field_name = TRY(to_jstring(name, where));
  LocalRef field(env_, env_->CallObjectMethod(jcls, class_get_field_, field_name.get()));
  TRY(check(where));
  const jint modifiers = env_->CallIntMethod(field.get(), field_get_modifiers_);
  TRY(check(where));
  LocalRef declared(env_, env_->CallObjectMethod(field.get(), field_get_type_));
  TRY(check(where));
  if ((modifiers & kStaticModifier) == 0) {
    return make_error("java.lang.NoSuchFieldError: " + where + " is not static");
  }
  // returns serves for field types too: asking for Int on a long field fails here, and the message
  // names the declared type.
  if (type == JavaType::Void || !returns(declared.as<jclass>(), type)) {
    return make_error("java.lang.NoSuchFieldError: static field " + where + " is " +
                      class_name_of(declared.as<jclass>()) + ", not " + name_of(type));
  }
  const jfieldID id = env_->FromReflectedField(field.get());
  TRY(check(where));
  JavaValue out;
  out.type = type;
  switch (type) {
    case JavaType::Bool:
      out.value = env_->GetStaticBooleanField(jcls, id) == JNI_TRUE;
      break;
    case JavaType::Int:
      out.value = static_cast<int>(env_->GetStaticIntField(jcls, id));
      break;
    case JavaType::Long:
      out.value = static_cast<std::int64_t>(env_->GetStaticLongField(jcls, id));
      break;
    case JavaType::Double:
      out.value = static_cast<double>(env_->GetStaticDoubleField(jcls, id));
      break;
    case JavaType::String:
    case JavaType::Object: {
      LocalRef value(env_, env_->GetStaticObjectField(jcls, id));
      // Reading a static field initialises its class, and an initialiser may throw.
      TRY(check(where));
      return to_result(std::move(value), type, where);
    }
    case JavaType::Void:
      break;
  }
  // Reached after a primitive read, which can set off the class initialiser as well. If that
  // threw, the value stored in out means nothing and the error replaces it.
  TRY(check(where));
  return out;
}

engine::Result<JavaValue> JniBridge::call_method(JavaHandle object, const std::string& name,
                                                 JavaType result, const JavaArgs& args) {
  TRY(on_frame_thread());
  auto self = live_object(object);
  record("call_method", handle_text(object) + " " + name +
                            (args.empty() ? std::string() : " " + platform::describe(args)));
  const LocalFrame frame(env_);
  TRY(frame.ok());
  if (!self) {
    return self.error();
  }
  const jobject target = self.value()->ref.get();
  // This is the object's runtime class, so pick also sees public methods that a subclass adds to
  // its base.
  const LocalRef cls(env_, env_->GetObjectClass(target));
  return invoke(target, cls.as<jclass>(), self.value()->class_name, MemberKind::Method, name,
                result, args);
}

engine::Result<JavaValue> JniBridge::call_static_method(JavaHandle cls, const std::string& name,
                                                        JavaType result, const JavaArgs& args) {
  TRY(on_frame_thread());
  auto owner = live_class(cls);
  record("call_static_method", (owner ? owner.value()->class_name : handle_text(cls)) + " " + name +
                                   (args.empty() ? std::string() : " " + platform::describe(args)));
  const LocalFrame frame(env_);
  TRY(frame.ok());
  if (!owner) {
    return owner.error();
  }
  // A static call needs the class alone, so there is no target; invoke does not touch it for this
  // kind.
  return invoke(nullptr, owner.value()->ref.as<jclass>(), owner.value()->class_name,
                MemberKind::StaticMethod, name, result, args);
}

// The common end of instance and static calls. pick must run first, as it checks the object
// arguments for to_jvalues and the result type for the switch. JNI has a separate function for
// each kind of result and for static calls, and using one that does not match the method is
// undefined.
engine::Result<JavaValue> JniBridge::invoke(jobject target, jclass cls, const std::string& owner,
                                            MemberKind kind, const std::string& name,
                                            JavaType result, const JavaArgs& args) {
  const std::string where = owner + "." + name;
  const LocalRef method = TRY(pick(cls, owner, kind, name, result, args));
  const jmethodID id = env_->FromReflectedMethod(method.get());
  TRY(check(where));
  // Lives to the end of the function, since the jvalues refer to its Java strings while the method
  // runs.
  std::vector<LocalRef> strings;
  const std::vector<jvalue> values = TRY(to_jvalues(args, strings, where));
  const jvalue* v = values.data();
  const bool on_class = kind == MemberKind::StaticMethod;
  JavaValue out;
  out.type = result;
  switch (result) {
    case JavaType::Void:
      on_class ? env_->CallStaticVoidMethodA(cls, id, v) : env_->CallVoidMethodA(target, id, v);
      break;
    case JavaType::Bool:
      out.value = (on_class ? env_->CallStaticBooleanMethodA(cls, id, v)
                            : env_->CallBooleanMethodA(target, id, v)) == JNI_TRUE;
      break;
    case JavaType::Int:
      out.value = static_cast<int>(on_class ? env_->CallStaticIntMethodA(cls, id, v)
                                            : env_->CallIntMethodA(target, id, v));
      break;
    case JavaType::Long:
      out.value = static_cast<std::int64_t>(on_class ? env_->CallStaticLongMethodA(cls, id, v)
                                                     : env_->CallLongMethodA(target, id, v));
      break;
    case JavaType::Double:
      out.value = static_cast<double>(on_class ? env_->CallStaticDoubleMethodA(cls, id, v)
                                               : env_->CallDoubleMethodA(target, id, v));
      break;
    case JavaType::String:
    case JavaType::Object: {
      LocalRef returned(env_, on_class ? env_->CallStaticObjectMethodA(cls, id, v)
                                       : env_->CallObjectMethodA(target, id, v));
      // Checked before the reference is read: a method that threw gives null, which to_result
      // would take for a null object or report as a null string.
      TRY(check(where));
      return to_result(std::move(returned), result, where);
    }
  }
  // Void and the primitive results end here. After an exception the number stored in out is
  // meaningless, so it must not be returned before this check.
  TRY(check(where));
  return out;
}

}  // namespace platform::jni
