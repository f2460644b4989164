#pragma once

#include <optional>
#include <string>

namespace engine {
class Label;
class Node;
} // namespace engine

// The groups of names of an object property query, one per kind of node that has names of its own.
// Each answers a name it knows and gives nothing for another, so that the query goes on.
namespace quillon::objectproperties {

// Position, size, transform and look of any admitted node.
std::optional<std::string> nodeProperty(const engine::Node& node, const std::string& name);
// The text, box, colour and alignment of a text label.
std::optional<std::string> labelProperty(const engine::Label& label, const std::string& name);
// The Box2D state of the body of the page object with the tag, asked before the node names.
std::optional<std::string> physicsProperty(const std::string& name, int tag);

} // namespace quillon::objectproperties
