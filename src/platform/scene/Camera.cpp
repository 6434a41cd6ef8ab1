/*
 * Projects world points to screen pixels and picks the main camera. The pick gathers active
 * cameras depth first, from the active scene and then the persistent one, so that order decides
 * between equal candidates.
 */
#include "platform/scene/Camera.h"

#include <cmath>

#include "platform/scene/Engine.h"

namespace hb {

namespace {

void CollectCameras(GameObject& object, std::vector<Camera*>& out) {
  if (!object.ActiveInHierarchy()) return;
  for (const auto& component : object.Components())
    if (auto* camera = dynamic_cast<Camera*>(component.get()); camera && camera->IsActiveAndEnabled())
      out.push_back(camera);
  for (int i = 0; i < object.ChildCount(); ++i) CollectCameras(*object.GetChild(i), out);
}

}  // namespace

Vec3 Camera::WorldToScreenPoint(Vec3 world, Vec2 screenSize) const {
  const Transform& t = GetTransform();
  Vec3 view = t.Rotation().Inverse() * (world - t.Position());
  float halfHeight = screenSize.y * 0.5f;
  float pixelsPerUnit;  // at the point's depth
  if (orthographic_) {
    // With size 5 on a screen 1000 pixels high, one unit spans 500 / 5 = 100 pixels at every
    // depth.
    pixelsPerUnit = orthographicSize_ > 0 ? halfHeight / orthographicSize_ : 0.0f;
  } else {
    float tanHalf = std::tan(fieldOfView_ * 0.5f * Quaternion::kDegToRad);
    // A point level with or behind the camera gets scale 0 and lands on the screen centre, so only
    // z tells it apart.
    pixelsPerUnit = view.z > 1e-6f && tanHalf > 0 ? halfHeight / (view.z * tanHalf) : 0.0f;
  }
  return {screenSize.x * 0.5f + view.x * pixelsPerUnit, halfHeight + view.y * pixelsPerUnit, view.z};
}

Camera* Camera::Main() {
  Engine* engine = Engine::CurrentOrNull();
  if (engine == nullptr) return nullptr;
  std::vector<Camera*> cameras;
  for (Scene* scene : {&engine->ActiveScene(), &engine->PersistentScene()})
    for (GameObject* root : scene->RootObjects()) CollectCameras(*root, cameras);
  // The tag outranks order: a tagged camera in the persistent scene beats an untagged one found
  // earlier.
  for (Camera* camera : cameras)
    if (camera->GetGameObject().CompareTag("MainCamera")) return camera;
  return cameras.empty() ? nullptr : cameras.front();
}

}  // namespace hb
