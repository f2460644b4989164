/*
 * Hands a page object a velocity or a growth when the action runs. The shared build reads and
 * converts the point, finds the object through the node's tag and calls the kind's apply; the node
 * itself is not changed.
 */
#include "Model/Actions/QLActionGrowth.h"

#include "Engine/Scene/Node.h"
#include "Model/Actions/PointMap.h"
#include "Model/GuardedRead.h"
#include "Model/Objects/QLObject.h"
#include "Model/QLBook.h"
#include "Model/QLPage.h"
#include "Model/RunningBook.h"
#include "Values/ValueReaders.h"

namespace quillon {

namespace {

// The first object of the current page with the tag, or none.
std::shared_ptr<QLObject> pageObjectWithTag(const RunningBook& book, int tag) {
    const auto page = book.currentPage();
    if (!page) return nullptr;
    for (const auto& object : page->objects) {
        if (object && object->getTag() == tag) return object;
    }
    return nullptr;
}

} // namespace

void QLObjectMotionAction::setup() {
    QLAnimatedAction::setup();
    motion_ = {};
}

std::shared_ptr<engine::ActionInterval> QLObjectMotionAction::createFromActionMap(engine::Layer* layer,
                                                                                  engine::Node* node) {
    QLAnimatedAction::createFromActionMap(layer, node);
    if (!layer || !node) return nullptr;
    const engine::ValueMap& map = action_.actionMap;
    // With an empty map the reading is skipped, so a value from the setters is applied as it is,
    // without conversion.
    if (!map.empty()) {
        engine::Vec2 point;
        guardedRead(__PRETTY_FUNCTION__,
                    [&] { readPointMap(parseValueMap(requireKey(map, key_)), point, XyReading::Twice); });
        // Reached even when the guarded reading fails, with the point still at its initial value.
        motion_ = converted(point);
    }
    if (const auto object = pageObjectWithTag(book(), node->getTag())) apply(*object);
    return nullptr;
}

engine::Vec2 QLActionVelocity::converted(engine::Vec2 point) const {
    const engine::Size stage = book().getBookSize();
    // On a stage of 1000 by 800, (0.5, 0.25) becomes (500, 200).
    return {point.x * stage.width, point.y * stage.height};
}

void QLActionVelocity::apply(QLObject& object) const { object.setVelocity(motion_); }

void QLActionGrowth::apply(QLObject& object) const { object.setGrowth(motion_); }

} // namespace quillon
