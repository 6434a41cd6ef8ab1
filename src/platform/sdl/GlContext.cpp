/*
 * Wraps an OpenGL context on a window the caller keeps owning. Create passes the raw context to
 * the constructor, which makes it current, since both the description and the version check query
 * the current context.
 */
#include "platform/sdl/GlContext.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include "platform/io/Log.h"

namespace hb {

void GlContext::PrepareWindow() {
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
  // Anti-aliasing is the renderer's own multisampled target, switched with the quality level.
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);
}

std::unique_ptr<GlContext> GlContext::Create(SDL_Window* window, std::string* error) {
  auto fail = [&](std::string why) -> std::unique_ptr<GlContext> {
    // A caller that passes no error pointer still gets null, just without the reason.
    if (error != nullptr) *error = std::move(why);
    return nullptr;
  };
  if (window == nullptr) return fail("no window for an OpenGL context");
  SDL_GLContext context = SDL_GL_CreateContext(window);
  if (context == nullptr) return fail(std::string("no OpenGL 3.3 core context: ") + SDL_GetError());
  // Owned from here on, so the early return below also deletes the context.
  std::unique_ptr<GlContext> gl(new GlContext(window, context));
  // epoxy gives ten times the major version plus the minor: 3.2 reads as 32 and fails, 4.6 as 46
  // and passes.
  if (epoxy_gl_version() < 33) return fail("the OpenGL context is older than 3.3: " + gl->description_);
  return gl;
}

GlContext::GlContext(SDL_Window* window, SDL_GLContext context) : window_(window), context_(context) {
  SDL_GL_MakeCurrent(window_, context_);
  auto text = [](GLenum name) {
    const auto* s = reinterpret_cast<const char*>(glGetString(name));
    // glGetString may return null, which std::string must not be built from.
    return std::string(s != nullptr ? s : "?");
  };
  description_ = "OpenGL " + text(GL_VERSION) + " (" + text(GL_RENDERER) + ")";
}

GlContext::~GlContext() { SDL_GL_DeleteContext(context_); }

void GlContext::MakeCurrent() const {
  // Compares the context alone, skipping a redundant switch.
  if (SDL_GL_GetCurrentContext() != context_) SDL_GL_MakeCurrent(window_, context_);
}

}  // namespace hb
