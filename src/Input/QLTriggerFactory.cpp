#include "Input/QLTriggerFactory.h"

#include "Input/QLTrigger.h"
#include "Model/KindTable.h"

namespace quillon {

namespace {

// Every trigger type of a book, in the order they are compared.
constexpr Kind<QLTrigger> kinds[] = {
    {"tap", nullptr},           {"swipe", nullptr},    {"hold", nullptr},   {"shake", nullptr},
    {"event_trigger", nullptr}, {"tilt", nullptr},     {"target", nullptr}, {"pinch", nullptr},
    {"collision", nullptr},     {"separate", nullptr}, {"remote", nullptr},
};

} // namespace

std::shared_ptr<QLTrigger> QLTriggerFactory::createWithValueMap(const engine::ValueMap& map) {
    return createKind(kinds, map);
}

const std::vector<std::string>& QLTriggerFactory::typeNames() {
    static const std::vector<std::string> names = kindNames(kinds);
    return names;
}

} // namespace quillon
