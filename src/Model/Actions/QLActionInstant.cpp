/*
 * Makes an engine instant action from a variation's name and runs it on the node or on a tagged
 * child of the layer. The build looks the name up in a table, calls its maker with the map, and
 * passes the result to the run path below. That path adds the delay, reverse and repeat, which
 * count only when there is a delay.
 */
#include "Model/Actions/QLActionInstant.h"

#include "Engine/Actions/Composite.h"
#include "Engine/Actions/Instant.h"
#include "Engine/Scene/Scene.h"
#include "Model/Actions/PointMap.h"
#include "Model/GuardedRead.h"
#include "Model/RunningBook.h"
#include "Values/ValueReaders.h"

#include <string_view>
#include <utility>

namespace quillon {

namespace {

bool flipOf(const engine::ValueMap& map) {
    // Without "flip" the node is set to unflipped.
    bool flip = false;
    readBool(map, "flip", flip);
    return flip;
}

engine::Vec2 placeOf(const RunningBook& book, const engine::ValueMap& map) {
    // The middle of the stage, unless "position" changes it.
    engine::Vec2 position{0.5f, 0.5f};
    if (const auto found = map.find("position"); found != map.end())
        readPointMap(parseValueMap(found->second), position, XyReading::Once);
    return book.getAbsolutePosition(position, false);
}

using Change = std::shared_ptr<engine::FiniteTimeAction>;
using Maker = Change (*)(const engine::ValueMap& map, const RunningBook& book);

// One maker for the variations that take nothing from the map; the signature must match Maker so
// that the table can hold it.
template <class Instant> Change plain(const engine::ValueMap&, const RunningBook&) {
    return Instant::create();
}
Change flipX(const engine::ValueMap& map, const RunningBook&) { return engine::FlipX::create(flipOf(map)); }
Change flipY(const engine::ValueMap& map, const RunningBook&) { return engine::FlipY::create(flipOf(map)); }
Change place(const engine::ValueMap& map, const RunningBook& book) {
    return engine::Place::create(placeOf(book, map));
}

// The variations, in the order they are compared.
constexpr std::pair<std::string_view, Maker> variations[] = {
    {"show", plain<engine::Show>},
    {"hide", plain<engine::Hide>},
    {"togglevisibility", plain<engine::ToggleVisibility>},
    {"removeself", plain<engine::RemoveSelf>},
    {"flipx", flipX},
    {"flipy", flipY},
    {"place", place},
};

} // namespace

void QLActionInstant::setup() {
    QLAnimatedAction::setup();
    // Brings back the default variation, "togglevisibility".
    instant_ = {};
}

std::shared_ptr<engine::ActionInterval> QLActionInstant::createFromActionMap(engine::Layer* layer,
                                                                             engine::Node* node) {
    QLAnimatedAction::createFromActionMap(layer, node);
    if (!layer || !node) return nullptr;
    const engine::ValueMap& map = action_.actionMap;
    // A map without "variation" leaves the name from before. With an empty map the makers still
    // run and use their defaults.
    if (!map.empty())
        guardedRead(__PRETTY_FUNCTION__, [&] { readString(map, "variation", instant_.variation); });
    for (const auto& [name, make] : variations) {
        // An unknown name matches no entry, so nothing runs.
        if (instant_.variation != name) continue;
        runAction(*layer, *node, make(map, book()));
        break;
    }
    return nullptr;
}

void QLActionInstant::runAction(engine::Layer& layer, engine::Node& node,
                                std::shared_ptr<engine::FiniteTimeAction> instant) {
    engine::Node* target = &node;
    // A positive tag replaces the given node altogether: if no child has it, nothing runs, and
    // there is no falling back to the node.
    if (action_.targetTag > 0) target = layer.getChildByTag(action_.targetTag);
    if (!target) return;
    std::shared_ptr<engine::Action> run = instant;
    if (action_.delay > 0.0f) {
        // With a delay of 2 and a repeat of 3 the change comes at 2, 4 and 6 seconds; reversed, at
        // 0, 2 and 4.
        std::shared_ptr<engine::FiniteTimeAction> timeline =
            engine::Sequence::create(engine::DelayTime::create(action_.delay), instant);
        if (action_.reverseAction) {
            // When no reverse can be made, the forward order is kept.
            if (auto reversed = engine::reverseOf(*timeline)) timeline = std::move(reversed);
        }
        // The opposite of the timed kinds' rule: 0 repeats for ever and a negative count plays once.
        if (action_.repeatAction == 0) {
            run = engine::RepeatForever::create(timeline);
        } else if (action_.repeatAction > 0) {
            run = engine::Repeat::create(timeline, static_cast<unsigned>(action_.repeatAction));
        } else {
            run = timeline;
        }
    }
    // The flag goes on the outermost action, since that is the one the target runs.
    run->setFlags(getDefaultActionFlag());
    target->runAction(std::move(run));
}

} // namespace quillon
