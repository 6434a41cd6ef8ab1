/*
 * Turns meshes into GL vertex arrays on demand and hands out small copies of their GL names and
 * facts. Entries are keyed by mesh address but hold only a weak reference, so the cache never
 * keeps a mesh alive. Get uploads when the entry is new or belongs to another mesh, and EndFrame
 * deletes the entries whose mesh has died.
 */
#include "platform/sdl/MeshCache.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include <epoxy/gl.h>

#include "platform/sdl/GlOffset.h"

namespace hb {
namespace {

// A vertex as the GL buffer holds it.
struct GpuVertex {
  float position[3];
  float normal[3];
  float uv[2];
  float color[4];
};

void Attribute(GLuint location, GLint size, std::size_t offset) {
  glEnableVertexAttribArray(location);
  glVertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, sizeof(GpuVertex), GlOffset(offset));
  // Divisor 0 advances the attribute per vertex, not per instance.
  glVertexAttribDivisor(location, 0);
}

}  // namespace

MeshCache::~MeshCache() {
  for (auto& [key, entry] : entries_) Drop(entry);
}

void MeshCache::Drop(Entry& entry) {
  if (entry.gl.vertexArray != 0) glDeleteVertexArrays(1, &entry.gl.vertexArray);
  if (entry.gl.vertexBuffer != 0) glDeleteBuffers(1, &entry.gl.vertexBuffer);
  if (entry.indexBuffer != 0) glDeleteBuffers(1, &entry.indexBuffer);
  // Zeroed names make a second Drop harmless and mark the entry as needing an upload.
  entry = {};
}

CachedMesh MeshCache::Get(const std::shared_ptr<const Mesh>& mesh) {
  if (!mesh || mesh->Empty()) return {};
  // A first lookup inserts a blank entry, whose zero vertex array makes it count as stale below.
  Entry& entry = entries_[mesh.get()];
  // The same address may come back for a new mesh after the old one died.
  const bool stale = entry.source.owner_before(mesh) || mesh.owner_before(entry.source) || entry.gl.vertexArray == 0;
  if (!stale) return entry.gl;
  Drop(entry);
  entry.source = mesh;
  std::vector<GpuVertex> vertices;
  vertices.reserve(mesh->Vertices().size());
  float radius = 0;
  std::size_t withNormal = 0;
  for (const MeshVertex& v : mesh->Vertices()) {
    radius = std::max(radius, v.position.Length());
    // A squared length, so normals shorter than about 0.001 count as missing.
    if (Vec3::Dot(v.normal, v.normal) > 1e-6f) ++withNormal;
  }
  for (const MeshVertex& v : mesh->Vertices())
    vertices.push_back({{v.position.x, v.position.y, v.position.z},
                        {v.normal.x, v.normal.y, v.normal.z},
                        {v.uv.x, v.uv.y},
                        {v.color.r, v.color.g, v.color.b, v.color.a}});
  glGenVertexArrays(1, &entry.gl.vertexArray);
  glBindVertexArray(entry.gl.vertexArray);
  glGenBuffers(1, &entry.gl.vertexBuffer);
  glBindBuffer(GL_ARRAY_BUFFER, entry.gl.vertexBuffer);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(GpuVertex)), vertices.data(),
               GL_STATIC_DRAW);
  Attribute(0, 3, offsetof(GpuVertex, position));
  Attribute(1, 3, offsetof(GpuVertex, normal));
  Attribute(2, 2, offsetof(GpuVertex, uv));
  Attribute(9, 4, offsetof(GpuVertex, color));
  glGenBuffers(1, &entry.indexBuffer);
  // The bound vertex array records this binding, so it must still be bound here; the index buffer
  // needs no binding when drawing.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, entry.indexBuffer);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh->Indices().size() * sizeof(std::uint32_t)),
               mesh->Indices().data(), GL_STATIC_DRAW);
  glBindVertexArray(0);
  entry.gl.indexCount = static_cast<int>(mesh->Indices().size());
  entry.gl.doubleSided = mesh->DoubleSided();
  entry.gl.radius = radius;
  // Of 100 vertices, 0 with a normal gives Faces, 100 gives Vertices and 1 to 99 give Mixed.
  entry.gl.normals = withNormal == 0                         ? MeshNormals::Faces
                     : withNormal == mesh->Vertices().size() ? MeshNormals::Vertices
                                                             : MeshNormals::Mixed;
  return entry.gl;
}

void MeshCache::EndFrame() {
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (!it->second.source.expired()) {
      ++it;
      continue;
    }
    // The GL objects must go before the erase, because Entry has no destructor that frees them.
    Drop(it->second);
    it = entries_.erase(it);
  }
}

}  // namespace hb
