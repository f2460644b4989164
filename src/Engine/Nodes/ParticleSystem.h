#pragma once

#include "Engine/Core/Color.h"
#include "Engine/Core/Geometry.h"
#include "Engine/Render/Renderer.h"
#include "Engine/Scene/Node.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class Texture2D;

// Gravity mode: particles leave the emitter at a speed along their angle and are pulled by gravity and by
// accelerations towards (radial) and around (tangential) the emitter. Radius mode: particles circle the
// emitter, their radius going from its start to its end over their life.
enum class EmitterMode { Gravity, Radius };
// Where emitted particles live: free ones stay where they were born when the emitter moves, relative ones
// move with the emitter's parent, grouped ones with the emitter itself.
enum class PositionType { Free, Relative, Grouped };

// How an emitter emits and how each particle changes over its life. Each "Var" is a variance: a particle
// takes the value plus or minus up to the variance, evenly. Lengths in points, times in seconds, angles in
// degrees (0 along +x, counter-clockwise for the emission angle; spins clockwise like node rotation).
struct ParticleSettings {
    // Seconds that the emitter emits; a negative duration emits for ever.
    float duration = -1.0f;
    float life = 1.0f, lifeVar = 0.0f;
    float angle = 90.0f, angleVar = 0.0f;
    // An end size below 0 keeps the start size for the whole life; so does an end radius below 0.
    float startSize = 16.0f, startSizeVar = 0.0f, endSize = -1.0f, endSizeVar = 0.0f;
    float startSpin = 0.0f, startSpinVar = 0.0f, endSpin = 0.0f, endSpinVar = 0.0f;
    // Colour components 0..1, each held within 0..1 when a particle takes it.
    Color4F startColor{1.0f, 1.0f, 1.0f, 1.0f}, startColorVar{0.0f, 0.0f, 0.0f, 0.0f};
    Color4F endColor{1.0f, 1.0f, 1.0f, 0.0f}, endColorVar{0.0f, 0.0f, 0.0f, 0.0f};
    // Particles are born within the variance around the emitter's origin.
    Vec2 posVar;

    EmitterMode mode = EmitterMode::Gravity;
    // Gravity mode.
    Vec2 gravity;
    float speed = 0.0f, speedVar = 0.0f;
    float radialAccel = 0.0f, radialAccelVar = 0.0f;
    float tangentialAccel = 0.0f, tangentialAccelVar = 0.0f;
    // Radius mode.
    float startRadius = 0.0f, startRadiusVar = 0.0f, endRadius = -1.0f, endRadiusVar = 0.0f;
    float rotatePerSecond = 0.0f, rotatePerSecondVar = 0.0f;

    PositionType positionType = PositionType::Free;
    bool blendAdditive = false;
    // Whether the colour channels are multiplied by the alpha, as premultiplied textures expect; without it
    // a fading particle keeps its full colour and brightens what lies under it.
    bool opacityModifyRGB = true;
    // Once the emitter has stopped and its last particle is gone, it takes itself off its parent.
    bool autoRemoveOnFinish = false;
};

// A node that emits particles and draws them all in one call: each live particle is a quad of the
// texture (a soft round dot when it has none) in its colour, at its size and spin. The particles live in
// a pool made once for the emitter's count, and the quads of a frame are written into buffers kept from
// frame to frame, so a steady frame allocates nothing. The count is held to limits::maxParticles.
class ParticleSystem : public Node {
public:
    static std::shared_ptr<ParticleSystem> create(int totalParticles);
    explicit ParticleSystem(int totalParticles);

    ParticleSettings& settings() { return settings_; }
    const ParticleSettings& settings() const { return settings_; }

    int getTotalParticles() const { return totalParticles_; }
    // Below 0 is 0, above the limit is the limit (logged). Live particles beyond a smaller count go.
    void setTotalParticles(int count);
    int getParticleCount() const { return static_cast<int>(particles_.size()); }

    // Particles per second; what is not a number or is below 0 is 0, and an absurd rate is held to the
    // limit (logged).
    float getEmissionRate() const { return emissionRate_; }
    void setEmissionRate(float rate);

    // None draws the built-in dot.
    void setTexture(std::shared_ptr<Texture2D> texture) { texture_ = std::move(texture); }
    const std::shared_ptr<Texture2D>& getTexture() const { return texture_; }

    bool isActive() const { return active_; }
    // Emitting starts again from the beginning of the duration; stopping lets the live particles end.
    void resetSystem();
    void stopSystem();

    void onEnter() override;
    void update(float delta) override;
    void draw(Renderer& renderer, const Mat4& transform) override;

    // Where each live particle's centre is in the emitter's space, as the next draw puts it.
    Vec2 particleCentre(int index) const;
    float particleSize(int index) const { return particles_[index].size; }
    Color4F particleColor(int index) const { return particles_[index].color; }

private:
    struct Particle {
        Vec2 pos;
        // The emitter's origin when the particle was born: in world space for free particles, in the
        // parent's for relative ones.
        Vec2 birth;
        Color4F color, deltaColor;
        float size = 0.0f, deltaSize = 0.0f;
        float rotation = 0.0f, deltaRotation = 0.0f;
        float timeToLive = 0.0f;
        // Gravity mode.
        Vec2 dir;
        float radialAccel = 0.0f, tangentialAccel = 0.0f;
        // Radius mode, radians.
        float angle = 0.0f, degreesPerSecond = 0.0f, radius = 0.0f, deltaRadius = 0.0f;
    };

    void emit(int count);
    void initParticle(Particle& particle);
    void advance(Particle& particle, float delta) const;
    // Held to the limit on sizes, logged once for the emitter.
    float heldSize(float size);
    // Where the particles' birth points are in the emitter's space this frame.
    void takeFrameOrigins(const Mat4& transform);
    std::shared_ptr<Texture2D> drawnTexture();

    ParticleSettings settings_;
    int totalParticles_ = 0;
    float emissionRate_ = 0.0f;
    std::shared_ptr<Texture2D> texture_;
    bool active_ = true;
    float elapsed_ = 0.0f;
    float emitCounter_ = 0.0f;
    bool sizeLogged_ = false;
    std::vector<Particle> particles_;
    // Inverse transforms of this frame: world to node (free particles) and parent to node (relative).
    Mat4 worldToNode_{1.0f};
    Mat4 parentToNode_{1.0f};
    // Kept from frame to frame: the corners of the live quads, in world space, and their indices.
    std::vector<Vertex> vertices_;
    std::vector<std::uint16_t> indices_;
};

} // namespace engine
