// The developer console on screen: a Dear ImGui window over the game with the frame rate and the
// quality level, the log view (engine log, entered lines, results) and a command line with history
// (up and down keys). The backquote key opens and closes it. It draws only while its object is
// active, which the bootstrap decides from the settings (`enable_gm_tool`, GameInitialManager::ShowGM).
//
//   GameObject& gm = engine.Instantiate(ConsoleWindow::Template(), &servicesObject);
//   bootstrap.gmCommand = &gm;
#pragma once

#include <cstdint>
#include <string>

#include <imgui.h>

#include "devtools/DeveloperConsole.h"
#include "platform/scene/Component.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Event.h"

class ConsoleWindow : public hb::Component {
 public:
  static constexpr const char* ToggleKey = "`";

  // The console's root object, "GMCommand", carrying this component.
  static hb::Template Template();

  hb::devtools::DeveloperConsole& Console() { return console_; }
  bool IsOpen() const { return open_; }
  void SetOpen(bool open) { open_ = open; }
  // The command line's text, as if typed; Submit runs it like the Return key.
  std::string& Input() { return input_; }
  void Submit();

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  // The window's ImGui calls; the engine's ImGui layer calls it inside each of its frames.
  void Draw();

 private:
  void DrawLog();
  void DrawCommandLine();

  hb::devtools::DeveloperConsole console_;
  hb::EventToken panel_;
  bool open_ = true;
  std::string input_;
  std::uint64_t shownVersion_ = 0;
  ImVec2 logScroll_;
  bool focusInput_ = true;
};
