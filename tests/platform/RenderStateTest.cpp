// State the renderers draw: particle simulation and per-renderer material copies.
#include <memory>

#include <gtest/gtest.h>

#include "platform/scene/Camera.h"
#include "platform/scene/Engine.h"
#include "platform/scene/MeshRenderer.h"
#include "platform/scene/ParticleSystem.h"

namespace {

using hb::Color;
using hb::Engine;
using hb::GameObject;

TEST(RenderState, ParticlesBurstAgeThroughTheirGradientAndDie) {
  Engine engine;  // 60 frames a second
  GameObject& effect = GameObject::Create("effect");
  effect.GetTransform().SetPosition({3, 0, 0});
  hb::ParticleSystemSettings settings;
  settings.burstCount = 12;
  settings.startLifetime = 0.5f;
  settings.startColor = {1, 1, 1, 1};
  auto& particles = effect.AddComponent<hb::ParticleSystem>(settings);
  hb::Gradient fade;
  // Colour runs from red to blue and alpha from 1 to 0 over a lifetime. At 0.25 s of 0.5 s a
  // particle is halfway, so red and alpha are both near 0.5.
  fade.SetKeys({{{1, 0, 0, 1}, 0}, {{0, 0, 1, 1}, 1}}, {{1, 0}, {0, 1}});
  particles.SetColorOverLifetime(fade);

  ASSERT_TRUE(particles.IsPlaying());  // plays on wake
  ASSERT_EQ(particles.Particles().size(), 12u);
  engine.RunFor(0.25);
  for (const hb::Particle& p : particles.Particles()) {
    EXPECT_NEAR((p.position - hb::Vec3{3, 0, 0}).Length(), 0.5f, 0.02f);  // speed 2 for 0.25 s
    EXPECT_NEAR(p.color.r, 0.5f, 0.05f);
    EXPECT_NEAR(p.color.a, 0.5f, 0.05f);
  }
  // Brings the total to 1.75 s, well past the 0.5 s lifetime.
  engine.RunFor(1.5);
  EXPECT_TRUE(particles.Particles().empty());
  EXPECT_FALSE(particles.IsAlive());  // one cycle, no loop: done
  particles.Play();
  EXPECT_EQ(particles.Particles().size(), 12u);
  // With true, the live particles go at once instead of ageing out, so nothing is left alive.
  particles.Stop(true);
  EXPECT_FALSE(particles.IsAlive());
  effect.SetActive(false);
  effect.SetActive(true);  // switched on again: plays again
  EXPECT_EQ(particles.Particles().size(), 12u);
}

TEST(RenderState, SharedMaterialChangesEveryUserButAnOwnCopyOnlyOne) {
  Engine engine;
  auto shared = std::make_shared<hb::Material>(Color{1, 0, 0, 1});
  auto& a = GameObject::Create("a").AddComponent<hb::MeshRenderer>(shared);
  auto& b = GameObject::Create("b").AddComponent<hb::MeshRenderer>(shared);
  shared->SetColor({0, 1, 0, 1});
  EXPECT_EQ(b.SharedMaterial()->GetColor(), (Color{0, 1, 0, 1}));
  // GetMaterial gives the renderer its own copy, and SharedMaterial on a returns that copy from
  // then on. The shared material therefore stays without a texture.
  a.GetMaterial().SetMainTexture(std::make_shared<hb::Texture2D>(4, 4));
  EXPECT_EQ(shared->MainTexture(), nullptr);
  EXPECT_NE(a.SharedMaterial()->MainTexture(), nullptr);
  EXPECT_EQ(a.GetMaterial().GetColor(), (Color{0, 1, 0, 1}));  // the copy started from the shared values
}

TEST(RenderState, CamerasProjectWorldPointsAndMainPrefersTheTaggedOne) {
  Engine engine;
  GameObject& side = GameObject::Create("side");
  side.AddComponent<hb::Camera>();
  GameObject& eye = GameObject::Create("eye");
  eye.SetTag("MainCamera");
  eye.GetTransform().SetPosition({0, 2, -10});
  auto& camera = eye.AddComponent<hb::Camera>();
  camera.SetFieldOfView(90);  // half height of the view at depth d is d
  // The untagged camera was created first, so the tag decides here and not the order of creation.
  EXPECT_EQ(hb::Camera::Main(), &camera);

  const hb::Vec2 screen{1000, 2000};
  struct Case {
    hb::Vec3 world, screen;
  };
  // At depth 10 the half height is 10 units over 1000 pixels, or 100 pixels per unit, so x = 5
  // lands at 500 + 500 = 1000. At depth 20 it is 50 per unit, and 10 units below the eye gives
  // 1000 - 500 = 500. The z result is the depth.
  for (Case c :
       {Case{{0, 2, 0}, {500, 1000, 10}}, Case{{5, 2, 0}, {1000, 1000, 10}}, Case{{0, -8, 10}, {500, 500, 20}}}) {
    hb::Vec3 got = camera.WorldToScreenPoint(c.world, screen);
    EXPECT_NEAR(got.x, c.screen.x, 1e-2f);
    EXPECT_NEAR(got.y, c.screen.y, 1e-2f);
    EXPECT_NEAR(got.z, c.screen.z, 1e-4f);
  }
  camera.SetOrthographic(true);
  camera.SetOrthographicSize(5);  // 1000 pixels over 5 units: 200 per unit
  // 500 + 1 * 200 = 700; the depth of 50 has no effect without perspective.
  EXPECT_NEAR(camera.WorldToScreenPoint({1, 3, 50}, screen).x, 700, 1e-2f);
  // An inactive camera is passed over even if tagged, so the untagged one takes its place.
  eye.SetActive(false);
  EXPECT_EQ(hb::Camera::Main(), side.GetComponent<hb::Camera>());
}

}  // namespace
