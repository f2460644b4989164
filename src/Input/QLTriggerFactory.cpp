/*
 * Looks up a trigger map's type in one table that pairs each name with the function that makes its
 * class; the list of names comes from the same table, so the two stay in step. Some names carry a
 * null maker: the table knows them but gives no class to build.
 */
#include "Input/QLTriggerFactory.h"

#include "Input/QLCollisionTrigger.h"
#include "Input/QLEventTrigger.h"
#include "Input/QLRemoteTrigger.h"
#include "Input/QLSeparateTrigger.h"
#include "Input/QLShakeTrigger.h"
#include "Input/QLTapTrigger.h"
#include "Input/QLTiltTrigger.h"
#include "Input/QLTrigger.h"
#include "Model/KindTable.h"

namespace quillon {

namespace {

// Every trigger type of a book, in the order they are compared.
constexpr Kind<QLTrigger> kinds[] = {
    {"tap", makeKind<QLTapTrigger, QLTrigger>},
    {"swipe", nullptr},
    {"hold", nullptr},
    {"shake", makeKind<QLShakeTrigger, QLTrigger>},
    {"event_trigger", makeKind<QLEventTrigger, QLTrigger>},
    {"tilt", makeKind<QLTiltTrigger, QLTrigger>},
    {"target", nullptr},
    {"pinch", nullptr},
    {"collision", makeKind<QLCollisionTrigger, QLTrigger>},
    {"separate", makeKind<QLSeparateTrigger, QLTrigger>},
    {"remote", makeKind<QLRemoteTrigger, QLTrigger>},
};

} // namespace

std::shared_ptr<QLTrigger> QLTriggerFactory::createWithValueMap(const engine::ValueMap& map) {
    return createKind(kinds, map);
}

const std::vector<std::string>& QLTriggerFactory::typeNames() {
    // Built at the first call and kept, so the returned reference stays valid for later callers.
    static const std::vector<std::string> names = kindNames(kinds);
    return names;
}

} // namespace quillon
