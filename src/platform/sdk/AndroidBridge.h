// The bridge to platform classes, as the game calls them on a phone: static methods of a class
// looked up by its fully qualified name, taking strings, with or without an int result; and the
// way back, a platform report delivered to a method of a scene object found by name.
//
//   AndroidJavaClass plugin("com.example.Plugin");   // throws AndroidJavaException when unknown
//   plugin.CallStatic("Show", {"a", "b"});
//   int code = plugin.CallStaticInt("Activate", {params});
//   UnitySendMessage("Receiver", "LogEvent", "done");  // false when no such object takes it
//
// On the desktop the classes are stand-ins registered in the engine's AndroidClassRegistry; the
// house-promotion plug-in is registered there from the start. Main thread only.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace hb::sdk {

// What a failed platform call raises: an unknown class or method.
class AndroidJavaException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A platform class: answers static calls by method name. An int result where the method has one.
class AndroidStaticClass {
 public:
  virtual ~AndroidStaticClass() = default;
  // Throws AndroidJavaException for a method it does not have.
  virtual std::optional<int> CallStatic(const std::string& method, const std::vector<std::string>& args) = 0;
};

// The classes this platform offers, by fully qualified name. One per engine
// (Engine::Facility<AndroidClassRegistry>()).
class AndroidClassRegistry {
 public:
  AndroidClassRegistry();  // registers the desktop stand-ins
  void Register(const std::string& className, std::shared_ptr<AndroidStaticClass> implementation);
  std::shared_ptr<AndroidStaticClass> Find(const std::string& className) const;

 private:
  std::map<std::string, std::shared_ptr<AndroidStaticClass>> classes_;
};

// A handle of a platform class, made from its name on the current engine's registry.
class AndroidJavaClass {
 public:
  explicit AndroidJavaClass(const std::string& className);
  void CallStatic(const std::string& method, const std::vector<std::string>& args = {});
  int CallStaticInt(const std::string& method, const std::vector<std::string>& args = {});

 private:
  std::string className_;
  std::shared_ptr<AndroidStaticClass> class_;
};

// Delivers `message` to `method` of the first scene object named `objectName` (its components'
// ReceiveMessage). False when there is no such object or nothing there takes the method.
bool UnitySendMessage(const std::string& objectName, const std::string& method, const std::string& message);

}  // namespace hb::sdk
