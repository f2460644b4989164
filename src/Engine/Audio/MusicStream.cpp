#include "Engine/Audio/MusicStream.h"

#include "Engine/Core/Log.h"

#include <AL/al.h>

namespace engine {

MusicStream::MusicStream() {
    alGenSources(1, &source_);
    alGenBuffers(bufferCount, buffers_.data());
    // Music is not placed: it plays straight to the speakers, mono or stereo as it was made.
    alSourcei(source_, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(source_, AL_POSITION, 0.0f, 0.0f, 0.0f);
    alSourcef(source_, AL_ROLLOFF_FACTOR, 0.0f);
}

MusicStream::~MusicStream() {
    alSourceStop(source_);
    alSourcei(source_, AL_BUFFER, 0);
    alDeleteSources(1, &source_);
    alDeleteBuffers(bufferCount, buffers_.data());
}

bool MusicStream::play(const std::string& path, bool loop) {
    stop(false);
    const std::optional<FileStamp> stamp = stampOf(path);
    const bool kept = file_ && file_->path() == path && stamp && *stamp == stamp_;
    if (!kept) {
        file_ = stamp ? SoundFile::open(path, ChannelLayout::MonoOrStereo) : nullptr;
        if (!file_) {
            if (!stamp) log("music %s cannot be played: no such file", path.c_str());
            return false;
        }
        stamp_ = *stamp;
    }
    loop_ = loop;
    drained_ = false;
    for (const unsigned buffer : buffers_) {
        if (!fill(buffer)) break;
        alSourceQueueBuffers(source_, 1, &buffer);
    }
    alSourcePlay(source_);
    active_ = true;
    return true;
}

bool MusicStream::fill(unsigned buffer) {
    if (drained_ || !file_) return false;
    const int channels = file_->channels();
    // A fifth of a second per buffer, whatever the file's rate.
    const std::size_t frames = static_cast<std::size_t>(file_->sampleRate() / 5 + 1);
    chunk_.resize(frames * static_cast<std::size_t>(channels));
    std::size_t filled = 0;
    bool rewound = false;
    while (filled < frames) {
        const std::size_t got = file_->read(chunk_.data() + filled * channels, frames - filled);
        filled += got;
        if (got > 0) rewound = false;
        if (got > 0 || filled == frames) continue;
        // The end. A loop goes on from the start within the same buffer, so that the seam is not heard;
        // a file that gives nothing even from its start ends the music.
        if (!loop_ || rewound || !file_->rewind()) {
            drained_ = true;
            break;
        }
        rewound = true;
    }
    if (filled == 0) return false;
    alBufferData(buffer, channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, chunk_.data(),
                 static_cast<ALsizei>(filled * channels * sizeof(std::int16_t)), file_->sampleRate());
    return true;
}

void MusicStream::update() {
    if (!active_) return;
    ALint processed = 0;
    alGetSourcei(source_, AL_BUFFERS_PROCESSED, &processed);
    for (; processed > 0; --processed) {
        ALuint buffer = 0;
        alSourceUnqueueBuffers(source_, 1, &buffer);
        if (fill(buffer)) alSourceQueueBuffers(source_, 1, &buffer);
    }
    ALint state = 0, queued = 0;
    alGetSourcei(source_, AL_SOURCE_STATE, &state);
    alGetSourcei(source_, AL_BUFFERS_QUEUED, &queued);
    if (state == AL_STOPPED) {
        if (queued > 0) {
            // The queue ran dry before this refill (a long frame): go on where it stopped.
            alSourcePlay(source_);
        } else {
            active_ = false;
            paused_ = false;
        }
    }
}

void MusicStream::unqueueAll() {
    alSourceStop(source_);
    alSourcei(source_, AL_BUFFER, 0);
}

void MusicStream::stop(bool release) {
    unqueueAll();
    active_ = false;
    paused_ = false;
    if (release) {
        file_.reset();
    } else if (file_ && !file_->rewind()) {
        file_.reset();
    }
}

void MusicStream::pause() {
    if (!active_ || paused_) return;
    alSourcePause(source_);
    paused_ = true;
}

void MusicStream::resume() {
    if (!active_ || !paused_) return;
    alSourcePlay(source_);
    paused_ = false;
}

bool MusicStream::isPlaying() const {
    if (!active_ || paused_) return false;
    ALint state = 0, queued = 0, processed = 0;
    alGetSourcei(source_, AL_SOURCE_STATE, &state);
    alGetSourcei(source_, AL_BUFFERS_QUEUED, &queued);
    alGetSourcei(source_, AL_BUFFERS_PROCESSED, &processed);
    // Stopped with everything played and nothing left to decode: the music has ended.
    return !(state == AL_STOPPED && drained_ && processed == queued);
}

void MusicStream::setGain(float gain) { alSourcef(source_, AL_GAIN, gain); }

} // namespace engine
