// What the engine reports about the application and the machine it runs on. One per engine
// (Engine::Facility<DeviceInfo>()); read through the Application and SystemInfo facades.
//
//   identity        bundle id, version, product name: build defaults until the game sets them from
//                   its settings file (SetIdentity)
//   platform        "LinuxPlayer"
//   device          model (from the firmware tables, else "PC"), name (the host name), type
//                   "Desktop", operating system ("Linux 6.1.0-18-amd64"), system language by English
//                   name ("English", "German", ...; "Unknown" when the locale names none)
//   identifier      a stable per-install id: 32 hexadecimal digits kept in "device_id" in the
//                   player's data folder, made on first use; a fresh one per run without a folder
//                   (or when the file cannot be written, which is reported once)
//
// Main thread only.
#pragma once

#include <string>

namespace hb {

class DeviceInfo {
 public:
  DeviceInfo();

  const std::string& Identifier() const { return identifier_; }
  const std::string& Version() const { return version_; }
  const std::string& ProductName() const { return productName_; }
  // Empty texts keep the value in place.
  void SetIdentity(const std::string& bundleId, const std::string& version, const std::string& productName);

  std::string Platform() const { return "LinuxPlayer"; }
  const std::string& DeviceModel() const { return model_; }
  const std::string& DeviceName() const { return name_; }
  std::string DeviceType() const { return "Desktop"; }
  const std::string& OperatingSystem() const { return operatingSystem_; }
  const std::string& SystemLanguage() const { return language_; }
  const std::string& DeviceUniqueIdentifier();

  // The English name of the language of a POSIX locale text such as "de_DE.UTF-8".
  static std::string LanguageOfLocale(const std::string& locale);

 private:
  std::string identifier_ = "com.velvora.hopbeat";
  std::string version_;
  std::string productName_ = "Hopbeat";
  std::string model_;
  std::string name_;
  std::string operatingSystem_;
  std::string language_;
  std::string deviceId_;
};

}  // namespace hb
