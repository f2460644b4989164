#pragma once

#include "Engine/Audio/SoundFile.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

namespace engine {

// One decoded effect in a buffer of the sound device. The cache and every effect playing it share it,
// so that dropping it from the cache never cuts a sound short. Needs a current context.
class EffectBuffer {
public:
    explicit EffectBuffer(const DecodedSound& sound);
    ~EffectBuffer();
    EffectBuffer(const EffectBuffer&) = delete;
    EffectBuffer& operator=(const EffectBuffer&) = delete;

    unsigned id() const { return id_; }
    std::size_t bytes() const { return bytes_; }

private:
    unsigned id_ = 0;
    std::size_t bytes_ = 0;
};

// Decoded effects by file, within a budget of bytes: the least recently played go first. A file that
// has changed since it was decoded is decoded again.
class EffectCache {
public:
    explicit EffectCache(std::size_t budgetBytes) : budget_(budgetBytes) {}

    // Empty, with one log line, when the file cannot be decoded.
    std::shared_ptr<EffectBuffer> get(const std::string& path);
    void unload(const std::string& path);
    void clear();

    bool contains(const std::string& path) const { return entries_.count(path) != 0; }
    std::size_t bytes() const { return bytes_; }

private:
    struct Entry {
        std::shared_ptr<EffectBuffer> buffer;
        FileStamp stamp;
        std::uint64_t lastUse = 0;
    };
    void erase(std::unordered_map<std::string, Entry>::iterator entry);
    void keepWithinBudget(const std::string& newest);

    std::unordered_map<std::string, Entry> entries_;
    std::size_t budget_;
    std::size_t bytes_ = 0;
    std::uint64_t uses_ = 0;
};

} // namespace engine
