/*
 * Turns the action that a timed kind builds into the one its target node runs. The kind's build
 * step first calls createFromActionMap, which refreshes the delay, repeat, reverse and duration
 * fields from the stored map. The run path then picks the target and calls getPreppedAction, which
 * reads those fields. The wrapping therefore relies on the build step having run before it, and
 * its order decides what the ease, the reversal and the repetition cover.
 */
#include "Model/Actions/QLAnimatedAction.h"

#include "Engine/Actions/Composite.h"
#include "Engine/Actions/Easing.h"
#include "Engine/Core/Log.h"
#include "Engine/Scene/Scene.h"
#include "Model/GuardedRead.h"
#include "Model/RunningBook.h"
#include "Values/ValueReaders.h"

#include <string_view>
#include <utility>

namespace quillon {

namespace {

// The ease names of the "ease" map, in the order they are compared.
constexpr std::pair<std::string_view, engine::EaseKind> easeNames[] = {
    {"in", engine::EaseKind::RateIn},
    {"out", engine::EaseKind::RateOut},
    {"inout", engine::EaseKind::RateInOut},
    {"exponentialin", engine::EaseKind::ExpoIn},
    {"exponentialout", engine::EaseKind::ExpoOut},
    {"exponentialinout", engine::EaseKind::ExpoInOut},
    {"sinein", engine::EaseKind::SineIn},
    {"sineout", engine::EaseKind::SineOut},
    {"sineinout", engine::EaseKind::SineInOut},
    {"elasticin", engine::EaseKind::ElasticIn},
    {"elasticout", engine::EaseKind::ElasticOut},
    {"elasticinout", engine::EaseKind::ElasticInOut},
    {"bouncein", engine::EaseKind::BounceIn},
    {"bounceout", engine::EaseKind::BounceOut},
    {"bounceinout", engine::EaseKind::BounceInOut},
    {"backin", engine::EaseKind::BackIn},
    {"backout", engine::EaseKind::BackOut},
    {"backinout", engine::EaseKind::BackInOut},
    // "bezier" comes here; it takes four values instead of a kind.
    {"quadraticin", engine::EaseKind::QuadIn},
    {"quadraticout", engine::EaseKind::QuadOut},
    {"quadraticinout", engine::EaseKind::QuadInOut},
    {"quarticin", engine::EaseKind::QuartIn},
    {"quarticout", engine::EaseKind::QuartOut},
    {"quarticinout", engine::EaseKind::QuartInOut},
    {"quinticin", engine::EaseKind::QuintIn},
    {"quinticout", engine::EaseKind::QuintOut},
    {"quinticinout", engine::EaseKind::QuintInOut},
    {"circlein", engine::EaseKind::CircIn},
    {"circleout", engine::EaseKind::CircOut},
    {"circleinout", engine::EaseKind::CircInOut},
    {"cubicin", engine::EaseKind::CubicIn},
    {"cubicout", engine::EaseKind::CubicOut},
    {"cubicinout", engine::EaseKind::CubicInOut},
};

// The Bezier ease of "bezier_config", or none unless it holds all four values.
std::shared_ptr<engine::ActionInterval> bezierEase(const engine::ValueMap& ease,
                                                   std::shared_ptr<engine::ActionInterval> action) {
    const auto config = ease.find("bezier_config");
    if (config == ease.end()) return nullptr;
    const engine::ValueMap points = parseValueMap(config->second);
    float p[4];
    const char* keys[] = {"p0", "p1", "p2", "p3"};
    for (int i = 0; i < 4; ++i) {
        // Leaving at the first value that cannot be read keeps a partly filled array from reaching
        // the ease.
        if (!readFloat(points, keys[i], p[i])) return nullptr;
    }
    return engine::EaseBezier::create(std::move(action), p[0], p[1], p[2], p[3]);
}

// Takes a null layer as having no match, so the run path can pass on a layer that is already gone.
engine::Node* childWithTag(engine::Node* layer, int tag) {
    return layer ? layer->getChildByTag(tag) : nullptr;
}

} // namespace

QLAnimatedAction::QLAnimatedAction(RunningBook& book, const engine::ValueMap& map) : QLAnimatedAction(book) {
    initWithValueMap(map);
}

QLAnimatedAction::~QLAnimatedAction() { QLAnimatedAction::setup(); }

void QLAnimatedAction::cleanup() {
    QLNodeAction::cleanup();
    setup();
}

void QLAnimatedAction::setup() {
    QLNodeAction::setup();
    timed_ = {};
}

bool QLAnimatedAction::parseAndUpdateFromValueMap(const engine::ValueMap& map) {
    if (!QLNodeAction::parseAndUpdateFromValueMap(map)) return false;
    // The target tag is read here and not at every run, unlike "duration"; without the key it
    // stays 0, which means the node given to the run.
    const bool read = guardedRead(__PRETTY_FUNCTION__, [&] {
        action_.targetTag = 0;
        readInt(map, "target_tag", action_.targetTag);
    });
    // cleanup calls the virtual setup, so a failed reading also drops the stored map and the
    // fields of the kind, and later runs find no keys to read.
    if (!read) cleanup();
    return read;
}

std::shared_ptr<engine::ActionInterval> QLAnimatedAction::createFromActionMap(engine::Layer* layer,
                                                                              engine::Node* node) {
    QLNodeAction::createFromActionMap(layer, node);
    const engine::ValueMap& map = action_.actionMap;
    // With an empty map nothing is read, so a duration given through setDuration stays in force.
    if (!map.empty()) {
        guardedRead(__PRETTY_FUNCTION__, [&] { readFloat(map, "duration", timed_.duration); });
    }
    return nullptr;
}

void QLAnimatedAction::runAction(engine::Layer& layer, engine::Node& node,
                                 std::shared_ptr<engine::ActionInterval> action) {
    engine::Node* target = &node;
    // Tags of 0 and below keep the given node. A tag of 7, say, is looked up in the layer first,
    // and the next layer is asked just when the one before has no such child.
    if (action_.targetTag > 0) {
        target = childWithTag(&layer, action_.targetTag);
        if (!target) target = childWithTag(book().hudLayerNode().lock().get(), action_.targetTag);
        if (!target) target = childWithTag(book().bookLayerNode().lock().get(), action_.targetTag);
        // A tag that matches nothing drops the action instead of running it on the node that was
        // passed in.
        if (!target) return;
    }
    if (auto prepped = getPreppedAction(std::move(action))) target->runAction(std::move(prepped));
}

std::shared_ptr<engine::Action>
QLAnimatedAction::getPreppedAction(std::shared_ptr<engine::ActionInterval> action) {
    if (!action) return nullptr;
    // The ease goes on before the delay is joined, so it shapes the action's own time and leaves
    // the wait alone.
    if (!action_.easeMap.empty()) action = parseEaseMap(std::move(action));
    // The delay comes first. A delay of nothing is no step of its own, one step less every frame: the
    // action starts at its first step instead, where a sequence of it and the action would start it.
    std::shared_ptr<engine::FiniteTimeAction> timeline = action;
    // Written as a negated comparison so that a negative delay, or one that is not a number, also
    // counts as no delay.
    bool startAtFirstStep = !(action_.delay > 0.0f);
    if (!startAtFirstStep)
        timeline = engine::Sequence::create(engine::DelayTime::create(action_.delay), action);
    // The reversal takes in the delay as well: a delay of 1 s before a 2 s action becomes 2 s of
    // movement followed by 1 s of waiting.
    if (action_.reverseAction) {
        // The absolute kinds have no way back; they then play forwards.
        if (auto reversed = engine::reverseOf(*timeline)) {
            // Backwards the delay comes last, and the action starts at once.
            startAtFirstStep = false;
            timeline = std::move(reversed);
        } else {
            engine::log("%s, the action has no reverse and plays forwards", __PRETTY_FUNCTION__);
        }
    }
    std::shared_ptr<engine::Action> prepped = timeline;
    // The repetition covers the whole timeline, delay included: a delay of 1 s, an action of 2 s
    // and a repeat of 3 last 9 s in all. A negative count repeats without end, and 0 plays the
    // timeline once with no wrapper.
    if (action_.repeatAction > 0) {
        prepped = engine::Repeat::create(timeline, static_cast<unsigned>(action_.repeatAction));
    } else if (action_.repeatAction < 0) {
        prepped = engine::RepeatForever::create(timeline);
    }
    // The tag and the flag go on the outermost action because that is the one handed to the node;
    // a sequence or a repeat made above is a new object.
    prepped->setTag(actionTag_);
    prepped->setFlags(getDefaultActionFlag());
    prepped->setStartsAtFirstStep(startAtFirstStep);
    return prepped;
}

std::shared_ptr<engine::ActionInterval>
QLAnimatedAction::parseEaseMap(std::shared_ptr<engine::ActionInterval> action) {
    const engine::ValueMap& ease = action_.easeMap;
    const auto typeEntry = ease.find("type");
    // An ease map without "type" leaves the action uneased, whatever other keys it has.
    if (typeEntry == ease.end() || !action) return action;
    const std::string type = parseString(typeEntry->second);
    float rate = 1.0f;
    float period = engine::defaultElasticPeriod;
    readFloat(ease, "rate", rate);
    readFloat(ease, "period", period);
    if (type == "bezier") {
        // The action is passed as a copy of the pointer, not moved, so that the plain action is
        // still there to return when the four values are incomplete.
        auto eased = bezierEase(ease, action);
        return eased ? eased : action;
    }
    // Names must match exactly, case included: "inOut" finds no entry and leaves the action as it
    // is.
    for (const auto& [name, kind] : easeNames) {
        if (type != name) continue;
        // An ease takes one parameter: the elastic kinds get the period, the others the rate.
        const float parameter = engine::isElasticEase(kind) ? period : rate;
        // Moving the action inside the loop works because the return follows at once, so no later
        // pass sees the emptied pointer.
        return engine::EaseAction::create(kind, std::move(action), parameter);
    }
    return action;
}

} // namespace quillon
