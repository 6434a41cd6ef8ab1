// The one renderer: a thin layer over OpenGL 3.3 core holding all of its GL state — shaders,
// meshes, buffers, render targets — and drawing a frame's draw lists (see DrawList) in fixed
// passes:
//
//   renderer.BeginFrame({.width, .height, .samples = 4, .bloom = true, .sky = true});
//                                              clears the output black
//   renderer.Clear(area, colour)               fills a window rectangle (the game area's backdrop)
//   renderer.DrawWorld(world, view)            depth-tested: opaque boxes, quads and meshes instanced
//                                              by mesh and texture, then shadows and sprites
//                                              blended far to near, then particles added; lit per
//                                              pixel, fogged
//   renderer.Bloom(area)                       a light glow of the world's brightest parts
//   renderer.DrawUi(ui)                        the world resolved (with its sky behind it and its
//                                              glow added) into the default framebuffer, then the
//                                              UI over it, in list order, clipped
//   renderer.EndFrame()                        the frame complete in the default framebuffer
//   renderer.ReadPixels()                      what the default framebuffer holds (screenshots)
//
// With samples > 1, bloom or a sky the world is drawn into a target of its own (multisampled
// where asked) and resolved before the UI; otherwise everything goes straight into the default
// framebuffer. A sky fills what no surface covers: the world is drawn over transparent black, so
// that its alpha is how much of each pixel it covers, and the sky is worked out per pixel behind
// it as the frame is resolved, never rasterised for every sample. The caller keeps the GL context
// current; GL state other passes rely on is set by each pass, not assumed.
#pragma once

#include <array>
#include <map>
#include <optional>

#include "platform/scene/Math.h"
#include "platform/scene/Sprite.h"
#include "platform/scene/Texture2D.h"
#include "platform/sdl/DrawList.h"

namespace hb {

struct FrameTarget {
  int width = 1;  // output pixels
  int height = 1;
  int samples = 0;  // multisampling; 0 or 1 for none
  bool bloom = false;
  bool sky = false;  // a view of the frame will have a sky (WorldView::skyTop)
};

struct WorldView {
  std::array<float, 16> viewProjection;  // world to clip, column-major
  Vec3 eye;
  Color fog;  // the backdrop distant surfaces fade into
  bool shading = true;
  Rect viewport;  // window pixels, origin top-left
  // A sky where no surface is (in a frame begun with `sky`): the fog colour at the horizon turning
  // to `skyTop` overhead. The view's directions through the viewport's centre, right edge and top
  // edge (for a perspective view).
  std::optional<Color> skyTop;
  Vec3 forward{0, 0, 1}, right{1, 0, 0}, up{0, 1, 0};
  // Under the sky, a plain at `groundHeight` of this colour, fogged like a surface.
  std::optional<Color> ground;
  float groundHeight = 0;
};

class GlRenderer {
 public:
  GlRenderer();
  ~GlRenderer();
  GlRenderer(const GlRenderer&) = delete;
  GlRenderer& operator=(const GlRenderer&) = delete;

  void BeginFrame(const FrameTarget& target);
  // The colour of an area, before the world is drawn: BeginFrame has cleared the whole depth buffer.
  void Clear(Rect windowArea, Color color);
  void DrawWorld(const WorldDrawList& world, const WorldView& view);
  void Bloom(Rect windowArea);
  void DrawUi(const UiDrawList& ui);
  void EndFrame();
  // The default framebuffer as RGBA rows, top row first; empty before the first frame.
  Texture2D ReadPixels() const;
  int SamplesInUse() const { return samplesInUse_; }

 private:
  struct Program {
    unsigned id = 0;
    int viewProjection = -1, eye = -1, fog = -1, texture = -1, screen = -1, extra = -1;
  };
  static constexpr int kWorldPrograms = 32;  // one per set of feature bits (GlRenderer.cpp)
  struct Target {
    unsigned framebuffer = 0, color = 0, depth = 0;  // the colour a texture, multisampled or not
    int width = 0, height = 0, samples = 0;
  };

  static Program Link(const char* vertex, const char* fragment);
  const Program& WorldProgram(unsigned features);                       // linked on first use
  const Program& CompositeProgram(int samples, bool glow, bool sky);    // likewise
  void UseWorldProgram(const Program& program, const WorldView& view);  // with the view's uniforms set
  void MakeTarget(Target& target, int width, int height, int samples, bool withDepth);
  void DropTarget(Target& target);
  void SetViewport(Rect windowArea);
  // `broad`: how many of the instances, at the start, are broad surfaces (WorldDrawList::broadOpaque).
  void DrawInstances(const std::vector<MeshInstance>& instances, const WorldView& view, bool sortedBlend,
                     std::size_t broad);
  void SetSkyUniforms(const Program& composite, const WorldView& view);
  void DrawQuads(const WorldDrawList& world, const WorldView& view);
  // One triangle over a `width` x `height` viewport of the bound framebuffer, reading `texture`.
  void FullScreenPass(const Program& program, unsigned texture, int width, int height, bool multisampled = false);
  void EnsureQuadIndices(int quads);
  void ResolveWorld();

  std::array<Program, kWorldPrograms> worldPrograms_;  // instanced surfaces
  Program worldQuads_, ui_, bright_, blur_, brightMultisample_;
  std::map<int, Program> composites_;  // by samples (0: none), glow and sky
  unsigned boxVao_ = 0, boxVertices_ = 0, boxIndices_ = 0, instanceBuffer_ = 0;
  unsigned quadVao_ = 0, quadVertices_ = 0;  // world quads (sprites, shadows, particles)
  unsigned uiVao_ = 0, uiVertices_ = 0;
  unsigned quadIndices_ = 0;  // 0 1 2 0 2 3 per quad, shared
  int quadIndexCapacity_ = 0;
  unsigned emptyVao_ = 0;           // full-screen passes make their triangle in the shader
  Target scene_, bloomA_, bloomB_;  // the frame; its bright parts, and those blurred
  bool offscreenTarget_ = false;    // the world is drawn into scene_, not the default framebuffer
  std::optional<WorldView> sky_;    // the view whose sky the resolve draws
  bool bloomReady_ = false;
  bool worldResolved_ = false;
  int width_ = 1, height_ = 1;
  int samplesInUse_ = 0;
  bool drawn_ = false;
};

}  // namespace hb
