#pragma once

#include "Engine/Core/Value.h"
#include "Model/Objects/DisplayNode.h"
#include "Model/Objects/QLObject.h"

#include <memory>
#include <string>

namespace engine {
class ParticleSystem;
class Texture2D;
} // namespace engine

namespace quillon {

class RunningBook;

// The page object of type "particle_system": an emitter described by the map of the same name. A
// "plist_file" names a particle file that decides the whole emitter; otherwise "type" picks one of the
// ready-made effects or, for any other name, the general emitter of "total_particles" (or
// "max_particles", else 150), with an optional "texture_image" and the settings of "variables", each of
// which may follow a global variable. The emitter is placed like a picture and finished with the common
// steps (children, shader, clipping). Tracked names set emitter settings while the page plays.
class QLParticleSystem : public QLObject {
public:
    explicit QLParticleSystem(RunningBook& book) : QLObject(book) {}
    ~QLParticleSystem() override;

    void cleanup() override;
    void setup() override;
    bool parseAndUpdateFromValueMap(const engine::ValueMap& map) override;
    std::shared_ptr<engine::Node> getDisplayingNode() override;
    void setOnLeave(engine::Layer& layer) override;
    void trackProperties(std::string name, std::string value) override;
    void onBoundVariableChanged(engine::EventCustom* event, const std::string& variable,
                                const std::string& property) override;

    const std::string& getParticleSystemType() const { return particles_.type; }
    int getTotalParticles() const { return particles_.totalParticles; }
    float getEmissionRate() const { return particles_.emissionRate; }
    const std::string& getParticleSystemPlistFile() const { return particles_.plistFile; }
    // The emitter of the latest build, inside its clipping node or not; none before or once it has gone.
    std::shared_ptr<engine::ParticleSystem> getEmitter() const { return emitter_.lock(); }

private:
    void parseAndUpdateParticleSystem(const engine::ValueMap& map);
    std::shared_ptr<engine::ParticleSystem> makeEmitter();
    // The settings of "variables" in their order, each bound to the variable it names; then the rate.
    void applyVariables(engine::ParticleSystem& emitter);
    // A tagged object's listeners go; an untagged one keeps them until it is cleaned up or destroyed.
    void removeTaggedListeners();

    struct ParticleFields {
        std::string type = "general";
        // -1 when the book gives no count.
        int totalParticles = -1;
        std::shared_ptr<engine::Texture2D> texture;
        float emissionRate = -1.0f;
        // As the book wrote it: values are read at every build.
        engine::ValueMap variables;
        std::string plistFile;
    };
    ParticleFields particles_;
    std::weak_ptr<engine::ParticleSystem> emitter_;
    DisplayNode finishing_;
};

} // namespace quillon
