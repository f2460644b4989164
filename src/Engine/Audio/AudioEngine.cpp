/*
 * Plays one music stream and a set of sound effects on one shared device, with all state in Impl.
 * Opening a device always runs close() and then adopt(), which builds the music stream only if
 * there is a device, so a null music or device makes the calls do nothing. An effect goes from the
 * cache's shared buffer into a source of its own, listed by id until it is stopped or found
 * finished. update() refills the music and removes finished effects; for a loopback device,
 * renderLoopback() calls it between slices of the mix.
 */
#include "Engine/Audio/AudioEngine.h"

#include "Engine/Audio/AudioDevice.h"
#include "Engine/Audio/EffectCache.h"
#include "Engine/Audio/MusicStream.h"
#include "Engine/Audio/SoundFile.h"
#include "Engine/Core/Log.h"

#include <AL/al.h>

#include <algorithm>
#include <cmath>
#include <map>

namespace engine {

namespace {

// Decoded effects kept in memory; a page's effects fit many times over.
constexpr std::size_t effectCacheBudget = 64ULL * 1024 * 1024;

// NaN is handled apart because std::clamp would let it through; here it becomes silence.
float clampVolume(float volume) { return std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f); }

// One effect that plays: a source of its own on the shared buffer of its file.
class PlayingEffect {
public:
    explicit PlayingEffect(std::shared_ptr<EffectBuffer> buffer) : buffer_(std::move(buffer)) {
        // Clears an error left by an earlier call, so that the check below reports on alGenSources
        // alone. A source is refused when the device has no more to give; source_ then stays 0 and
        // valid() is false.
        alGetError();
        alGenSources(1, &source_);
        if (alGetError() != AL_NO_ERROR) source_ = 0;
    }
    // The source lets go of the buffer before the buffer may go.
    ~PlayingEffect() {
        if (source_) alDeleteSources(1, &source_);
    }
    PlayingEffect(const PlayingEffect&) = delete;
    PlayingEffect& operator=(const PlayingEffect&) = delete;

    bool valid() const { return source_ != 0; }

    void start(bool loop, float pitch, float pan, float gain, float volume) {
        // Gain has no upper bound here, unlike the two volumes. NaN falls back to a neutral pitch
        // and pan but to a silent gain.
        gain_ = std::isnan(gain) ? 0.0f : std::max(gain, 0.0f);
        pitch = std::isnan(pitch) ? 1.0f : std::clamp(pitch, 0.01f, 16.0f);
        pan = std::isnan(pan) ? 0.0f : std::clamp(pan, -1.0f, 1.0f);
        alSourcei(source_, AL_BUFFER, static_cast<ALint>(buffer_->id()));
        alSourcei(source_, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
        alSourcef(source_, AL_PITCH, pitch);
        // A mono source one unit from the listener, on the half circle in front: -1 is hard left,
        // 1 hard right, and the distance, hence the loudness, is the same for every pan.
        alSourcei(source_, AL_SOURCE_RELATIVE, AL_TRUE);
        // No rolloff means distance never lowers the gain. For the position, pan 0.6 gives z =
        // -sqrt(1 - 0.36) = -0.8, and 0.6 and 0.8 make a distance of 1. The pan must already lie
        // within -1 to 1, or the root would be of a negative number.
        alSourcef(source_, AL_ROLLOFF_FACTOR, 0.0f);
        alSource3f(source_, AL_POSITION, pan, 0.0f, -std::sqrt(1.0f - pan * pan));
        setVolume(volume);
        alSourcePlay(source_);
    }

    // gain_ stays apart from the volume so that a later volume change starts from the effect's own
    // gain: gain 0.5 at volume 0.5 is heard at 0.25, and back at volume 1 at 0.5 again.
    void setVolume(float volume) { alSourcef(source_, AL_GAIN, gain_ * volume); }

    ALint state() const {
        // Preset so that a failed query reads as stopped, which lets dropFinishedEffects remove
        // the effect.
        ALint state = AL_STOPPED;
        alGetSourcei(source_, AL_SOURCE_STATE, &state);
        return state;
    }

    void pause() {
        // An effect that is already paused or at its end is left alone. A second pause in a row
        // therefore keeps the mark from the first, and resume() still finds it.
        if (state() != AL_PLAYING) return;
        alSourcePause(source_);
        pausedByAll_ = true;
    }
    void resume() {
        if (!pausedByAll_) return;
        pausedByAll_ = false;
        // alSourcePlay on a source that is not paused would start it from the beginning, so the
        // state is checked again.
        if (state() == AL_PAUSED) alSourcePlay(source_);
    }

private:
    std::shared_ptr<EffectBuffer> buffer_;
    ALuint source_ = 0;
    float gain_ = 1.0f;
    bool pausedByAll_ = false;
};

} // namespace

// Everything the engine holds. The volumes live here rather than in the sounds, so they outlast a
// change of device and can be set before one is open.
struct AudioEngine::Impl {
    float musicVolume = 1.0f;
    float effectsVolume = 1.0f;

    std::unique_ptr<AudioDevice> device;
    std::unique_ptr<MusicStream> music;
    EffectCache cache{effectCacheBudget};
    std::map<unsigned, std::unique_ptr<PlayingEffect>> effects;
    unsigned lastId = 0;

    bool recording = false;
    int recordingRate = 44100;
    std::vector<std::int16_t> recorded;
    std::vector<std::int16_t> scratch;
    // Total time asked of renderLoopbackFor and the frames already handed out for it, both counted
    // since the device was opened.
    double secondsRendered = 0.0;
    std::int64_t framesForSeconds = 0;

    ~Impl() { close(); }

    // Every sound goes before the device and its context.
    void close() {
        // Effects go before the cache because OpenAL refuses to delete a buffer that a source
        // still uses. Deleting sources and buffers needs the current context, so the device goes
        // last.
        effects.clear();
        cache.clear();
        music.reset();
        device.reset();
    }

    // Expects close() to have run, since sounds of the previous device must not outlive it. A null
    // device is accepted and leaves the engine silent. The old recording is dropped here, not in
    // close(), so it can still be read until the next device is opened.
    void adopt(std::unique_ptr<AudioDevice> opened, bool record) {
        device = std::move(opened);
        recorded.clear();
        recording = record && device && device->isLoopback();
        // Kept outside the device so that writeRecording has a rate even when no device is open.
        recordingRate = device ? device->sampleRate() : 44100;
        secondsRendered = 0.0;
        framesForSeconds = 0;
        if (!device) return;
        music = std::make_unique<MusicStream>();
        music->setGain(musicVolume);
    }

    void dropFinishedEffects() {
        std::erase_if(effects, [](const auto& entry) { return entry.second->state() == AL_STOPPED; });
    }

    // Ids count up; after the unsigned counter wraps, 0 is skipped because it means failure, as is
    // an id still held by a looping or long effect.
    unsigned nextId() {
        do {
            ++lastId;
        } while (lastId == 0 || effects.count(lastId) != 0);
        return lastId;
    }
};

AudioEngine& AudioEngine::getInstance() {
    static AudioEngine instance;
    return instance;
}

void AudioEngine::reset() {
    AudioEngine& engine = getInstance();
    // Without this the new Impl would be built while the old device is still open, as the
    // assignment destroys the old one only afterwards.
    engine.impl_->close();
    engine.impl_ = std::make_unique<Impl>();
}

AudioEngine::AudioEngine() : impl_(std::make_unique<Impl>()) {}
AudioEngine::~AudioEngine() = default;

void AudioEngine::openDefaultDevice() { openDevice({}); }

void AudioEngine::openDevice(const std::string& name) {
    impl_->close();
    impl_->adopt(AudioDevice::open(name), false);
}

void AudioEngine::openLoopbackDevice(int sampleRate, bool record) {
    impl_->close();
    impl_->adopt(AudioDevice::openLoopback(sampleRate), record);
}

bool AudioEngine::hasDevice() const { return impl_->device != nullptr; }
bool AudioEngine::isLoopback() const { return impl_->device && impl_->device->isLoopback(); }
int AudioEngine::getSampleRate() const { return impl_->device ? impl_->device->sampleRate() : 0; }

void AudioEngine::renderLoopback(int frames) {
    Impl& impl = *impl_;
    if (!isLoopback() || frames <= 0) return;
    // In slices short enough that the music's queue never runs dry between two refills.
    const int slice = MusicStream::longestRenderFrames(impl.device->sampleRate());
    while (frames > 0) {
        const int count = std::min(frames, slice);
        update();
        std::vector<std::int16_t>& target = impl.recording ? impl.recorded : impl.scratch;
        // A recording grows by each slice, while the scratch buffer is overwritten from its start.
        // Two samples make one stereo frame, so 100 frames add 200 samples.
        const std::size_t used = impl.recording ? target.size() : 0;
        target.resize(used + static_cast<std::size_t>(count) * 2);
        impl.device->render(target.data() + used, count);
        frames -= count;
    }
    // Tops up the music and drops effects that ended within the last slice, so the state is
    // current when the caller asks.
    update();
}

void AudioEngine::renderLoopbackFor(double seconds) {
    Impl& impl = *impl_;
    // Written as a negated comparison so that NaN is turned away too.
    if (!isLoopback() || !(seconds > 0.0)) return;
    impl.secondsRendered += seconds;
    // Rounds the running total, not each step, so errors do not pile up. At 44100 Hz, two steps of
    // 0.01001 s are due 441.441 and 882.882 frames in total, rounded to 441 and 883: the first
    // call renders 441 frames, the second 442.
    const auto due =
        static_cast<std::int64_t>(std::llround(impl.secondsRendered * impl.device->sampleRate()));
    const std::int64_t frames = due - impl.framesForSeconds;
    impl.framesForSeconds = due;
    renderLoopback(static_cast<int>(frames));
}

const std::vector<std::int16_t>& AudioEngine::getRecording() const { return impl_->recorded; }

bool AudioEngine::writeRecording(const std::string& wavPath) const {
    return writeWav(wavPath, impl_->recorded, 2, impl_->recordingRate);
}

void AudioEngine::update() {
    if (!impl_->device) return;
    // adopt() creates the music together with the device, so one check covers both.
    impl_->music->update();
    impl_->dropFinishedEffects();
}

void AudioEngine::playBackgroundMusic(const std::string& path, bool loop) {
    if (impl_->music) impl_->music->play(path, loop);
}

void AudioEngine::stopBackgroundMusic(bool releaseData) {
    if (impl_->music) impl_->music->stop(releaseData);
}

void AudioEngine::pauseBackgroundMusic() {
    if (impl_->music) impl_->music->pause();
}

void AudioEngine::resumeBackgroundMusic() {
    if (impl_->music) impl_->music->resume();
}

bool AudioEngine::isBackgroundMusicPlaying() const { return impl_->music && impl_->music->isPlaying(); }

float AudioEngine::getBackgroundMusicVolume() const { return impl_->musicVolume; }

void AudioEngine::setBackgroundMusicVolume(float volume) {
    impl_->musicVolume = clampVolume(volume);
    if (impl_->music) impl_->music->setGain(impl_->musicVolume);
}

unsigned AudioEngine::playEffect(const std::string& path, bool loop, float pitch, float pan, float gain) {
    Impl& impl = *impl_;
    if (!impl.device) return 0;
    // Gives back the sources of finished effects first, as the new effect needs one and their
    // number is limited.
    impl.dropFinishedEffects();
    std::shared_ptr<EffectBuffer> buffer = impl.cache.get(path);
    if (!buffer) return 0;
    auto effect = std::make_unique<PlayingEffect>(std::move(buffer));
    if (!effect->valid()) {
        log("sound %s cannot be played: %zu effects already play", path.c_str(), impl.effects.size());
        return 0;
    }
    effect->start(loop, pitch, pan, gain, impl.effectsVolume);
    const unsigned id = impl.nextId();
    impl.effects.emplace(id, std::move(effect));
    return id;
}

bool AudioEngine::isEffectPlaying(unsigned id) const {
    const auto found = impl_->effects.find(id);
    if (found == impl_->effects.end()) return false;
    const ALint state = found->second->state();
    return state == AL_PLAYING || state == AL_PAUSED;
}

// Erasing deletes the source, which also silences it. An unknown id, 0 included, changes nothing.
void AudioEngine::stopEffect(unsigned id) { impl_->effects.erase(id); }

void AudioEngine::stopAllEffects() { impl_->effects.clear(); }

void AudioEngine::pauseAllEffects() {
    for (auto& [id, effect] : impl_->effects)
        effect->pause();
}

void AudioEngine::resumeAllEffects() {
    for (auto& [id, effect] : impl_->effects)
        effect->resume();
}

float AudioEngine::getEffectsVolume() const { return impl_->effectsVolume; }

void AudioEngine::setEffectsVolume(float volume) {
    impl_->effectsVolume = clampVolume(volume);
    for (auto& [id, effect] : impl_->effects)
        effect->setVolume(impl_->effectsVolume);
}

void AudioEngine::preloadEffect(const std::string& path) {
    // Decoding ends in a device buffer, which needs a context, so without a device nothing is
    // loaded.
    if (impl_->device) impl_->cache.get(path);
}

void AudioEngine::unloadEffect(const std::string& path) { impl_->cache.unload(path); }

bool AudioEngine::isEffectLoaded(const std::string& path) const { return impl_->cache.contains(path); }

} // namespace engine
