/*
 * Binds each type name that a book may give a trigger to the maker of its class, in one constexpr
 * table. Creating a trigger and listing the names both read that table, so a row added to it
 * reaches both and the two cannot drift apart. The only other thing kept is the list of names.
 */
#include "Model/Triggers/QLTriggerFactory.h"

#include "Model/KindTable.h"
#include "Model/Triggers/QLCollisionTrigger.h"
#include "Model/Triggers/QLEventTrigger.h"
#include "Model/Triggers/QLHoldTrigger.h"
#include "Model/Triggers/QLPinchTrigger.h"
#include "Model/Triggers/QLRemoteTrigger.h"
#include "Model/Triggers/QLSeparateTrigger.h"
#include "Model/Triggers/QLShakeTrigger.h"
#include "Model/Triggers/QLSwipeTrigger.h"
#include "Model/Triggers/QLTapTrigger.h"
#include "Model/Triggers/QLTargetTrigger.h"
#include "Model/Triggers/QLTiltTrigger.h"
#include "Model/Triggers/QLTrigger.h"

namespace quillon {

namespace {

// Every trigger type of a book, in the order they are compared.
constexpr Kind<QLTrigger> kinds[] = {
    {"tap", makeKind<QLTapTrigger, QLTrigger>},
    {"swipe", makeKind<QLSwipeTrigger, QLTrigger>},
    {"hold", makeKind<QLHoldTrigger, QLTrigger>},
    {"shake", makeKind<QLShakeTrigger, QLTrigger>},
    {"event_trigger", makeKind<QLEventTrigger, QLTrigger>},
    {"tilt", makeKind<QLTiltTrigger, QLTrigger>},
    {"target", makeKind<QLTargetTrigger, QLTrigger>},
    {"pinch", makeKind<QLPinchTrigger, QLTrigger>},
    {"collision", makeKind<QLCollisionTrigger, QLTrigger>},
    {"separate", makeKind<QLSeparateTrigger, QLTrigger>},
    {"remote", makeKind<QLRemoteTrigger, QLTrigger>},
};

} // namespace

std::shared_ptr<QLTrigger> QLTriggerFactory::createWithValueMap(RunningBook& book,
                                                                const engine::ValueMap& map) {
    return createKind(kinds, book, map);
}

const std::vector<std::string>& QLTriggerFactory::typeNames() {
    // Built from the table on the first call and kept until the program ends, so callers may hold
    // on to the returned reference.
    static const std::vector<std::string> names = kindNames(kinds);
    return names;
}

} // namespace quillon
