#include "platform/sdl/GlRenderer.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include <epoxy/gl.h>

#include "platform/sdl/GlOffset.h"
#include "platform/sdl/WorldLighting.h"

namespace hb {
namespace {

// --- shaders --------------------------------------------------------------------------------------

// What a world program does: the bits of its index among GlRenderer's world programs.
constexpr unsigned kTextured = 1;       // reads its texture (else the vertex colour alone)
constexpr unsigned kLit = 2;            // lit (else every surface as authored)
constexpr unsigned kVertexNormals = 4;  // lit by the mesh's normals (else by its faces')
constexpr unsigned kMixedNormals = 8;   // the mesh's normals where it has them, its faces' elsewhere
constexpr unsigned kCutout = 16;        // drops what is nearly transparent (blended draws)

// The light never changes, so the shaders have it as constants: a software rasteriser reads a
// uniform afresh for every block of pixels, lane by lane. With them, the fog at a distance from
// the eye.
std::string LightingSource() {
  auto number = [](float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", v);
    std::string s = text;
    return s.find_first_of(".e") == std::string::npos ? s + ".0" : s;
  };
  auto vec3 = [&](const char* name, Vec3 v) {
    return "const vec3 " + std::string(name) + " = vec3(" + number(v.x) + ", " + number(v.y) + ", " + number(v.z) +
           ");\n";
  };
  auto scalar = [&](const char* name, float v) {
    return "const float " + std::string(name) + " = " + number(v) + ";\n";
  };
  return vec3("kToSun", WorldLighting::ToSun()) + vec3("kSunColor", WorldLighting::kSunColor) +
         vec3("kAmbient", WorldLighting::kAmbient) + vec3("kRimColor", WorldLighting::kRimColor) +
         scalar("kFogStart", WorldLighting::kFogStart) + scalar("kFogEnd", WorldLighting::kFogEnd) +
         scalar("kFogMax", WorldLighting::kFogMax) +
         "float Fog(float distance) {\n"
         "  return clamp((distance - kFogStart) / (kFogEnd - kFogStart), 0.0, 1.0) * kFogMax;\n"
         "}\n";
}

// World surfaces. Positions are the engine's (left-handed: x right, y up, z forward); the
// view-projection takes care of GL's conventions. A mesh's vertex normals, where it has them, are
// carried to the world by the model's cofactor matrix (right under any scale, mirrored or not);
// a box face's normal, and a mesh's where its normal is zero, comes from the screen-space
// derivatives of its position (those of the way to the eye, the same up to sign), exact for flat
// faces. vLit: 0 drawn as authored, 1 lit, 2 lit and seen from both sides (a back face turns its
// normal to the eye). The way to the eye and the fog's colour come from the vertices, so that the
// pixels read no uniform (see LightingSource).
//
// One program per combination of what a draw needs (the feature bits above), chosen by the defines in
// front of this source: a software rasteriser runs both sides of every branch, so a texture read
// or a light a draw does not use would otherwise be paid for by every pixel it covers.
constexpr const char* kWorldFragment = R"(
in vec3 vToEye;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
flat in float vLit;
flat in vec3 vFog;
uniform sampler2D uTexture;
out vec4 oColor;
void main() {
#if TEXTURED
  vec4 base = texture(uTexture, vUv) * vColor;
#else
  vec4 base = vColor;
#endif
#if CUTOUT
  if (base.a < 0.004) discard;
#endif
  vec3 c = base.rgb;
  vec3 toEye = vToEye;
  float distance = length(toEye);
#if LIT
  {
#if NORMALS == 1
    vec3 n = normalize(vNormal);
#elif NORMALS == 2
    vec3 n = dot(vNormal, vNormal) > 1e-6 ? normalize(vNormal) : normalize(cross(dFdy(vToEye), dFdx(vToEye)));
#else
    vec3 n = normalize(cross(dFdy(vToEye), dFdx(vToEye)));
#endif
    if (vLit > 1.5 && dot(n, toEye) < 0.0) n = -n;
    float sun = max(dot(n, kToSun), 0.0);
    // The rim lights the edges of upright faces; floors and tops seen at a grazing angle keep their colour.
    float edge = 1.0 - max(dot(n, toEye / distance), 0.0);
    float rim = edge * edge * edge * (1.0 - abs(n.y));
    c = c * (kAmbient + kSunColor * sun) + kRimColor * rim;
  }
#endif
  float f = Fog(distance);
#if CUTOUT
  oColor = vec4(mix(c, vFog, f), base.a);
#else
  // Opaque whatever its texture: the sky shows only where nothing was drawn.
  oColor = vec4(mix(c, vFog, f), 1.0);
#endif
}
)";

// A line of the defines shader sources are built with.
std::string Define(const char* name, const std::string& value) {
  return "#define " + std::string(name) + " " + value + "\n";
}
std::string Define(const char* name, int value) { return Define(name, std::to_string(value)); }

// The defines that pick a world program's features, in front of kWorldFragment.
std::string WorldFragmentSource(unsigned features) {
  const int normals = features & kVertexNormals ? 1 : features & kMixedNormals ? 2 : 0;
  return "#version 330 core\n" + Define("TEXTURED", features & kTextured ? 1 : 0) +
         Define("CUTOUT", features & kCutout ? 1 : 0) + Define("LIT", features & kLit ? 1 : 0) +
         Define("NORMALS", normals) + LightingSource() + kWorldFragment;
}

// Boxes and quads have no normal or colour arrays: those read as zero (a flat face) and white.
constexpr const char* kInstanceVertex = R"(
#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 iRow0;  // the model's rows: an affine map needs three
layout(location = 4) in vec4 iRow1;
layout(location = 5) in vec4 iRow2;
layout(location = 7) in vec4 iColor;
layout(location = 8) in float iLit;
layout(location = 9) in vec4 aColor;
uniform mat4 uViewProjection;
uniform vec3 uEye;
uniform vec3 uFog;
out vec3 vToEye;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
flat out float vLit;
flat out vec3 vFog;
void main() {
  vec4 p = vec4(aPosition, 1.0);
  vec4 world = vec4(dot(iRow0, p), dot(iRow1, p), dot(iRow2, p), 1.0);
  vec3 a = vec3(iRow0.x, iRow1.x, iRow2.x), b = vec3(iRow0.y, iRow1.y, iRow2.y), c = vec3(iRow0.z, iRow1.z, iRow2.z);
  vNormal = mat3(cross(b, c), cross(c, a), cross(a, b)) * aNormal * sign(dot(a, cross(b, c)));
  vToEye = uEye - world.xyz;
  vUv = aUv;
  vColor = iColor * aColor;
  vLit = iLit;
  vFog = uFog;
  gl_Position = uViewProjection * world;
}
)";

constexpr const char* kQuadVertex = R"(
#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec2 aUv;
layout(location = 7) in vec4 aColor;
uniform mat4 uViewProjection;
uniform vec3 uEye;
uniform vec3 uFog;
out vec3 vToEye;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
flat out float vLit;
flat out vec3 vFog;
void main() {
  vToEye = uEye - aPosition;
  vNormal = vec3(0.0);
  vUv = aUv;
  vColor = aColor;
  vLit = 0.0;
  vFog = uFog;
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// The UI: window pixels, a texture (white for plain fills) times the vertex colour, and rounded
// corners cut by the distance to a rounded rectangle, a pixel wide soft edge.
constexpr const char* kUiVertex = R"(
#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aLocal;
layout(location = 4) in vec3 aShape;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
out vec2 vLocal;
out vec3 vShape;
void main() {
  vUv = aUv;
  vColor = aColor;
  vLocal = aLocal;
  vShape = aShape;
  gl_Position = vec4(aPosition.x / uScreen.x * 2.0 - 1.0, 1.0 - aPosition.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

constexpr const char* kUiFragment = R"(
#version 330 core
in vec2 vUv;
in vec4 vColor;
in vec2 vLocal;
in vec3 vShape;
uniform sampler2D uTexture;
out vec4 oColor;
void main() {
  vec4 c = texture(uTexture, vUv) * vColor;
  float radius = vShape.z;
  if (radius > 0.0) {
    vec2 q = abs(vLocal) - vShape.xy + vec2(radius);
    float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - radius;
    c.a *= clamp(0.5 - d, 0.0, 1.0);
  }
  oColor = c;
}
)";

constexpr const char* kFullScreenVertex = R"(
#version 330 core
out vec2 vUv;
void main() {
  vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2);
  vUv = p;
  gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Bloom: the parts brighter than a threshold, downsampled; then blurred; then added.
constexpr const char* kBrightFragment = R"(
#version 330 core
in vec2 vUv;
uniform sampler2D uTexture;
uniform vec2 uExtra;  // a quarter of the block each pixel covers: the four taps spread over it
out vec4 oColor;
void main() {
  vec3 c = (texture(uTexture, vUv + uExtra * vec2(-1.0, -1.0)).rgb + texture(uTexture, vUv + uExtra * vec2(1.0, -1.0)).rgb +
            texture(uTexture, vUv + uExtra * vec2(-1.0, 1.0)).rgb + texture(uTexture, vUv + uExtra * vec2(1.0, 1.0)).rgb) * 0.25;
  float brightness = dot(c, vec3(0.2126, 0.7152, 0.0722));
  float keep = clamp((brightness - 0.75) / 0.25, 0.0, 1.0);
  oColor = vec4(c * keep, 1.0);
}
)";

// A Gaussian blur in one pass: five taps each way, each tap placed between two texels so that the
// filtering reads both (nine texels each way), the same as a pass across and a pass down, without
// the second pass's wait for the first.
constexpr const char* kBlurFragment = R"(
#version 330 core
in vec2 vUv;
uniform sampler2D uTexture;
uniform vec2 uExtra;  // one texel
out vec4 oColor;
const float kOffsets[5] = float[5](-3.231, -1.385, 0.0, 1.385, 3.231);
const float kWeights[5] = float[5](0.070, 0.316, 0.227, 0.316, 0.070);
void main() {
  vec3 c = vec3(0.0);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 5; ++x)
      c += texture(uTexture, vUv + uExtra * vec2(kOffsets[x], kOffsets[y])).rgb * (kWeights[x] * kWeights[y]);
  oColor = vec4(c, 1.0);
}
)";

// The world's frame to the default framebuffer: resolved where it is multisampled, with the sky
// behind it and its glow added where it has them. SAMPLES (0: a plain texture), GLOW and SKY are
// defined in front (CompositeDefines); a multisampled frame is resolved only here, on its way out.
//
// The sky: each pixel's view direction picks its colour by height above the horizon, the fog's
// colour there turning to the sky's overhead, and below the horizon the ground, a plain at the
// ground's height (vDepth under the eye; none when 0) fogged like a surface. The direction is
// linear across the screen, so the vertices work it out and the pixels read no uniform.
constexpr const char* kCompositeVertex = R"(
out vec2 vUv;
#if SKY
uniform vec2 uOutput;    // pixels
uniform vec4 uViewport;  // the world's: its corner from the output's bottom left, and its size
uniform vec3 uForward, uRight, uUp;
uniform vec3 uFog, uSkyTop, uGround;
uniform float uDepth;
out vec3 vDirection;
flat out vec3 vFog, vSkyTop, vGround;
flat out float vDepth;
#endif
void main() {
  vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2);
  vUv = p;
  gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
#if SKY
  vec2 v = (p * uOutput - uViewport.xy) / uViewport.zw * 2.0 - 1.0;
  vDirection = uForward + uRight * v.x + uUp * v.y;
  vFog = uFog;
  vSkyTop = uSkyTop;
  vGround = uGround;
  vDepth = uDepth;
#endif
}
)";

constexpr const char* kCompositeFragment = R"(
in vec2 vUv;
#if SAMPLES > 0
uniform sampler2DMS uTexture;
#else
uniform sampler2D uTexture;
#endif
uniform sampler2D uBloom;
#if SKY
in vec3 vDirection;
flat in vec3 vFog, vSkyTop, vGround;
flat in float vDepth;
vec3 Sky(vec3 d) {
  float reach = length(d);
  float high = clamp(d.y / reach, 0.0, 1.0);
  vec3 c = mix(vFog, vSkyTop, smoothstep(0.0, 0.5, high));
  // A warm haze along the horizon.
  float haze = max(1.0 - high * 7.0, 0.0);
  c += vec3(0.10, 0.05, 0.02) * (haze * haze);
  if (vDepth > 0.0 && d.y < 0.0) {
    // Level with the eye the plain is infinitely far: all fog.
    float distance = d.y < -1e-6 ? vDepth * reach / -d.y : kFogEnd;
    c = mix(vGround, vFog, Fog(distance));
  }
  return c;
}
#endif
out vec4 oColor;
void main() {
#if SAMPLES > 0
  ivec2 p = ivec2(gl_FragCoord.xy);
  vec4 world = (SAMPLE_SUM) / float(SAMPLES);
#else
  vec4 world = texture(uTexture, vUv);
#endif
#if SKY
  // The world over its sky: what it leaves uncovered (its alpha short of one) is sky.
  vec3 c = world.rgb + Sky(vDirection) * (1.0 - world.a);
#else
  vec3 c = world.rgb;
#endif
#if GLOW
  c += texture(uBloom, vUv).rgb * kGlowStrength;
#endif
  oColor = vec4(c, 1.0);
}
)";

// The bright pass reading the multisampled frame itself: one sample of each of four pixels.
// After the glow's divisor (BrightMultisampleSource).
constexpr const char* kBrightMultisampleFragment = R"(
uniform sampler2DMS uTexture;
out vec4 oColor;
void main() {
  ivec2 p = ivec2(gl_FragCoord.xy) * kDivisor;
  const int a = kDivisor / 4, b = kDivisor * 3 / 4;  // the centres of the block's four quarters
  vec3 c = (texelFetch(uTexture, p + ivec2(a, a), 0).rgb + texelFetch(uTexture, p + ivec2(b, a), 0).rgb +
            texelFetch(uTexture, p + ivec2(a, b), 0).rgb + texelFetch(uTexture, p + ivec2(b, b), 0).rgb) * 0.25;
  float brightness = dot(c, vec3(0.2126, 0.7152, 0.0722));
  float keep = clamp((brightness - 0.75) / 0.25, 0.0, 1.0);
  oColor = vec4(c * keep, 1.0);
}
)";

constexpr float kBloomStrength = 0.45f;
// The glow is worked out at an eighth of the frame's size each way: a soft glow loses nothing
// there, and its two passes cost a sixty-fourth of the frame's pixels.
constexpr int kBloomDivisor = 8;

// The defines of a composite program, in front of both its sources. Every sample is read in one
// sum, not a loop, which a software rasteriser pays for with its lanes' bookkeeping at every turn.
std::string CompositeDefines(int samples, bool glow, bool sky) {
  std::string sum;
  for (int i = 0; i < samples; ++i)
    sum += (i > 0 ? " + " : "") + std::string("texelFetch(uTexture, p, ") + std::to_string(i) + ")";
  return "#version 330 core\n" + Define("SAMPLES", samples) + Define("SAMPLE_SUM", sum) + Define("GLOW", glow ? 1 : 0) +
         Define("SKY", sky ? 1 : 0) + LightingSource() + "const float kGlowStrength = " +
         std::to_string(kBloomStrength) + ";\n";
}

std::string BrightMultisampleSource() {
  return "#version 330 core\nconst int kDivisor = " + std::to_string(kBloomDivisor) + ";\n" +
         kBrightMultisampleFragment;
}

unsigned Compile(GLenum kind, const char* source) {
  GLuint shader = glCreateShader(kind);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    glDeleteShader(shader);
    throw std::runtime_error(std::string("a shader did not compile: ") + log);
  }
  return shader;
}

// --- meshes ---------------------------------------------------------------------------------------

struct MeshVertex {
  float x, y, z, u, v;
};

// The unit box as six faces of four corners, each wound so that cross(b - a, c - b) points into
// the box (front faces then come out counter-clockwise on the screen), followed by the unit quad
// facing -z.
void BuildMeshes(std::vector<MeshVertex>& vertices, std::vector<unsigned short>& indices) {
  struct Face {
    Vec3 normal, u, v;
  };
  const Face faces[6] = {{{0, 0, -1}, {1, 0, 0}, {0, 1, 0}}, {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}},
                         {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},  {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
                         {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}}};
  auto add = [&](Vec3 centre, Vec3 u, Vec3 v) {
    auto base = static_cast<unsigned short>(vertices.size());
    const float corner[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    const float uv[4][2] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    for (int k = 0; k < 4; ++k) {
      Vec3 p = centre + u * (0.5f * corner[k][0]) + v * (0.5f * corner[k][1]);
      vertices.push_back({p.x, p.y, p.z, uv[k][0], uv[k][1]});
    }
    for (unsigned short i : {0, 1, 2, 0, 2, 3}) indices.push_back(static_cast<unsigned short>(base + i));
  };
  for (const Face& f : faces) add(f.normal * 0.5f, f.u, f.v);
  add({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
}
constexpr int kBoxIndexCount = kBoxTriangles * 3;
constexpr int kQuadIndexOffset = kBoxIndexCount;

void VertexAttribute(GLuint location, GLint size, GLsizei stride, std::size_t offset, GLuint divisor = 0,
                     GLenum type = GL_FLOAT) {
  glEnableVertexAttribArray(location);
  glVertexAttribPointer(location, size, type, GL_FALSE, stride, GlOffset(offset));
  glVertexAttribDivisor(location, divisor);
}

// One instance as the instance buffer holds it.
struct InstanceData {
  float rows[12];  // the model matrix's first three rows
  float color[4];
  float lit;
};

}  // namespace

GlRenderer::Program GlRenderer::Link(const char* vertex, const char* fragment) {
  Program p;
  GLuint vs = Compile(GL_VERTEX_SHADER, vertex), fs = 0;
  try {
    fs = Compile(GL_FRAGMENT_SHADER, fragment);
  } catch (...) {
    glDeleteShader(vs);
    throw;
  }
  p.id = glCreateProgram();
  glAttachShader(p.id, vs);
  glAttachShader(p.id, fs);
  glLinkProgram(p.id);
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(p.id, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetProgramInfoLog(p.id, sizeof log, nullptr, log);
    glDeleteProgram(p.id);
    throw std::runtime_error(std::string("a shader program did not link: ") + log);
  }
  p.viewProjection = glGetUniformLocation(p.id, "uViewProjection");
  p.eye = glGetUniformLocation(p.id, "uEye");
  p.fog = glGetUniformLocation(p.id, "uFog");
  p.texture = glGetUniformLocation(p.id, "uTexture");
  p.screen = glGetUniformLocation(p.id, "uScreen");
  p.extra = glGetUniformLocation(p.id, "uExtra");
  glUseProgram(p.id);
  glUniform1i(p.texture, 0);
  return p;
}

GlRenderer::GlRenderer() {
  // Sprites, shadows and particles: pictures, unlit, blended.
  worldQuads_ = Link(kQuadVertex, WorldFragmentSource(kTextured | kCutout).c_str());
  ui_ = Link(kUiVertex, kUiFragment);
  bright_ = Link(kFullScreenVertex, kBrightFragment);
  blur_ = Link(kFullScreenVertex, kBlurFragment);
  brightMultisample_ = Link(kFullScreenVertex, BrightMultisampleSource().c_str());

  std::vector<MeshVertex> vertices;
  std::vector<unsigned short> indices;
  BuildMeshes(vertices, indices);
  glGenVertexArrays(1, &boxVao_);
  glBindVertexArray(boxVao_);
  glGenBuffers(1, &boxVertices_);
  glBindBuffer(GL_ARRAY_BUFFER, boxVertices_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(MeshVertex)), vertices.data(),
               GL_STATIC_DRAW);
  VertexAttribute(0, 3, sizeof(MeshVertex), offsetof(MeshVertex, x));
  VertexAttribute(2, 2, sizeof(MeshVertex), offsetof(MeshVertex, u));
  glGenBuffers(1, &boxIndices_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, boxIndices_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(unsigned short)),
               indices.data(), GL_STATIC_DRAW);
  glGenBuffers(1, &instanceBuffer_);

  glGenVertexArrays(1, &quadVao_);
  glBindVertexArray(quadVao_);
  glGenBuffers(1, &quadVertices_);
  glBindBuffer(GL_ARRAY_BUFFER, quadVertices_);
  VertexAttribute(0, 3, sizeof(WorldVertex), offsetof(WorldVertex, x));
  VertexAttribute(2, 2, sizeof(WorldVertex), offsetof(WorldVertex, u));
  VertexAttribute(7, 4, sizeof(WorldVertex), offsetof(WorldVertex, r));
  glGenBuffers(1, &quadIndices_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIndices_);

  glGenVertexArrays(1, &uiVao_);
  glBindVertexArray(uiVao_);
  glGenBuffers(1, &uiVertices_);
  glBindBuffer(GL_ARRAY_BUFFER, uiVertices_);
  VertexAttribute(0, 2, sizeof(UiVertex), offsetof(UiVertex, x));
  VertexAttribute(1, 2, sizeof(UiVertex), offsetof(UiVertex, u));
  VertexAttribute(2, 4, sizeof(UiVertex), offsetof(UiVertex, r));
  VertexAttribute(3, 2, sizeof(UiVertex), offsetof(UiVertex, localX));
  VertexAttribute(4, 3, sizeof(UiVertex), offsetof(UiVertex, halfWidth));
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIndices_);
  EnsureQuadIndices(1024);

  glGenVertexArrays(1, &emptyVao_);
  glBindVertexArray(0);
}

GlRenderer::~GlRenderer() {
  for (Target* t : {&scene_, &bloomA_, &bloomB_}) DropTarget(*t);
  for (const Program& p : worldPrograms_)
    if (p.id != 0) glDeleteProgram(p.id);
  for (const auto& [key, p] : composites_) glDeleteProgram(p.id);
  for (const Program* p : {&worldQuads_, &ui_, &bright_, &blur_, &brightMultisample_})
    glDeleteProgram(p->id);
  GLuint buffers[] = {boxVertices_, boxIndices_, instanceBuffer_, quadVertices_, uiVertices_, quadIndices_};
  glDeleteBuffers(6, buffers);
  GLuint arrays[] = {boxVao_, quadVao_, uiVao_, emptyVao_};
  glDeleteVertexArrays(4, arrays);
}

void GlRenderer::EnsureQuadIndices(int quads) {
  if (quads <= quadIndexCapacity_) return;
  int capacity = std::max(quads, quadIndexCapacity_ * 2);
  std::vector<unsigned> indices;
  indices.reserve(static_cast<std::size_t>(capacity) * 6);
  for (int q = 0; q < capacity; ++q)
    for (unsigned i : {0u, 1u, 2u, 0u, 2u, 3u}) indices.push_back(static_cast<unsigned>(q) * 4 + i);
  // The index buffer is bound to both quad vertex arrays; binding it to one binds it there only.
  for (GLuint vao : {quadVao_, uiVao_}) {
    glBindVertexArray(vao);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIndices_);
  }
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(unsigned)), indices.data(),
               GL_STATIC_DRAW);
  quadIndexCapacity_ = capacity;
}

void GlRenderer::MakeTarget(Target& t, int width, int height, int samples, bool withDepth) {
  if (t.framebuffer != 0 && t.width == width && t.height == height && t.samples == samples) return;
  DropTarget(t);
  t.width = width, t.height = height, t.samples = samples;
  glGenFramebuffers(1, &t.framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, t.framebuffer);
  glGenTextures(1, &t.color);
  if (samples > 1) {
    glBindTexture(GL_TEXTURE_2D_MULTISAMPLE, t.color);
    glTexImage2DMultisample(GL_TEXTURE_2D_MULTISAMPLE, samples, GL_RGBA8, width, height, GL_TRUE);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D_MULTISAMPLE, t.color, 0);
  } else {
    glBindTexture(GL_TEXTURE_2D, t.color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
  }
  if (withDepth) {
    glGenRenderbuffers(1, &t.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
  }
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
    throw std::runtime_error("the renderer's frame target is incomplete");
}

void GlRenderer::DropTarget(Target& t) {
  if (t.framebuffer == 0) return;
  glDeleteFramebuffers(1, &t.framebuffer);
  glDeleteTextures(1, &t.color);
  if (t.depth != 0) glDeleteRenderbuffers(1, &t.depth);
  t = {};
}

void GlRenderer::BeginFrame(const FrameTarget& target) {
  width_ = std::max(target.width, 1);
  height_ = std::max(target.height, 1);
  GLint maxSamples = 1;
  glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
  samplesInUse_ = std::clamp(target.samples, 0, static_cast<int>(maxSamples));
  if (samplesInUse_ == 1) samplesInUse_ = 0;
  offscreenTarget_ = samplesInUse_ > 1 || target.bloom || target.sky;
  worldResolved_ = false;
  bloomReady_ = false;
  sky_.reset();
  if (offscreenTarget_) {
    MakeTarget(scene_, width_, height_, samplesInUse_, true);
    glBindFramebuffer(GL_FRAMEBUFFER, scene_.framebuffer);
  } else {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
  }
  glDisable(GL_SCISSOR_TEST);
  glViewport(0, 0, width_, height_);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glDepthMask(GL_TRUE);
  glClearColor(0, 0, 0, 1);
  glClearDepth(1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void GlRenderer::SetViewport(Rect a) {
  glViewport(static_cast<GLint>(a.x), static_cast<GLint>(height_ - a.y - a.height), static_cast<GLsizei>(a.width),
             static_cast<GLsizei>(a.height));
}

void GlRenderer::Clear(Rect a, Color c) {
  glEnable(GL_SCISSOR_TEST);
  glScissor(static_cast<GLint>(a.x), static_cast<GLint>(height_ - a.y - a.height), static_cast<GLsizei>(a.width),
            static_cast<GLsizei>(a.height));
  glClearColor(c.r, c.g, c.b, c.a);
  // The colour alone: a software rasteriser clears part of a buffer by drawing over it, and the
  // depth is cleared already.
  glClear(GL_COLOR_BUFFER_BIT);
  glDisable(GL_SCISSOR_TEST);
}

void GlRenderer::DrawWorld(const WorldDrawList& world, const WorldView& view) {
  if (view.skyTop && offscreenTarget_) {
    sky_ = view;
    Clear(view.viewport, {0, 0, 0, 0});
  }
  SetViewport(view.viewport);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glActiveTexture(GL_TEXTURE0);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  DrawInstances(world.opaque, view, false, world.broadOpaque);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  DrawInstances(world.transparent, view, true, 0);
  DrawQuads(world, view);
  glDepthMask(GL_TRUE);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glViewport(0, 0, width_, height_);
}

const GlRenderer::Program& GlRenderer::WorldProgram(unsigned features) {
  Program& p = worldPrograms_.at(features);
  if (p.id == 0) p = Link(kInstanceVertex, WorldFragmentSource(features).c_str());
  return p;
}

const GlRenderer::Program& GlRenderer::CompositeProgram(int samples, bool glow, bool sky) {
  auto [it, added] = composites_.try_emplace(samples * 4 + (glow ? 2 : 0) + (sky ? 1 : 0));
  if (added) {
    const std::string defines = CompositeDefines(samples, glow, sky);
    it->second = Link((defines + kCompositeVertex).c_str(), (defines + kCompositeFragment).c_str());
    glUniform1i(glGetUniformLocation(it->second.id, "uBloom"), 1);
  }
  return it->second;
}

void GlRenderer::UseWorldProgram(const Program& p, const WorldView& view) {
  glUseProgram(p.id);
  glUniformMatrix4fv(p.viewProjection, 1, GL_FALSE, view.viewProjection.data());
  glUniform3f(p.eye, view.eye.x, view.eye.y, view.eye.z);
  glUniform3f(p.fog, view.fog.r, view.fog.g, view.fog.b);
}

void GlRenderer::SetSkyUniforms(const Program& p, const WorldView& view) {
  auto vec3 = [&](const char* name, Vec3 v) { glUniform3f(glGetUniformLocation(p.id, name), v.x, v.y, v.z); };
  auto color = [&](const char* name, Color c) { vec3(name, {c.r, c.g, c.b}); };
  const Rect& a = view.viewport;
  glUniform2f(glGetUniformLocation(p.id, "uOutput"), static_cast<float>(width_), static_cast<float>(height_));
  glUniform4f(glGetUniformLocation(p.id, "uViewport"), a.x, static_cast<float>(height_) - a.y - a.height, a.width,
              a.height);
  vec3("uForward", view.forward);
  vec3("uRight", view.right);
  vec3("uUp", view.up);
  color("uFog", view.fog);
  color("uSkyTop", *view.skyTop);
  // The plain shows where there is one under the eye, else the sky goes on down.
  const bool ground = view.ground && view.eye.y > view.groundHeight;
  color("uGround", ground ? *view.ground : view.fog);
  glUniform1f(glGetUniformLocation(p.id, "uDepth"), ground ? view.eye.y - view.groundHeight : 0.0f);
}

// Instances are drawn in runs of the same mesh, winding, texture and lighting; the opaque list
// arrives grouped that way, the transparent one in its far-to-near order.
void GlRenderer::DrawInstances(const std::vector<MeshInstance>& instances, const WorldView& view, bool sortedBlend,
                               std::size_t broad) {
  if (instances.empty()) return;
  std::vector<InstanceData> data(instances.size());
  for (std::size_t i = 0; i < instances.size(); ++i) {
    const MeshInstance& m = instances[i];
    for (int row = 0; row < 3; ++row)
      for (int column = 0; column < 4; ++column)
        data[i].rows[row * 4 + column] = m.model[static_cast<std::size_t>(column) * 4 + row];
    data[i].color[0] = m.color.r, data[i].color[1] = m.color.g, data[i].color[2] = m.color.b,
    data[i].color[3] = m.color.a;
    data[i].lit = !m.lit ? 0.0f : m.doubleSided ? 2.0f : 1.0f;
  }
  // What the built-in meshes, which have no such arrays, read: no normal, white.
  glVertexAttrib3f(1, 0, 0, 0);
  glVertexAttrib4f(9, 1, 1, 1, 1);
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(InstanceData)), data.data(),
               GL_STREAM_DRAW);
  // A software rasteriser starts on what it has been given only when it is flushed, and the
  // vertices are shaded and binned on this thread: one flush once the broad surfaces are in (or,
  // with none, half the opaque world's triangles) lets it rasterise those while the rest is
  // submitted. More flushes cost more than they win.
  int triangles = 0, submitted = 0;
  bool flushed = sortedBlend;
  for (const MeshInstance& m : instances) triangles += m.Triangles();
  const bool broadFirst = broad > 0 && broad < instances.size();
  std::size_t start = 0;
  while (start < instances.size()) {
    const MeshInstance& first = instances[start];
    std::size_t end = start + 1;
    while (end < instances.size() && first.SameRun(instances[end])) ++end;
    const bool custom = first.kind == MeshKind::Custom;
    if (custom && (first.vertexArray == 0 || first.indexCount <= 0)) {
      start = end;
      continue;
    }
    glBindVertexArray(custom ? first.vertexArray : boxVao_);
    const std::size_t base = start * sizeof(InstanceData);
    for (GLuint row = 0; row < 3; ++row)
      VertexAttribute(3 + row, 4, sizeof(InstanceData), base + offsetof(InstanceData, rows) + row * 4 * sizeof(float),
                      1);
    VertexAttribute(7, 4, sizeof(InstanceData), base + offsetof(InstanceData, color), 1);
    VertexAttribute(8, 1, sizeof(InstanceData), base + offsetof(InstanceData, lit), 1);
    // Opaque surfaces never discard, so the depth test can skip what they hide before shading it.
    unsigned features = (first.textured ? kTextured : 0) | (sortedBlend ? kCutout : 0);
    if (view.shading && first.lit)
      features |= kLit | (!custom || first.normals == MeshNormals::Faces ? 0
                          : first.normals == MeshNormals::Vertices       ? kVertexNormals
                                                                         : kMixedNormals);
    UseWorldProgram(WorldProgram(features), view);
    glBindTexture(GL_TEXTURE_2D, first.texture);
    const bool quad = first.kind == MeshKind::Quad;
    // Quads (and double-sided meshes) are seen from both sides; a box shows its outside only.
    if (quad || (custom && first.doubleSided))
      glDisable(GL_CULL_FACE);
    else
      glEnable(GL_CULL_FACE);
    glFrontFace(first.mirrored ? GL_CW : GL_CCW);
    if (custom)
      glDrawElementsInstanced(GL_TRIANGLES, first.indexCount, GL_UNSIGNED_INT, nullptr,
                              static_cast<GLsizei>(end - start));
    else
      glDrawElementsInstanced(GL_TRIANGLES, quad ? 6 : kBoxIndexCount, GL_UNSIGNED_SHORT,
                              GlOffset((quad ? kQuadIndexOffset : 0) * sizeof(unsigned short)),
                              static_cast<GLsizei>(end - start));
    for (std::size_t i = start; i < end; ++i) submitted += instances[i].Triangles();
    if (!flushed && (broadFirst ? end >= broad : 2 * submitted >= triangles)) {
      glFlush();
      flushed = true;
    }
    start = end;
  }
  glFrontFace(GL_CCW);
  glBindVertexArray(0);
}

void GlRenderer::DrawQuads(const WorldDrawList& world, const WorldView& view) {
  if (world.quads.empty()) return;
  glDisable(GL_CULL_FACE);
  UseWorldProgram(worldQuads_, view);
  EnsureQuadIndices(static_cast<int>(world.quads.size() / 4));
  glBindVertexArray(quadVao_);
  glBindBuffer(GL_ARRAY_BUFFER, quadVertices_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(world.quads.size() * sizeof(WorldVertex)), world.quads.data(),
               GL_STREAM_DRAW);
  for (const WorldBatch& batch : world.batches) {
    if (batch.blend == Blend::Additive)
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
    else
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glBindTexture(GL_TEXTURE_2D, batch.texture);
    glDrawElements(GL_TRIANGLES, batch.count / 4 * 6, GL_UNSIGNED_INT,
                   GlOffset(static_cast<std::size_t>(batch.first / 4 * 6) * sizeof(unsigned)));
  }
  glBindVertexArray(0);
}

void GlRenderer::FullScreenPass(const Program& program, unsigned texture, int width, int height, bool multisampled) {
  glViewport(0, 0, width, height);
  glUseProgram(program.id);
  glBindTexture(multisampled ? GL_TEXTURE_2D_MULTISAMPLE : GL_TEXTURE_2D, texture);
  glBindVertexArray(emptyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
}

void GlRenderer::Bloom(Rect) {
  if (!offscreenTarget_) return;
  const int w = std::max(1, width_ / kBloomDivisor), h = std::max(1, height_ / kBloomDivisor);
  MakeTarget(bloomA_, w, h, 0, false);
  MakeTarget(bloomB_, w, h, 0, false);
  glDisable(GL_BLEND);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_SCISSOR_TEST);
  glActiveTexture(GL_TEXTURE0);
  glBindFramebuffer(GL_FRAMEBUFFER, bloomA_.framebuffer);
  if (scene_.samples > 1) {
    FullScreenPass(brightMultisample_, scene_.color, w, h, true);
  } else {
    glUseProgram(bright_.id);
    constexpr float kTap = kBloomDivisor / 4.0f;  // source texels from the block's centre
    glUniform2f(bright_.extra, kTap / width_, kTap / height_);
    FullScreenPass(bright_, scene_.color, w, h);
  }
  glUseProgram(blur_.id);
  glBindFramebuffer(GL_FRAMEBUFFER, bloomB_.framebuffer);
  glUniform2f(blur_.extra, 1.0f / w, 1.0f / h);
  FullScreenPass(blur_, bloomA_.color, w, h);
  glBindFramebuffer(GL_FRAMEBUFFER, scene_.framebuffer);
  glViewport(0, 0, width_, height_);
  bloomReady_ = true;
}

// The world drawn into the frame's own target goes to the default framebuffer, resolved, with its
// glow when there is one; the UI is drawn there after it, so it never glows.
void GlRenderer::ResolveWorld() {
  if (!offscreenTarget_ || worldResolved_) return;
  worldResolved_ = true;
  glDisable(GL_BLEND);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_SCISSOR_TEST);
  // Resolved, over its sky and glowing in one pass (each where the frame has it).
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, bloomReady_ ? bloomB_.color : 0);
  glActiveTexture(GL_TEXTURE0);
  const int samples = scene_.samples > 1 ? scene_.samples : 0;
  const Program& composite = CompositeProgram(samples, bloomReady_, sky_.has_value());
  glUseProgram(composite.id);
  if (sky_) SetSkyUniforms(composite, *sky_);
  FullScreenPass(composite, scene_.color, width_, height_, samples > 0);
}

void GlRenderer::DrawUi(const UiDrawList& ui) {
  ResolveWorld();
  if (ui.vertices.empty()) return;
  glViewport(0, 0, width_, height_);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glEnable(GL_SCISSOR_TEST);
  glUseProgram(ui_.id);
  glUniform2f(ui_.screen, static_cast<float>(width_), static_cast<float>(height_));
  glActiveTexture(GL_TEXTURE0);
  EnsureQuadIndices(static_cast<int>(ui.vertices.size() / 4));
  glBindVertexArray(uiVao_);
  glBindBuffer(GL_ARRAY_BUFFER, uiVertices_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(ui.vertices.size() * sizeof(UiVertex)), ui.vertices.data(),
               GL_STREAM_DRAW);
  for (const UiBatch& batch : ui.batches) {
    const Rect& c = batch.clip;
    if (c.width <= 0 || c.height <= 0) continue;
    glScissor(static_cast<GLint>(c.x), static_cast<GLint>(height_ - c.y - c.height), static_cast<GLsizei>(c.width),
              static_cast<GLsizei>(c.height));
    glBindTexture(GL_TEXTURE_2D, batch.texture);
    glDrawElements(GL_TRIANGLES, batch.count / 4 * 6, GL_UNSIGNED_INT,
                   GlOffset(static_cast<std::size_t>(batch.first / 4 * 6) * sizeof(unsigned)));
  }
  glBindVertexArray(0);
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
}

void GlRenderer::EndFrame() {
  ResolveWorld();
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glUseProgram(0);
  drawn_ = true;
}

Texture2D GlRenderer::ReadPixels() const {
  Texture2D image;
  if (!drawn_) return image;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width_) * height_ * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  // GL's rows start at the bottom; a picture's at the top.
  const std::size_t row = static_cast<std::size_t>(width_) * 4;
  for (int y = 0; y < height_ / 2; ++y)
    std::swap_ranges(pixels.begin() + y * row, pixels.begin() + (y + 1) * row,
                     pixels.begin() + (height_ - 1 - y) * row);
  for (std::size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;  // the frame is opaque
  image.SetPixels(width_, height_, std::move(pixels));
  return image;
}

}  // namespace hb
