#pragma once

#include "Engine/Core/Geometry.h"

#include <optional>
#include <string>

namespace engine {
class Layer;
} // namespace engine

namespace quillon {

// The physics settings of the current page, with the defaults of a page that gives none.
struct PhysicsSettings {
    bool enabled = false;
    engine::Vec2 gravity;
    bool allowSleeping = true;
    bool continuous = false;
    bool autoClearForces = true;
    bool subStepping = false;
    bool warmStarting = true;
    float timeStepFactor = 1.0f;
    int positionIterations = 3;
    int velocityIterations = 8;
};

// What the property queries read of the running book; the running book answers them.
class BookFacts {
public:
    struct Names {
        std::string title;
        std::string author;
        std::string creationDate;
    };

    virtual ~BookFacts() = default;

    // The open book's names; none while no book is open.
    virtual std::optional<Names> bookNames() const = 0;
    // The current page's time limit; none while the book has no current page.
    virtual std::optional<float> pageTimeLimit() const = 0;
    virtual float bookClock() const = 0;
    virtual float bookTimeLimit() const = 0;
    virtual float sceneClock() const = 0;
    virtual engine::Vec2 lastTouch() const = 0;
    virtual engine::Size stageSize() const = 0;
    // The window height of the stage's bottom edge: where a stage fraction of 0 lies.
    virtual float stageBottom() const = 0;
    virtual PhysicsSettings physicsSettings() const = 0;
    // The layers whose direct children are found by tag; either may be missing.
    virtual engine::Layer* bookLayer() const = 0;
    virtual engine::Layer* hudLayer() const = 0;
    // The answer of the body of the current page's first object with the tag, while the page has a world;
    // none for a name that the body does not know, and always none where no book has physics.
    virtual std::optional<std::string> physicsProperty(const std::string&, int) const { return std::nullopt; }
};

} // namespace quillon
