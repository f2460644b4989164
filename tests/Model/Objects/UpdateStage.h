#pragma once

#include "ObjectStage.h"

#include "Engine/Scene/Scheduler.h"
#include "Model/QLBook.h"
#include "Model/QLPage.h"

#include <memory>
#include <string>
#include <vector>

namespace objecttest {

// A trigger that notes every per-frame update it gets, with the layer and the elapsed time.
class UpdatedTrigger : public RecordingTrigger {
public:
    using RecordingTrigger::RecordingTrigger;
    void updateOnLayer(engine::Layer& layer, const quillon::QLSecondDuration& elapsed) override {
        updates.push_back({&layer, elapsed});
    }
    struct Update {
        engine::Layer* layer;
        float elapsed;
    };
    std::vector<Update> updates;
};

// An open book whose current page holds the objects that the test places, on the page layer (the book
// layer of the book state) or the head-up layer. A frame is the engine's frame of the given duration
// followed by the page's update of each of its objects in order.
class UpdateStage : public ObjectStage {
protected:
    void SetUp() override {
        ObjectStage::SetUp();
        page = std::make_shared<quillon::QLPage>(book());
        bookModel = std::make_shared<quillon::QLBook>(book());
        bookModel->setPages({page});
        book().setBook(bookModel);
        book().setBookLayerNode(layer.get());
        book().setHudLayerNode(hudLayer.get());
        logLines.clear(); // what making the book says
    }
    void TearDown() override {
        page.reset();
        bookModel.reset();
        ObjectStage::TearDown();
    }

    // A 40 x 20 piece of the page, placed where the map says.
    std::shared_ptr<Piece> add(const engine::ValueMap& map) {
        auto object = piece(map);
        page->objects.push_back(object);
        object->createDisplayingNode(object->getHud() ? hudLayer.get() : layer.get());
        return object;
    }
    // The same with its node moved to the point and that transform recorded as its last.
    std::shared_ptr<Piece> addAt(engine::ValueMap map, engine::Vec2 point) {
        auto object = add(map);
        object->getNode()->setPosition(point);
        object->setPreviousPosition(point);
        object->setPreviousBoundingBox(object->getNode()->getBoundingBox());
        return object;
    }

    void frame(float seconds, float elapsed = 0.0f) {
        engine::Director::getInstance().mainLoop(seconds);
        for (const auto& object : quillon::QLObjectPtrArray(page->objects))
            object->updateOnLayer(*layer, elapsed);
    }
    static engine::Vec2 at(const std::shared_ptr<Piece>& object) { return object->getNode()->getPosition(); }

    std::shared_ptr<quillon::QLPage> page;
    std::shared_ptr<quillon::QLBook> bookModel;
};

inline engine::ValueMap solid(int tag) {
    return {{"type", engine::Value("image")}, {"tag", engine::Value(tag)}, {"solid", engine::Value(true)}};
}

} // namespace objecttest
