// The base of everything that lives in a scene, and the weak handle that refers to it.
//
//   Object            carries a life token that dies with the object
//   Ref<T>            weak handle: Get() is the object while it lives and null once it is destroyed
//                     (or unloaded with its scene); the way scene code keeps references
//   RefCast<T>(ref)   the same handle seen as a derived type, or null
#pragma once

#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace hb {

class Object {
 public:
  Object() : life_(std::make_shared<char>(0)) {}
  virtual ~Object() = default;
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  std::weak_ptr<void> LifeToken() const { return life_; }
  // True once the object has been destroyed; handles read null from then on even while the
  // memory is still held until the end of the frame.
  bool IsDestroyed() const { return life_ == nullptr; }

 protected:
  void EndLife() { life_.reset(); }

 private:
  std::shared_ptr<char> life_;
};

template <typename T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* object) {  // NOLINT: implicit, like a pointer
    if (object != nullptr && !object->IsDestroyed()) {
      life_ = object->LifeToken();
      ptr_ = object;
    }
  }
  template <typename U>
  requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.Get())) {}

  T* Get() const { return life_.expired() ? nullptr : ptr_; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }
  friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
  void Reset() { *this = Ref(); }

 private:
  std::weak_ptr<void> life_;
  T* ptr_ = nullptr;
};

template <typename T, typename U>
Ref<T> RefCast(const Ref<U>& ref) {
  return Ref<T>(dynamic_cast<T*>(ref.Get()));
}

// A handler that calls `method` on `target` through a weak handle, passing on its arguments: once
// the target is destroyed it does nothing. For buttons and events that may outlive what they call.
//   button.AddListener(BindWeak(game, &GameManager::HomeClick));
template <typename T, typename Method>
auto BindWeak(T& target, Method method) {
  return [ref = Ref<T>(&target), method](auto&&... args) {
    if (T* live = ref.Get()) std::invoke(method, live, std::forward<decltype(args)>(args)...);
  };
}

}  // namespace hb
