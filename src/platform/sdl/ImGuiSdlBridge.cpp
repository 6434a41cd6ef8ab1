/*
 * Connects ImGui's SDL and OpenGL backends to one layer's context. The constructor starts the
 * platform backend, then the renderer; the destructor stops whichever started, in reverse. Offer
 * feeds events in between frames, and Draw turns the layer's panels into GL calls. Each of them
 * makes the layer current first, since the backends act on ImGui's current context.
 */
#include "platform/sdl/ImGuiSdlBridge.h"

#include <string>

#include <SDL.h>
#include <epoxy/gl.h>
#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl.h>

#include "platform/sdl/SdlInputTranslator.h"
#include "platform/ui/ImGuiLayer.h"

namespace hb {

ImGuiSdlBridge::ImGuiSdlBridge(ImGuiLayer& layer, SDL_Window* window, SDL_GLContext context)
    : layer_(layer), window_(window), context_(context) {
  layer_.MakeCurrent();
  platformOk_ = window != nullptr && context != nullptr && ImGui_ImplSDL2_InitForOpenGL(window, context);
  if (platformOk_) SDL_GL_MakeCurrent(window_, context_);
  rendererOk_ = platformOk_ && ImGui_ImplOpenGL3_Init("#version 330 core");
  ok_ = platformOk_ && rendererOk_;
}

ImGuiSdlBridge::~ImGuiSdlBridge() {
  layer_.MakeCurrent();
  if (rendererOk_) {
    SDL_GL_MakeCurrent(window_, context_);  // its GL objects go with the context they were made in
    ImGui_ImplOpenGL3_Shutdown();
  }
  if (platformOk_) ImGui_ImplSDL2_Shutdown();
}

bool ImGuiSdlBridge::Offer(const SDL_Event& event) {
  if (!ok_) return false;
  layer_.MakeCurrent();
  ImGui_ImplSDL2_ProcessEvent(&event);
  switch (event.type) {
    case SDL_KEYDOWN:
      // ImGui has already seen the key by now; the result only decides whether the game sees it
      // too.
      return layer_.WantsKeyboard() &&
             !layer_.KeyReserved(SdlInputTranslator::KeyName(event.key.keysym.sym).value_or(""));
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEWHEEL:
    case SDL_FINGERDOWN:
      return layer_.WantsPointer();
    default:
      return false;
  }
}

void ImGuiSdlBridge::Draw() {
  if (!ok_ || !layer_.HasPanels()) return;
  layer_.MakeCurrent();
  SDL_GL_MakeCurrent(window_, context_);
  ImGui_ImplOpenGL3_NewFrame();
  ImGui_ImplSDL2_NewFrame();
  // The renderer backend draws into whatever framebuffer is bound, which could still be an
  // offscreen one.
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  ImGui_ImplOpenGL3_RenderDrawData(layer_.DrawFrame());
}

}  // namespace hb
