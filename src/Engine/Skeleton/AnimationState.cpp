#include "Engine/Skeleton/AnimationState.h"
#include "Engine/Skeleton/AnimationMix.h"

#include "Engine/Core/Limits.h"
#include "Engine/Core/Log.h"

#include <algorithm>
#include <cmath>

namespace engine::skeleton {

namespace {

// How many entries a track holds at once: the one playing and those it mixes from. Each is let go as its
// mix ends, but a book that sets animations every frame with a long mix would otherwise pile them up
// without end; the oldest of so many weighs almost nothing.
constexpr int maxMixingEntries = 8;

void keepMixingWithin(TrackEntry& entry) {
    TrackEntry* kept = &entry;
    for (int depth = 1; kept->mixingFrom && depth < maxMixingEntries; ++depth)
        kept = kept->mixingFrom.get();
    kept->mixingFrom.reset();
}

// The entry takes over from what played before it, which mixes out under it for the mix's duration.
void takeOver(TrackEntry& entry, std::unique_ptr<TrackEntry> previous, float mixDuration) {
    previous->next.reset();
    entry.mixDuration = mixDuration;
    entry.mixingFrom = std::move(previous);
    keepMixingWithin(entry);
}

// What an entry mixes from plays on with it until the mix has run its time; then it stands where it
// stopped until it is posed once more and let go.
void advanceMixes(TrackEntry& entry, float delta) {
    for (TrackEntry* mixing = &entry; mixing->mixingFrom; mixing = mixing->mixingFrom.get()) {
        if (mixing->mixTime >= mixing->mixDuration) break;
        mixing->mixTime += delta;
        mixing->mixingFrom->trackTime += delta;
    }
}

// When an entry queued after `last` starts, in seconds of `last`'s own time.
float queuedStart(const AnimationStateData& data, const TrackEntry& last, const Animation* next,
                  float delay) {
    if (delay > 0.0f) return delay;
    const float duration = last.animation->duration;
    if (duration <= 0.0f) return last.trackTime;
    // The end of the loop it is playing, or the end of the animation (now, when it has ended already).
    const float end = last.loop ? duration * (1.0f + std::floor(last.trackTime / duration))
                                : std::max(duration, last.trackTime);
    // Never before the previous one starts: a mix longer than it is would jump the next one ahead.
    return std::max(0.0f, end + delay - data.getMix(last.animation, next));
}

} // namespace

bool AnimationStateData::setMix(const std::string& from, const std::string& to, float seconds) {
    const Animation* fromAnimation = data_->findAnimation(from);
    const Animation* toAnimation = data_->findAnimation(to);
    if (!fromAnimation || !toAnimation) return false;
    mixes_[{fromAnimation, toAnimation}] = seconds;
    return true;
}

float AnimationStateData::getMix(const Animation* from, const Animation* to) const {
    const auto found = mixes_.find({from, to});
    return found == mixes_.end() ? defaultMix : found->second;
}

AnimationState::AnimationState(std::shared_ptr<const AnimationStateData> data) : data_(std::move(data)) {
    // Room for every event of the longest list a frame can fire, so that a steady frame does not allocate.
    std::size_t events = 0;
    for (const Animation& animation : data_->getSkeletonData().animations) {
        std::size_t keys = 0;
        for (const Timeline& timeline : animation.timelines)
            keys += timeline.events.size();
        events = std::max(events, keys);
    }
    events_.reserve(events * 2);
    eventTracks_.reserve(events * 2);
}

TrackEntry* AnimationState::setAnimation(int track, const std::string& name, bool loop) {
    std::unique_ptr<TrackEntry> entry = entryFor(track, name, loop);
    if (!entry) return nullptr;
    const Animation* animation = entry->animation;
    std::unique_ptr<TrackEntry>& slot = tracks_[static_cast<std::size_t>(track)];
    // What never started has nothing to give way. Without a mix the one before is posed once more, so that
    // what it keys and the new one does not goes back.
    if (slot && slot->delay <= 0.0f) {
        const float mix = std::max(0.0f, data_->getMix(slot->animation, animation));
        takeOver(*entry, std::move(slot), mix);
    }
    slot = std::move(entry);
    return slot.get();
}

TrackEntry* AnimationState::addAnimation(int track, const std::string& name, bool loop, float delay) {
    std::unique_ptr<TrackEntry> entry = entryFor(track, name, loop);
    if (!entry) return nullptr;
    const Animation* animation = entry->animation;
    std::unique_ptr<TrackEntry>& slot = tracks_[static_cast<std::size_t>(track)];
    if (!slot) {
        entry->delay = std::max(delay, 0.0f);
        slot = std::move(entry);
        return slot.get();
    }
    TrackEntry* last = slot.get();
    while (last->next)
        last = last->next.get();
    entry->delay = queuedStart(*data_, *last, animation, delay);
    last->next = std::move(entry);
    return last->next.get();
}

void AnimationState::clearTrack(int track) {
    if (!isTrack(track) || static_cast<std::size_t>(track) >= tracks_.size()) return;
    tracks_[static_cast<std::size_t>(track)].reset();
}

void AnimationState::clearTracks() {
    for (auto& entry : tracks_)
        entry.reset();
}

const TrackEntry* AnimationState::getCurrent(int track) const {
    if (track < 0 || static_cast<std::size_t>(track) >= tracks_.size()) return nullptr;
    return tracks_[static_cast<std::size_t>(track)].get();
}

void AnimationState::update(float delta) {
    for (auto& slot : tracks_) {
        if (!slot) continue;
        float step = delta;
        // An entry set on an empty track with a delay waits, then starts with what is left of the step.
        if (slot->delay > 0.0f) {
            slot->delay -= step;
            if (slot->delay > 0.0f) continue;
            step = -slot->delay;
            slot->delay = 0.0f;
        }
        slot->trackTime += step;
        advanceMixes(*slot, step);
        // Queued entries start when the one before them reaches their time, with the time left over.
        while (slot->next && slot->trackTime >= slot->next->delay) {
            std::unique_ptr<TrackEntry> next = std::move(slot->next);
            const float leftOver = slot->trackTime - next->delay;
            const float mix = data_->getMix(slot->animation, next->animation);
            // Without a mix the previous one stops where the next starts, and is posed there once more
            // so that its events up to that moment fire and what it keys alone goes back.
            if (mix <= 0.0f) slot->trackTime = next->delay;
            next->delay = 0.0f;
            next->trackTime = leftOver;
            next->mixTime = leftOver;
            takeOver(*next, std::move(slot), std::max(mix, 0.0f));
            slot = std::move(next);
        }
    }
}

void AnimationState::apply(Skeleton& skeleton) {
    events_.clear();
    eventTracks_.clear();
    for (std::size_t track = 0; track < tracks_.size(); ++track) {
        TrackEntry* entry = tracks_[track].get();
        if (!entry || entry->delay > 0.0f) continue;
        applyEntry(*entry, skeleton, track == 0 ? MixBlend::Setup : MixBlend::Replace);
        eventTracks_.resize(events_.size(), static_cast<int>(track));
    }
    if (!listener_) return;
    for (std::size_t index = 0; index < events_.size(); ++index)
        listener_(eventTracks_[index], *events_[index]);
}

void AnimationState::applyEntry(TrackEntry& entry, Skeleton& skeleton, MixBlend blend, const TrackEntry* next,
                                float nextAlpha) {
    // What it takes over from is posed under it, giving way as it comes in over the mix. A mix that has
    // run its time is posed this last time, then let go.
    float alpha = 1.0f;
    if (entry.mixingFrom) {
        const bool mixing = entry.mixTime < entry.mixDuration;
        const float in = mixing ? entry.mixTime / entry.mixDuration : 1.0f;
        applyEntry(*entry.mixingFrom, skeleton, blend, &entry, in);
        if (mixing) {
            alpha = in;
            blend = MixBlend::Replace;
        } else {
            entry.mixingFrom.reset();
        }
    }
    if (next)
        applyMixingOut(*entry.animation, *next->animation, skeleton, entry.lastTime, entry.trackTime,
                       entry.loop, &events_, alpha, blend, 1.0f - nextAlpha);
    else
        applyAnimation(*entry.animation, skeleton, entry.lastTime, entry.trackTime, entry.loop, &events_,
                       alpha, blend);
    entry.lastTime = entry.trackTime;
}

bool AnimationState::isTrack(int track) {
    if (track >= 0 && track < limits::maxSkeletonTracks) return true;
    logOnce("A skeleton has no track %d: its tracks are 0 to %d", track, limits::maxSkeletonTracks - 1);
    return false;
}

std::unique_ptr<TrackEntry> AnimationState::entryFor(int track, const std::string& name, bool loop) {
    if (!isTrack(track)) return nullptr;
    const Animation* animation = data_->getSkeletonData().findAnimation(name);
    if (!animation) {
        logOnce("A skeleton has no animation %s", name.c_str());
        return nullptr;
    }
    if (tracks_.size() <= static_cast<std::size_t>(track))
        tracks_.resize(static_cast<std::size_t>(track) + 1);
    auto entry = std::make_unique<TrackEntry>();
    entry->animation = animation;
    entry->loop = loop;
    return entry;
}

} // namespace engine::skeleton
