#pragma once

#include "Engine/Skeleton/SkeletonData.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine::skeleton {

class Skeleton;

// How a timeline's value meets what the skeleton holds: from the setup pose (the lowest track), or from
// the current pose (tracks above it, and an animation mixing in).
enum class MixBlend { Setup, Replace };

// Poses the skeleton as the animation stands at `time`, weighted by `alpha` (0..1). With `loop` the time
// wraps at the animation's duration. Events whose keys lie after `lastTime` and up to `time` (across the
// wrap of a loop too) are appended to `events` when it is given.
void applyAnimation(const Animation& animation, Skeleton& skeleton, float lastTime, float time, bool loop,
                    std::vector<const Event*>* events, float alpha, MixBlend blend);

// The mix durations between animations of one skeleton data, shared by every skeleton that plays it.
class AnimationStateData {
public:
    explicit AnimationStateData(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {}
    const SkeletonData& getSkeletonData() const { return *data_; }

    // Seconds over which `to` takes over from `from`; false when either name is unknown.
    bool setMix(const std::string& from, const std::string& to, float seconds);
    float getMix(const Animation* from, const Animation* to) const;
    float defaultMix = 0.0f;

private:
    std::shared_ptr<const SkeletonData> data_;
    std::map<std::pair<const Animation*, const Animation*>, float> mixes_;
};

// One animation on a track.
struct TrackEntry {
    const Animation* animation = nullptr;
    bool loop = false;
    float delay = 0.0f;     // seconds before it starts, for a queued entry
    float trackTime = 0.0f; // seconds it has played
    float lastTime = -1.0f; // its animation time at the last apply, for events
    float mixTime = 0.0f, mixDuration = 0.0f;
    std::unique_ptr<TrackEntry> mixingFrom; // what it is taking over from
    std::unique_ptr<TrackEntry> next;       // queued after it
};

// Animations on numbered tracks, applied lowest track first. Setting an animation replaces what plays on
// its track, mixing from it over the mix duration (on the lowest track, what only the old one keys goes
// back to the setup pose over the mix, or at once without one); adding queues it after the last one of the
// track, `delay` seconds after that one starts (a delay of 0 or less: when it ends, or ends the loop it is
// in, less the mix and that delay, but never before it starts). Clearing a track stops it and leaves the
// bones in the pose they have.
class AnimationState {
public:
    explicit AnimationState(std::shared_ptr<const AnimationStateData> data);

    // Null, logged once per name, for an animation the data does not have or a track outside
    // 0..limits::maxSkeletonTracks - 1.
    TrackEntry* setAnimation(int track, const std::string& name, bool loop);
    TrackEntry* addAnimation(int track, const std::string& name, bool loop, float delay);
    void clearTrack(int track);
    void clearTracks();
    const TrackEntry* getCurrent(int track) const;

    // Moves every track on by `delta` seconds, starting queued entries whose time has come.
    void update(float delta);
    // Poses the skeleton from the tracks and fires the events that were passed.
    void apply(Skeleton& skeleton);

    using EventListener = std::function<void(int track, const Event& event)>;
    void setEventListener(EventListener listener) { listener_ = std::move(listener); }

private:
    // An entry for the animation of that name, with room made for the track; null, logged once, when
    // either is unknown.
    std::unique_ptr<TrackEntry> entryFor(int track, const std::string& name, bool loop);
    // False, logged once for each, for a track outside 0..limits::maxSkeletonTracks - 1.
    bool isTrack(int track);
    // Poses the entry and what it mixes from; `next` is the entry it mixes out under, at `nextAlpha`.
    void applyEntry(TrackEntry& entry, Skeleton& skeleton, MixBlend blend, const TrackEntry* next = nullptr,
                    float nextAlpha = 0.0f);

    std::shared_ptr<const AnimationStateData> data_;
    std::vector<std::unique_ptr<TrackEntry>> tracks_;
    std::vector<const Event*> events_;
    std::vector<int> eventTracks_; // the track each of events_ came from
    EventListener listener_;
};

} // namespace engine::skeleton
