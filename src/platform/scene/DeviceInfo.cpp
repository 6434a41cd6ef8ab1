/*
 * Collects the application's identity and a description of the machine. The constructor reads the
 * firmware table, host name, kernel and locale once, each with a fallback text, so later changes
 * to them go unnoticed. The device id is settled on the first request instead, because it needs
 * the data folder of a running engine, and is then kept in deviceId_.
 */
#include "platform/scene/DeviceInfo.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>

#include <sys/utsname.h>
#include <unistd.h>

#include "BuildSettings.h"
#include "platform/io/LocalFile.h"
#include "platform/io/Log.h"
#include "platform/io/Text.h"
#include "platform/scene/Engine.h"

namespace hb {
namespace {

// An unreadable file gives the same empty text as a blank first line; callers treat both as no
// value.
std::string FirstLineOf(const std::filesystem::path& file) {
  std::string line;
  if (!LocalFile::ReadText(file, 4096, line)) return {};
  line = line.substr(0, line.find('\n'));
  while (!line.empty() && (line.back() == ' ' || line.back() == '\r')) line.pop_back();
  return line;
}

// Accepts just the form NewDeviceId produces, so a shortened id or one with capital letters is
// refused and gets replaced.
bool IsDeviceId(const std::string& text) {
  if (text.size() != 32) return false;
  for (char c : text)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

std::string NewDeviceId() {
  std::random_device device;
  static const char* digits = "0123456789abcdef";
  std::string id;
  for (int i = 0; i < 32; ++i) id += digits[device() % 16];
  return id;
}

}  // namespace

DeviceInfo::DeviceInfo() : version_(BuildSettings::kVersion) {
  std::string model = FirstLineOf("/sys/devices/virtual/dmi/id/product_name");
  model_ = model.empty() ? "PC" : model;
  // One byte less than the buffer is offered to gethostname, so the zeroed last byte ends even a
  // name that was cut short.
  char host[256] = {};
  name_ = gethostname(host, sizeof host - 1) == 0 && host[0] != '\0' ? host : "localhost";
  utsname uts{};
  operatingSystem_ = uname(&uts) == 0 ? std::string(uts.sysname) + " " + uts.release : "Linux";
  const char* locale = std::getenv("LC_ALL");
  // A variable that is set but empty counts as unset, so the search moves on to the next one.
  if (locale == nullptr || *locale == '\0') locale = std::getenv("LC_MESSAGES");
  if (locale == nullptr || *locale == '\0') locale = std::getenv("LANG");
  language_ = LanguageOfLocale(locale == nullptr ? "" : locale);
}

void DeviceInfo::SetIdentity(const std::string& bundleId, const std::string& version, const std::string& productName) {
  if (!bundleId.empty()) identifier_ = bundleId;
  if (!version.empty()) version_ = version;
  if (!productName.empty()) productName_ = productName;
}

std::string DeviceInfo::LanguageOfLocale(const std::string& locale) {
  static const std::map<std::string, std::string> names = {
      {"af", "Afrikaans"},     {"ar", "Arabic"},        {"eu", "Basque"},    {"be", "Belarusian"},
      {"bg", "Bulgarian"},     {"ca", "Catalan"},       {"zh", "Chinese"},   {"cs", "Czech"},
      {"da", "Danish"},        {"nl", "Dutch"},         {"en", "English"},   {"et", "Estonian"},
      {"fo", "Faroese"},       {"fi", "Finnish"},       {"fr", "French"},    {"de", "German"},
      {"el", "Greek"},         {"he", "Hebrew"},        {"hu", "Hungarian"}, {"is", "Icelandic"},
      {"id", "Indonesian"},    {"it", "Italian"},       {"ja", "Japanese"},  {"ko", "Korean"},
      {"lv", "Latvian"},       {"lt", "Lithuanian"},    {"nb", "Norwegian"}, {"no", "Norwegian"},
      {"pl", "Polish"},        {"pt", "Portuguese"},    {"ro", "Romanian"},  {"ru", "Russian"},
      {"sr", "SerboCroatian"}, {"hr", "SerboCroatian"}, {"sk", "Slovak"},    {"sl", "Slovenian"},
      {"es", "Spanish"},       {"sv", "Swedish"},       {"th", "Thai"},      {"tr", "Turkish"},
      {"uk", "Ukrainian"},     {"vi", "Vietnamese"},    {"hi", "Hindi"}};
  // "de_DE.UTF-8" is cut at the underscore to "de" and gives "German"; "C" becomes "c", which has
  // no entry and gives "Unknown".
  const std::string code = AsciiLower(locale.substr(0, locale.find_first_of("_.@")));
  auto found = names.find(code);
  return found == names.end() ? "Unknown" : found->second;
}

const std::string& DeviceInfo::DeviceUniqueIdentifier() {
  if (!deviceId_.empty()) return deviceId_;
  Engine* engine = Engine::CurrentOrNull();
  std::string folder = engine != nullptr ? engine->PersistentDataPath() : "";
  // With no engine or no folder the id lives in this object alone.
  if (folder.empty()) return deviceId_ = NewDeviceId();
  std::filesystem::path file = std::filesystem::path(folder) / "device_id";
  std::string stored = FirstLineOf(file);
  if (IsDeviceId(stored)) return deviceId_ = stored;
  deviceId_ = NewDeviceId();
  std::error_code ec;
  // The error code is not examined: if the folder is still missing, opening the file fails and
  // leads to the warning below.
  std::filesystem::create_directories(folder, ec);
  std::ofstream out;
  // When CheckWritable returns a reason the stream stays closed, so the write and flush fail and
  // one warning covers both a refusal and a failed open.
  if (LocalFile::CheckWritable(file).empty()) out.open(file, std::ios::trunc);
  out << deviceId_ << '\n';
  if (!out.flush()) Log::Warning("Cannot keep the device identifier in " + file.string() + "; it changes every run");
  return deviceId_;
}

}  // namespace hb
