#include "Input/QLTriggerFactory.h"

#include "Input/QLTrigger.h"
#include "Values/ValueReaders.h"

#include <string_view>

namespace quillon {

namespace {

using Maker = std::shared_ptr<QLTrigger> (*)(const engine::ValueMap& map);

struct Kind {
    std::string_view type;
    // Empty for a kind that is not written yet: its name gives no trigger, as an unknown one does.
    Maker maker;
};

// Every trigger type of a book, in the order they are compared.
constexpr Kind kinds[] = {
    {"tap", nullptr},           {"swipe", nullptr},    {"hold", nullptr},   {"shake", nullptr},
    {"event_trigger", nullptr}, {"tilt", nullptr},     {"target", nullptr}, {"pinch", nullptr},
    {"collision", nullptr},     {"separate", nullptr}, {"remote", nullptr},
};

} // namespace

std::shared_ptr<QLTrigger> QLTriggerFactory::createWithValueMap(const engine::ValueMap& map) {
    const auto typeEntry = map.find("type");
    if (typeEntry == map.end()) return nullptr;
    const std::string type = parseString(typeEntry->second);
    for (const Kind& kind : kinds) {
        if (kind.type == type) return kind.maker ? kind.maker(map) : nullptr;
    }
    return nullptr;
}

const std::vector<std::string>& QLTriggerFactory::typeNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> all;
        for (const Kind& kind : kinds)
            all.emplace_back(kind.type);
        return all;
    }();
    return names;
}

} // namespace quillon
