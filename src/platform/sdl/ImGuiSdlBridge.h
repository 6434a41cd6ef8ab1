// Puts the engine's ImGui layer on an SDL window drawn with an SDL_Renderer: while it lives, Dear
// ImGui's SDL platform and renderer backends serve the layer's context. A window backend owns one
// and makes two calls:
//
//   ImGuiSdlBridge imgui(ImGuiLayer::Active(), window, renderer);
//   for each SDL event:   if (imgui.Offer(event)) continue;   // ImGui took it; the game does not see it
//   each frame, after the scene is drawn and before SDL_RenderPresent:   imgui.Draw();
//
// Draw does nothing while no panel is registered (the console hidden by the settings), so the
// window costs nothing then. Only presses are taken from the game, never releases, so a key or
// the pointer never stays held in the game's input; keys the layer reserves (the console's toggle)
// always reach the game. Main thread only; one bridge per layer at a time.
#pragma once

#include <SDL.h>

namespace hb {

class ImGuiLayer;

class ImGuiSdlBridge {
 public:
  ImGuiSdlBridge(ImGuiLayer& layer, SDL_Window* window, SDL_Renderer* renderer);
  ~ImGuiSdlBridge();
  ImGuiSdlBridge(const ImGuiSdlBridge&) = delete;
  ImGuiSdlBridge& operator=(const ImGuiSdlBridge&) = delete;

  bool Ok() const { return ok_; }  // false: the backends refused the window (Draw and Offer do nothing)

  // Feeds the event to ImGui; true when an ImGui window has the keyboard or the pointer for it.
  bool Offer(const SDL_Event& event);
  // Runs one ImGui frame of the layer's panels and draws it on the renderer's current target.
  void Draw();

 private:
  ImGuiLayer& layer_;
  bool platformOk_ = false;
  bool rendererOk_ = false;
  bool ok_ = false;
};

}  // namespace hb
