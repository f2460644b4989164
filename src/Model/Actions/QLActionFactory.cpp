/*
 * Builds actions by looking up their type in one table of names and makers. A single map gives one
 * action or none, a list goes through the same path entry by entry, and the list of names is taken
 * from the table too, so one new row both makes a kind available and lists it. The running book is
 * handed on with each map.
 */
#include "Model/Actions/QLActionFactory.h"

#include "Model/Actions/QLActionFade.h"
#include "Model/Actions/QLActionFrameAnimation.h"
#include "Model/Actions/QLActionGlobal.h"
#include "Model/Actions/QLActionGrowth.h"
#include "Model/Actions/QLActionInstant.h"
#include "Model/Actions/QLActionPath.h"
#include "Model/Actions/QLActionPhysics.h"
#include "Model/Actions/QLActionSequence.h"
#include "Model/Actions/QLActionShader.h"
#include "Model/Actions/QLActionSkeleton.h"
#include "Model/Actions/QLActionTransform.h"
#include "Model/Actions/QLAddAction.h"
#include "Model/Actions/QLEventAction.h"
#include "Model/Actions/QLNodeAction.h"
#include "Model/Actions/QLPlaySound.h"
#include "Model/Actions/QLRemoveAction.h"
#include "Model/Actions/QLUpdateAction.h"
#include "Model/KindTable.h"

namespace quillon {

namespace {

// Every action type of a book, in the order they are compared.
constexpr Kind<QLNodeAction> kinds[] = {
    {"physics", makeKind<QLActionPhysics, QLNodeAction>},
    {"skeleton", makeKind<QLActionSkeleton, QLNodeAction>},
    {"move_to", makeKind<QLActionMoveTo, QLNodeAction>},
    {"move_by", makeKind<QLActionMoveBy, QLNodeAction>},
    {"scale_to", makeKind<QLActionScaleTo, QLNodeAction>},
    {"scale_by", makeKind<QLActionScaleBy, QLNodeAction>},
    {"skew_to", makeKind<QLActionSkewTo, QLNodeAction>},
    {"skew_by", makeKind<QLActionSkewBy, QLNodeAction>},
    {"jump_to", makeKind<QLActionJumpTo, QLNodeAction>},
    {"jump_by", makeKind<QLActionJumpBy, QLNodeAction>},
    {"bezier_to", makeKind<QLActionBezierTo, QLNodeAction>},
    {"bezier_by", makeKind<QLActionBezierBy, QLNodeAction>},
    {"catmullrom_to", makeKind<QLActionCatmullRomTo, QLNodeAction>},
    {"catmullrom_by", makeKind<QLActionCatmullRomBy, QLNodeAction>},
    {"rotate_to", makeKind<QLActionRotateTo, QLNodeAction>},
    {"rotate_by", makeKind<QLActionRotateBy, QLNodeAction>},
    {"tint_to", makeKind<QLActionTintTo, QLNodeAction>},
    {"tint_by", makeKind<QLActionTintBy, QLNodeAction>},
    {"fade_to", makeKind<QLActionFadeTo, QLNodeAction>},
    {"blink", makeKind<QLActionBlink, QLNodeAction>},
    {"instant", makeKind<QLActionInstant, QLNodeAction>},
    {"play_sound", makeKind<QLPlaySound, QLNodeAction>},
    {"frame_animation", makeKind<QLActionFrameAnimation, QLNodeAction>},
    {"event", makeKind<QLEventAction, QLNodeAction>},
    {"global", makeKind<QLActionGlobal, QLNodeAction>},
    {"update", makeKind<QLUpdateAction, QLNodeAction>},
    {"add", makeKind<QLAddAction, QLNodeAction>},
    {"remove", makeKind<QLRemoveAction, QLNodeAction>},
    {"sequence", makeKind<QLActionSequence, QLNodeAction>},
    {"vibrate", makeKind<QLActionVibrate, QLNodeAction>},
    {"shader", makeKind<QLActionShader, QLNodeAction>},
    {"stop", makeKind<QLActionStop, QLNodeAction>},
    {"velocity", makeKind<QLActionVelocity, QLNodeAction>},
    {"growth", makeKind<QLActionGrowth, QLNodeAction>},
};

} // namespace

// A null result is a normal outcome here, and callers have to test for it as createList does.
std::shared_ptr<QLNodeAction> QLActionFactory::createWithValueMap(RunningBook& book,
                                                                  const engine::ValueMap& map) {
    return createKind(kinds, book, map);
}

// Positions in the result need not match those in the book: three entries whose second has an
// unknown type give two actions, with the third entry at index 1.
std::vector<std::shared_ptr<QLNodeAction>> QLActionFactory::createList(RunningBook& book,
                                                                       const engine::Value& list) {
    std::vector<std::shared_ptr<QLNodeAction>> actions;
    for (const engine::Value& entry : parseValueVector(list)) {
        // The test keeps null pointers out of the result, so users of the list can call its
        // actions without a check of their own.
        if (auto action = createWithValueMap(book, parseValueMap(entry)))
            actions.push_back(std::move(action));
    }
    return actions;
}

const std::vector<std::string>& QLActionFactory::typeNames() {
    // A function-local static is filled once, at the first call, even when several threads arrive
    // together. Callers share this one vector, and the reference they get stays valid until static
    // objects are destroyed at exit.
    static const std::vector<std::string> names = kindNames(kinds);
    return names;
}

} // namespace quillon
