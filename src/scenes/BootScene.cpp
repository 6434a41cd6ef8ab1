#include "scenes/BootScene.h"

#include <filesystem>
#include <optional>

#include "ads/AdHelper.h"
#include "crosspromo/CrossPromotionStartup.h"
#include "crosspromo/InHouseCrossPromotionHelper.h"
#include "devtools/ConsoleWindow.h"
#include "platform/io/LocalFile.h"
#include "platform/io/Log.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLabel.h"
#include "scenes/UiKit.h"
#include "services/AnalyticService.h"
#include "services/AppsFlyerService.h"
#include "services/FirebaseManager.h"
#include "services/GameEvent.h"
#include "services/GameInitialManager.h"
#include "services/IAPService.h"
#include "services/UserPropertiesTracker.h"
#include "utils/GlobalData.h"

namespace hb::scenes {
namespace {

// The settings are a page of keys; a larger file is not a settings file.
constexpr std::uint64_t kMaxSettingsBytes = 1024 * 1024;

// The settings text, or nothing when the file cannot be read (the bootstrap's "no asset" case).
std::optional<std::string> ReadSettings(hb::Engine& engine) {
  std::filesystem::path file = engine.Facility<BootOptions>().settingsFile;
  if (file.empty()) file = std::filesystem::path(engine.StreamingAssetsPath()) / "BuildGame" / "BuildSetting.json";
  std::string text;
  if (!hb::LocalFile::ReadText(file, kMaxSettingsBytes, text)) {
    if (!text.empty()) hb::Log::Error("The settings file " + file.string() + " cannot be read: " + text);
    return std::nullopt;
  }
  return text;
}

}  // namespace

void BuildServices(hb::Scene& scene) {
  hb::GameObject& services = scene.CreateObject(kServicesObjectName);
  // GlobalData first: a copy brought by a later load of this scene is gone before the others wake.
  services.AddComponent<Velvora::Utils::GlobalData>();
  FirebaseManager& firebase = services.AddComponent<FirebaseManager>();
  firebase.enableFirebaseAnalytic = true;
  firebase.enableFirebaseCloudMessage = true;
  firebase.enableFirebaseRemoteConfig = true;
  firebase.remoteConfigFetchTimeExpire = 0;
  services.AddComponent<AnalyticService>();
  services.AddComponent<UserPropertiesTracker>();
  services.AddComponent<AppsFlyerService>();
  services.AddComponent<GameEvent>();
  services.AddComponent<IAPService>();
  services.AddComponent<Velvora::Utils::AdHelper>();  // the bootstrap starts it with the settings' key
  // The cross-promotion channel: its keys are left empty here (no key is built into the game), and
  // it comes up only when the settings switch it on ("enable_cross_promotion").
  services.AddComponent<Velvora::CrossPromotion::InHouseCrossPromotionHelper>();
  services.AddComponent<Velvora::CrossPromotion::CrossPromotionStartup>().switchedOnBySettings = [] {
    const GameInitialManager* bootstrap = hb::FindObjectOfType<GameInitialManager>();  // creates none
    const Velvora::Utils::InitialSettingData* settings = bootstrap ? bootstrap->InitSettingData() : nullptr;
    return settings && settings->enable_cross_promotion;
  };
  GameInitialManager& bootstrap = services.AddComponent<GameInitialManager>();
  bootstrap.settingJson = ReadSettings(scene.GetEngine());
  // The developer console rides with the services; it starts hidden, and the bootstrap shows it
  // when the settings ask for it ("enable_gm_tool").
  hb::GameObject& console = scene.GetEngine().Instantiate(ConsoleWindow::Template(), &services);
  console.SetActive(false);
  bootstrap.gmCommand = &console;
}

// What the player sees while the services start: the backdrop, the logo and the game's name.
void BuildSplash(hb::Scene& scene) {
  hb::GameObject& canvas = scene.CreateObject("Canvas");
  canvas.AddComponent<hb::Canvas>();
  canvas.AddComponent<hb::RectTransform>();
  hb::GameObject& sky = scene.CreateObject("Backdrop", &canvas);
  auto& skyRect = sky.AddComponent<hb::RectTransform>();
  skyRect.SetAnchors({0, 0}, {1, 1});
  skyRect.SetSizeDelta({0, 0});
  auto& skyImage = sky.AddComponent<hb::Image>(ui::Art(canvas, "backdrop"));
  if (!skyImage.GetSprite()) skyImage.SetColor({0.06f, 0.07f, 0.12f, 1});
  ui::Icon(canvas, "Logo", "logo", {0, 160}, {800, 500});
  hb::GameObject& name = scene.CreateObject("Name", &canvas);
  auto& nameRect = name.AddComponent<hb::RectTransform>();
  nameRect.SetAnchoredPosition({0, -200});
  nameRect.SetSizeDelta({900, 200});
  auto& label = name.AddComponent<hb::TextLabel>("Hopbeat");
  label.SetFontSize(140);
  label.SetRaycastTarget(false);
}

void BuildBoot(hb::Scene& scene) {
  BuildServices(scene);
  BuildSplash(scene);
}

}  // namespace hb::scenes
