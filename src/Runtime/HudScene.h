#pragma once

#include "Engine/Scene/Scene.h"

#include <memory>

namespace quillon {

class BookManager;

// The head-up layer of a page scene, the top one of its three layers: the objects marked head-up. It
// registers itself with the book state of its book as it is made, so that the page being put on the stage
// finds it; the state holds it weakly, so a layer that has gone is no longer registered.
class HudScene : public engine::Layer {
public:
    static std::shared_ptr<HudScene> create(BookManager& state);
    // A plain scene holding one head-up layer.
    static std::shared_ptr<engine::Scene> createScene(BookManager& state);
    explicit HudScene(BookManager& state) : state_(state) {}

    bool init();

private:
    BookManager& state_;
};

} // namespace quillon
