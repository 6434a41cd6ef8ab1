/*
 * Looks up platform classes by name in the engine's registry, forwards static calls to them, and
 * passes messages back to scene objects. A handle shares ownership of its class, so replacing the
 * registry entry leaves existing handles on the old implementation.
 */
#include "platform/sdk/AndroidBridge.h"

#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/sdk/HousePromotionPlugin.h"

namespace hb::sdk {

AndroidClassRegistry::AndroidClassRegistry() {
  Register(HousePromotionPlugin::kClassName, std::make_shared<HousePromotionPlugin>());
}

void AndroidClassRegistry::Register(const std::string& className, std::shared_ptr<AndroidStaticClass> implementation) {
  classes_[className] = std::move(implementation);
}

std::shared_ptr<AndroidStaticClass> AndroidClassRegistry::Find(const std::string& className) const {
  auto found = classes_.find(className);
  return found == classes_.end() ? nullptr : found->second;
}

AndroidJavaClass::AndroidJavaClass(const std::string& className)
    : className_(className), class_(Engine::Current().Facility<AndroidClassRegistry>().Find(className)) {
  // Throwing here means no handle exists without a class, so the call methods need no null check.
  if (!class_) throw AndroidJavaException("java.lang.ClassNotFoundException: " + className);
}

void AndroidJavaClass::CallStatic(const std::string& method, const std::vector<std::string>& args) {
  class_->CallStatic(method, args);
}

int AndroidJavaClass::CallStaticInt(const std::string& method, const std::vector<std::string>& args) {
  std::optional<int> result = class_->CallStatic(method, args);
  // The method has already run by this point, so its effects stand even when the missing int
  // raises the exception.
  if (!result)
    throw AndroidJavaException("java.lang.NoSuchMethodError: " + className_ + "." + method + " returns no int");
  return *result;
}

bool UnitySendMessage(const std::string& objectName, const std::string& method, const std::string& message) {
  GameObject* receiver = GameObject::Find(objectName);
  // Short-circuits when no object has the name, so SendMessage is never called on null.
  return receiver != nullptr && receiver->SendMessage(method, message);
}

}  // namespace hb::sdk
