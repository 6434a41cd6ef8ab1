// The renderer's GL copies of engine meshes: a Mesh is uploaded (a vertex array with its vertex
// and index buffers) on first use; copies of meshes nobody holds any more are deleted at the end
// of the frame. Lives with its GL context (the context must be current when it is used or
// destroyed).
//
// The vertex array's attributes: 0 position, 1 normal, 2 uv, 9 colour; the renderer binds the
// per-instance attributes itself when it draws.
#pragma once

#include <memory>
#include <unordered_map>

#include "platform/scene/Mesh.h"
#include "platform/sdl/DrawList.h"

namespace hb {

struct CachedMesh {
  unsigned vertexArray = 0;  // GL name; 0 for an empty mesh
  unsigned vertexBuffer = 0;
  int indexCount = 0;
  bool doubleSided = false;
  MeshNormals normals = MeshNormals::Faces;
  float radius = 0;  // of the sphere about the mesh's origin that holds it
};

class MeshCache {
 public:
  MeshCache() = default;
  ~MeshCache();
  MeshCache(const MeshCache&) = delete;
  MeshCache& operator=(const MeshCache&) = delete;

  CachedMesh Get(const std::shared_ptr<const Mesh>& mesh);
  void EndFrame();  // deletes the copies of meshes that are gone
  std::size_t Size() const { return entries_.size(); }

 private:
  struct Entry {
    std::weak_ptr<const Mesh> source;
    CachedMesh gl;
    unsigned indexBuffer = 0;
  };
  static void Drop(Entry& entry);
  std::unordered_map<const Mesh*, Entry> entries_;
};

}  // namespace hb
