#pragma once

#include "Engine/Core/Value.h"

#include <memory>
#include <string>

namespace engine {

class ParticleSystem;

// Particle files: a property list of one emitter's settings ("maxParticles", "particleLifespan",
// "startColorRed" and the rest), with its texture named ("textureFileName", beside the file) or carried in
// it ("textureImageData": base64 of a gzip or zlib stream, or of the picture itself). A texture that cannot
// be had leaves the emitter its dot.
//
// A file larger than limits::maxParticleFileBytes, one that is not a property list, and a texture that
// unpacks beyond that size are refused with one log line: no emitter.
std::shared_ptr<ParticleSystem> loadParticleFile(const std::string& path);
// The emitter that a file's settings describe; `path` names the file, for its texture and the log.
std::shared_ptr<ParticleSystem> makeParticleSystem(const ValueMap& description, const std::string& path);

} // namespace engine
