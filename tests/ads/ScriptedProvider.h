// A provider whose answers the test decides, a coordinator that stands such providers in for the
// names the test chooses, and a fixture with both. The provider records every request; it raises
// events only when the test does, except the ones the contract makes immediate (a video that
// cannot be shown).
#pragma once

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "ads/AdHelper.h"
#include "ads/AdsProvider.h"
#include "platform/io/Log.h"
#include "platform/io/Text.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Time.h"
#include "services/UserPropertiesTracker.h"

class ScriptedProvider final : public AdsProvider {
 public:
  ScriptedProvider(std::string name, bool setupSucceeds) : name_(std::move(name)), setupSucceeds_(setupSucceeds) {}

  bool interstitialReady = false;  // both readiness answers follow the set-up's outcome
  bool videoReady = false;
  bool videoAvailable = false;
  std::vector<std::string> keys;          // keys passed to set-up
  std::vector<double> interstitialShows;  // game time of each interstitial request
  int videoShows = 0;
  std::vector<std::string> calls;  // every other request, in order

  std::string Name() override { return name_; }
  hb::Routine Initialize(std::string key, ::UserPropertiesTracker*) override {
    keys.push_back(key);
    co_await hb::NextFrame{};
    interstitialReady = videoReady = setupSucceeds_;
    OnInitialized.Invoke();
  }
  void OnApplicationPaused(bool isPaused) override { calls.push_back("OnApplicationPaused:" + hb::ToText(isPaused)); }
  void OnEnabled() override {}
  void ShowInterstitial() override { interstitialShows.push_back(hb::Time::Now()); }
  void ShowRewardVideo() override {
    ++videoShows;
    if (!videoAvailable) OnRewardedVideoAdShowFailed.Invoke();
  }
  void ShowbannerAds(AdsBannerSize size, AdsBannerPosition position) override {
    calls.push_back("ShowbannerAds:" + Describe(size, position));
  }
  void ShowBannerAdsPlacement(AdsBannerSize size, AdsBannerPosition position, std::string placement) override {
    calls.push_back("ShowBannerAdsPlacement:" + Describe(size, position) + ":" + placement);
  }
  void HideBannerAds() override { calls.push_back("HideBannerAds"); }
  void DestroyBannerAds() override { calls.push_back("DestroyBannerAds"); }
  bool IsInterstitialReady() override { return interstitialReady; }
  bool IsRewardVideoReady() override { return videoReady; }
  bool IsBannerReady() override { return true; }
  bool IsRewardVideoAvailable() override { return videoAvailable; }

 private:
  static std::string Describe(const AdsBannerSize& size, AdsBannerPosition position) {
    return hb::ToText(size.Width()) + "x" + hb::ToText(size.Height()) + ":" + size.Description() + ":" +
           hb::ToText(static_cast<int>(position));
  }
  std::string name_;
  bool setupSucceeds_;
};

// Names listed in `scripted` get a ScriptedProvider (set-up fails for those in `failing`); other
// names go to the coordinator's own factory.
class TestAdHelper final : public Velvora::Utils::AdHelper {
 public:
  std::set<std::string> scripted;
  std::set<std::string> failing;
  std::map<std::string, ScriptedProvider*> made;

 protected:
  std::unique_ptr<AdsProvider> CreateProvider(const std::string& name) override {
    if (!scripted.contains(name)) return AdHelper::CreateProvider(name);
    auto provider = std::make_unique<ScriptedProvider>(name, !failing.contains(name));
    made[name] = provider.get();
    return provider;
  }
};

inline constexpr double kFrame = 1.0 / 60;

// One coordinator on its own scene object, with the named providers set up.
struct Coordinator {
  hb::LogCapture log;
  hb::Engine engine;
  TestAdHelper* ads = nullptr;

  explicit Coordinator(std::vector<std::string> names, std::vector<std::string> failing = {}) {
    hb::GameObject& object = hb::GameObject::Create("Ads");
    object.AddComponent<UserPropertiesTracker>();
    ads = &object.AddComponent<TestAdHelper>();
    ads->adsProviders = names;
    ads->scripted = {names.begin(), names.end()};
    ads->failing = {failing.begin(), failing.end()};
  }
  void SetUp(const std::string& key = "key") {
    ads->Initialize(key, nullptr);
    engine.Frame();
    engine.Frame();
  }
  ScriptedProvider& P(const std::string& name) { return *ads->made.at(name); }
  // The coordinator's own lines, in order.
  std::vector<std::string> AdsLines() const {
    std::vector<std::string> lines;
    for (const std::string& line : log.Lines(hb::LogType::Log))
      if (line.starts_with("Ads - ")) lines.push_back(line);
    return lines;
  }
  int CountLines(const std::string& part) const {
    auto lines = AdsLines();
    return static_cast<int>(std::count_if(lines.begin(), lines.end(),
                                          [&](const std::string& l) { return l.find(part) != std::string::npos; }));
  }
};

// Counts and times the calls of one callback.
struct Calls {
  std::vector<double> at;
  Velvora::Utils::AdHelper::Callback Fn() {
    return [this] { at.push_back(hb::Time::Now()); };
  }
  int Count() const { return static_cast<int>(at.size()); }
};
