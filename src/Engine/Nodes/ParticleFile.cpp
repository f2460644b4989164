/*
 * Builds a particle emitter from a property list. loadParticleFile checks the size on disk, parses
 * the file and hands the map to makeParticleSystem, which can also be called with a map from
 * elsewhere. That copies the values into the emitter's settings, works out the emission rate from
 * them, and looks for a texture, first by name and then inside the map. A missing key falls back
 * to a default and does not stop the load, and a missing texture does not either.
 */
#include "Engine/Nodes/ParticleFile.h"

#include "Engine/Core/Base64.h"
#include "Engine/Core/Limits.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/PropertyList.h"
#include "Engine/Nodes/ParticleSystem.h"
#include "Engine/Render/Image.h"
#include "Engine/Render/Texture2D.h"
#include "Engine/Render/TextureCache.h"
#include "Engine/Services/FileUtils.h"

#include <zlib.h>

#include <filesystem>
#include <optional>
#include <system_error>

namespace engine {

namespace {

// The fallback stands in for an absent key only; a value that is present goes through asFloat
// whatever it holds.
float number(const ValueMap& map, const char* key, float fallback = 0.0f) {
    const auto found = map.find(key);
    return found == map.end() ? fallback : found->second.asFloat();
}

// The prefix "startColor" reads startColorRed, startColorGreen, startColorBlue and
// startColorAlpha. A channel that is absent counts as 0, alpha included.
Color4F colour(const ValueMap& map, const std::string& prefix) {
    return {number(map, (prefix + "Red").c_str()), number(map, (prefix + "Green").c_str()),
            number(map, (prefix + "Blue").c_str()), number(map, (prefix + "Alpha").c_str())};
}

// A gzip or zlib stream unpacked, or none when it is not one or unpacks beyond the limit.
std::optional<std::vector<std::uint8_t>> unpack(const std::vector<std::uint8_t>& packed) {
    z_stream stream{};
    // 32 more window bits: gzip and zlib headers alike.
    if (inflateInit2(&stream, 32 + MAX_WBITS) != Z_OK) return std::nullopt;
    std::vector<std::uint8_t> bytes;
    stream.next_in = const_cast<Bytef*>(packed.data());
    stream.avail_in = static_cast<uInt>(packed.size());
    int result = Z_OK;
    // Z_OK means that there is more to do. The end of the stream, damaged data, or input that
    // stops short, where zlib can make no more progress, ends the loop with another result.
    while (result == Z_OK) {
        if (bytes.size() >= limits::maxParticleFileBytes) break;
        const std::size_t had = bytes.size();
        // Room starts at 64 KiB and doubles from what is already written, to at most one byte past
        // the limit, so a small stream that unpacks to something vast cannot take memory without
        // bound.
        bytes.resize(std::min(std::max<std::size_t>(had * 2, 64 * 1024), limits::maxParticleFileBytes + 1));
        // Set again on each pass, since the resize may have moved the bytes.
        stream.next_out = bytes.data() + had;
        stream.avail_out = static_cast<uInt>(bytes.size() - had);
        result = inflate(&stream, Z_NO_FLUSH);
        // Cuts the vector back to what inflate wrote, so that its size is the true count for the
        // next pass and for the caller.
        bytes.resize(had + (bytes.size() - had - stream.avail_out));
    }
    inflateEnd(&stream);
    // Leaving the loop at the limit keeps the result at Z_OK, so an unfinished stream is refused
    // and no partial data is returned.
    if (result != Z_STREAM_END || bytes.size() > limits::maxParticleFileBytes) return std::nullopt;
    return bytes;
}

// The lengths are tested before the bytes, so that very short data is not read past its end.
bool isPicture(const std::vector<std::uint8_t>& bytes) {
    static constexpr std::uint8_t png[] = {0x89, 'P', 'N', 'G'};
    return (bytes.size() >= 4 && std::equal(std::begin(png), std::end(png), bytes.begin())) ||
           (bytes.size() >= 2 && bytes[0] == 0xff && bytes[1] == 0xd8);
}

// The picture that the file carries, or none (logged when it is there but cannot be read).
std::shared_ptr<Texture2D> carriedTexture(const ValueMap& description, const std::string& path) {
    const auto found = description.find("textureImageData");
    if (found == description.end()) return nullptr;
    const std::string text = found->second.asString();
    if (text.empty()) return nullptr;
    auto bytes = decodeBase64(text, Base64Reading::Lenient);
    // Data that already starts like a picture skips the unpacking. What comes out of unpack is not
    // tested again here; the image reader below decides whether it is a picture.
    if (bytes && !isPicture(*bytes)) bytes = unpack(*bytes);
    Image picture;
    if (!bytes || !picture.initWithImageData(bytes->data(), bytes->size(), path)) {
        log("The particle file %s carries a picture that cannot be read", path.c_str());
        return nullptr;
    }
    auto texture = Texture2D::create(picture);
    // After a lost context, decoded again from the bytes the file carried.
    if (texture) {
        // The closure takes over the picture in its encoded form, not as pixels, and holds it as
        // long as the texture keeps the closure. The bytes may be moved because nothing below
        // reads them.
        texture->keepAcrossContexts([packed = std::move(*bytes), path](Texture2D& again) {
            Image decoded;
            if (decoded.initWithImageData(packed.data(), packed.size(), path)) again.upload(decoded);
        });
    }
    return texture;
}

std::shared_ptr<Texture2D> namedTexture(const ValueMap& description, const std::string& path) {
    const auto found = description.find("textureFileName");
    if (found == description.end()) return nullptr;
    const std::string name = found->second.asString();
    if (name.empty()) return nullptr;
    // The gate logs a name that leaves the book.
    const std::string picture = PathGate::resolveBeside(path, name);
    // Returning none for a refused name or an absent file lets makeParticleSystem turn to the
    // carried picture.
    if (picture.empty() || !FileUtils::getInstance().isFileExist(picture)) return nullptr;
    return TextureCache::getInstance().addImage(picture);
}

// OpenGL's GL_ONE: as the destination factor it keeps what is already drawn in full and adds the
// particle to it.
constexpr unsigned glOne = 1;

} // namespace

std::shared_ptr<ParticleSystem> loadParticleFile(const std::string& path) {
    std::error_code error;
    // With an error code the call reports a missing file without throwing. The size is known
    // before any of the file is read into memory.
    const auto bytes = std::filesystem::file_size(path, error);
    if (error) {
        log("No particle file at %s", path.c_str());
        return nullptr;
    }
    if (bytes > limits::maxParticleFileBytes) {
        log("The particle file %s of %ju bytes is above the %zu of one particle file", path.c_str(),
            static_cast<std::uintmax_t>(bytes), limits::maxParticleFileBytes);
        return nullptr;
    }
    // The reader logs what it refuses.
    const auto description = PropertyList::readFile(path);
    if (!description) return nullptr;
    return makeParticleSystem(*description, path);
}

std::shared_ptr<ParticleSystem> makeParticleSystem(const ValueMap& d, const std::string& path) {
    const float count = number(d, "maxParticles");
    // Clamping alone would let a value that is not a number through, and converting a float
    // outside the range of int is undefined. So a count of 1e12 becomes 1e9, and one that is not
    // finite becomes 0.
    auto emitter =
        ParticleSystem::create(std::isfinite(count) ? static_cast<int>(std::clamp(count, -1.0f, 1.0e9f)) : 0);
    ParticleSettings& s = emitter->settings();
    // Absent, the duration and the finish size below become -1 and not 0, so a file that leaves
    // them out differs from one that says 0.
    s.duration = number(d, "duration", -1.0f);
    s.life = number(d, "particleLifespan"), s.lifeVar = number(d, "particleLifespanVariance");
    s.angle = number(d, "angle"), s.angleVar = number(d, "angleVariance");
    s.startSize = number(d, "startParticleSize"), s.startSizeVar = number(d, "startParticleSizeVariance");
    s.endSize = number(d, "finishParticleSize", -1.0f),
    s.endSizeVar = number(d, "finishParticleSizeVariance");
    s.startSpin = number(d, "rotationStart"), s.startSpinVar = number(d, "rotationStartVariance");
    s.endSpin = number(d, "rotationEnd"), s.endSpinVar = number(d, "rotationEndVariance");
    s.startColor = colour(d, "startColor"), s.startColorVar = colour(d, "startColorVariance");
    s.endColor = colour(d, "finishColor"), s.endColorVar = colour(d, "finishColorVariance");
    s.posVar = {number(d, "sourcePositionVariancex"), number(d, "sourcePositionVariancey")};

    // Only exactly 1 chooses radius mode; an absent key gives gravity mode. The settings of both
    // modes are read in either case.
    s.mode = number(d, "emitterType") == 1.0f ? EmitterMode::Radius : EmitterMode::Gravity;
    s.gravity = {number(d, "gravityx"), number(d, "gravityy")};
    s.speed = number(d, "speed"), s.speedVar = number(d, "speedVariance");
    s.radialAccel = number(d, "radialAcceleration"), s.radialAccelVar = number(d, "radialAccelVariance");
    s.tangentialAccel = number(d, "tangentialAcceleration");
    s.tangentialAccelVar = number(d, "tangentialAccelVariance");
    // Radius mode runs from the largest radius to the smallest.
    s.startRadius = number(d, "maxRadius"), s.startRadiusVar = number(d, "maxRadiusVariance");
    s.endRadius = number(d, "minRadius"), s.endRadiusVar = number(d, "minRadiusVariance");
    s.rotatePerSecond = number(d, "rotatePerSecond"),
    s.rotatePerSecondVar = number(d, "rotatePerSecondVariance");

    // Compared as read: a number of any size names no other type.
    const float positionType = number(d, "positionType");
    // An absent key, or a value such as 1.5, gives Free.
    s.positionType = positionType == 1.0f   ? PositionType::Relative
                     : positionType == 2.0f ? PositionType::Grouped
                                            : PositionType::Free;
    s.blendAdditive = number(d, "blendFuncDestination") == static_cast<float>(glOne);

    const float rate = number(d, "emissionRate", -1.0f);
    // A rate of 0 in the file is kept. An absent or negative one is derived so that the emitter
    // stays full: 100 particles that live 2 seconds need 50 a second. This relies on the life read
    // above, and a life of 0 gives a rate of 0 in place of a division by zero.
    emitter->setEmissionRate(rate >= 0.0f    ? rate
                             : s.life > 0.0f ? static_cast<float>(emitter->getTotalParticles()) / s.life
                                             : 0.0f);
    auto texture = namedTexture(d, path);
    // The carried picture is decoded only when the named one gave nothing.
    if (!texture) texture = carriedTexture(d, path);
    emitter->setTexture(std::move(texture));
    return emitter;
}

} // namespace engine
