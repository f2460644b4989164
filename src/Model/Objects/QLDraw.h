#pragma once

#include "Engine/Core/Color.h"
#include "Engine/Core/Geometry.h"
#include "Model/Objects/DisplayNode.h"
#include "Model/Objects/QLObject.h"

#include <memory>
#include <span>
#include <string>

namespace engine {
class DrawNode;
} // namespace engine

namespace quillon {

class RunningBook;

// The page object of type "draw": one vector shape, described by its "draw" map, drawn into a new draw
// node at every build (the map's values are read then, so variables and random ranges take their values
// of that moment). The node is placed like a picture and carries the object's children and clipping;
// a "shader" map has no effect on it. The keys, their defaults and the shapes are in the books' reference.
class QLDraw : public QLObject {
public:
    explicit QLDraw(RunningBook& book) : QLObject(book) {}
    ~QLDraw() override;

    void cleanup() override;
    void setup() override;
    bool parseAndUpdateFromValueMap(const engine::ValueMap& map) override;
    std::shared_ptr<engine::Node> getDisplayingNode() override;
    void setOnLeave(engine::Layer& layer) override;

    // The shape of the latest build: every build starts from "point" and takes the map's "type".
    std::string getDrawType() const { return fields_.drawType; }
    engine::ValueMap getDrawMap() const { return fields_.drawMap; }
    void setDrawMap(engine::ValueMap map) { fields_.drawMap = std::move(map); }

    // The shapes of drawings and joysticks that the draw node has no primitive for. A null node draws
    // nothing.
    //
    // A filled rectangle from its lower left corner, with a border.
    static void drawSquare(engine::DrawNode* node, engine::Vec2 origin, float width, float height,
                           engine::Color4F fill, float borderWidth, engine::Color4F border);
    // A fan from the centre over `angle` degrees counter-clockwise from the positive x axis, in
    // `segments` pieces, filled and with a border.
    static void drawSector(engine::DrawNode* node, engine::Vec2 centre, float radius, float angle,
                           engine::Color4F fill, float borderWidth, engine::Color4F border,
                           unsigned segments);
    // Curves `width` points thick: each piece between two samples is a segment with round ends.
    static void drawQuadBezier(engine::DrawNode* node, engine::Vec2 origin, engine::Vec2 control,
                               engine::Vec2 destination, unsigned segments, engine::Color4F color, int width);
    static void drawCubicBezier(engine::DrawNode* node, engine::Vec2 origin, engine::Vec2 control1,
                                engine::Vec2 control2, engine::Vec2 destination, unsigned segments,
                                engine::Color4F color, int width);
    static void drawCardinalSpline(engine::DrawNode* node, std::span<const engine::Vec2> points,
                                   float tension, unsigned segments, engine::Color4F color, int width);
    static void drawCatmullRom(engine::DrawNode* node, std::span<const engine::Vec2> points,
                               unsigned segments, engine::Color4F color, int width) {
        drawCardinalSpline(node, points, 0.5f, segments, color, width);
    }

private:
    struct Fields {
        std::string drawType = "point";
        engine::ValueMap drawMap;
        // The numbers of this map already logged as held, so that a dynamic drawing says it once.
        unsigned heldSaid = 0;
    };
    Fields fields_;
    DisplayNode finishing_;
};

} // namespace quillon
