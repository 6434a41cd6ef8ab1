// The engine's Dear ImGui context and the immediate-mode panels drawn over the game (debug
// screens, the developer console). One per engine, made on first use.
//
//   EventToken t = ImGuiLayer::Active().AddPanel([] { ImGui::Text("..."); });   drawn every frame
//   layer.DrawFrame(displaySize, delta)   a whole ImGui frame with no renderer (headless, tests)
//   layer.DrawFrame()                     the same after a backend has set up io (SDL backends)
//
// A window backend calls DrawFrame between drawing the scene and presenting, renders the draw data
// it returns, and offers its input events to ImGui first (WantsKeyboard / WantsPointer tell whether
// the game should still see them); ImGuiSdlBridge does both for an SDL window drawn with OpenGL.
// The draw data lives until the next frame: do not keep it. Main thread only.
#pragma once

#include <functional>
#include <set>
#include <string>

#include "platform/scene/Event.h"
#include "platform/scene/Math.h"

struct ImGuiContext;
struct ImDrawData;

namespace hb {

class ImGuiLayer {
 public:
  ImGuiLayer();
  ~ImGuiLayer();
  ImGuiLayer(const ImGuiLayer&) = delete;
  ImGuiLayer& operator=(const ImGuiLayer&) = delete;

  static ImGuiLayer& Active();  // the current engine's layer

  [[nodiscard]] EventToken AddPanel(std::function<void()> draw);
  bool HasPanels() const { return panels_.HandlerCount() > 0; }

  ImDrawData* DrawFrame(Vec2 displaySize, float deltaSeconds);
  ImDrawData* DrawFrame();
  // True between NewFrame and Render, so panels can be asked to draw only inside a frame.
  bool InFrame() const { return inFrame_; }
  int FramesDrawn() const { return framesDrawn_; }

  bool WantsKeyboard() const;
  bool WantsPointer() const;
  // Keys (the game's key names) that reach the game even while an ImGui window has the keyboard,
  // such as the key that closes that window.
  void ReserveKey(const std::string& key) { reservedKeys_.insert(key); }
  bool KeyReserved(const std::string& key) const { return reservedKeys_.contains(key); }

  ImGuiContext* Context() const { return context_; }
  // Makes this layer's context current (the SDL backends and ImGui calls use the current one).
  void MakeCurrent() const;

 private:
  ImGuiContext* context_ = nullptr;
  Event<> panels_;
  bool inFrame_ = false;
  int framesDrawn_ = 0;
  std::set<std::string> reservedKeys_;
};

}  // namespace hb
