#pragma once
// A page as the book engine builds it, for the benchmarks that play one: a running scene with the book
// layer and the head-up layer known to the book state, and the objects of the factory on the book layer;
// with a page's "physics" map, the layer's world, the objects' bodies and the page's joints.
#include "Engine/Core/Log.h"
#include "Engine/Scene/Director.h"
#include "Engine/Scene/Node.h"
#include "Engine/Scene/Scene.h"
#include "Model/Actions/QLActionFactory.h"
#include "Model/Actions/QLNodeAction.h"
#include "Model/Objects/QLObject.h"
#include "Model/Objects/QLObjectFactory.h"
#include "Model/Physics/QLJointFactory.h"
#include "Runtime/BookManager.h"
#include "Runtime/BookScene.h"
#include "Runtime/HudScene.h"

#include <memory>
#include <string>
#include <vector>

namespace bench {

class BookPage {
public:
    // The objects are made in order; a frame goes by, as the first frames of a page do. With physics,
    // the world is built before the objects read their "physics" maps.
    // The stage is 1136 points wide and `stageHeight` high (the player's is 639 on its 640-point window).
    explicit BookPage(const std::vector<engine::ValueMap>& objects, const engine::ValueMap& physics = {},
                      float stageHeight = 640.0f)
        : wanted_(objects.size()) {
        previousSink_ = engine::setLogSink([this](const std::string& line) { logLines.push_back(line); });
        scene_ = engine::Scene::create();
        auto& book = *(state_ = std::make_unique<quillon::BookManager>());
        bookLayer_ = std::make_shared<quillon::BookScene>(book);
        hudLayer_ = std::make_shared<quillon::HudScene>(book);
        scene_->addChild(bookLayer_);
        scene_->addChild(hudLayer_);
        engine::Director::getInstance().runWithScene(scene_);
        book.setBookLayer(bookLayer_.get());
        book.setHudLayer(hudLayer_.get());
        book.setBookLayerNode(bookLayer_.get());
        book.setHudLayerNode(hudLayer_.get());
        book.setBookSize({1136.0f, stageHeight});
        if (!physics.empty()) {
            book.configurePhysicsFromValueMap(physics);
            bookLayer_->createPhysics();
        }
        for (const engine::ValueMap& map : objects) {
            auto object = quillon::QLObjectFactory::createWithValueMap(book, map);
            auto node = object ? object->createDisplayingNode(bookLayer_.get()) : nullptr;
            if (!node) break;
            objects_.push_back(std::move(object));
            nodes.push_back(node.get());
        }
        engine::Director::getInstance().mainLoop(1.0f / 60.0f);
    }
    ~BookPage() {
        nodes.clear();
        objects_.clear();
        bookLayer_.reset();
        hudLayer_.reset();
        scene_.reset();
        // The page scene leaves while the book state that it reads is there.
        engine::Director::getInstance().clearStage();
        state_.reset();
        engine::Director::reset();
        engine::setLogSink(std::move(previousSink_));
    }
    BookPage(const BookPage&) = delete;
    BookPage& operator=(const BookPage&) = delete;

    // Every object made its node.
    bool complete() const { return nodes.size() == wanted_; }
    // What went wrong, for a skipped benchmark.
    std::string fault() const { return logLines.empty() ? std::string("no log") : logLines.front(); }

    // Runs the book's action on every object, as a trigger of its object would.
    void runOnEach(const engine::ValueMap& action) {
        const auto made = quillon::QLActionFactory::createWithValueMap(*state_, action);
        for (engine::Node* node : nodes)
            made->runAction(bookLayer_.get(), node);
    }

    // As a page does at the end of its entry transition: every object's body, then the joints, in order.
    // The number of joints made.
    int buildPhysics(const std::vector<engine::ValueMap>& joints) {
        for (const auto& object : objects_)
            object->configurePhysics();
        int made = 0;
        if (b2World* world = state_->pageWorld()) {
            for (const engine::ValueMap& joint : joints) {
                if (quillon::QLJointFactory::createJoint(*state_, *world, joint, objects_,
                                                         bookLayer_->getGroundBody()))
                    ++made;
            }
        }
        return made;
    }

    const quillon::BookManager& book() const { return *state_; }
    quillon::BookScene& bookLayer() { return *bookLayer_; }

    std::vector<engine::Node*> nodes;
    std::vector<std::string> logLines;

private:
    std::size_t wanted_;
    std::unique_ptr<quillon::BookManager> state_;
    std::shared_ptr<engine::Scene> scene_;
    std::shared_ptr<quillon::BookScene> bookLayer_;
    std::shared_ptr<quillon::HudScene> hudLayer_;
    std::vector<std::shared_ptr<quillon::QLObject>> objects_;
    engine::LogSink previousSink_;
};

} // namespace bench
