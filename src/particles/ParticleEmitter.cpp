/*
 * Runs a particle emitter: Update counts down a timer, moves the live particles, makes new ones
 * while emissions are due and then checks whether the count is used up. The pool is a vector whose
 * dead records stay in place and are refilled before it grows. EmitParticle gives a record its
 * starting state, MoveParticle advances it with terms worked out once per update, and
 * BounceParticle replaces the plain position step when collisions are on. Random values come from
 * one generator shared between emitters. A new emitter is halted, so nothing is emitted until
 * stopped is cleared, as StartEmitter does.
 */
#include "particles/ParticleEmitter.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "framework/Renderer.h"
#include "objects/GameObject.h"
#include "objects/Transform.h"
#include "physics/SurfaceQueries.h"

XorShift96 particleRandom;

std::uint32_t XorShift96::NextWord()
{
    // The three words must not all be zero, or every later word would be zero too.
    std::uint32_t t = x ^ (x << 16);
    t ^= t >> 5;
    t ^= t << 1;
    x = y;
    y = z;
    z = t ^ x ^ y;
    return z;
}

float XorShift96::NextFloat()
{
    // The fixed bits are the exponent of 2.0, so the 23 random bits give a float in [2, 4). Zero
    // bits give 2 - 3 = -1, and 0x400000 gives 3 - 3 = 0.
    const std::uint32_t bits = (NextWord() & 0x7FFFFFu) | 0x40000000u;
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value - 3.0f;
}

float NextRandom() { return particleRandom.NextFloat(); }

namespace {

constexpr float kPi = 3.1415927f;

// NaN counts as 0, so a ratio from a zero or negative divisor never reaches a square root.
inline float Clamp01(float v) { return v >= 0.0f ? (v <= 1.0f ? v : 1.0f) : 0.0f; }

inline float Length(float x, float y) { return std::sqrt(x * x + y * y); }

inline bool Finite(float v) { return std::isfinite(v); }

}  // namespace

ParticleEmitter::ParticleEmitter(float rate, float life, float) : Component(kType)
{
    lifetime = life;
    emitrate = rate;
    // One interval, as after any change of rate; a rate that is not positive is never due.
    emitTimer = EmitInterval();
    lastEmitRate = rate;
    // Rate 10 and life 2 give 22 records, zeroed by resize and therefore free. The spare tenth
    // leaves room before the pool has to grow.
    const double records = static_cast<double>(rate) * static_cast<double>(life) * 1.1;
    // A rate or life that is negative or absurd gets no head start rather than a huge or negative size.
    if (records >= 1.0 && records < 1e6)
        particles.resize(static_cast<size_t>(records));
}

float ParticleEmitter::EmitInterval() const
{
    // A rate of 10 gives 0.1 s. Infinity stays infinite when frame time is subtracted, so the
    // timer never falls below zero; a NaN rate ends up here as well.
    return emitrate > 0.0f ? 1.0f / emitrate : std::numeric_limits<float>::infinity();
}

int ParticleEmitter::LiveCount() const
{
    int live = 0;
    for (const Particle& p : particles)
        live += p.life > 0.0f;
    return live;
}

std::unique_ptr<Component> ParticleEmitter::Clone() const
{
    // The default constructor makes one record, which is cleared so that the clone starts with an
    // empty pool. The run state is copied, so the clone of a running emitter runs too.
    auto copy = std::make_unique<ParticleEmitter>();
    copy->particles.clear();
    copy->CopyEmitterSettings(*this);
    return copy;
}

void ParticleEmitter::CopyEmitterSettings(const ParticleEmitter& source)
{
    if (&source == this)
        return;
    // Assigning through the two bases leaves the Component part, pool and behaviours alone. A
    // field added to either struct is carried over without a change here.
    static_cast<EmitterSettings&>(*this) = source;
    static_cast<EmitterRunState&>(*this) = source;
}

void ParticleEmitter::StartEmitter()
{
    // The timer is left as it stands, so the first particle waits for what remains of the
    // interval.
    remaining = emitcount;
    stopped = false;
}

// Only the timer and new emissions halt; particles already alive keep moving until their life runs
// out.
void ParticleEmitter::StopEmitter() { stopped = true; }

void AttachEmitter(GameObject* object)
{
    if (!object)
        return;
    ParticleEmitter* emitter = object->Find<ParticleEmitter>();
    Transform* transform = object->Find<Transform>();
    // Without a Transform the origin is cleared, and the emitter then works around a default
    // Vector. The pointer is borrowed and must not outlive the Transform.
    if (emitter)
        emitter->origin = transform ? &transform->position : nullptr;
}

void ParticleEmitter::EmitParticle(Particle& p)
{
    const Vector center = origin ? *origin : Vector();

    float r1 = 0.0f;
    float a = 0.0f;
    // Random numbers are drawn only for settings in use, so changing a setting also shifts the
    // sequence for whatever draws next. A range of 50 with a variation of 10 gives radii from 40
    // to just under 60.
    if (randposcirclerangevar != 0.0f) {
        r1 = NextRandom();
        a = randposcirclerangevar * r1;
    }
    const float radius = randposcirclerange + a;
    float theta = r1;
    if (randposcirclerange != 0.0f)
        theta = kPi * NextRandom();
    p.x = std::cos(theta) * radius + center.x;
    p.y = std::sin(theta) * radius + center.y;
    p.z = posz;
    p.radius = radius;

    float f = 0.0f;
    float phi = 0.0f;
    // With an angleconevar of pi the direction covers the full circle around velangle; a smaller
    // value narrows it to a cone.
    if (randvelcirclespeed != 0.0f) {
        const float r3 = NextRandom();
        const float r4 = NextRandom();
        f = randvelcirclespeedvar * r3;
        phi = angleconevar * r4;
    }
    p.vx = std::cos(velangle + phi) * (randvelcirclespeed + f) + velx;
    p.vy = std::sin(velangle + phi) * (randvelcirclespeed + f) + vely;

    const float dx = center.x - p.x;
    const float dy = center.y - p.y;
    // Adds a kick at right angles to the line to the centre. A particle 3 to the right has dx = -3
    // and dy = 0, so vy gains manualspiralspeed. The length test guards the division.
    if (dx != 0.0f) {
        const float length = Length(dx, dy);
        if (length > 0.0f) {
            p.vx += dy / length * manualspiralspeed;
            p.vy += -dx / length * manualspiralspeed;
        }
    }
    p.vz = velz;

    float k = 0.0f;
    if (scalevar != 0.0f)
        k = randvelcirclespeedvar * NextRandom();
    p.sx = scalex + scalevar * k;
    p.sy = scaley + scalevar * k;

    p.rotation = 0.0f;
    p.spin = 0.0f;
    p.gx = growx;
    p.gy = growy;
    p.r = red;
    p.g = green;
    p.b = blue;
    p.a = alpha;

    p.life = lifetime;
    // The life lies within lifetimevar of the nominal one. If it comes out at zero or less, the
    // slot stays free although the emission has been counted.
    if (lifetimevar != 0.0f)
        p.life = lifetime + lifetimevar * NextRandom();

    // Runs last, so it can override any value set above.
    if (createBehavior)
        createBehavior(*this, p);
}

namespace {

// What every live particle of one update shares, worked out once before the walk and kept apart
// from the emitter, so that writing a particle never makes the compiler read the settings again.
struct MoveTerms {
    Vector center;
    float dt;
    float radiusGrowth, gravityStep, spiralStep, pullStep;
    bool spirals;
    bool bounces;
    float windX, windY, damping;
    // The colour walk: node index per second of age, and the share of a node step per frame.
    const ColorNode* nodes;
    size_t nodeCount;
    float lifetime, nodesPerSecond, colorStep;
    ColorNode start;
    ParticleBehavior behavior;
};

MoveTerms Terms(const ParticleEmitter& e, const Vector& center, float dt)
{
    MoveTerms t;
    t.center = center;
    t.dt = dt;
    t.radiusGrowth = e.spiralradgrow * dt;
    t.gravityStep = e.gravity * dt;
    t.spiralStep = e.spiralspeed * dt;
    // Squared because it is later divided by the radius, giving the v * v / r that holds a
    // circular path: speed 100 at radius 50 pulls at 200 per second squared.
    t.pullStep = e.manualspiralspeed * e.manualspiralspeed * dt;
    t.spirals = e.spiralspeed != 0.0f || e.manualspiralspeed != 0.0f;
    t.bounces = e.dynamiccollision;
    t.windX = e.windx * dt;
    t.windY = e.windy * dt;
    t.damping = e.dampening * dt;
    // The nominal lifetime paces the walk through the nodes; without one there is no pace to keep.
    t.nodes = e.colorNodes.data();
    t.nodeCount = e.lifetime > 0.0f ? e.colorNodes.size() : 0;
    t.lifetime = e.lifetime;
    // With a zero lifetime this quotient is meaningless, but nodeCount is then 0 and the colour
    // step is skipped.
    t.nodesPerSecond = static_cast<float>(t.nodeCount) / e.lifetime;
    t.colorStep = static_cast<float>(t.nodeCount) * dt / e.lifetime;
    t.start = ColorNode{e.red, e.green, e.blue, e.alpha};
    t.behavior = e.particleBehavior;
    return t;
}

inline void MoveParticle(ParticleEmitter& e, Particle& p, const MoveTerms& t)
{
    // A shrinking radius keeps its last positive value instead of reaching zero, as it is a
    // divisor below.
    const float grownRadius = p.radius + t.radiusGrowth;
    if (grownRadius > 0.0f)
        p.radius = grownRadius;

    const float dx = t.center.x - p.x;
    const float dy = t.center.y - p.y;
    if (dx != 0.0f) {
        const float length = Length(dx, dy);
        if (length > 0.0f) {
            const float inverse = 1.0f / length;
            const float ux = dx * inverse;
            const float uy = dy * inverse;
            if (t.gravityStep != 0.0f) {
                p.vx += ux * t.gravityStep;
                p.vy += uy * t.gravityStep;
            }
            // The spiral step shifts the position directly along the tangent, while the pull
            // changes the velocity towards the centre.
            if (t.spirals) {
                p.x += uy * t.spiralStep;
                p.y += -ux * t.spiralStep;
                if (p.radius != 0.0f) {
                    const float pull = t.pullStep / p.radius;
                    p.vx += ux * pull;
                    p.vy += uy * pull;
                }
            }
        }
    }

    // Life drops first, so the colour walk and the behaviour see the new value. A particle that
    // dies here still finishes this step, and its slot is free from the next update.
    p.life -= t.dt;
    // Wind goes in before damping, so damping takes its share of the new wind as well, and the
    // position step then uses the updated velocity.
    p.vx += t.windX;
    p.vy += t.windY;
    p.vx -= t.damping * p.vx;
    p.vy -= t.damping * p.vy;
    p.z += p.vz * t.dt;
    p.rotation += p.spin * t.dt;
    p.sx += p.gx * t.dt;
    p.sy += p.gy * t.dt;

    if (t.bounces) {
        e.BounceParticle(p, t.dt);
    } else {
        p.x += p.vx * t.dt;
        p.y += p.vy * t.dt;
    }

    if (t.nodeCount > 0) {
        // With lifetime 2 and 4 nodes, an age of 0.6 s gives position 1.2, so the colour moves
        // from node 0 to node 1. Leg 0 runs from the starting colour to node 0. A life above the
        // nominal one gives a negative position, which stays on leg 0.
        const float position = (t.lifetime - p.life) * t.nodesPerSecond;
        size_t i = 0;
        if (position >= static_cast<float>(t.nodeCount) - 1.0f)
            i = t.nodeCount - 1;
        else if (position >= 1.0f)
            i = static_cast<size_t>(position);
        const ColorNode& target = t.nodes[i];
        const ColorNode& source = i == 0 ? t.start : t.nodes[i - 1];
        // Each leg lasts lifetime / nodeCount, so these steps add up to about the full difference
        // between its two colours.
        p.r += (target.r - source.r) * t.colorStep;
        p.g += (target.g - source.g) * t.colorStep;
        p.b += (target.b - source.b) * t.colorStep;
        p.a += (target.a - source.a) * t.colorStep;
    }

    // Runs after the colour walk, so a fade's alpha replaces the walked one. A behaviour must not
    // resize the pool or colorNodes, because the caller's loop and t.nodes point into them.
    if (t.behavior)
        t.behavior(e, p);
}

}  // namespace

void ParticleEmitter::Update()
{
    // Repeated each update so that a Transform added, replaced or removed since the last one is
    // noticed.
    if (owner)
        AttachEmitter(owner);
    const Vector center = origin ? *origin : Vector();

    // A changed count renews the budget but does not restart a stopped emitter.
    if (emitcount != lastEmitCount)
        remaining = emitcount;
    lastEmitCount = emitcount;
    // Compared bit for bit through the float: a NaN rate must not reset the timer every frame forever.
    if (std::memcmp(&emitrate, &lastEmitRate, sizeof emitrate) != 0)
        emitTimer = EmitInterval();
    lastEmitRate = emitrate;

    const float dt = static_cast<float>(renderer.frameTimeMs * 0.001);
    const float interval = EmitInterval();
    if (!stopped)
        emitTimer -= dt;

    // Free slots are filled before the pool grows; a particle made here moves from the next frame.
    const MoveTerms terms = Terms(*this, center, dt);
    // One pass both moves live particles and refills free slots, so a slot is never moved and
    // refilled in the same update.
    for (Particle& p : particles) {
        if (p.life > 0.0f) {
            MoveParticle(*this, p, terms);
            continue;
        }
        if (stopped || !(emitTimer < 0.0f) || remaining == 0)
            continue;
        if (remaining > 0)
            --remaining;
        EmitParticle(p);
        // Adding the interval keeps the time owed: at -0.25 with an interval of 0.1 the timer goes
        // to -0.15, -0.05 and 0.05, making three particles.
        emitTimer += interval;
    }

    int grown = 0;
    while (remaining != 0 && emitTimer < 0.0f) {
        // A rate so high that the interval no longer moves the timer would otherwise never end.
        if (grown == kMaxGrowthPerUpdate) {
            emitTimer = interval;
            break;
        }
        particles.push_back(Particle{});
        EmitParticle(particles.back());
        emitTimer += interval;
        if (remaining > 0)
            --remaining;
        ++grown;
    }

    // Runs before the count check, so a behaviour that calls StartEmitter with a nonzero emitcount
    // keeps the emitter going.
    if (emitterBehavior)
        emitterBehavior(*this);

    // The count is used up: halt, and reload count and timer so that the next start begins with a
    // full interval.
    if (remaining == 0) {
        remaining = emitcount;
        stopped = true;
        emitTimer = interval;
    }
}

// Bounces follow the reflected displacement, each keeping (1 - t) x bouncecoef of it.
void ParticleEmitter::BounceParticle(Particle& p, float dt) const
{
    Vector d(p.vx * dt, p.vy * dt, 0.0f);
    Vector start(p.x, p.y, 0.0f);
    const SurfaceHit entry = SurfaceEntryPoint(start, d);
    if (entry.hit) {
        start.x = entry.point.x;
        start.y = entry.point.y;
    }
    // The point of the last cast becomes the new position whether or not it hit anything.
    SurfaceHit h = CastToSurface(start, d);
    float k = 1.0f;
    bool stuck = false;
    for (int bounces = 0; h.hit; ++bounces) {
        const Vector& n = h.normal;
        const float nn = n.x * n.x + n.y * n.y;
        // The limit ends endless bouncing, for instance in a tight corner; a zero or NaN normal
        // offers no direction to reflect in.
        if (bounces == kMaxBouncesPerFrame || !(nn > 0.0f)) {
            stuck = true;
            break;
        }
        // For d = (4, -3), n = (0, 1), t = 0.25 and bouncecoef 0.8, k is 0.6, l is 3 and d becomes
        // (4, 3) * 0.6 = (2.4, 1.8). Dividing by nn allows normals that are not of unit length.
        k = (1.0f - Clamp01(h.t)) * bouncecoef;
        const float l = -(d.x * n.x + d.y * n.y) / nn;
        d = (d + n * (2.0f * l)) * k;
        h = CastToSurface(h.point, d);
    }

    const float oldX = p.x, oldY = p.y;
    p.x = h.point.x;
    p.y = h.point.y;
    if (stuck || k == 0.0f) {
        // Nothing of the motion is left (or no way out was found this frame): the particle rests on the surface.
        p.vx = 0.0f;
        p.vy = 0.0f;
    } else if (dt > 0.0f) {
        // Divides the last k back out to turn the shortened displacement into a velocity: (2.4,
        // 1.8) / 0.6 is (4, 3) per dt. Without a bounce k is 1 and the velocity is unchanged.
        p.vx = d.x / (k * dt);
        p.vy = d.y / (k * dt);
    }
    // A NaN or infinity would spread through every later step, so the particle goes back to where
    // it was and stops.
    if (!Finite(p.x) || !Finite(p.y) || !Finite(p.vx) || !Finite(p.vy)) {
        p.x = oldX;
        p.y = oldY;
        p.vx = 0.0f;
        p.vy = 0.0f;
    }
}

// With lifetime 2 and lifetimevar 0.5, a remaining life of 1.25 gives 0.5.
float LifeRatio(const ParticleEmitter& e, const Particle& p) { return Clamp01(p.life / (e.lifetime + e.lifetimevar)); }

float SpeedRatio(const ParticleEmitter& e, const Particle& p)
{
    const float longest = e.lifetime + e.lifetimevar;
    // Adds the speed gained from wind and gravity over the longest life to the starting speeds.
    // Gravity 50 over 2 s plus a circle speed of 100 gives 200, so a speed of 50 yields 0.25.
    const float fastest = (Length(e.windx, e.windy) + e.gravity) * longest + e.randvelcirclespeed +
                          e.randvelcirclespeedvar + e.spiralspeed + Length(e.velx, e.vely);
    float q = Length(p.vx, p.vy) / fastest;
    // Dampening 0.2 over 2 s scales the ratio by 0.6; from a product of 1 upwards the result is 0.
    if (e.dampening > 0.0f)
        q *= 1.0f - e.dampening * longest;
    return Clamp01(q);
}

void SoftVanish(ParticleEmitter& e, Particle& p)
{
    // The factor 4 makes the fade start at full alpha at 0.25 s, without a jump; 0.1 s left gives
    // 40 percent. Before that the alpha is left alone.
    if (p.life < 0.25f)
        p.a = e.alpha * p.life * 4.0f;
}
void FadeLifeLinear(ParticleEmitter& e, Particle& p) { p.a = e.alpha * LifeRatio(e, p); }
// The root keeps the particle brighter for longer: a ratio of 0.25 still gives half the alpha.
void FadeLifeSqrt(ParticleEmitter& e, Particle& p) { p.a = e.alpha * std::sqrt(LifeRatio(e, p)); }
void FadeVelocityLinear(ParticleEmitter& e, Particle& p) { p.a = e.alpha * SpeedRatio(e, p); }
void FadeVelocitySqrt(ParticleEmitter& e, Particle& p) { p.a = e.alpha * std::sqrt(SpeedRatio(e, p)); }
void BrightenLifeLinear(ParticleEmitter& e, Particle& p) { p.a = e.alpha * (1.0f - LifeRatio(e, p)); }
// Takes the root before subtracting, the next one after: a ratio of 0.25 gives 0.5 here and about
// 0.87 there.
void BrightenLifePreSqrt(ParticleEmitter& e, Particle& p) { p.a = e.alpha * (1.0f - std::sqrt(LifeRatio(e, p))); }
void BrightenLifePostSqrt(ParticleEmitter& e, Particle& p) { p.a = e.alpha * std::sqrt(1.0f - LifeRatio(e, p)); }
void BrightenVelocityLinear(ParticleEmitter& e, Particle& p) { p.a = e.alpha * (1.0f - std::sqrt(SpeedRatio(e, p))); }
void BrightenVelocityPreSqrt(ParticleEmitter& e, Particle& p) { p.a = e.alpha * std::sqrt(1.0f - SpeedRatio(e, p)); }

// The first and last entries both hold null but act differently, so the pointer alone does not
// tell them apart. Too few entries would still compile and leave null names at the end.
const FadeEntry kFadeEntries[kFadeEntryCount] = {
    {"Hard Vanish", nullptr},
    {"Soft Vanish", SoftVanish},
    {"Fade with Life Time (linear)", FadeLifeLinear},
    {"Fade with Life Time (sqrt)", FadeLifeSqrt},
    {"Fade with Velocity (linear)", FadeVelocityLinear},
    {"Fade with Velocity (sqrt)", FadeVelocitySqrt},
    {"Brighten with Life Time (linear)", BrightenLifeLinear},
    {"Brighten with Life Time (pre-sqrt)", BrightenLifePreSqrt},
    {"Brighten with Life Time (post-sqrt)", BrightenLifePostSqrt},
    {"Brighten with Velocity (linear)", BrightenVelocityLinear},
    {"Brighten with Velocity (pre-sqrt)", BrightenVelocityPreSqrt},
    {"Brighten with Velocity (post-sqrt)", nullptr},
};
