#include "Model/Objects/QLParticleSystem.h"

#include "Engine/Nodes/ParticleFile.h"
#include "Engine/Nodes/ParticlePresets.h"
#include "Engine/Nodes/ParticleSystem.h"
#include "Engine/Render/TextureCache.h"
#include "Engine/Services/FileUtils.h"
#include "Model/GuardedRead.h"
#include "Model/Objects/ParticleSettingKeys.h"
#include "Model/RunningBook.h"
#include "Values/ValueReaders.h"
#include "Values/VariableStore.h"

namespace quillon {

using engine::ValueMap;

namespace {

// The general emitter's count when the book gives none.
constexpr int generalParticles = 150;

} // namespace

QLParticleSystem::~QLParticleSystem() { QLParticleSystem::setup(); }

void QLParticleSystem::setup() {
    QLObject::setup();
    particles_ = {};
    emitter_.reset();
    finishing_.release();
}

void QLParticleSystem::cleanup() {
    removeTaggedListeners();
    QLObject::cleanup();
    setup();
}

bool QLParticleSystem::parseAndUpdateFromValueMap(const ValueMap& map) {
    if (!QLObject::parseAndUpdateFromValueMap(map)) return false;
    guardedRead(__PRETTY_FUNCTION__, [&] { parseAndUpdateParticleSystem(map); });
    return true;
}

void QLParticleSystem::parseAndUpdateParticleSystem(const ValueMap& map) {
    particles_.type = "general";
    particles_.totalParticles = -1;
    particles_.texture.reset();
    particles_.variables.clear();
    const auto found = map.find("particle_system");
    if (found == map.end()) return;
    const ValueMap system = parseValueMap(found->second);
    readString(system, "type", particles_.type);
    std::string texture;
    if (readString(system, "texture_image", texture)) {
        // The gate logs a name outside the book and gives no path: the emitter keeps its own dot.
        const std::string path = engine::PathGate::resolve(texture, getLocalPath());
        if (!path.empty()) particles_.texture = engine::TextureCache::getInstance().addImage(path);
    }
    if (const auto variables = system.find("variables"); variables != system.end())
        particles_.variables = parseValueMap(variables->second);
    readString(system, "plist_file", particles_.plistFile);
}

std::shared_ptr<engine::ParticleSystem> QLParticleSystem::makeEmitter() {
    if (!particles_.plistFile.empty()) {
        const std::string path = engine::PathGate::resolve(particles_.plistFile, getLocalPath());
        return path.empty() ? nullptr : engine::loadParticleFile(path);
    }
    if (auto preset = engine::makeParticlePreset(particles_.type, particles_.totalParticles)) return preset;
    if (particles_.totalParticles == -1) particles_.totalParticles = generalParticles;
    return engine::ParticleSystem::create(particles_.totalParticles);
}

std::shared_ptr<engine::Node> QLParticleSystem::getDisplayingNode() {
    // Every build binds anew what its "variables" name; this also lets go of the common bindings that
    // the object's state has just made under its tag.
    removeTaggedListeners();
    particles_.emissionRate = -1.0f;
    DisplayNode::followCamera(*this);
    emitter_.reset();

    const ValueMap& map = object_.objectMap;
    if (const auto found = map.find("particle_system"); found != map.end()) {
        const ValueMap system = parseValueMap(found->second);
        if (!readInt(system, "total_particles", particles_.totalParticles))
            readInt(system, "max_particles", particles_.totalParticles);
    }
    auto emitter = makeEmitter();
    if (!emitter) return nullptr;
    emitter_ = emitter;

    DisplayNode::place(*this, *emitter, picturePlacement);
    const bool fromFile = !particles_.plistFile.empty();
    if (particles_.texture && !fromFile) emitter->setTexture(particles_.texture);
    particles_.emissionRate = emitter->getEmissionRate();
    if (!particles_.variables.empty() && !fromFile) applyVariables(*emitter);
    return finishing_.finish(*this, std::move(emitter));
}

void QLParticleSystem::applyVariables(engine::ParticleSystem& emitter) {
    std::size_t count = 0;
    const ParticleSettingKey* keys = particleSettingKeys(count);
    for (std::size_t k = 0; k < count; ++k) {
        const ParticleSettingKey& setting = keys[k];
        const auto found = particles_.variables.find(std::string(setting.key));
        if (found == particles_.variables.end()) continue;
        // The rate goes to the emitter after every setting.
        const std::string bound = setting.key == "emission_rate"
                                      ? parseBindableFloat(found->second, particles_.emissionRate)
                                      : setting.read(found->second, emitter);
        addListener(bound, std::string(setting.key));
        if (setting.key == "life" && particles_.totalParticles > 0) {
            // Read once more: a random range gives the rate a draw of its own.
            particles_.emissionRate =
                static_cast<float>(particles_.totalParticles) / parseFloat(found->second);
        }
    }
    // A life of 0 makes the rate endless, which the emitter holds to its limit; such particles never show.
    emitter.setEmissionRate(particles_.emissionRate);
}

void QLParticleSystem::onBoundVariableChanged(engine::EventCustom* event, const std::string& variable,
                                              const std::string& property) {
    const ParticleSettingKey* setting = findParticleSettingKey(property);
    if (!setting) {
        QLObject::onBoundVariableChanged(event, variable, property);
        return;
    }
    // The change is applied at once; its delay and duration are for the common properties.
    const auto emitter = emitter_.lock();
    if (!emitter || !getNode()) return;
    const auto& variables = book().variables().globalVariables();
    const auto found = variables.find(variable);
    const engine::ValueVector values = found == variables.end() ? engine::ValueVector() : found->second;
    setting->change(values, *emitter);
}

void QLParticleSystem::trackProperties(std::string name, std::string value) {
    QLObject::trackProperties(name, value);
    // Tracking reaches the emitter also inside its clipping node.
    if (const auto emitter = emitter_.lock(); emitter && getNode())
        trackParticleSetting(*emitter, name, value);
}

void QLParticleSystem::setOnLeave(engine::Layer& layer) {
    // The page's common leave step is not this object's: its triggers and interactions are not told.
    removeTaggedListeners();
    finishing_.leave(layer);
}

void QLParticleSystem::removeTaggedListeners() {
    if (getTag() != 0 && getHasEventListener()) removeListeners();
}

} // namespace quillon
