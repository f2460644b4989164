/*
 * Decodes effect files into OpenAL buffers and hands them out as shared pointers, keyed by path. A
 * lookup compares the file's stamp with the one stored, and either returns the buffer or decodes
 * anew and then evicts old entries. bytes_ counts what the entries hold, not buffers that live on
 * only in playing effects.
 */
#include "Engine/Audio/EffectCache.h"

#include "Engine/Core/Limits.h"
#include "Engine/Core/Log.h"

#include <AL/al.h>

namespace engine {

EffectBuffer::EffectBuffer(const DecodedSound& sound) : bytes_(sound.samples.size() * sizeof(std::int16_t)) {
    alGenBuffers(1, &id_);
    alBufferData(id_, sound.channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, sound.samples.data(),
                 static_cast<ALsizei>(bytes_), sound.sampleRate);
}

EffectBuffer::~EffectBuffer() { alDeleteBuffers(1, &id_); }

std::shared_ptr<EffectBuffer> EffectCache::get(const std::string& path) {
    const std::optional<FileStamp> stamp = stampOf(path);
    if (!stamp) {
        log("sound %s cannot be played: no such file", path.c_str());
        // A vanished file also loses its decoded copy, so contains() turns false.
        unload(path);
        return nullptr;
    }
    auto found = entries_.find(path);
    if (found != entries_.end()) {
        if (found->second.stamp == *stamp) {
            found->second.lastUse = ++uses_;
            return found->second.buffer;
        }
        // Rewritten since it was decoded.
        erase(found);
    }
    // OpenAL places only mono buffers in space, so a stereo one would ignore the pan. The stamp
    // was taken before decoding: a file rewritten meanwhile mismatches at the next lookup.
    const std::optional<DecodedSound> sound =
        decodeSound(path, ChannelLayout::Mono, limits::maxDecodedSoundBytes);
    if (!sound) return nullptr;
    auto buffer = std::make_shared<EffectBuffer>(*sound);
    bytes_ += buffer->bytes();
    // No entry for this path is left by now, so bytes_ counts nothing twice.
    entries_[path] = Entry{buffer, *stamp, ++uses_};
    keepWithinBudget(path);
    return buffer;
}

void EffectCache::unload(const std::string& path) {
    auto found = entries_.find(path);
    if (found != entries_.end()) erase(found);
}

void EffectCache::clear() {
    entries_.clear();
    bytes_ = 0;
}

void EffectCache::erase(std::unordered_map<std::string, Entry>::iterator entry) {
    bytes_ -= entry->second.buffer->bytes();
    entries_.erase(entry);
}

void EffectCache::keepWithinBudget(const std::string& newest) {
    // The newest entry stays even if it alone exceeds the budget; with two or more entries there
    // is always another to drop. With a budget of 10 and sizes 4, 4 and a new 5, the total 13
    // falls to 9 after one eviction.
    while (bytes_ > budget_ && entries_.size() > 1) {
        auto oldest = entries_.end();
        for (auto it = entries_.begin(); it != entries_.end(); ++it) {
            if (it->first != newest &&
                (oldest == entries_.end() || it->second.lastUse < oldest->second.lastUse)) {
                oldest = it;
            }
        }
        erase(oldest);
    }
}

} // namespace engine
