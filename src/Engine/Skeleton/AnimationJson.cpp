/*
 * Turns the "animations" section of a skeleton's JSON into timelines that the posing code can
 * apply. For each animation the reader walks bones, slots, deforms, draw order and events in that
 * order, and each section builds its timelines through timelineOf, which checks the key limit and
 * reads the time and curve of a key before the section's own callback adds the values. The keys
 * are then put in time order and the animation's duration is taken from the latest one. Names are
 * resolved through the indexes in Reading, so the skeleton's bones, slots, skins and events must
 * be in place first. Malformed data goes to fail, while a timeline that names something the
 * skeleton lacks is left out with a warning.
 */
#include "Engine/Core/Limits.h"
#include "Engine/Skeleton/SkeletonJsonParts.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace engine::skeleton {

namespace {

using json::fail;
using json::Json;
using json::quote;

// "stepped"; four numbers (cx1, cy1, cx2, cy2); or, from 3.8 on, cx1 with "c2", "c3" and "c4"; absent:
// linear.
Curve curveOf(const Json& key, const std::string& where) {
    // The curve belongs to the key that starts the span and shapes the way to the next key.
    Curve curve;
    const Json* written = json::member(key, "curve");
    if (!written) return curve;
    if (written->is_string()) {
        // Any other word leaves the curve as it was made, so an unknown name is not an error.
        if (*written == "stepped") curve.kind = Curve::Kind::Stepped;
        return curve;
    }
    curve.kind = Curve::Kind::Bezier;
    if (written->is_array()) {
        if (written->size() != 4) fail(where, "\"curve\" is not four numbers");
        curve.cx1 = json::numberOf((*written)[0], where, "\"curve\"");
        curve.cy1 = json::numberOf((*written)[1], where, "\"curve\"");
        curve.cx2 = json::numberOf((*written)[2], where, "\"curve\"");
        curve.cy2 = json::numberOf((*written)[3], where, "\"curve\"");
        return curve;
    }
    // The short form leaves out what equals its default: "curve": 0.25 with "c3": 0.75 gives the
    // control points (0.25, 0) and (0.75, 1).
    curve.cx1 = json::numberOf(*written, where, "\"curve\"");
    curve.cy1 = json::number(key, "c2", 0.0f, where);
    curve.cx2 = json::number(key, "c3", 1.0f, where);
    curve.cy2 = json::number(key, "c4", 1.0f, where);
    return curve;
}

// Puts the keys in time order, carrying what each key holds along with it.
void sortByTime(Timeline& timeline) {
    // Posing finds the current key by binary search over the times, which needs them in ascending
    // order.
    Keys& keys = timeline.keys;
    if (std::is_sorted(keys.times.begin(), keys.times.end())) return;
    std::vector<std::size_t> order(keys.times.size());
    std::iota(order.begin(), order.end(), 0);
    // Stable, so keys at the same time keep their order in the file, and the last of them is the
    // one in force from that time on. Times 2, 0, 1 give the order 1, 2, 0: place 0 takes old key
    // 1, place 1 old key 2 and place 2 old key 0.
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return keys.times[a] < keys.times[b]; });
    const auto width = static_cast<std::size_t>(keys.width);
    // Moves groups of `step` elements, so that all the numbers of one key stay together. Lists
    // that this type of timeline does not use are empty and are passed over; a list in use must
    // hold one group for every key, or the copy would read past its end.
    const auto permuted = [&](auto& list, std::size_t step) {
        if (list.empty()) return;
        // Copied first, because writing in place would overwrite groups that are still to be read.
        auto sorted = list;
        for (std::size_t i = 0; i < order.size(); ++i)
            std::copy_n(list.begin() + static_cast<std::ptrdiff_t>(order[i] * step), step,
                        sorted.begin() + static_cast<std::ptrdiff_t>(i * step));
        list = std::move(sorted);
    };
    permuted(keys.times, 1);
    permuted(keys.curves, 1);
    permuted(keys.values, width);
    permuted(timeline.names, 1);
    permuted(timeline.drawOrders, 1);
    permuted(timeline.events, 1);
}

// Reads all animations of one skeleton. It keeps references to the caller's data, reading state
// and warning, so it must not outlive them, and its two counters run over all animations together.
class AnimationReader {
public:
    AnimationReader(float scale, SkeletonData& data, Reading& reading, std::string& warning)
        : scale_(scale), data_(data), reading_(reading), warning_(warning) {}

    void read(const Json& root) {
        const Json* animations = json::objectAt(root, "animations", "");
        if (!animations) return;
        data_.animations.reserve(animations->size());
        for (const auto& [name, item] : animations->items()) {
            Animation animation;
            animation.name = name;
            const std::string where = "animation " + quote(name);
            json::expectObject(item, where);
            readBones(item, animation, where);
            readSlots(item, animation, where);
            // Deforms come after the slots on purpose. Timelines are applied in list order, and a
            // deform acts only on the attachment its slot shows at that moment, so an attachment
            // key has to switch the mesh before the deform for it is tried.
            readDeforms(item, animation, where);
            readDrawOrder(item, animation, where);
            readEvents(item, animation, where);
            for (Timeline& timeline : animation.timelines) {
                sortByTime(timeline);
                // After sorting, the last time is the greatest. Timelines that were left out are
                // not in the list and do not lengthen the animation.
                if (!timeline.keys.times.empty())
                    animation.duration = std::max(animation.duration, timeline.keys.times.back());
            }
            data_.animations.push_back(std::move(animation));
        }
        // The warning already tells of the first one, so with 3 dropped it adds "2 more".
        if (dropped_ > 1)
            warning_ += " (" + std::to_string(dropped_ - 1) + " more timelines left out likewise)";
    }

private:
    // A timeline naming what the skeleton lacks is left out; the first one is told.
    void drop(const std::string& where, const std::string& what) {
        if (dropped_++ == 0) warning_ = where + ": " + what + ", its timeline is left out";
    }

    // The key limit covers the whole skeleton, not one animation. The numbers are reported apart
    // from the keys: 10 colour keys add 10 to the total and pass 40 to hold.
    void count(std::size_t keys, std::size_t valuesEach) {
        keys_ += keys;
        if (keys_ > limits::maxSkeletonKeys)
            fail("", "the animations have more than the " + std::to_string(limits::maxSkeletonKeys) +
                         " keys allowed");
        reading_.hold(keys * valuesEach);
    }

    // Each key's time and curve, then what `readKey(key, where)` takes from it into the timeline.
    template <typename ReadKey>
    Timeline timelineOf(TimelineType type, int target, int width, const Json& list, const std::string& where,
                        ReadKey readKey) {
        // `width` is the count of numbers each key adds to keys.values; it is 0 for timelines that
        // keep names, orders or events instead. The callback must add exactly that many, since
        // posing finds a key's numbers at its index times the width.
        if (!list.is_array()) fail(where, "its keys are not a list");
        // Comes before the reserves below, so that a list over the key limit is refused before
        // room is made for it.
        count(list.size(), static_cast<std::size_t>(width));
        Timeline timeline;
        timeline.type = type;
        timeline.target = target;
        timeline.keys.width = width;
        timeline.keys.times.reserve(list.size());
        timeline.keys.curves.reserve(list.size());
        timeline.keys.values.reserve(list.size() * static_cast<std::size_t>(width));
        for (const Json& key : list) {
            // The count of times read so far is this key's index, so messages number the keys from
            // 0 in file order, before any sorting.
            const std::string at = where + ", key " + std::to_string(timeline.keys.times.size());
            json::expectObject(key, at);
            timeline.keys.times.push_back(json::number(key, "time", 0.0f, at));
            timeline.keys.curves.push_back(curveOf(key, at));
            // Called after the time has been added, which lets eventOf take the key's time from
            // the back of the list.
            readKey(key, at, timeline);
        }
        return timeline;
    }

    // The timelines of each bone or slot a section names; those of one the skeleton lacks are dropped.
    // `readKind(kind, keys, target, where)` reads one timeline.
    template <typename ReadKind>
    void forEachTarget(const Json& animation, const char* section, const char* what, const NameIndex& names,
                       const std::string& where, ReadKind readKind) {
        const Json* targets = json::objectAt(animation, section, where);
        if (!targets) return;
        for (const auto& [name, timelines] : targets->items()) {
            const std::string at = where + ", " + what + " " + quote(name);
            json::expectObject(timelines, at);
            const int target = names.find(name);
            for (const auto& [kind, keys] : timelines.items()) {
                // Tested inside the inner loop so that each timeline of a missing bone or slot is
                // counted, while one that is named without any timelines causes no warning.
                if (target < 0) {
                    // The brackets make the first sum one of a literal and a string; two plain
                    // character pointers could not be added.
                    drop(where, what + (" " + quote(name)) + " does not exist");
                    continue;
                }
                // Kinds of a later format are passed over; only known kinds, short, name the place.
                readKind(kind, keys, target, at + ", " + (kind.size() <= 16 ? kind : std::string()));
            }
        }
    }

    void readBones(const Json& animation, Animation& out, const std::string& where) {
        forEachTarget(animation, "bones", "bone", reading_.bones, where,
                      [&](const std::string& kind, const Json& keys, int bone, const std::string& of) {
                          if (kind == "rotate") {
                              // The angle is an offset that posing adds to the bone's setup
                              // rotation, so a key without one stands for the setup pose.
                              out.timelines.push_back(timelineOf(TimelineType::Rotate, bone, 1, keys, of,
                                                                 [&](const Json& key, auto& w, Timeline& t) {
                                                                     t.keys.values.push_back(
                                                                         json::number(key, "angle", 0.0f, w));
                                                                 }));
                              return;
                          }
                          // The kinds below share one layout, x then y for each key, and posing
                          // reads them back by those positions.
                          if (kind != "translate" && kind != "scale" && kind != "shear") return;
                          const TimelineType type = kind == "translate" ? TimelineType::Translate
                                                    : kind == "scale"   ? TimelineType::Scale
                                                                        : TimelineType::Shear;
                          // A coordinate the key leaves out must mean no change. Scale keys
                          // multiply the setup scale, so theirs is 1; the other two are added, so
                          // theirs is 0.
                          const float fallback = type == TimelineType::Scale ? 1.0f : 0.0f;
                          // Only a translation is a length and follows the skeleton's import
                          // scale. Shear angles and scale factors stay the same at any size.
                          const float scale = type == TimelineType::Translate ? scale_ : 1.0f;
                          out.timelines.push_back(
                              timelineOf(type, bone, 2, keys, of, [&](const Json& key, auto& w, Timeline& t) {
                                  t.keys.values.push_back(json::number(key, "x", fallback, w, scale));
                                  t.keys.values.push_back(json::number(key, "y", fallback, w, scale));
                              }));
                      });
    }

    void readSlots(const Json& animation, Animation& out, const std::string& where) {
        forEachTarget(
            animation, "slots", "slot", reading_.slots, where,
            [&](const std::string& kind, const Json& keys, int slot, const std::string& of) {
                if (kind == "attachment") {
                    // Width 0: the names take the place of numbers, one for each key. An empty
                    // name is kept, as it means that the slot shows nothing from that key on.
                    out.timelines.push_back(timelineOf(TimelineType::Attachment, slot, 0, keys, of,
                                                       [&](const Json& key, auto& w, Timeline& t) {
                                                           t.names.push_back(json::text(key, "name", "", w));
                                                       }));
                } else if (kind == "color" || kind == "twoColor") {
                    // A slot tinted with two colours keys its own colour as the "light" one; the dark one
                    // is not drawn.
                    const char* field = kind == "color" ? "color" : "light";
                    out.timelines.push_back(timelineOf(
                        TimelineType::Color, slot, 4, keys, of, [&](const Json& key, auto& w, Timeline& t) {
                            const Color4F colour = json::colour(key, field, w);
                            // The order red, green, blue, alpha is the one in which posing reads
                            // the four numbers back.
                            t.keys.values.insert(t.keys.values.end(),
                                                 {colour.r, colour.g, colour.b, colour.a});
                        }));
                }
            });
    }

    void readDeforms(const Json& animation, Animation& out, const std::string& where) {
        const Json* deforms = json::objectAt(animation, "deform", where);
        // The older section name is tried only when there is no "deform".
        if (!deforms) deforms = json::objectAt(animation, "ffd", where);
        if (!deforms) return;
        for (const auto& [skinName, slots] : deforms->items()) {
            const std::string inSkin = where + ", deform of skin " + quote(skinName);
            json::expectObject(slots, inSkin);
            const int skinIndex = reading_.skins.find(skinName);
            const Skin* skin =
                skinIndex < 0 ? nullptr : data_.skins[static_cast<std::size_t>(skinIndex)].get();
            if (!skin) {
                drop(where, "skin " + quote(skinName) + " does not exist");
                continue;
            }
            // Below the skin the section is nested as slot, then attachment, then the list of
            // keys. The slot must be known first, because a skin finds its attachments by slot and
            // name together.
            for (const auto& [slotName, attachments] : slots.items()) {
                const std::string inSlot = inSkin + ", slot " + quote(slotName);
                json::expectObject(attachments, inSlot);
                const int slot = reading_.slots.find(slotName);
                if (slot < 0) {
                    drop(where, "slot " + quote(slotName) + " does not exist");
                    continue;
                }
                for (const auto& [name, keys] : attachments.items()) {
                    // The timeline will keep this pointer, so the attachment has to stay where it
                    // is for as long as the animation is used.
                    const Attachment* mesh = skin->find(slot, name);
                    // Bounding boxes, paths and clipping shapes may be deformed too; they draw nothing here.
                    if (mesh && mesh->type == AttachmentType::Other) continue;
                    if (!mesh || mesh->type != AttachmentType::Mesh) {
                        drop(where, "mesh " + quote(name) + " does not exist in skin " + quote(skinName) +
                                        ", slot " + quote(slotName));
                        continue;
                    }
                    out.timelines.push_back(deformOf(*mesh, slot, keys, inSlot + ", mesh " + quote(name)));
                }
            }
        }
    }

    // Each key's "vertices" stand from its "offset" on in the mesh's numbers; the others stay 0.
    Timeline deformOf(const Attachment& mesh, int slot, const Json& keys, const std::string& where) {
        // The width of the timeline: each key is stored with an offset for every number of the
        // mesh, even when the file gives only a few.
        const std::size_t length = mesh.deformLength();
        Timeline timeline =
            timelineOf(TimelineType::Deform, slot, static_cast<int>(length), keys, where,
                       [&](const Json& key, auto& w, Timeline& t) {
                           const int offset = json::integer(key, "offset", 0, w);
                           const std::vector<float> vertices = json::numbers(key, "vertices", w);
                           // The sign is tested first, since a negative offset would turn into a
                           // huge number in the cast.
                           if (offset < 0 || static_cast<std::size_t>(offset) + vertices.size() > length)
                               fail(w, "its vertices from " + std::to_string(offset) + " pass the mesh's " +
                                           std::to_string(length) + " numbers");
                           const std::size_t start = t.keys.values.size();
                           // Adds a full row of zeros, the setup shape, and the loop then writes
                           // over part of it. With a length of 8, an offset of 2 and three
                           // vertices a, b, c, the row becomes 0, 0, a, b, c, 0, 0, 0.
                           t.keys.values.resize(start + length, 0.0f);
                           for (std::size_t i = 0; i < vertices.size(); ++i) {
                               const float value = vertices[i] * scale_;
                               // Tested after scaling, as a number that was finite in the file can
                               // overflow when multiplied.
                               if (!std::isfinite(value)) fail(w, "a deform number is not a finite number");
                               t.keys.values[start + static_cast<std::size_t>(offset) + i] = value;
                           }
                       });
        // Ties the timeline to this mesh. Posing compares it with what the slot shows, or with the
        // deformParent of that, and otherwise leaves the slot alone.
        timeline.attachment = &mesh;
        return timeline;
    }

    void readDrawOrder(const Json& animation, Animation& out, const std::string& where) {
        const Json* keys = json::listAt(animation, "drawOrder", where);
        if (!keys) keys = json::listAt(animation, "draworder", where);
        if (!keys) return;
        const std::string of = where + ", drawOrder";
        // Set by drawOrderOf when a key names an unknown slot. The remaining keys then get empty
        // orders without a search, so only one warning is counted, and the whole timeline is left
        // out.
        bool missing = false;
        Timeline timeline =
            timelineOf(TimelineType::DrawOrder, -1, 0, *keys, of, [&](const Json& key, auto& w, Timeline& t) {
                t.drawOrders.push_back(missing ? std::vector<int>() : drawOrderOf(key, w, where, missing));
            });
        if (!missing) out.timelines.push_back(std::move(timeline));
    }

    // The order of every slot at a key: slots moved by their offsets, the others filling the gaps in
    // their setup order. Empty for a key without offsets: the setup order.
    std::vector<int> drawOrderOf(const Json& key, const std::string& where, const std::string& animation,
                                 bool& missing) {
        const Json* offsets = json::listAt(key, "offsets", where);
        if (!offsets || offsets->empty()) return {};
        const int slots = static_cast<int>(data_.slots.size());
        // timelineOf counted these keys with width 0, so the full list of slots that this key
        // stores is reported here, with no keys added.
        count(0, data_.slots.size());
        // order[place] is the slot drawn at that place, and -1 marks a place still free. With four
        // slots and slot 0 moved by 2, order[2] becomes 0 and slots 1, 2 and 3 fill the rest,
        // which gives 1, 2, 0, 3.
        std::vector<int> order(data_.slots.size(), -1);
        std::vector<int> unchanged;
        unchanged.reserve(data_.slots.size());
        // The next slot, in setup order, that has been put neither in `order` nor in `unchanged`.
        int original = 0;
        for (const Json& moved : *offsets) {
            json::expectObject(moved, where);
            const std::string name = json::text(moved, "slot", "", where);
            const int slot = reading_.slots.find(name);
            if (slot < 0) {
                drop(animation, "slot " + quote(name) + " does not exist");
                missing = true;
                return {};
            }
            // The moved slots must come in ascending setup order, because `original` only runs
            // forward. A slot named twice fails here too, as `original` has already passed it.
            if (slot < original) fail(where, "slot " + quote(name) + " comes out of the slots' order");
            while (original < slot)
                unchanged.push_back(original++);
            // `original` equals `slot` by now, so the offset counts from the slot's setup place.
            // The sum is made in a wider type so that a huge offset cannot overflow before the
            // range test.
            const long long to = static_cast<long long>(original) + json::integer(moved, "offset", 0, where);
            if (to < 0 || to >= slots || order[static_cast<std::size_t>(to)] >= 0)
                fail(where, "slot " + quote(name) + " moves to a place that is outside the slots or taken");
            order[static_cast<std::size_t>(to)] = original++;
        }
        while (original < slots)
            unchanged.push_back(original++);
        // Filled from the back, so taking slots off the end of `unchanged` keeps them in their
        // setup order. Each slot went either to its own place or into `unchanged`, so there are
        // exactly as many slots left as free places and back() is never called on an empty list.
        for (auto place = order.rbegin(); place != order.rend(); ++place) {
            if (*place >= 0) continue;
            *place = unchanged.back();
            unchanged.pop_back();
        }
        return order;
    }

    void readEvents(const Json& animation, Animation& out, const std::string& where) {
        const Json* keys = json::listAt(animation, "events", where);
        if (!keys) return;
        // One unknown event leaves out the animation's whole event timeline. From then on no
        // events are added, and further unknown names are not reported.
        bool missing = false;
        Timeline timeline = timelineOf(TimelineType::Event, -1, 0, *keys, where + ", events",
                                       [&](const Json& key, auto& at, Timeline& t) {
                                           const std::string name = json::text(key, "name", "", at);
                                           const int index = reading_.events.find(name);
                                           if (index < 0 && !missing)
                                               drop(where, "event " + quote(name) + " does not exist");
                                           missing = missing || index < 0;
                                           if (!missing) t.events.push_back(eventOf(key, at, index, t));
                                           // The text's length is known only once the event has
                                           // been read, so it is reported here and not with the
                                           // keys in timelineOf.
                                           if (!missing)
                                               reading_.holdText(t.events.back().stringValue.size());
                                       });
        if (!missing) out.timelines.push_back(std::move(timeline));
    }

    // An event at its key, with the event's own values unless the key gives others.
    Event eventOf(const Json& key, const std::string& where, int index, const Timeline& timeline) const {
        const EventData& data = data_.events[static_cast<std::size_t>(index)];
        Event event;
        // Points into data_.events, so the elements of that list must stay in place once
        // animations have been read.
        event.data = &data;
        // The time just read for this same key. The event carries its own copy because firing
        // compares event times directly, without looking at the keys.
        event.time = timeline.keys.times.back();
        event.intValue = json::integer(key, "int", data.intValue, where);
        event.floatValue = json::number(key, "float", data.floatValue, where);
        event.stringValue = json::text(key, "string", data.stringValue, where);
        return event;
    }

    // Applied to lengths only: translations and mesh offsets.
    float scale_;
    SkeletonData& data_;
    Reading& reading_;
    std::string& warning_;
    std::size_t dropped_ = 0;
    std::size_t keys_ = 0;
};

} // namespace

// To be called after the bones, slots, skins and events have been read into `data` and indexed in
// `reading`; a name that is not there yet would be treated as missing and its timeline left out.
void readAnimations(const Json& root, float scale, SkeletonData& data, Reading& reading,
                    std::string& warning) {
    AnimationReader(scale, data, reading, warning).read(root);
}

} // namespace engine::skeleton
