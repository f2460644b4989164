// The particle file reader: the bytes are a book's particle file, fx/fx.plist, with whatever settings and
// carried picture they hold. What comes out is an emitter within the particle limit, with a rate that is
// a number, which then runs a few frames' worth of particles that stay finite.

#include "Support.h"

#include "Engine/Core/Limits.h"
#include "Engine/Nodes/ParticleFile.h"
#include "Engine/Nodes/ParticleSystem.h"
#include "Engine/Services/FileUtils.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quietLog();
    engine::PathGate::setBookRoot(fuzz::scratchFolder());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string file = fuzz::scratchFolder() + "/fx/fx.plist";
    static const bool folder =
        engine::FileUtils::getInstance().createDirectory(fuzz::scratchFolder() + "/fx");
    if (!folder) fuzz::broken("no folder for the file");
    fuzz::writeFile(file, fuzz::bytesOf(data, size));

    const auto emitter = engine::loadParticleFile(file);
    if (!emitter) return 0;
    const int total = emitter->getTotalParticles();
    if (total < 0 || total > engine::limits::maxParticles) fuzz::broken("an emitter of %d particles", total);
    if (!std::isfinite(emitter->getEmissionRate()) || emitter->getEmissionRate() < 0.0f)
        fuzz::broken("an emission rate of %g", emitter->getEmissionRate());
    for (int frame = 0; frame < 5; ++frame)
        emitter->update(1.0f / 60.0f);
    if (emitter->getParticleCount() > total)
        fuzz::broken("%d particles in an emitter of %d", emitter->getParticleCount(), total);
    for (int k = 0; k < emitter->getParticleCount(); ++k) {
        if (!(emitter->particleSize(k) >= 0.0f && emitter->particleSize(k) <= 4096.0f))
            fuzz::broken("a particle of %g points", emitter->particleSize(k));
    }
    return 0;
}
