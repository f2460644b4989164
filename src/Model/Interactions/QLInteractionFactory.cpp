/*
 * Serves two requests from one constant table of type names: it makes the interaction that a map
 * asks for, and it lists the names, so an entry added to the table reaches both.
 */
#include "Model/Interactions/QLInteractionFactory.h"

#include "Model/Interactions/QLDragInteraction.h"
#include "Model/Interactions/QLDragWithTarget.h"
#include "Model/Interactions/QLDrawInteraction.h"
#include "Model/Interactions/QLHoldInteraction.h"
#include "Model/Interactions/QLPinchInteraction.h"
#include "Model/Interactions/QLTiltInteraction.h"
#include "Model/KindTable.h"

namespace quillon {

namespace {

// Every interaction type of a book, in the order they are compared.
constexpr Kind<QLInteraction> kinds[] = {
    {"drag", makeKind<QLDragInteraction, QLInteraction>},
    {"drag_target", makeKind<QLDragWithTarget, QLInteraction>},
    {"tilt", makeKind<QLTiltInteraction, QLInteraction>},
    {"hold", makeKind<QLHoldInteraction, QLInteraction>},
    {"draw", makeKind<QLDrawInteraction, QLInteraction>},
    {"pinch", makeKind<QLPinchInteraction, QLInteraction>},
};

} // namespace

std::shared_ptr<QLInteraction> QLInteractionFactory::createWithValueMap(RunningBook& book,
                                                                        const engine::ValueMap& map) {
    // Names are compared whole, so "drag" does not catch "drag_target"; the class found reads the
    // same map itself.
    return createKind(kinds, book, map);
}

const std::vector<std::string>& QLInteractionFactory::typeNames() {
    // Built on the first call and kept until the program ends, so callers may hold on to the
    // returned reference.
    static const std::vector<std::string> names = kindNames(kinds);
    return names;
}

} // namespace quillon
