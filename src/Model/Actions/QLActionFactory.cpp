#include "Model/Actions/QLActionFactory.h"

#include "Model/Actions/QLActionShader.h"
#include "Model/Actions/QLAddAction.h"
#include "Model/Actions/QLNodeAction.h"
#include "Model/Actions/QLRemoveAction.h"
#include "Model/KindTable.h"

namespace quillon {

namespace {

// Every action type of a book, in the order they are compared.
constexpr Kind<QLNodeAction> kinds[] = {
    {"physics", nullptr},
    {"skeleton", nullptr},
    {"move_to", nullptr},
    {"move_by", nullptr},
    {"scale_to", nullptr},
    {"scale_by", nullptr},
    {"skew_to", nullptr},
    {"skew_by", nullptr},
    {"jump_to", nullptr},
    {"jump_by", nullptr},
    {"bezier_to", nullptr},
    {"bezier_by", nullptr},
    {"catmullrom_to", nullptr},
    {"catmullrom_by", nullptr},
    {"rotate_to", nullptr},
    {"rotate_by", nullptr},
    {"tint_to", nullptr},
    {"tint_by", nullptr},
    {"fade_to", nullptr},
    {"blink", nullptr},
    {"instant", nullptr},
    {"play_sound", nullptr},
    {"frame_animation", nullptr},
    {"event", nullptr},
    {"global", nullptr},
    {"update", nullptr},
    {"add", makeKind<QLAddAction, QLNodeAction>},
    {"remove", makeKind<QLRemoveAction, QLNodeAction>},
    {"sequence", nullptr},
    {"vibrate", nullptr},
    {"shader", makeKind<QLActionShader, QLNodeAction>},
    {"stop", nullptr},
    {"velocity", nullptr},
    {"growth", nullptr},
};

} // namespace

std::shared_ptr<QLNodeAction> QLActionFactory::createWithValueMap(const engine::ValueMap& map) {
    return createKind(kinds, map);
}

const std::vector<std::string>& QLActionFactory::typeNames() {
    static const std::vector<std::string> names = kindNames(kinds);
    return names;
}

} // namespace quillon
