// One plain object per type, made on first use with T's default constructor and kept until the
// process ends.
//
//   class ResourceLoaderManager : public Singleton<ResourceLoaderManager> { ... };
//   ResourceLoaderManager::Instance()   (and instance(), the same) -> the one object
//
// Main thread only, like the managers built on it.
#pragma once

#include <memory>

namespace Velvora::Utils {

template <typename T>
class Singleton {
 public:
  static T* Instance() {
    if (!singleton) singleton.reset(new T());
    return singleton.get();
  }
  static T* instance() { return Instance(); }

 protected:
  Singleton() = default;
  virtual ~Singleton() = default;

 private:
  static inline std::unique_ptr<T> singleton;
};

}  // namespace Velvora::Utils
