#pragma once

#include "Model/Objects/QLImage.h"

namespace quillon {

class RunningBook;

// The page object of type "background": a picture file ("image_path" alone) that stands unscaled at
// the centre of the window, with no motion of its own. Of the keys evaluated at stage entry only
// "opacity" counts, read once and bound to nothing; position, scale, anchor, rotation, z-order and the
// rest have no effect on a background.
class QLBackgroundImage : public QLImage {
public:
    explicit QLBackgroundImage(RunningBook& book) : QLImage(book) {}
    ~QLBackgroundImage() override;

    static std::shared_ptr<QLBackgroundImage> createWithValueMap(RunningBook& book,
                                                                 const engine::ValueMap& map);

    void cleanup() override;
    void setup() override;
    std::shared_ptr<engine::Node> getDisplayingNode() override;
    // The centre anchor, no motion, scale 1, and the map's "opacity".
    void updateObjectState() override;
    // The centre of the window, whatever the relative position holds.
    engine::Vec2 getAbsolutePosition() const override;
};

} // namespace quillon
