#include "Model/Actions/QLActionFactory.h"

#include "Model/Actions/QLActionShader.h"
#include "Model/Actions/QLNodeAction.h"
#include "Values/ValueReaders.h"

#include <string_view>

namespace quillon {

namespace {

using Maker = std::shared_ptr<QLNodeAction> (*)(const engine::ValueMap& map);

template <class Kind> std::shared_ptr<QLNodeAction> make(const engine::ValueMap& map) {
    return std::make_shared<Kind>(map);
}

struct Kind {
    std::string_view type;
    // Empty for a kind that is not written yet: its name gives no action, as an unknown one does.
    Maker maker;
};

// Every action type of a book, in the order they are compared.
constexpr Kind kinds[] = {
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
    {"add", nullptr},
    {"remove", nullptr},
    {"sequence", nullptr},
    {"vibrate", nullptr},
    {"shader", make<QLActionShader>},
    {"stop", nullptr},
    {"velocity", nullptr},
    {"growth", nullptr},
};

} // namespace

std::shared_ptr<QLNodeAction> QLActionFactory::createWithValueMap(const engine::ValueMap& map) {
    const auto typeEntry = map.find("type");
    if (typeEntry == map.end()) return nullptr;
    const std::string type = parseString(typeEntry->second);
    for (const Kind& kind : kinds) {
        if (kind.type == type) return kind.maker ? kind.maker(map) : nullptr;
    }
    return nullptr;
}

const std::vector<std::string>& QLActionFactory::typeNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> all;
        for (const Kind& kind : kinds)
            all.emplace_back(kind.type);
        return all;
    }();
    return names;
}

} // namespace quillon
