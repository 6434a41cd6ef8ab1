// The console window over renderer-less ImGui frames: it draws only while its object is active,
// the backquote key toggles it, its command line runs through the console, and the bootstrap
// shows it when the settings ask for it. Also GlobalCallFunc's test hooks.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>
#include <nlohmann/json.hpp>

#include "devtools/ConsoleWindow.h"
#include "devtools/GlobalCallFunc.h"
#include "platform/io/Log.h"
#include "platform/scene/Engine.h"
#include "platform/scene/QualitySettings.h"
#include "platform/ui/ImGuiLayer.h"
#include "scenes/BootScene.h"
#include "scenes/GameScenes.h"
#include "services/GameInitialManager.h"
#include "support/TempDataFolder.h"

namespace {

// Whether the last ImGui frame drew the console window.
bool ConsoleDrawn(hb::ImGuiLayer& layer) {
  // The frame is drawn here, so callers need not draw one first, and every call moves ImGui on by
  // one frame.
  layer.DrawFrame({1080, 1920}, 1.0f / 60);
  // ImGui remembers a window after it stops being drawn, so finding it is not enough: Active tells
  // whether this frame submitted it. The pointer is null as long as no frame has drawn it. The
  // name must equal the title the console window uses.
  ImGuiWindow* window = ImGui::FindWindowByName("Developer console");
  return window != nullptr && window->Active;
}

TEST(ConsoleWindow, DrawsWhileActiveAndTheBackquoteTogglesIt) {
  hb::Engine engine;
  hb::GameObject& gm = engine.Instantiate(ConsoleWindow::Template());
  auto* window = gm.GetComponent<ConsoleWindow>();
  ASSERT_NE(window, nullptr);
  engine.Frame();
  hb::ImGuiLayer& layer = hb::ImGuiLayer::Active();
  EXPECT_TRUE(ConsoleDrawn(layer));

  // An injected key is seen by the next engine frame, so the state is checked only after Frame().
  engine.Input().InjectKeyDown(ConsoleWindow::ToggleKey);
  engine.Frame();
  EXPECT_FALSE(window->IsOpen());
  EXPECT_FALSE(ConsoleDrawn(layer));
  // The key goes up and down again before a single frame, and that frame must still count it as a
  // new press and open the window.
  engine.Input().InjectKeyUp(ConsoleWindow::ToggleKey);
  engine.Input().InjectKeyDown(ConsoleWindow::ToggleKey);
  engine.Frame();
  EXPECT_TRUE(ConsoleDrawn(layer));

  // The window is open at this point, so it is the inactive object that takes the panel away, and
  // it does so at once, with no engine frame in between.
  gm.SetActive(false);
  EXPECT_FALSE(layer.HasPanels());
  EXPECT_FALSE(ConsoleDrawn(layer));
}

TEST(ConsoleWindow, CommandLineRunsThroughTheConsoleAndTheLogViewShowsIt) {
  hb::Engine engine;
  hb::GameObject& gm = engine.Instantiate(ConsoleWindow::Template());
  auto& window = *gm.GetComponent<ConsoleWindow>();
  engine.Frame();
  // Input() gives access to the command line's own text, so assigning it stands for typing and
  // Submit() for pressing Enter.
  window.Input() = "quality 1";
  window.Submit();
  EXPECT_EQ(window.Input(), "");
  EXPECT_EQ(hb::QualitySettings::Active().GetQualityLevel(), 1);
  EXPECT_EQ(window.Console().History(), std::vector<std::string>{"quality 1"});
  hb::Log::Info("after the command");
  std::vector<std::string> texts;
  for (const auto& line : window.Console().Lines()) texts.push_back(line.text);
  // The entered line, its result and a later engine log line share one list in the order they
  // came.
  EXPECT_EQ(texts, (std::vector<std::string>{"> quality 1", "Quality now set to: Medium (1)", "after the command"}));
  EXPECT_TRUE(ConsoleDrawn(hb::ImGuiLayer::Active())) << "a full log draws";
}

// The console is hidden while the bootstrap starts and shown 0.1 s later when the settings say so.
TEST(ConsoleWindow, BootstrapShowsItOnlyWhenTheSettingsEnableTheTool) {
  // Both settings run the same steps, so the disabled pass shows that the setting brings the
  // console up, and not the passing of time.
  for (bool enabled : {true, false}) {
    hb::Engine engine;
    hb::GameObject& services = hb::GameObject::Create("Services");
    auto& bootstrap = services.AddComponent<GameInitialManager>();
    // The settings and the reference to the console are both in place before the first frame, in
    // which the bootstrap hides the console.
    bootstrap.settingJson = std::string(R"({"enable_gm_tool":)") + (enabled ? "true" : "false") + "}";
    hb::GameObject& gm = engine.Instantiate(ConsoleWindow::Template(), &services);
    bootstrap.gmCommand = &gm;
    engine.Frame();
    EXPECT_FALSE(gm.ActiveSelf()) << "hidden at start";
    EXPECT_FALSE(hb::ImGuiLayer::Active().HasPanels());
    // Runs just long enough for the delayed step that shows the console.
    engine.RunFor(0.1);
    EXPECT_EQ(gm.ActiveSelf(), enabled);
    EXPECT_EQ(ConsoleDrawn(hb::ImGuiLayer::Active()), enabled);
  }
}

// The game's own boot scene carries the console: with "enable_gm_tool" it is there from 0.1 s
// after start and stays when the menu loads, and the backquote toggles it; without, it never shows
// and the backquote does nothing.
TEST(ConsoleWindow, TheGameCarriesTheConsoleWhenTheSettingsEnableTheTool) {
  // Starts from the settings file in the build's assets and changes one key in a copy, so the test
  // follows the real settings and leaves the file itself untouched.
  const std::filesystem::path shipped = std::filesystem::path(HB_BUILD_DIR) / "assets" / "StreamingAssets";
  for (bool enabled : {true, false}) {
    SCOPED_TRACE(enabled ? "enable_gm_tool true" : "enable_gm_tool false");
    // Declared before the engine and therefore destroyed after it, so the folder exists for as
    // long as the engine may use it.
    hb::test::TempDataFolder data;
    nlohmann::json settings = nlohmann::json::parse(std::ifstream(shipped / "BuildGame" / "BuildSetting.json"));
    settings["enable_gm_tool"] = enabled;
    // The temporary stream closes at the end of this statement, so the file is completely written
    // before the boot scene is told to read it.
    std::ofstream(data.Path() / "settings.json") << settings.dump();
    hb::Engine engine({.streamingAssetsPath = shipped.string(), .persistentDataPath = data.Str()});
    hb::scenes::RegisterAll(engine.Scenes());
    // Must be set before the Boot scene is loaded, since that scene takes its settings file from
    // here.
    engine.Facility<hb::scenes::BootOptions>().settingsFile = (data.Path() / "settings.json").string();
    engine.LoadScene("Boot");
    // Long enough to get from Boot to Menu and to pass the 0.1 s delay, so the checks below look
    // at the console after a scene change.
    engine.RunFor(1.5);
    ASSERT_EQ(engine.ActiveScene().Name(), "Menu");
    ASSERT_TRUE(GameInitialManager::IsInstanceValid());
    const hb::Ref<hb::GameObject> gm = GameInitialManager::Instance()->gmCommand;
    ASSERT_TRUE(gm);
    ASSERT_NE(gm->GetComponent<ConsoleWindow>(), nullptr);
    hb::ImGuiLayer& layer = hb::ImGuiLayer::Active();
    EXPECT_EQ(gm->ActiveInHierarchy(), enabled);
    EXPECT_EQ(ConsoleDrawn(layer), enabled);
    // With the tool enabled, this press closes an open console; without it, the console was never
    // open. Both passes therefore expect nothing drawn, and only the second press tells them
    // apart.
    engine.Input().InjectKeyDown(ConsoleWindow::ToggleKey);
    engine.Frame();
    EXPECT_FALSE(ConsoleDrawn(layer));
    engine.Input().InjectKeyUp(ConsoleWindow::ToggleKey);
    engine.Input().InjectKeyDown(ConsoleWindow::ToggleKey);
    engine.Frame();
    EXPECT_EQ(ConsoleDrawn(layer), enabled);
  }
}

TEST(GlobalCallFunc, ListsTheTestComponentsOperationsAndCallsThemByName) {
  hb::LogCapture log;
  hb::Engine engine;
  hb::GameObject& target = hb::GameObject::Create("Target");
  auto& hooks = hb::GameObject::Create("Hooks").AddComponent<GlobalCallFunc>();
  hooks.testFunc = &target.AddComponent<TestCallTarget>();
  engine.Frame();
  // Writes the number of operations, then each name in quotes with its index, then a fixed text,
  // all as error lines.
  hooks.Test1();
  EXPECT_EQ(log.Lines(hb::LogType::Error),
            (std::vector<std::string>{"2", "\"Test1\",0", "\"Test2\",1", "string text written to the log"}));
  hooks.Test2();
  hooks.Test3();
  // One ordinary log line for each operation called, the second with its argument "abcd". They are
  // read by type, so the error lines from Test1 do not mix in.
  EXPECT_EQ(log.Lines(hb::LogType::Log),
            (std::vector<std::string>{"TestCallTarget: Test1", "TestCallTarget: Test2 abcd"}));
  // Without a component the hook must log a message and return instead of using the null
  // reference.
  hooks.testFunc = nullptr;
  hooks.Test2();
  EXPECT_TRUE(log.Contains("GlobalCallFunc: no test component"));
}

}  // namespace
