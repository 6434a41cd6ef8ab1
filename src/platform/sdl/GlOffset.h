// OpenGL names a place in the bound buffer (vertex attributes, indices) by a pointer-typed offset.
#pragma once

#include <cstddef>

namespace hb {

inline const void* GlOffset(std::size_t bytes) {
  return reinterpret_cast<const void*>(bytes);  // NOLINT(performance-no-int-to-ptr): GL's form of an offset
}

}  // namespace hb
