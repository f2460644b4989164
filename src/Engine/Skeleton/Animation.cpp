#include "Engine/Skeleton/AnimationMix.h"
#include "Engine/Skeleton/AnimationState.h"
#include "Engine/Skeleton/Skeleton.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace engine::skeleton {

namespace {

// One coordinate of the cubic from 0 to 1 with control values p1 and p2, at parameter s.
float bezier(float p1, float p2, float s) {
    const float u = 1.0f - s;
    return 3.0f * u * u * s * p1 + 3.0f * u * s * s * p2 + s * s * s;
}

float bezierSlope(float p1, float p2, float s) {
    const float u = 1.0f - s;
    return 3.0f * u * u * p1 + 6.0f * u * s * (p2 - p1) + 3.0f * s * s * (1.0f - p2);
}

// The parameter at which the curve's x reaches t: Newton's steps from a guess, kept inside a bracket that
// halves whenever a step would leave it, so that flat or looping control points still converge.
float solveBezierX(float cx1, float cx2, float t) {
    float low = 0.0f, high = 1.0f, s = t;
    for (int step = 0; step < 40; ++step) {
        const float x = bezier(cx1, cx2, s) - t;
        if (std::fabs(x) < 1e-6f) break;
        if (x < 0.0f)
            low = s;
        else
            high = s;
        const float slope = bezierSlope(cx1, cx2, s);
        const float next = slope != 0.0f ? s - x / slope : -1.0f; // flat: halve the bracket instead
        s = next > low && next < high ? next : (low + high) * 0.5f;
    }
    return s;
}

float lerp(float from, float to, float alpha) { return from + (to - from) * alpha; }

// An angle difference brought into -180..180, so that a blend turns the shorter way.
float shorterTurn(float degrees) {
    degrees = std::fmod(degrees, 360.0f);
    if (degrees > 180.0f) degrees -= 360.0f;
    if (degrees < -180.0f) degrees += 360.0f;
    return degrees;
}

// Where the time falls among a timeline's keys.
struct KeySpan {
    enum class At { BeforeFirst, Between, AfterLast } at = At::BeforeFirst;
    std::size_t key = 0;   // the key at or before the time
    float fraction = 0.0f; // eased, from that key to the next
};

KeySpan findSpan(const Keys& keys, float time) {
    KeySpan span;
    const auto& times = keys.times;
    if (times.empty() || time < times.front()) return span;
    const std::size_t after =
        static_cast<std::size_t>(std::upper_bound(times.begin(), times.end(), time) - times.begin());
    span.key = after - 1;
    if (after == times.size()) {
        span.at = KeySpan::At::AfterLast;
        return span;
    }
    span.at = KeySpan::At::Between;
    const float length = times[after] - times[span.key];
    const float t = length > 0.0f ? (time - times[span.key]) / length : 1.0f;
    span.fraction = span.key < keys.curves.size() ? keys.curves[span.key].apply(t) : t;
    return span;
}

// Value `index` of the keys at the span: the key's own after the last, eased towards the next between.
float valueAt(const Keys& keys, const KeySpan& span, int index) {
    const std::size_t width = static_cast<std::size_t>(keys.width);
    const float value = keys.values[span.key * width + static_cast<std::size_t>(index)];
    if (span.at != KeySpan::At::Between) return value;
    return lerp(value, keys.values[(span.key + 1) * width + static_cast<std::size_t>(index)], span.fraction);
}

// A rotate key's angle, turning the shorter way from one key to the next: keys at 170 and -170 turn
// 20 degrees through 180, not 340 back through 0.
float angleAt(const Keys& keys, const KeySpan& span) {
    const float angle = keys.values[span.key];
    if (span.at != KeySpan::At::Between) return angle;
    return angle + shorterTurn(keys.values[span.key + 1] - angle) * span.fraction;
}

bool valuesFit(const Keys& keys, int width) {
    return keys.width == width && keys.values.size() >= keys.times.size() * static_cast<std::size_t>(width);
}

void applyBone(const Timeline& timeline, Bone& bone, float time, float alpha, MixBlend blend) {
    const BoneData& setup = *bone.data;
    const KeySpan span = findSpan(timeline.keys, time);
    if (span.at == KeySpan::At::BeforeFirst) {
        if (blend == MixBlend::Replace) return;
        switch (timeline.type) {
        case TimelineType::Rotate:
            bone.rotation = setup.rotation;
            break;
        case TimelineType::Translate:
            bone.x = setup.x, bone.y = setup.y;
            break;
        case TimelineType::Scale:
            bone.scaleX = setup.scaleX, bone.scaleY = setup.scaleY;
            break;
        default:
            bone.shearX = setup.shearX, bone.shearY = setup.shearY;
            break;
        }
        return;
    }
    const Keys& keys = timeline.keys;
    // Each value blends from the setup pose or from the current one towards its target.
    const auto blendTo = [&](float& value, float setupValue, float target) {
        value = lerp(blend == MixBlend::Setup ? setupValue : value, target, alpha);
    };
    switch (timeline.type) {
    case TimelineType::Rotate: {
        const float target = setup.rotation + angleAt(keys, span);
        if (blend == MixBlend::Setup)
            bone.rotation = lerp(setup.rotation, target, alpha);
        else
            bone.rotation += shorterTurn(target - bone.rotation) * alpha;
        break;
    }
    case TimelineType::Translate:
        blendTo(bone.x, setup.x, setup.x + valueAt(keys, span, 0));
        blendTo(bone.y, setup.y, setup.y + valueAt(keys, span, 1));
        break;
    case TimelineType::Scale:
        blendTo(bone.scaleX, setup.scaleX, setup.scaleX * valueAt(keys, span, 0));
        blendTo(bone.scaleY, setup.scaleY, setup.scaleY * valueAt(keys, span, 1));
        break;
    default:
        blendTo(bone.shearX, setup.shearX, setup.shearX + valueAt(keys, span, 0));
        blendTo(bone.shearY, setup.shearY, setup.shearY + valueAt(keys, span, 1));
        break;
    }
}

void applyColor(const Timeline& timeline, Slot& slot, float time, float alpha, MixBlend blend) {
    const Color4F& setup = slot.data->color;
    const KeySpan span = findSpan(timeline.keys, time);
    if (span.at == KeySpan::At::BeforeFirst) {
        if (blend == MixBlend::Setup) slot.color = setup;
        return;
    }
    const Color4F from = blend == MixBlend::Setup ? setup : slot.color;
    const Keys& keys = timeline.keys;
    slot.color = {lerp(from.r, valueAt(keys, span, 0), alpha), lerp(from.g, valueAt(keys, span, 1), alpha),
                  lerp(from.b, valueAt(keys, span, 2), alpha), lerp(from.a, valueAt(keys, span, 3), alpha)};
}

// Attachments and draw order cannot be blended: they switch once the animation weighs at least half.
bool switches(float alpha) { return alpha >= 0.5f; }

void applyAttachment(const Timeline& timeline, Skeleton& skeleton, float time, float alpha, MixBlend blend) {
    Slot& slot = skeleton.getSlots()[static_cast<std::size_t>(timeline.target)];
    const KeySpan span = findSpan(timeline.keys, time);
    const std::string* name = &slot.data->attachment;
    if (span.at != KeySpan::At::BeforeFirst && switches(alpha)) {
        if (span.key >= timeline.names.size()) return;
        name = &timeline.names[span.key];
    } else if (blend == MixBlend::Replace) {
        return;
    }
    slot.setAttachment(name->empty() ? nullptr : skeleton.getAttachment(timeline.target, *name));
}

void applyDrawOrder(const Timeline& timeline, Skeleton& skeleton, float time, float alpha, MixBlend blend) {
    std::vector<int>& drawOrder = skeleton.getDrawOrder();
    const KeySpan span = findSpan(timeline.keys, time);
    if (span.at == KeySpan::At::BeforeFirst || !switches(alpha)) {
        if (blend == MixBlend::Setup) std::iota(drawOrder.begin(), drawOrder.end(), 0);
        return;
    }
    if (span.key >= timeline.drawOrders.size()) return;
    const std::vector<int>& order = timeline.drawOrders[span.key];
    const int slots = static_cast<int>(drawOrder.size());
    if (order.empty())
        std::iota(drawOrder.begin(), drawOrder.end(), 0);
    else if (order.size() == drawOrder.size() &&
             std::all_of(order.begin(), order.end(), [&](int slot) { return slot >= 0 && slot < slots; }))
        std::copy(order.begin(), order.end(), drawOrder.begin());
}

void applyDeform(const Timeline& timeline, Slot& slot, float time, float alpha, MixBlend blend) {
    const Attachment* shown = slot.attachment;
    if (!shown || (shown != timeline.attachment && shown->deformParent != timeline.attachment)) return;
    const KeySpan span = findSpan(timeline.keys, time);
    if (span.at == KeySpan::At::BeforeFirst) {
        if (blend == MixBlend::Setup) slot.deform.clear();
        return;
    }
    const Keys& keys = timeline.keys;
    const std::size_t count = static_cast<std::size_t>(keys.width);
    // The slot reserved room for its largest deform when the skeleton was made; one that does not fit is
    // not this slot's.
    if (count > slot.deform.capacity()) return;
    // A slot without offsets stands at zero: the setup shape.
    const bool fromSetup = blend == MixBlend::Setup || slot.deform.size() != count;
    if (fromSetup) slot.deform.assign(count, 0.0f);
    for (std::size_t index = 0; index < count; ++index)
        slot.deform[index] = lerp(slot.deform[index], valueAt(keys, span, static_cast<int>(index)), alpha);
}

// Events whose keys lie after `from` and up to `to`, in key order.
void collectEvents(const Timeline& timeline, float from, float to, std::vector<const Event*>& events) {
    for (const Event& event : timeline.events)
        if (event.time > from && event.time <= to) events.push_back(&event);
}

// Where a time of the track falls in a loop: which loop, and how far into it. A time on the end of a loop
// belongs to that loop, so that an entry stopped there stands in its last pose and does not fire the keys
// that start the next one.
struct LoopTime {
    float loop, time;
};

LoopTime inLoop(float time, float duration) {
    float loop = std::floor(time / duration);
    float within = time - loop * duration;
    if (loop > 0.0f && within <= 0.0f) loop -= 1.0f, within = duration;
    return {loop, within};
}

// Events passed between two times of the track. A loop that wrapped once fires what lay before its end and
// what follows its start; a step of a whole loop or more fires each event once.
void firedEvents(const Timeline& timeline, float lastTime, float time, bool loop, float duration,
                 std::vector<const Event*>& events) {
    if (!loop || duration <= 0.0f) {
        collectEvents(timeline, lastTime, loop ? 0.0f : time, events);
        return;
    }
    constexpr float beforeStart = -1.0f;
    const LoopTime last = lastTime < 0.0f ? LoopTime{0.0f, beforeStart} : inLoop(lastTime, duration);
    const LoopTime now = inLoop(time, duration);
    if (now.loop <= last.loop) {
        collectEvents(timeline, last.time, now.time, events);
    } else if (now.loop == last.loop + 1.0f && now.time <= last.time) {
        collectEvents(timeline, last.time, duration, events);
        collectEvents(timeline, beforeStart, now.time, events);
    } else {
        collectEvents(timeline, beforeStart, duration, events);
    }
}

bool targetsBone(const Timeline& timeline, const Skeleton& skeleton) {
    return timeline.target >= 0 && static_cast<std::size_t>(timeline.target) < skeleton.getBones().size();
}

bool targetsSlot(const Timeline& timeline, const Skeleton& skeleton) {
    return timeline.target >= 0 && static_cast<std::size_t>(timeline.target) < skeleton.getSlots().size();
}

// Whether the animation keys what the timeline keys: the same value of a bone or slot, the same deformed
// attachment, or the draw order.
bool keysTheSame(const Animation& animation, const Timeline& timeline) {
    return std::any_of(animation.timelines.begin(), animation.timelines.end(), [&](const Timeline& other) {
        return other.type == timeline.type && other.target == timeline.target &&
               other.attachment == timeline.attachment;
    });
}

// Poses every timeline of the animation; those that `next` does not key weigh `remaining` of the rest.
void poseTimelines(const Animation& animation, Skeleton& skeleton, float lastTime, float time, bool loop,
                   std::vector<const Event*>* events, float fullAlpha, MixBlend blend, const Animation* next,
                   float remaining) {
    const float duration = animation.duration;
    float poseTime = time;
    if (loop) poseTime = duration > 0.0f ? inLoop(time, duration).time : 0.0f;
    for (const Timeline& timeline : animation.timelines) {
        const float alpha = next && !keysTheSame(*next, timeline) ? fullAlpha * remaining : fullAlpha;
        switch (timeline.type) {
        case TimelineType::Rotate:
        case TimelineType::Translate:
        case TimelineType::Scale:
        case TimelineType::Shear:
            if (targetsBone(timeline, skeleton) &&
                valuesFit(timeline.keys, timeline.type == TimelineType::Rotate ? 1 : 2))
                applyBone(timeline, skeleton.getBones()[static_cast<std::size_t>(timeline.target)], poseTime,
                          alpha, blend);
            break;
        case TimelineType::Color:
            if (targetsSlot(timeline, skeleton) && valuesFit(timeline.keys, 4))
                applyColor(timeline, skeleton.getSlots()[static_cast<std::size_t>(timeline.target)], poseTime,
                           alpha, blend);
            break;
        case TimelineType::Attachment:
            if (targetsSlot(timeline, skeleton)) applyAttachment(timeline, skeleton, poseTime, alpha, blend);
            break;
        case TimelineType::Deform:
            if (targetsSlot(timeline, skeleton) && timeline.keys.width > 0 &&
                valuesFit(timeline.keys, timeline.keys.width))
                applyDeform(timeline, skeleton.getSlots()[static_cast<std::size_t>(timeline.target)],
                            poseTime, alpha, blend);
            break;
        case TimelineType::DrawOrder:
            applyDrawOrder(timeline, skeleton, poseTime, alpha, blend);
            break;
        case TimelineType::Event:
            if (events) firedEvents(timeline, lastTime, time, loop, duration, *events);
            break;
        }
    }
}

} // namespace

float Curve::apply(float t) const {
    t = std::clamp(t, 0.0f, 1.0f);
    switch (kind) {
    case Kind::Stepped:
        return t >= 1.0f ? 1.0f : 0.0f;
    // Time runs one way: control points before the key or after the next one are held at them.
    case Kind::Bezier:
        return bezier(cy1, cy2, solveBezierX(std::clamp(cx1, 0.0f, 1.0f), std::clamp(cx2, 0.0f, 1.0f), t));
    default:
        return t;
    }
}

void applyAnimation(const Animation& animation, Skeleton& skeleton, float lastTime, float time, bool loop,
                    std::vector<const Event*>* events, float alpha, MixBlend blend) {
    poseTimelines(animation, skeleton, lastTime, time, loop, events, alpha, blend, nullptr, 1.0f);
}

void applyMixingOut(const Animation& animation, const Animation& next, Skeleton& skeleton, float lastTime,
                    float time, bool loop, std::vector<const Event*>* events, float alpha, MixBlend blend,
                    float remaining) {
    poseTimelines(animation, skeleton, lastTime, time, loop, events, alpha, blend, &next, remaining);
}

} // namespace engine::skeleton
