/*
 * Looks up the machine's host name and returns the first IPv4 entry that converts to text.
 */
#include "crosspromo/IPManager.h"

#include <memory>
#include <stdexcept>

#include <arpa/inet.h>
#include <netdb.h>
#include <unistd.h>

namespace Velvora::CrossPromotion {

std::string IPManager::GetLocalIPAddress() {
  char host[256] = {};
  // The last byte is held back and stays zero, so even a truncated name is terminated.
  if (gethostname(host, sizeof host - 1) == 0) {
    addrinfo hints{};
    hints.ai_family = AF_INET;
    addrinfo* found = nullptr;
    if (getaddrinfo(host, nullptr, &hints, &found) == 0) {
      // Frees the list on the return inside the loop as well.
      std::unique_ptr<addrinfo, decltype(&freeaddrinfo)> list(found, &freeaddrinfo);
      for (addrinfo* entry = found; entry != nullptr; entry = entry->ai_next) {
        if (entry->ai_family != AF_INET) continue;
        char text[INET_ADDRSTRLEN] = {};
        const auto* address = reinterpret_cast<const sockaddr_in*>(entry->ai_addr);
        if (inet_ntop(AF_INET, &address->sin_addr, text, sizeof text) != nullptr) return text;
      }
    }
  }
  // Failed host name and address lookups end here too.
  throw std::runtime_error("No network adapters with an IPv4 address in the system!");
}

}  // namespace Velvora::CrossPromotion
