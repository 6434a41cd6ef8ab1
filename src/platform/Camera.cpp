/*
 * Picks the main camera from the enabled cameras on active objects, gathered parents before
 * children, from the active scene first and the persistent scene second.
 */
#include "platform/Camera.h"

#include "platform/Engine.h"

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

Camera* Camera::Main() {
  Engine* engine = Engine::CurrentOrNull();
  if (engine == nullptr) return nullptr;
  std::vector<Camera*> cameras;
  for (Scene* scene : {&engine->ActiveScene(), &engine->PersistentScene()})
    for (GameObject* root : scene->RootObjects()) CollectCameras(*root, cameras);
  // The first tagged camera wins. With no tag in use, the first one gathered is returned, so
  // hierarchy order decides.
  for (Camera* camera : cameras)
    if (camera->GetGameObject().CompareTag("MainCamera")) return camera;
  return cameras.empty() ? nullptr : cameras.front();
}

}  // namespace hb
