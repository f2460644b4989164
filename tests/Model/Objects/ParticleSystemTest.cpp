/*
 * Builds particle objects from value maps, or from particle files written into the test's folder,
 * and checks the engine emitter that comes out: its counts, rates, settings, texture and log
 * lines. The tests go through one fixture helper that completes the map and places the object,
 * then read the emitter back from it. Where live particles matter, the shared Director is stepped
 * by fixed frames before anything is measured. The binding test stores a book variable first and
 * then dispatches an event of the same name.
 */
#include "ImageStage.h"

#include "Engine/Core/Limits.h"
#include "Engine/Core/PropertyList.h"
#include "Engine/Nodes/ParticleSystem.h"
#include "Engine/Render/Texture2D.h"
#include "Engine/Scene/EventDispatcher.h"
#include "Model/Objects/QLParticleSystem.h"
#include "Runtime/BookManager.h"

#include <zlib.h>

#include <cmath>

using namespace displaytest;
using engine::ValueMap;
using engine::ValueVector;

namespace {

// Packs the bytes with a single deflate call. Adding 16 to MAX_WBITS makes zlib write a gzip
// header and trailer instead of its own, and deflateBound gives a buffer large enough for Z_FINISH
// to end the stream in one go.
std::string gzip(const std::string& bytes) {
    z_stream stream{};
    deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    std::string out(deflateBound(&stream, bytes.size()) + 32, '\0');
    // The cast only satisfies zlib's non-const input pointer; deflate reads the input and does not
    // write to it.
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

class Particles : public ImageStage {
protected:
    // The three keys set here replace entries of the same name in `keys`. The cast is unchecked,
    // so "type" must stay one for which the factory makes a QLParticleSystem.
    std::shared_ptr<quillon::QLParticleSystem> emitterObject(ValueMap system, ValueMap keys = {}) {
        keys["type"] = "particle_system";
        keys["tag"] = 7;
        keys["particle_system"] = std::move(system);
        return std::static_pointer_cast<quillon::QLParticleSystem>(place(keys));
    }
    // Steps of a fixed 1/60 s make the simulated time independent of the clock: frames(60) is one
    // second.
    static void frames(int count) {
        for (int k = 0; k < count; ++k)
            engine::Director::getInstance().mainLoop(1.0f / 60.0f);
    }
    // A particle file of the emitter's settings, with what the case adds.
    std::string particleFile(const std::string& name, ValueMap extra = {}) {
        ValueMap description{{"maxParticles", 30},     {"particleLifespan", 3.0f},   {"emitterType", 0},
                             {"speed", 40.0f},         {"startParticleSize", 12.0f}, {"startColorRed", 1.0f},
                             {"startColorAlpha", 1.0f}};
        // Entries of the case replace defaults of the same key, so a case can turn emitterType to
        // 1 and still have 30 particles with a life of 3 s.
        for (auto& [key, value] : extra)
            description[key] = value;
        const std::string path = folder.file(name);
        EXPECT_TRUE(engine::PropertyList::writeFile(path, description));
        return name;
    }
};

} // namespace

// The count is total_particles, else max_particles, else the emitter's own: 150 for the general
// one, 250 for "fire". The rate is emission_rate, else count / life, as in 150 / 2 = 75 or 20 / 4
// = 5. A preset without a count keeps 250 / 3 even though the map's life of 1 would give 250.
TEST_F(Particles, TheCountAndTheRateFollowTheirRules) {
    struct Case {
        const char* what;
        ValueMap system;
        int count;
        float rate;
    };
    const std::vector<Case> cases = {
        {"general without a count: 150, the rate from the life",
         {{"variables", ValueMap{{"life", 2.0f}}}},
         150,
         75.0f},
        {"an explicit rate wins over the life",
         {{"variables", ValueMap{{"life", 2.0f}, {"emission_rate", 10.0f}}}},
         150,
         10.0f},
        {"total_particles 0 is no particles",
         {{"total_particles", 0}, {"variables", ValueMap{{"life", 2.0f}}}},
         0,
         0.0f},
        {"max_particles only without total_particles",
         {{"max_particles", 40}, {"variables", ValueMap{{"life", 4.0f}}}},
         40,
         10.0f},
        {"total_particles before max_particles",
         {{"total_particles", 20}, {"max_particles", 40}, {"variables", ValueMap{{"life", 4.0f}}}},
         20,
         5.0f},
        {"a preset keeps its own rate without a count",
         {{"type", "fire"}, {"variables", ValueMap{{"life", 1.0f}}}},
         250,
         250.0f / 3.0f},
        {"a preset name in other letters is the general emitter", {{"type", "Fire"}}, 150, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto object = emitterObject(c.system);
        const auto emitter = object->getEmitter();
        ASSERT_TRUE(emitter);
        EXPECT_EQ(emitter->getTotalParticles(), c.count);
        EXPECT_NEAR(emitter->getEmissionRate(), c.rate, 0.01f);
        // Every case places its object under the same tag, so this node leaves the stage before
        // the next one arrives.
        object->getNode()->removeFromParent();
    }
}

TEST_F(Particles, AbsurdCountsRatesAndSizesAreHeldWithALogLine) {
    auto object = emitterObject(
        {{"total_particles", 2000000000},
         {"variables",
          ValueMap{{"life", 1.0f}, {"emission_rate", 1.0e30f}, {"start_size", 1.0e9f}, {"speed", 0.0f}}}});
    const auto emitter = object->getEmitter();
    ASSERT_TRUE(emitter);
    EXPECT_EQ(emitter->getTotalParticles(), engine::limits::maxParticles);
    // The limit is spelled out in the log text, so this expectation has to change together with
    // limits::maxParticles.
    EXPECT_TRUE(logged("above the 10000 of one emitter"));
    EXPECT_TRUE(logged("emission rate"));
    // Ten thousand particles of a window's size each would only take the frames long to fill.
    emitter->setVisible(false);
    // Two frames are 1/30 s, well short of the life of 1 s, so the count is taken before the
    // particles expire.
    frames(2);
    // Every place fills at once, and no particle is larger than the limit.
    EXPECT_EQ(emitter->getParticleCount(), engine::limits::maxParticles);
    EXPECT_FLOAT_EQ(emitter->particleSize(0), 4096.0f);
    EXPECT_TRUE(logged("of one particle"));
}

TEST_F(Particles, RadiusModeCirclesTheEmitterFromTheStartRadiusToTheEnd) {
    auto object = emitterObject({{"total_particles", 1},
                                 {"variables", ValueMap{{"emitter_mode", "radius"},
                                                        {"life", 2.0f},
                                                        {"emission_rate", 100.0f},
                                                        {"start_radius", 100.0f},
                                                        {"end_radius", 20.0f},
                                                        {"angle", 0.0f},
                                                        {"rotate_per_sec", 90.0f},
                                                        {"position_type", "grouped"}}}});
    const auto emitter = object->getEmitter();
    ASSERT_TRUE(emitter);
    // At 100 particles a second one frame is due 1.67 of them, enough for the single particle to
    // be born at once. The 60 frames that follow then age it by one second of its two.
    frames(1);
    ASSERT_EQ(emitter->getParticleCount(), 1);
    frames(60);
    // A second in: the radius half-way (60 points), the angle a quarter turn on from where it began.
    const engine::Vec2 centre = emitter->particleCentre(0) - emitter->getAnchorPointInPoints();
    // The radius goes from 100 to 20 in 2 s, so 100 - 80 / 2 = 60. One frame more or less moves it
    // by 0.67 points and turns it by 1.5 degrees, both inside the tolerances.
    EXPECT_NEAR(centre.length(), 60.0f, 1.5f);
    // The expected direction is straight down, -90 degrees; 0.05 rad is about 3 degrees.
    EXPECT_NEAR(std::atan2(centre.y, centre.x), std::atan2(-1.0f, 0.0f), 0.05f);
}

TEST_F(Particles, AParticleFileDecidesTheEmitterWithItsCarriedTexture) {
    savePicture("dot.png", solidImage(4, 4, green));
    const std::string png = test::readFile(folder.file("dot.png"));
    // The picture travels inside the file as PNG bytes, gzipped and then base64 encoded.
    particleFile("fx.plist",
                 {{"textureImageData", test::base64(gzip(png))}, {"emitterType", 1}, {"maxRadius", 50.0f}});
    // What the object says of the type, count and settings does not reach a file's emitter.
    auto object = emitterObject({{"plist_file", "fx.plist"},
                                 {"type", "fire"},
                                 {"total_particles", 5},
                                 {"variables", ValueMap{{"life", 9.0f}}}});
    const auto emitter = object->getEmitter();
    ASSERT_TRUE(emitter) << (logLines.empty() ? "" : logLines.back());
    EXPECT_EQ(emitter->getTotalParticles(), 30);
    EXPECT_FLOAT_EQ(emitter->settings().life, 3.0f);
    // The rate comes from the file's own numbers: 30 particles / 3 s = 10.
    EXPECT_FLOAT_EQ(emitter->getEmissionRate(), 10.0f);
    EXPECT_EQ(emitter->settings().mode, engine::EmitterMode::Radius);
    ASSERT_TRUE(emitter->getTexture());
    // Four pixels is the width of dot.png, which shows that the carried picture became the
    // texture.
    EXPECT_EQ(emitter->getTexture()->getPixelsWide(), 4);
}

// There are two outcomes. A file that is cut short, too large or outside the folder leaves the
// object without an emitter, while a file with only its picture unusable still gives one. Both
// leave a log line.
TEST_F(Particles, BadParticleFilesAreRefusedWithALogLine) {
    particleFile("whole.plist");
    const std::string whole = test::readFile(folder.file("whole.plist"));
    test::writeFile(folder.file("cut.plist"), whole.substr(0, whole.size() / 2));
    // One byte past the limit is enough to be refused for size.
    test::writeFile(folder.file("huge.plist"), std::string(engine::limits::maxParticleFileBytes + 1, ' '));
    // The base64 and gzip layers are valid here, so only reading the picture can fail.
    particleFile("lost.plist", {{"textureImageData", test::base64(gzip("not a picture"))}});
    particleFile("away.plist", {{"textureFileName", "../../outside.png"}});
    struct Case {
        const char* file;
        bool emitter;
        const char* line;
    };
    const std::vector<Case> cases = {
        {"cut.plist", false, "cut.plist"},
        {"huge.plist", false, "of one particle file"},
        {"../outside.plist", false, "outside.plist"},
        {"lost.plist", true, "carries a picture that cannot be read"},
        {"away.plist", true, "outside.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // Cleared for each case, or a line logged by an earlier one could satisfy the check below.
        logLines.clear();
        auto object = emitterObject({{"plist_file", c.file}});
        EXPECT_EQ(static_cast<bool>(object->getEmitter()), c.emitter);
        EXPECT_TRUE(logged(c.line)) << (logLines.empty() ? "nothing logged" : logLines.back());
        if (auto node = object->getNode()) node->removeFromParent();
    }
}

TEST_F(Particles, BoundSettingsFollowTheirVariablesTheFirstBindingOnly) {
    // The variables are set before the object is built, because the build already resolves the
    // references: both life and speed start from 2.
    book().variables().setGlobalVariable("v", 2.0f);
    book().variables().setGlobalVariable("g", ValueMap{{"x", 0.0f}, {"y", -10.0f}});
    auto object = emitterObject({{"variables", ValueMap{{"life", "{v}"},
                                                        {"speed", "{v}"},
                                                        {"gravity", ValueMap{{"g", "{g}"}}},
                                                        {"pos_var", ValueMap{{"x", 5.0f}, {"y", 7.0f}}}}}});
    const auto emitter = object->getEmitter();
    ASSERT_TRUE(emitter);
    EXPECT_FLOAT_EQ(emitter->settings().speed, 2.0f);
    EXPECT_EQ(emitter->settings().gravity, (engine::Vec2{0.0f, -10.0f}));

    // The event's details carry only a delay and a duration, not the new value, so the variable
    // must be stored before the event goes out.
    const auto change = [&](const std::string& variable, const engine::Value& value) {
        book().variables().setGlobalVariable(variable, ValueVector{value});
        ValueMap details{{"delay", 5.0f}, {"duration", 5.0f}};
        engine::Director::getInstance().getEventDispatcher().dispatchCustomEvent(variable, &details);
    };
    change("v", 6.0f);
    // Applied at once whatever the change's delay; "speed" bound second to the same variable stays.
    EXPECT_FLOAT_EQ(emitter->settings().life, 6.0f);
    EXPECT_FLOAT_EQ(emitter->settings().speed, 2.0f);
    change("g", ValueMap{{"y", -30.0f}});
    EXPECT_EQ(emitter->settings().gravity, (engine::Vec2{0.0f, -30.0f}));

    // Tracked names set one component, and leave the others as they are.
    object->trackProperties("pos_var_y", "20");
    object->trackProperties("gravity_x", "-3");
    // The count is a whole number, and the fraction is dropped: "12.7" gives 12.
    object->trackProperties("total_particles", "12.7");
    // The map key "rotate_per_sec" is not a tracked name, so this call changes nothing; tracking
    // knows the setting as "rotate_per_second".
    object->trackProperties("rotate_per_sec", "45");
    object->trackProperties("start_color_r", "0.5");
    EXPECT_EQ(emitter->settings().posVar, (engine::Vec2{5.0f, 20.0f}));
    EXPECT_EQ(emitter->settings().gravity, (engine::Vec2{-3.0f, -30.0f}));
    EXPECT_EQ(emitter->getTotalParticles(), 12);
    EXPECT_FLOAT_EQ(emitter->settings().rotatePerSecond, 0.0f);
    object->trackProperties("rotate_per_second", "45");
    EXPECT_FLOAT_EQ(emitter->settings().rotatePerSecond, 45.0f);
    EXPECT_FLOAT_EQ(emitter->settings().startColor.r, 0.5f);

    // Leaving the page ends the bindings of a tagged emitter.
    object->setOnLeave(*layer);
    // The variable still changes to 9, but the emitter keeps the 6 it had when the page was left.
    change("v", 9.0f);
    EXPECT_FLOAT_EQ(emitter->settings().life, 6.0f);
}
