// State the renderers draw: particle simulation and per-renderer material copies.
#include <memory>

#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "platform/MeshRenderer.h"
#include "platform/ParticleSystem.h"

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
  engine.RunFor(1.5);
  EXPECT_TRUE(particles.Particles().empty());
  EXPECT_FALSE(particles.IsAlive());  // one cycle, no loop: done
  particles.Play();
  EXPECT_EQ(particles.Particles().size(), 12u);
  particles.Stop(true);
  EXPECT_FALSE(particles.IsAlive());
}

TEST(RenderState, SharedMaterialChangesEveryUserButAnOwnCopyOnlyOne) {
  Engine engine;
  auto shared = std::make_shared<hb::Material>(Color{1, 0, 0, 1});
  auto& a = GameObject::Create("a").AddComponent<hb::MeshRenderer>(shared);
  auto& b = GameObject::Create("b").AddComponent<hb::MeshRenderer>(shared);
  shared->SetColor({0, 1, 0, 1});
  EXPECT_EQ(b.SharedMaterial()->GetColor(), (Color{0, 1, 0, 1}));
  a.GetMaterial().SetMainTexture(std::make_shared<hb::Texture2D>(4, 4));
  EXPECT_EQ(shared->MainTexture(), nullptr);
  EXPECT_NE(a.SharedMaterial()->MainTexture(), nullptr);
  EXPECT_EQ(a.GetMaterial().GetColor(), (Color{0, 1, 0, 1}));  // the copy started from the shared values
}

}  // namespace
