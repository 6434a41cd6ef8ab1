/*
 * Runs one pool of particles through emission, motion and expiry. Play and the end of a looping
 * cycle call Emit for a burst, while Simulate turns elapsed time into a steady trickle through
 * emitDebt_. Each step emits first, then moves and ages the pool, then removes what has expired,
 * so particles already take part in the step that made them.
 */
#include "platform/scene/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"

namespace hb {

void ParticleSystem::OnEnable() {
  if (settings_.playOnAwake) Play();
}

void ParticleSystem::Play() {
  playing_ = true;
  cycleTime_ = 0;
  emitDebt_ = 0;
  Emit(settings_.burstCount);
}

void ParticleSystem::Stop(bool clear) {
  playing_ = false;
  if (clear) particles_.clear();
}

void ParticleSystem::Update() {
  if (IsAlive()) Simulate(GetEngine().Clock().DeltaTime());
}

void ParticleSystem::Emit(int count) {
  std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
  Vec3 origin = GetTransform().Position();
  // At maxParticles the rest of the request is dropped, not owed for later.
  for (int i = 0; i < count && static_cast<int>(particles_.size()) < settings_.maxParticles; ++i) {
    // A direction evenly spread over the sphere (rejection sampling inside the unit ball).
    Vec3 d;
    float length = 0;
    do {
      d = {unit(random_), unit(random_), unit(random_)};
      length = d.Length();
    } while (length > 1 || length < 1e-3f);
    Particle particle;
    particle.position = origin;
    // Dividing by the length gives exactly startSpeed: a sample 0.5 long at speed 2 is multiplied
    // by 4.
    particle.velocity = d * (settings_.startSpeed / length);
    particle.lifetime = settings_.startLifetime;
    particle.size = settings_.startSize;
    particle.color = settings_.startColor;
    particles_.push_back(particle);
  }
}

void ParticleSystem::Simulate(float deltaSeconds) {
  if (playing_) {
    cycleTime_ += deltaSeconds;
    float emitting = deltaSeconds;
    if (cycleTime_ >= settings_.duration) {
      if (settings_.loop) {
        emitting -= cycleTime_ - settings_.duration;
        cycleTime_ = std::fmod(cycleTime_, std::max(settings_.duration, 1e-3f));
        Emit(settings_.burstCount);
      } else {
        // Only the time up to the cycle's end counts: a 0.1 s step from 0.95 in a cycle of 1 emits
        // for 0.05 s.
        emitting -= cycleTime_ - settings_.duration;
        playing_ = false;
      }
    }
    emitDebt_ += settings_.rateOverTime * std::max(emitting, 0.0f);
    // The fraction carries over: 20 per second at 0.016 s adds 0.32 a step, so the fourth step
    // reaches 1.28, emits one and keeps 0.28.
    int whole = static_cast<int>(emitDebt_);
    emitDebt_ -= static_cast<float>(whole);
    Emit(whole);
  }
  Vec3 gravity = GetEngine().Physics().Gravity() * settings_.gravityModifier;
  for (Particle& p : particles_) {
    p.age += deltaSeconds;
    p.velocity += gravity * deltaSeconds;
    p.position += p.velocity * deltaSeconds;
    Color over = colorOverLifetime_.Evaluate(p.lifetime > 0 ? std::min(p.age / p.lifetime, 1.0f) : 1.0f);
    const Color& s = settings_.startColor;
    p.color = {s.r * over.r, s.g * over.g, s.b * over.b, s.a * over.a};
  }
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
}

}  // namespace hb
