// A particle emitter whose particles the renderers draw. Playing, it emits a burst at the start of
// each cycle plus a steady rate, and moves every particle by its velocity (and gravity) each frame;
// a particle's colour is its start colour times the colour-over-lifetime gradient at its age.
// Stopped with no particles left it does no work per frame.
//
//   ParticleSystemSettings s; s.burstCount = 12; s.startLifetime = 0.6f;
//   auto& ps = obj.AddComponent<ParticleSystem>(s);   // plays each time it is switched on, when s.playOnAwake
//   ps.SetColorOverLifetime(gradient);
//   ps.Particles()   // this frame's particles, world positions; do not keep
#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Gradient.h"
#include "platform/scene/Math.h"

namespace hb {

struct ParticleSystemSettings {
  float duration = 1;  // seconds of one emission cycle
  bool loop = false;
  bool playOnAwake = true;
  int maxParticles = 100;
  float rateOverTime = 0;   // particles per second while the cycle runs
  int burstCount = 10;      // particles at the start of each cycle
  float startLifetime = 1;  // seconds
  float startSpeed = 2;     // world units per second, in a random direction
  float startSize = 0.2f;   // world units
  Color startColor;
  float gravityModifier = 0;  // times the physics gravity (0, -9.81, 0)
};

struct Particle {
  Vec3 position;  // world
  Vec3 velocity;
  float age = 0;
  float lifetime = 1;
  float size = 0.2f;
  Color color;  // current colour (start colour × gradient at age / lifetime)
};

class ParticleSystem : public Component {
 public:
  ParticleSystem() = default;
  explicit ParticleSystem(ParticleSystemSettings settings) : settings_(settings) {}

  ParticleSystemSettings& Settings() { return settings_; }
  const ParticleSystemSettings& Settings() const { return settings_; }
  const Gradient& ColorOverLifetime() const { return colorOverLifetime_; }
  void SetColorOverLifetime(Gradient gradient) { colorOverLifetime_ = std::move(gradient); }

  void Play();                    // starts a new cycle (bursts again)
  void Stop(bool clear = false);  // no more emission; live particles finish unless cleared
  void Clear() { particles_.clear(); }
  bool IsPlaying() const { return playing_; }
  bool IsAlive() const { return playing_ || !particles_.empty(); }
  const std::vector<Particle>& Particles() const { return particles_; }

  // Advances emission and particles; the engine calls it through Update, tests may call it.
  void Simulate(float deltaSeconds);

  void OnEnable() final;
  void Update() final;
  void OnDisable() final { Stop(true); }

 private:
  void Emit(int count);

  ParticleSystemSettings settings_;
  Gradient colorOverLifetime_;
  std::vector<Particle> particles_;
  bool playing_ = false;
  float cycleTime_ = 0;
  float emitDebt_ = 0;  // fractional particles owed by the rate
  // Its own generator: effects must not shift the game's seeded random draws.
  std::minstd_rand random_{12345u};
};

}  // namespace hb
