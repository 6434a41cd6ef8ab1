// Puts the engine's ImGui layer on an SDL window drawn with OpenGL: while it lives, Dear ImGui's SDL
// platform and OpenGL 3 renderer backends serve the layer's context. A window backend owns one and
// makes two calls:
//
//   ImGuiSdlBridge imgui(ImGuiLayer::Active(), window, glContext);
//   for each SDL event:   if (imgui.Offer(event)) continue;   // ImGui took it; the game does not see it
//   each frame, after the scene is drawn and before the swap:   imgui.Draw();   // into the default framebuffer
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
  // `context` is the window's OpenGL 3.3 (or later) core context; it is made current when needed.
  ImGuiSdlBridge(ImGuiLayer& layer, SDL_Window* window, SDL_GLContext context);
  ~ImGuiSdlBridge();
  ImGuiSdlBridge(const ImGuiSdlBridge&) = delete;
  ImGuiSdlBridge& operator=(const ImGuiSdlBridge&) = delete;

  bool Ok() const { return ok_; }  // false: the backends refused the window (Draw and Offer do nothing)

  // Feeds the event to ImGui; true when an ImGui window has the keyboard or the pointer for it.
  bool Offer(const SDL_Event& event);
  // Runs one ImGui frame of the layer's panels and draws it into the window's default framebuffer.
  void Draw();

 private:
  ImGuiLayer& layer_;
  SDL_Window* window_;
  SDL_GLContext context_;
  bool platformOk_ = false;
  bool rendererOk_ = false;
  bool ok_ = false;
};

}  // namespace hb
