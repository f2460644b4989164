#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {
class Layer;
class Node;
} // namespace engine

namespace quillon {

class QLObject;

// Which of the placement settings a display class gives its node. Position and anchor point always.
struct Placement {
    // Rotation, scale x and y, and local z-order.
    bool transform = true;
    bool opacity = true;
    // The node takes the object's tag itself; otherwise it gets it when it is added to its parent.
    bool tag = false;
};
inline constexpr Placement picturePlacement{};
inline constexpr Placement backgroundPlacement{false, true, false};
inline constexpr Placement labelPlacement{true, true, true};
inline constexpr Placement tiledMapPlacement{true, false, false};

// The steps that finish the node of every display class, in the order the class takes them inside its
// getDisplayingNode():
//
//     DisplayNode::followCamera(*this);       // the object has no node while its class builds
//     auto node = <the class makes its node>;  // none: stop here, the object stays without a node
//     DisplayNode::place(*this, *node, picturePlacement);
//     <settings of the class's own>
//     return finishing_.finish(*this, node);   // children, shader, clipping
//
// The keys "children" and "clipping_node" are looked up in the object map at every build.
//
// The objects made for the children and for a clipping stencil are kept here while the node built with
// them is the object's: their triggers, interactions and variable bindings act on their nodes, which live
// on under the object's node, and nothing that is registered elsewhere for them outlives them. They hand
// what they fire to the owner of the object that made them. A new build, release() or the destruction of
// this part lets them go.
class DisplayNode {
public:
    DisplayNode() = default;
    DisplayNode(const DisplayNode&) = delete;
    DisplayNode& operator=(const DisplayNode&) = delete;
    ~DisplayNode();

    // Camera-follow step: the base body of getDisplayingNode names the object as the camera's target when
    // it follows; the object's node is none from here until its class stores one.
    static void followCamera(QLObject& object);
    // Placement step: position (the object's getAbsolutePosition), anchor point, and what the form asks
    // for. The object's colour is not applied here. An opacity outside 0..255 is held at its nearest end;
    // the fraction is dropped.
    static void place(const QLObject& object, engine::Node& node, Placement placement);
    // An opacity of 0 to 255 as a node takes it: held at the nearest end outside, the fraction dropped.
    static std::uint8_t opacityByte(float opacity);
    // Shader step: the object's shader map, when it has one, goes onto the node.
    static void installShader(const QLObject& object, engine::Node& node);

    // Whether the finishing steps put the object's shader on its node; drawings take none.
    enum class ShaderStep { install, skip };
    // Children step, shader step and clipping step on the node; what comes out (a clipping node holding
    // the node, or the node) becomes the object's node and is returned.
    std::shared_ptr<engine::Node> finish(QLObject& object, std::shared_ptr<engine::Node> node,
                                         ShaderStep shader = ShaderStep::install);
    // The page is left: the objects of the children and the stencil leave with it.
    void leave(engine::Layer& layer);
    // Lets go of the objects of the children and the stencil.
    void release();

private:
    void addChildren(QLObject& object, engine::Node& node);
    std::shared_ptr<engine::Node> clip(QLObject& object, std::shared_ptr<engine::Node> node);
    // Keeps an object made for this node, handing what it fires to the owner of `parent`.
    void keep(QLObject& parent, std::shared_ptr<QLObject> inner);

    std::vector<std::shared_ptr<QLObject>> innerObjects_;
};

} // namespace quillon
