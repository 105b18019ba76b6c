#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "framework/Math.h"
#include "objects/Component.h"
#include "objects/TextureSlots.h"

struct GameObject;
class ParticleEmitter;

// One particle; a record with life <= 0 is a free slot, and a zeroed record is free.
struct Particle {
    float x, y, z;
    float vx, vy, vz;
    float radius;          // spiral radius: the starting distance from the origin
    float rotation, spin;  // nothing feeds them, so both stay 0
    float sx, sy;
    float gx, gy;
    float r, g, b, a;
    float life;  // seconds left
};

struct ColorNode {
    float r, g, b, a;
};

using EmitterBehavior = void (*)(ParticleEmitter& emitter);
using ParticleBehavior = void (*)(ParticleEmitter& emitter, Particle& particle);

// Marsaglia's three-word xorshift with his published starting values.
struct XorShift96 {
    std::uint32_t x = 123456789u;
    std::uint32_t y = 362436069u;
    std::uint32_t z = 521288629u;

    std::uint32_t NextWord();
    // A float in [-1, 1) from the low 23 bits of the next word.
    float NextFloat();
};

// The generator every emitter draws from; it is never reseeded.
extern XorShift96 particleRandom;
float NextRandom();

// Every setting of an emitter that CopyEmitterSettings carries over (all but the behaviours, the pool,
// the origin and the save name), with its construction value.
struct EmitterSettings {
    std::vector<ColorNode> colorNodes;
    int textureId = TextureSlot::ParticleSoftDot;
    float posz = 1.0f;  // the editor's "Information usable for draw layer"; plays no part in the draw
    float velx = 0.0f, vely = 0.0f;
    float velz = 0.0f;
    float scalex = 1.0f, scaley = 1.0f;
    float growx = 0.0f, growy = 0.0f;
    float red = 1.0f, green = 1.0f, blue = 1.0f, alpha = 1.0f;
    float lifetime = 1.0f;
    float lifetimevar = 0.0f;
    float randposcirclerange = 0.0f;
    float randvelcirclespeed = 100.0f;
    float randposcirclerangevar = 0.0f;
    float randvelcirclespeedvar = 0.0f;
    float velangle = 0.0f;
    float angleconevar = 3.1415927f;
    float dampening = 0.0f;
    float scalevar = 0.0f;
    float gravity = 0.0f;
    float windx = 0.0f, windy = 0.0f;
    float manualspiralspeed = 0.0f;
    float spiralspeed = 0.0f;
    float spiralradgrow = 0.0f;
    float bouncecoef = 1.0f;
    bool dynamiccollision = false;
    float emitrate = 1.0f;
    int emitcount = -1;
};

// Where an emitter stands in its emission.
struct EmitterRunState {
    bool stopped = true;
    int remaining = -1;      // still to emit in this start; -1 unlimited
    float emitTimer = 1.0f;  // seconds to the next emission; negative means emissions are due
    int lastEmitCount = -1;  // change detectors for emitcount and emitrate
    float lastEmitRate = 1.0f;
};

// Emits particles around its owner's position and moves, colours and fades them. Starts halted.
class ParticleEmitter : public Component, public EmitterSettings, public EmitterRunState {
public:
    static constexpr int kType = ComponentType::ParticleEmitter;
    static constexpr int kSaveNameSize = 100;
    // A frame grows the pool by at most this many particles; a larger backlog is dropped.
    static constexpr int kMaxGrowthPerUpdate = 65536;
    // Bounces followed within one frame; a particle still meeting a body after them stops there.
    static constexpr int kMaxBouncesPerFrame = 8;

    EmitterBehavior emitterBehavior = nullptr;    // run at the end of every update
    ParticleBehavior createBehavior = nullptr;    // run for every particle made
    ParticleBehavior particleBehavior = nullptr;  // run for every live particle each update: the fade
    std::vector<Particle> particles;
    const Vector* origin = nullptr;  // the owner's Transform position
    char saveName[kSaveNameSize] = {};

    // The pool gets int(rate x life x 1.1) zeroed records; a third argument is ignored.
    explicit ParticleEmitter(float rate = 1.0f, float life = 1.0f, float unused = 0.0f);

    void Update() override;
    std::unique_ptr<Component> Clone() const override;
    void WriteJson(std::ostream& out, bool newlines, bool tabs) const override;
    void DrawEditorPanel() override;
    void ReadJson(const Json::Value& block) override;

    // Every setting but the behaviours, the pool, the origin and the save name, and the run-time state.
    void CopyEmitterSettings(const ParticleEmitter& source);
    void StartEmitter();
    void StopEmitter();
    void EmitParticle(Particle& p);
    // Moves one particle through the physics world by its velocity over dt seconds, bouncing off bodies.
    void BounceParticle(Particle& p, float dt) const;

    // Seconds between two emissions; a rate that is not positive never emits.
    float EmitInterval() const;
    // Particles alive now.
    int LiveCount() const;
};

// Writes the emitter as one JSON member ready to paste into an object: the save name, then the block.
// Replaces the file only when the whole text was written; false (with a line on standard output) otherwise.
bool SaveEmitter(const ParticleEmitter& emitter, const std::string& path);
// "Save Emitter Properties" writes "new_particle.json" in the player's data folder.
std::string EmitterSavePath();

// Points the origin of the object's emitter at the object's Transform position; nothing without either.
void AttachEmitter(GameObject* object);

// The editor's fade entries, in combo order. The first empties the slot; the last has no behaviour
// behind it and leaves the slot as it was.
struct FadeEntry {
    const char* name;
    ParticleBehavior behavior;
};
constexpr int kFadeEntryCount = 12;
extern const FadeEntry kFadeEntries[kFadeEntryCount];

// The fade behaviours (each sets only the particle's alpha from the emitter's alpha).
void SoftVanish(ParticleEmitter& e, Particle& p);
void FadeLifeLinear(ParticleEmitter& e, Particle& p);
void FadeLifeSqrt(ParticleEmitter& e, Particle& p);
void FadeVelocityLinear(ParticleEmitter& e, Particle& p);
void FadeVelocitySqrt(ParticleEmitter& e, Particle& p);
void BrightenLifeLinear(ParticleEmitter& e, Particle& p);
void BrightenLifePreSqrt(ParticleEmitter& e, Particle& p);
void BrightenLifePostSqrt(ParticleEmitter& e, Particle& p);
void BrightenVelocityLinear(ParticleEmitter& e, Particle& p);
void BrightenVelocityPreSqrt(ParticleEmitter& e, Particle& p);
// The ratios the fades use, both limited to [0, 1]: life over the longest life, and speed over
// an estimate of the fastest speed.
float LifeRatio(const ParticleEmitter& e, const Particle& p);
float SpeedRatio(const ParticleEmitter& e, const Particle& p);
