// The plain name of a type as written in code, without namespaces: TypeName<Velvora::Utils::MessageBus>()
// is "MessageBus". Holders that the singleton accessor creates are named after it.
#pragma once

#include <string_view>

namespace Velvora::Utils {

template <typename T>
constexpr std::string_view TypeName() {
  // GCC and Clang spell the template argument inside the function's signature: "... [with T = A::B]"
  // or "... [T = A::B]".
  std::string_view signature = __PRETTY_FUNCTION__;
  std::string_view::size_type start = signature.find("T = ");
  if (start == std::string_view::npos) return signature;
  start += 4;
  std::string_view::size_type end = signature.find_first_of(";]", start);
  std::string_view full = signature.substr(start, end - start);
  std::string_view::size_type scope = full.rfind("::");
  return scope == std::string_view::npos ? full : full.substr(scope + 2);
}

}  // namespace Velvora::Utils
