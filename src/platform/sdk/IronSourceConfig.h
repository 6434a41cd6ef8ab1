// Configuration switches of the local ad network's SDK.
#pragma once

namespace hb::sdk {

class IronSourceConfig {
 public:
  // The configuration of the current engine's network (created on first use).
  static IronSourceConfig& Instance();

  void setClientSideCallbacks(bool enabled) { clientSideCallbacks_ = enabled; }
  bool ClientSideCallbacks() const { return clientSideCallbacks_; }

 private:
  bool clientSideCallbacks_ = false;
};

}  // namespace hb::sdk
