/*
 * Makes ready-shaped emitters from a table of names. Each row pairs a name with a default particle
 * count and a function that writes the look into the emitter's settings; makeParticlePreset finds
 * the row, creates the emitter, runs the function and then derives the emission rate from the
 * result. The functions set only what their effect needs, so the rest keeps the defaults of
 * ParticleSettings. No texture is set here.
 */
#include "Engine/Nodes/ParticlePresets.h"

#include "Engine/Nodes/ParticleSystem.h"

#include <iterator>

namespace engine {

namespace {

// A row of the table. The shape function gets settings that already belong to a new emitter and
// changes them in place.
struct Preset {
    std::string_view name;
    int count;
    void (*shape)(ParticleSettings& s);
};

// Warm colours that fade out as they go.
void fire(ParticleSettings& s) {
    s.angle = 90.0f, s.angleVar = 10.0f;
    s.speed = 60.0f, s.speedVar = 20.0f;
    s.posVar = {40.0f, 20.0f};
    s.life = 3.0f, s.lifeVar = 0.25f;
    s.startSize = 54.0f, s.startSizeVar = 10.0f, s.endSize = -1.0f;
    // Under additive blending a particle that turns black adds nothing to the picture, so it
    // vanishes although its end alpha stays 1. The other additive presets end in the same black.
    s.startColor = {0.76f, 0.25f, 0.12f, 1.0f}, s.endColor = {0.0f, 0.0f, 0.0f, 1.0f};
    s.blendAdditive = true;
}

void fireworks(ParticleSettings& s) {
    s.angle = 90.0f, s.angleVar = 20.0f;
    s.speed = 180.0f, s.speedVar = 50.0f;
    // The pull works against the launch: 180 upwards, less 90 each second, stops a typical
    // particle after 2 seconds, and it falls for the other 1.5 of its 3.5.
    s.gravity = {0.0f, -90.0f};
    s.life = 3.5f, s.lifeVar = 1.0f;
    s.startSize = 8.0f, s.startSizeVar = 2.0f, s.endSize = -1.0f;
    s.startColor = {0.5f, 0.5f, 0.5f, 1.0f}, s.startColorVar = {0.5f, 0.5f, 0.5f, 0.1f};
    s.endColor = {0.1f, 0.1f, 0.1f, 0.2f}, s.endColorVar = {0.1f, 0.1f, 0.1f, 0.2f};
}

void sun(ParticleSettings& s) {
    // The wide angle variance sends particles out in all directions, where fire keeps to a narrow
    // cone.
    s.angle = 90.0f, s.angleVar = 360.0f;
    s.speed = 20.0f, s.speedVar = 5.0f;
    s.life = 1.0f, s.lifeVar = 0.5f;
    s.startSize = 30.0f, s.startSizeVar = 10.0f, s.endSize = -1.0f;
    s.startColor = {0.76f, 0.25f, 0.12f, 1.0f}, s.endColor = {0.0f, 0.0f, 0.0f, 1.0f};
    s.blendAdditive = true;
}

// Arms that wind inwards: pulled towards the centre and pushed around it.
void galaxy(ParticleSettings& s) {
    s.angle = 90.0f, s.angleVar = 360.0f;
    s.speed = 60.0f, s.speedVar = 10.0f;
    // The negative radial value pulls inwards and the tangential one pushes sideways; as large as
    // each other here, they bend the paths strongly.
    s.radialAccel = -80.0f, s.tangentialAccel = 80.0f;
    s.life = 4.0f, s.lifeVar = 1.0f;
    s.startSize = 37.0f, s.startSizeVar = 10.0f, s.endSize = -1.0f;
    s.startColor = {0.12f, 0.25f, 0.76f, 1.0f}, s.endColor = {0.0f, 0.0f, 0.0f, 1.0f};
    s.blendAdditive = true;
}

void flower(ParticleSettings& s) {
    s.angle = 90.0f, s.angleVar = 360.0f;
    s.speed = 80.0f, s.speedVar = 10.0f;
    // A much weaker sideways push than in galaxy, 15 against 60 inwards, so the paths stay closer
    // to straight lines out and back.
    s.radialAccel = -60.0f, s.tangentialAccel = 15.0f;
    s.life = 4.0f, s.lifeVar = 1.0f;
    s.startSize = 30.0f, s.startSizeVar = 10.0f, s.endSize = -1.0f;
    s.startColor = {0.5f, 0.5f, 0.5f, 1.0f}, s.startColorVar = {0.5f, 0.5f, 0.5f, 0.5f};
    s.endColor = {0.0f, 0.0f, 0.0f, 1.0f};
    s.blendAdditive = true;
}

// A bright head whose tail streams away up and to the left.
void meteor(ParticleSettings& s) {
    s.gravity = {-200.0f, 200.0f};
    s.angle = 90.0f, s.angleVar = 360.0f;
    s.speed = 15.0f, s.speedVar = 5.0f;
    s.life = 2.0f, s.lifeVar = 1.0f;
    s.startSize = 60.0f, s.startSizeVar = 10.0f, s.endSize = -1.0f;
    s.startColor = {0.2f, 0.4f, 0.7f, 1.0f}, s.startColorVar = {0.0f, 0.0f, 0.2f, 0.1f};
    s.endColor = {0.0f, 0.0f, 0.0f, 1.0f};
    s.blendAdditive = true;
}

void spiral(ParticleSettings& s) {
    // Angle, speed and life have no variance, so the particles follow one another along the same
    // curve and differ in colour. A variance in any of them would blur the line.
    s.angle = 90.0f, s.angleVar = 0.0f;
    s.speed = 150.0f, s.speedVar = 0.0f;
    s.radialAccel = -380.0f, s.tangentialAccel = 45.0f;
    s.life = 12.0f, s.lifeVar = 0.0f;
    s.startSize = 20.0f, s.endSize = -1.0f;
    s.startColor = {0.5f, 0.5f, 0.5f, 1.0f}, s.startColorVar = {0.5f, 0.5f, 0.5f, 0.0f};
    s.endColor = {0.5f, 0.5f, 0.5f, 1.0f}, s.endColorVar = {0.5f, 0.5f, 0.5f, 0.0f};
}

// One burst: every particle at once, and then the emitter stops.
void explosion(ParticleSettings& s) {
    // The positive duration is what makes makeParticlePreset spread the count over 0.1 seconds and
    // not over the life: 700 particles leave at 7000 a second.
    s.duration = 0.1f;
    s.angle = 90.0f, s.angleVar = 360.0f;
    s.speed = 70.0f, s.speedVar = 40.0f;
    s.life = 5.0f, s.lifeVar = 2.0f;
    s.startSize = 15.0f, s.startSizeVar = 10.0f, s.endSize = -1.0f;
    s.startColor = {0.7f, 0.1f, 0.2f, 1.0f}, s.startColorVar = {0.5f, 0.5f, 0.5f, 0.0f};
    // An end alpha of 0 does the fading here, since this preset does not turn on additive
    // blending.
    s.endColor = {0.5f, 0.5f, 0.5f, 0.0f}, s.endColorVar = {0.5f, 0.5f, 0.5f, 0.0f};
}

void smoke(ParticleSettings& s) {
    s.angle = 90.0f, s.angleVar = 5.0f;
    s.speed = 25.0f, s.speedVar = 10.0f;
    // A small positive value pushes the puffs apart as they rise, where galaxy, flower and spiral
    // pull theirs inwards.
    s.radialAccel = 5.0f;
    s.posVar = {20.0f, 0.0f};
    s.life = 4.0f, s.lifeVar = 1.0f;
    s.startSize = 60.0f, s.startSizeVar = 10.0f, s.endSize = -1.0f;
    s.startColor = {0.8f, 0.8f, 0.8f, 1.0f}, s.startColorVar = {0.02f, 0.02f, 0.02f, 0.0f};
    s.endColor = {0.0f, 0.0f, 0.0f, 1.0f};
}

// Flakes across a wide band that drift down; they start at the emitter and fall below it.
void snow(ParticleSettings& s) {
    s.gravity = {0.0f, -1.0f};
    s.angle = -90.0f, s.angleVar = 5.0f;
    s.speed = 5.0f, s.speedVar = 1.0f;
    s.radialAccel = 0.0f, s.tangentialAccel = 0.0f, s.tangentialAccelVar = 1.0f;
    s.posVar = {500.0f, 0.0f};
    // The long life gives the weak pull time to matter: in 45 seconds a speed of 5 covers 225
    // points, and a pull of 1 adds about 1010 more.
    s.life = 45.0f, s.lifeVar = 15.0f;
    s.startSize = 10.0f, s.startSizeVar = 5.0f, s.endSize = -1.0f;
    s.startColor = {1.0f, 1.0f, 1.0f, 1.0f}, s.endColor = {1.0f, 1.0f, 1.0f, 0.0f};
}

void rain(ParticleSettings& s) {
    // The sideways part slants the fall: over 4.5 seconds it carries a drop about 100 points to
    // the right.
    s.gravity = {10.0f, -10.0f};
    s.angle = -90.0f, s.angleVar = 5.0f;
    s.speed = 130.0f, s.speedVar = 30.0f;
    s.radialAccel = 0.0f, s.tangentialAccel = 0.0f, s.tangentialAccelVar = 1.0f;
    s.posVar = {500.0f, 0.0f};
    s.life = 4.5f, s.lifeVar = 0.0f;
    s.startSize = 4.0f, s.startSizeVar = 2.0f, s.endSize = -1.0f;
    s.startColor = {0.7f, 0.8f, 1.0f, 1.0f}, s.endColor = {0.7f, 0.8f, 1.0f, 0.5f};
}

// The search takes the first row whose name matches, so names must be unique. A new row's function
// should leave a life above 0 unless it sets a duration, because the rate is divided by one of the
// two.
constexpr Preset presets[] = {
    {"fire", 250, fire},     {"fireworks", 1500, fireworks}, {"sun", 350, sun},
    {"galaxy", 200, galaxy}, {"flower", 250, flower},        {"meteor", 150, meteor},
    {"spiral", 500, spiral}, {"explosion", 700, explosion},  {"smoke", 200, smoke},
    {"snow", 700, snow},     {"rain", 1000, rain},
};

} // namespace

// Names match exactly, case included, and an unknown one gives an empty pointer. A count of -1
// asks for the row's own number; other values go to the emitter as they are.
std::shared_ptr<ParticleSystem> makeParticlePreset(std::string_view name, int count) {
    for (const Preset& preset : presets) {
        if (preset.name != name) continue;
        const int total = count == -1 ? preset.count : count;
        auto emitter = ParticleSystem::create(total);
        ParticleSettings& settings = emitter->settings();
        // Must run before the rate is worked out, which reads the duration and the life written
        // here.
        preset.shape(settings);
        // A burst gives out its whole count within its duration; the others keep it full over a life.
        const float over = settings.duration > 0.0f ? settings.duration : settings.life;
        // Uses the total that the emitter reports, not the count asked for. Fire at its default of
        // 250, with a life of 3 seconds, comes to about 83 a second.
        emitter->setEmissionRate(static_cast<float>(emitter->getTotalParticles()) / over);
        return emitter;
    }
    return nullptr;
}

} // namespace engine
