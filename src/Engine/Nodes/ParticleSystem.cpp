/*
 * Keeps a pool of particles moving and draws them as textured quads in one call. Each frame
 * update() emits what the rate owes, then ages and moves every live particle and drops the ended
 * ones; draw() turns the rest into four vertices apiece. A particle takes its random values and
 * its rates of change once, at birth, while mode, gravity, position type and blending are read
 * from the settings each frame and so affect live particles too. The pool stays within
 * totalParticles_, which the vertex and index buffers are sized for.
 */
#include "Engine/Nodes/ParticleSystem.h"

#include "Engine/Core/Limits.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Random.h"
#include "Engine/Render/Image.h"
#include "Engine/Render/Texture2D.h"

#include <glm/mat4x4.hpp>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// A uniform number in [-1, 1).
float spread() { return Random::shared().nextFloat(-1.0f, 1.0f); }

// A NaN or infinite setting counts as 0 here, because std::clamp would pass a NaN on into
// positions and colours.
float finite(float value) { return std::isfinite(value) ? value : 0.0f; }

// A value of 10 with a variance of 2 gives from 8 up to just under 12.
float varied(float value, float variance) { return finite(value) + finite(variance) * spread(); }

// Held after the variance is added: 0.9 with a variance of 0.3 ranges from 0.6 to 1.2, so about a
// third of the particles get exactly 1.
float component(float value, float variance) { return std::clamp(varied(value, variance), 0.0f, 1.0f); }

// Each channel draws its own random number, so a variance shifts the hue and not only the
// brightness.
Color4F variedColor(const Color4F& color, const Color4F& variance) {
    return {component(color.r, variance.r), component(color.g, variance.g), component(color.b, variance.b),
            component(color.a, variance.a)};
}

// Transforms a point with z = 0. The matrix is indexed by column first, so m[3] holds the
// translation.
Vec2 apply(const Mat4& m, Vec2 p) {
    return {m[0][0] * p.x + m[1][0] * p.y + m[3][0], m[0][1] * p.x + m[1][1] * p.y + m[3][1]};
}

// The dot that particles without a texture draw: white, its alpha falling smoothly from the centre to
// the rim. One for the process, made again after a lost context.
std::shared_ptr<Texture2D> builtinDot() {
    static std::weak_ptr<Texture2D> shared;
    if (auto dot = shared.lock(); dot && dot->isValid()) return dot;
    constexpr int side = 32;
    std::vector<std::uint8_t> pixels(side * side * 4);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            // Measured at the pixel's centre, so the dot is symmetrical: column 0 gives -0.96875
            // and column 31 gives 0.96875.
            const float dx = (static_cast<float>(x) + 0.5f) / side * 2.0f - 1.0f;
            const float dy = (static_cast<float>(y) + 0.5f) / side * 2.0f - 1.0f;
            // 1 at the centre and 0 at the rim; the picture's corners lie farther out than 1 and
            // are held to 0.
            const float fall = std::clamp(1.0f - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
            std::uint8_t* pixel = &pixels[(y * side + x) * 4];
            pixel[0] = pixel[1] = pixel[2] = 255;
            // The factor widens the opaque core: alpha is full out to 0.375 of the radius, and at
            // half the radius it is 0.5 * 1.6 = 0.8, stored as 204.
            pixel[3] = static_cast<std::uint8_t>(std::lround(255.0f * std::min(1.0f, fall * 1.6f)));
        }
    }
    Image picture;
    if (!picture.initWithRawData(std::move(pixels), side, side, Image::Format::RGBA8)) return nullptr;
    auto dot = Texture2D::create(picture);
    if (!dot) return nullptr;
    // The callback captures its own copy of the picture, as the local one is gone by the time it
    // runs.
    dot->keepAcrossContexts([picture](Texture2D& again) { again.upload(picture); });
    shared = dot;
    return dot;
}

// Particles larger than this on a side are held to it: far beyond any window.
constexpr float maxParticleSize = 4096.0f;
// Particles per second beyond which more emit nothing more: every free place fills in one frame anyway.
constexpr float maxEmissionRate = 1.0e6f;

} // namespace

std::shared_ptr<ParticleSystem> ParticleSystem::create(int totalParticles) {
    return std::make_shared<ParticleSystem>(totalParticles);
}

ParticleSystem::ParticleSystem(int totalParticles) {
    setAnchorPoint({0.5f, 0.5f});
    // Goes through the setter so that the limit holds and the buffers exist from the start.
    setTotalParticles(totalParticles);
}

void ParticleSystem::setTotalParticles(int count) {
    if (count > limits::maxParticles) {
        log("An emitter of %d particles is above the %d of one emitter: it has %d", count,
            limits::maxParticles, limits::maxParticles);
        count = limits::maxParticles;
    }
    totalParticles_ = std::max(count, 0);
    // Cuts from the end of the pool, which is not by age, since update() moves particles about.
    if (static_cast<int>(particles_.size()) > totalParticles_) particles_.resize(totalParticles_);
    // Every buffer is made once for the count, so that frames allocate nothing.
    particles_.reserve(totalParticles_);
    vertices_.reserve(static_cast<std::size_t>(totalParticles_) * 4);
    indices_.resize(static_cast<std::size_t>(totalParticles_) * 6);
    for (std::size_t quad = 0; quad < static_cast<std::size_t>(totalParticles_); ++quad) {
        // Indices are 16 bits wide, so limits::maxParticles may be at most 16384: the last corner
        // of that many quads is 65535.
        const auto first = static_cast<std::uint16_t>(quad * 4);
        // Two triangles over corners that draw() writes as bottom left, bottom right, top left,
        // top right. Quad 2 gets 8, 9, 10 and 9, 11, 10. The pattern depends only on the quad's
        // place, so it is never rewritten while particles come and go.
        const std::uint16_t corners[6] = {first,
                                          static_cast<std::uint16_t>(first + 1),
                                          static_cast<std::uint16_t>(first + 2),
                                          static_cast<std::uint16_t>(first + 1),
                                          static_cast<std::uint16_t>(first + 3),
                                          static_cast<std::uint16_t>(first + 2)};
        std::copy(std::begin(corners), std::end(corners),
                  indices_.begin() + static_cast<std::ptrdiff_t>(quad * 6));
    }
}

void ParticleSystem::setEmissionRate(float rate) {
    // Written as a negated test so that NaN ends up here too; rate <= 0 would let it through.
    if (!(rate > 0.0f)) {
        emissionRate_ = 0.0f;
        return;
    }
    if (rate > maxEmissionRate) {
        log("An emission rate of %g particles a second is above the %g of one emitter", rate,
            maxEmissionRate);
        rate = maxEmissionRate;
    }
    emissionRate_ = rate;
}

void ParticleSystem::resetSystem() {
    active_ = true;
    elapsed_ = 0.0f;
    emitCounter_ = 0.0f;
    // Live particles vanish at once, unlike in stopSystem(). The vector keeps its capacity, so
    // starting again allocates nothing.
    particles_.clear();
}

// Leaves the pool alone: only the emitting part of update() looks at active_, so live particles go
// on moving and ageing.
void ParticleSystem::stopSystem() {
    active_ = false;
    elapsed_ = settings_.duration;
    emitCounter_ = 0.0f;
}

void ParticleSystem::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

// Emits first and ages afterwards, so a new particle is aged and moved by the same delta, and one
// whose life is shorter than the frame goes before it is drawn. A delta of zero, below zero or NaN
// changes nothing.
void ParticleSystem::update(float delta) {
    if (!(delta > 0.0f)) return;
    // While the rate is 0, the duration stands still as well.
    if (active_ && emissionRate_ > 0.0f) {
        const float interval = 1.0f / emissionRate_;
        const int room = totalParticles_ - static_cast<int>(particles_.size());
        // The counter holds seconds not yet turned into particles. At 100 a second, a frame of
        // 0.025 s owes 2.5: two are emitted and about 0.005 s stays for the next frame, so the
        // rate holds on average whatever the frame length. The product is held to the free room
        // before the cast, so it cannot overflow an int.
        emitCounter_ += delta;
        // A full pool does not save up the time: emitting goes on at the rate once there is room.
        const int due = static_cast<int>(std::min(static_cast<double>(emitCounter_) * emissionRate_,
                                                  static_cast<double>(std::max(room, 0))));
        emit(due);
        // With room left, only the time of the emitted particles is spent. When the pool fills, at
        // most one interval is kept, so a freed place can be taken soon but no burst follows.
        emitCounter_ =
            room > due ? emitCounter_ - static_cast<float>(due) * interval : std::min(emitCounter_, interval);
        elapsed_ += delta;
        // Checked after emitting, so a duration of 0 still emits for one frame.
        if (settings_.duration >= 0.0f && elapsed_ > settings_.duration) stopSystem();
    }
    for (std::size_t k = 0; k < particles_.size();) {
        Particle& particle = particles_[k];
        particle.timeToLive -= delta;
        if (particle.timeToLive > 0.0f) {
            advance(particle, delta);
            ++k;
            continue;
        }
        // Order among particles does not matter: the last one takes the place of the one that ended.
        particle = particles_.back();
        // k stays as it is, because the particle moved into this place has not been aged this
        // frame.
        particles_.pop_back();
    }
    if (!active_ && particles_.empty() && settings_.autoRemoveOnFinish) {
        unscheduleUpdate();
        // Comes last: the parent may hold the last reference to this node, so no member may be
        // touched after it.
        removeFromParent();
    }
}

// Does not check for room itself: update() has held the count to the free places, which keeps
// push_back within the reserved capacity. A particle whose varied life comes out as 0 is dropped,
// though it was counted as emitted.
void ParticleSystem::emit(int count) {
    for (int k = 0; k < count; ++k) {
        Particle particle;
        initParticle(particle);
        if (particle.timeToLive > 0.0f) particles_.push_back(particle);
    }
}

float ParticleSystem::heldSize(float size) {
    if (size <= maxParticleSize) return std::max(size, 0.0f);
    if (!sizeLogged_) {
        log("A particle of %g points is above the %g of one particle", size, maxParticleSize);
        sizeLogged_ = true;
    }
    return maxParticleSize;
}

void ParticleSystem::initParticle(Particle& particle) {
    const ParticleSettings& s = settings_;
    // Life is drawn first because every rate of change below is divided by it; leaving early on 0
    // avoids that division.
    particle.timeToLive = std::max(varied(s.life, s.lifeVar), 0.0f);
    if (!(particle.timeToLive > 0.0f)) return;
    const float life = particle.timeToLive;
    particle.pos = {varied(0.0f, s.posVar.x), varied(0.0f, s.posVar.y)};
    // Only the emitter's place is recorded here, in the space that fits the position type;
    // particleCentre() brings it back into node space and adds pos.
    switch (s.positionType) {
    case PositionType::Free:
        particle.birth = convertToWorldSpace(getAnchorPointInPoints());
        break;
    case PositionType::Relative:
        particle.birth = getPosition();
        break;
    case PositionType::Grouped:
        particle.birth = {};
        break;
    }

    particle.color = variedColor(s.startColor, s.startColorVar);
    const Color4F end = variedColor(s.endColor, s.endColorVar);
    // Change per second: alpha going from 1 to 0 over a life of 2 s gives -0.5.
    particle.deltaColor = {(end.r - particle.color.r) / life, (end.g - particle.color.g) / life,
                           (end.b - particle.color.b) / life, (end.a - particle.color.a) / life};

    particle.size = heldSize(varied(s.startSize, s.startSizeVar));
    // Both ends are held to the limit before the rate is taken, so the size reaches the held end:
    // 16 to 48 over 2 s grows by 16 a second.
    particle.deltaSize =
        s.endSize < 0.0f ? 0.0f : (heldSize(varied(s.endSize, s.endSizeVar)) - particle.size) / life;
    particle.rotation = varied(s.startSpin, s.startSpinVar);
    particle.deltaRotation = (varied(s.endSpin, s.endSpinVar) - particle.rotation) / life;

    const float angle = degreesToRadians(varied(s.angle, s.angleVar));
    // Only the fields of the current mode are filled and the others stay 0, so choose the mode
    // before particles are born.
    if (s.mode == EmitterMode::Gravity) {
        const float speed = varied(s.speed, s.speedVar);
        particle.dir = Vec2{std::cos(angle), std::sin(angle)} * speed;
        particle.radialAccel = varied(s.radialAccel, s.radialAccelVar);
        particle.tangentialAccel = varied(s.tangentialAccel, s.tangentialAccelVar);
    } else {
        const float start = varied(s.startRadius, s.startRadiusVar);
        // Keeps this particle's own varied start, not the setting, so its radius stays constant.
        const float end = s.endRadius < 0.0f ? start : varied(s.endRadius, s.endRadiusVar);
        particle.radius = start;
        particle.deltaRadius = (end - start) / life;
        particle.angle = angle;
        // Despite its name, the field holds radians per second, as advance() adds it straight to
        // an angle in radians.
        particle.degreesPerSecond = degreesToRadians(varied(s.rotatePerSecond, s.rotatePerSecondVar));
    }
}

void ParticleSystem::advance(Particle& particle, float delta) const {
    const ParticleSettings& s = settings_;
    if (s.mode == EmitterMode::Gravity) {
        // pos is the offset from the birth point, so this points outwards: a positive radial
        // acceleration pushes away and a negative one pulls in. The tangential direction is the
        // same one turned a quarter counter-clockwise.
        const Vec2 radial = particle.pos.normalized();
        const Vec2 tangential{-radial.y, radial.x};
        const Vec2 accel = radial * particle.radialAccel + tangential * particle.tangentialAccel +
                           Vec2{finite(s.gravity.x), finite(s.gravity.y)};
        // Velocity changes before position: from rest, a pull of -100 over 0.1 s gives a speed of
        // -10 and a move of -1 in the same step.
        particle.dir += accel * delta;
        particle.pos += particle.dir * delta;
    } else {
        particle.angle += particle.degreesPerSecond * delta;
        particle.radius += particle.deltaRadius * delta;
        // Rebuilt from angle and radius each step, so the birth offset from posVar does not last
        // in this mode. The signs put the particle opposite its angle: angle 0 and radius 10 give
        // (-10, 0).
        particle.pos = {-std::cos(particle.angle) * particle.radius,
                        -std::sin(particle.angle) * particle.radius};
    }
    Color4F& c = particle.color;
    const Color4F& d = particle.deltaColor;
    // Not clamped here: the last step may overshoot a little, and draw() holds each channel to
    // 0..1.
    c = {c.r + d.r * delta, c.g + d.g * delta, c.b + d.b * delta, c.a + d.a * delta};
    particle.size = std::max(particle.size + particle.deltaSize * delta, 0.0f);
    particle.rotation += particle.deltaRotation * delta;
}

// Must run before particleCentre() is used for a frame. The inverse is taken only for free
// particles, once for them all.
void ParticleSystem::takeFrameOrigins(const Mat4& transform) {
    worldToNode_ = settings_.positionType == PositionType::Free ? glm::inverse(transform) : Mat4(1.0f);
    parentToNode_ =
        settings_.positionType == PositionType::Relative ? getParentToNodeTransform() : Mat4(1.0f);
}

// The index must be below getParticleCount(), and it names the same particle only until the next
// update().
Vec2 ParticleSystem::particleCentre(int index) const {
    const Particle& particle = particles_[index];
    // Particles are born at the emitter's origin, the centre of its content.
    const Vec2 origin = getAnchorPointInPoints();
    switch (settings_.positionType) {
    case PositionType::Free:
        // If the emitter has moved 30 to the right since the birth, the birth point lands 30 to
        // the left of its origin, so the particle stays put in the world. The offset is added in
        // node space, so it still turns and scales with the emitter.
        return apply(worldToNode_, particle.birth) + particle.pos;
    case PositionType::Relative:
        return apply(parentToNode_, particle.birth) + particle.pos;
    case PositionType::Grouped:
        break;
    }
    return origin + particle.pos;
}

std::shared_ptr<Texture2D> ParticleSystem::drawnTexture() {
    // A texture that is not valid is passed over but kept, so it is drawn again once it is valid.
    if (texture_ && texture_->isValid()) return texture_;
    return builtinDot();
}

void ParticleSystem::draw(Renderer& renderer, const Mat4& transform) {
    takeFrameOrigins(transform);
    if (particles_.empty()) return;
    const std::shared_ptr<Texture2D> texture = drawnTexture();
    if (!texture) return;
    // Low belongs to the quad's bottom left corner and high to its top right one, which is why low
    // takes the full pixel height.
    const Vec2 low = texture->texCoord(0.0f, static_cast<float>(texture->getPixelsHigh()));
    const Vec2 high = texture->texCoord(static_cast<float>(texture->getPixelsWide()), 0.0f);
    const float opacity = static_cast<float>(getDisplayedOpacity()) / 255.0f;

    // Never more than the capacity reserved in setTotalParticles(), so this does not reallocate.
    vertices_.resize(particles_.size() * 4);
    for (std::size_t k = 0; k < particles_.size(); ++k) {
        const Particle& particle = particles_[k];
        const Vec2 centre = particleCentre(static_cast<int>(k));
        const float half = particle.size * 0.5f;
        // Spin is clockwise, as node rotation is.
        const float radians = -degreesToRadians(particle.rotation);
        const float cosine = std::cos(radians) * half, sine = std::sin(radians) * half;
        // Half edges of the turned square: a size of 16 without spin gives (8, 0) and (0, 8).
        const Vec2 across{cosine, sine}, up{-sine, cosine};

        const float alpha = std::clamp(particle.color.a, 0.0f, 1.0f) * opacity;
        // For pure red at alpha 0.5 and full node opacity, the vertex is (127, 0, 0, 127) with
        // opacityModifyRGB and (255, 0, 0, 127) without it.
        const float tint = settings_.opacityModifyRGB ? alpha : opacity;
        const Color4B colour{
            static_cast<std::uint8_t>(std::clamp(particle.color.r, 0.0f, 1.0f) * tint * 255.0f),
            static_cast<std::uint8_t>(std::clamp(particle.color.g, 0.0f, 1.0f) * tint * 255.0f),
            static_cast<std::uint8_t>(std::clamp(particle.color.b, 0.0f, 1.0f) * tint * 255.0f),
            static_cast<std::uint8_t>(alpha * 255.0f)};
        Vertex* quad = &vertices_[k * 4];
        const Vec2 corners[4] = {centre - across - up, centre + across - up, centre - across + up,
                                 centre + across + up};
        const Vec2 coords[4] = {low, {high.x, low.y}, {low.x, high.y}, high};
        for (int c = 0; c < 4; ++c) {
            quad[c].x = corners[c].x;
            quad[c].y = corners[c].y;
            quad[c].z = 0.0f;
            quad[c].color = colour;
            quad[c].u = coords[c].x;
            quad[c].v = coords[c].y;
            transformVertex(transform, quad[c]);
        }
    }
    DrawState state;
    state.programState = getProgramState();
    state.program = BuiltinProgram::PositionTextureColor;
    state.texture = texture.get();
    // Colours are premultiplied, so adding them takes them whole.
    state.blend = settings_.blendAdditive ? BlendFunc{1, 1} : BlendFunc::premultiplied();
    // The index buffer covers the full count; only the part for the live quads is passed.
    renderer.addTriangles(state, vertices_.data(), vertices_.size(), indices_.data(), particles_.size() * 6);
}

} // namespace engine
