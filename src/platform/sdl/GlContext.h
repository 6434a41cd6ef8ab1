// An OpenGL 3.3 core context on an SDL window, made current while it is used. The window backend
// makes one on its visible window; the offscreen backend on a hidden window of SDL's "offscreen"
// video driver (EGL, Mesa's llvmpipe where there is no GPU).
//
//   GlContext::PrepareWindow();                       before SDL_CreateWindow(..., SDL_WINDOW_OPENGL)
//   auto gl = GlContext::Create(window, &why);        null (with the reason) when GL 3.3 core is not there
//   gl->MakeCurrent();                                before any GL call for this window
#pragma once

#include <memory>
#include <string>

// As SDL declares them, so that holding a context needs no SDL header.
typedef struct SDL_Window SDL_Window;
typedef void* SDL_GLContext;

namespace hb {

class GlContext {
 public:
  // Asks SDL for a core 3.3 context with a depth buffer on the windows made next.
  static void PrepareWindow();
  static std::unique_ptr<GlContext> Create(SDL_Window* window, std::string* error = nullptr);
  ~GlContext();
  GlContext(const GlContext&) = delete;
  GlContext& operator=(const GlContext&) = delete;

  void MakeCurrent() const;
  SDL_Window* Window() const { return window_; }
  SDL_GLContext Handle() const { return context_; }
  // "OpenGL <version> (<renderer>)", as the start-up log line gives it.
  const std::string& Description() const { return description_; }

 private:
  GlContext(SDL_Window* window, SDL_GLContext context);

  SDL_Window* window_;
  SDL_GLContext context_;
  std::string description_;
};

}  // namespace hb
