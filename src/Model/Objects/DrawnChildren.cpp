/*
 * Picks the children to take off a node by the readable name of their runtime class, so a class
 * counts by what it is called and not by what it derives from.
 */
#include "Model/Objects/DrawnChildren.h"

#include "Engine/Scene/Node.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

namespace quillon {

namespace {

// The class name of the node without its namespace, as the engine names it.
std::string className(const engine::Node& node) {
    const char* mangled = typeid(node).name();
    int status = 0;
    // The demangled text is allocated with malloc, hence free as the deleter. "N6engine4NodeE"
    // becomes "engine::Node" and then "Node"; if demangling fails, the raw name is used.
    std::unique_ptr<char, void (*)(void*)> plain(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                 std::free);
    std::string name = status == 0 && plain ? plain.get() : mangled;
    if (const auto colons = name.rfind("::"); colons != std::string::npos) name.erase(0, colons + 2);
    return name;
}

} // namespace

void removeDrawnChildren(engine::Node& node) {
    // Removal changes the node's own list, so the loop runs over a copy.
    for (const auto& child : std::vector<std::shared_ptr<engine::Node>>(node.getChildren())) {
        if (child && className(*child).find("Node") != std::string::npos) child->removeFromParent();
    }
}

} // namespace quillon
