#pragma once

#include "Engine/Core/Value.h"
#include "Engine/Scene/Event.h"
#include "Engine/Services/Device.h"
#include "Input/TouchStage.h"
#include "Model/Triggers/QLTrigger.h"
#include "Model/Triggers/QLTriggerFactory.h"
#include "Model/Triggers/QLTriggerManager.h"
#include "Runtime/BookManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace inputtest {

// The touch stage with fresh trigger and book state, the scene as the node on which delayed firings
// wait, and a recorder of what triggers hand to their owners.
class TriggerStage : public TouchStage {
protected:
    void SetUp() override {
        TouchStage::SetUp();
        bookState = std::make_unique<quillon::BookManager>();
        engine::Device::setAccelerometerEnabled(false);
        manager().eventDispatcherProvider = [] { return &dispatcher(); };
        manager().scheduleNodeProvider = [this] { return scene.get(); };
    }
    void TearDown() override {
        bookState.reset();
        engine::Device::setAccelerometerEnabled(false);
        TouchStage::TearDown();
    }
    quillon::BookManager& book() const { return *bookState; }
    quillon::QLTriggerManager& manager() { return book().triggers(); }

    // A trigger of the kind the map's "type" names, made by the factory, whose hand-overs are recorded.
    template <class Kind> std::shared_ptr<Kind> make(const engine::ValueMap& map) {
        auto made =
            std::dynamic_pointer_cast<Kind>(quillon::QLTriggerFactory::createWithValueMap(book(), map));
        if (made) record(*made);
        return made;
    }
    void record(quillon::QLTrigger& trigger) {
        trigger.actionsHandler =
            [this, name = trigger.getTriggerName()](const quillon::QLActionPtrVector& actions) {
                fired.push_back(name);
                handed.push_back(actions);
            };
    }
    // Placed on the node and running, as its owner places it.
    void place(const std::shared_ptr<quillon::QLTrigger>& trigger, engine::Node& on) {
        trigger->setOnNode(on);
        manager().addTrigger(trigger);
    }

    // A node of the given size and place on the scene.
    std::shared_ptr<engine::Node> addNode(engine::Vec2 at, engine::Size size = {100.0f, 100.0f}) {
        auto made = engine::Node::create();
        made->setContentSize(size);
        made->setPosition(at);
        scene->addChild(made);
        return made;
    }

    static void sample(double x, double y = 0.0, double z = -1.0) {
        engine::EventAcceleration event({x, y, z, engine::Clock::now()});
        dispatcher().dispatchEvent(event);
    }
    // A key pressed and let go.
    static void press(engine::KeyCode key) {
        engine::EventKeyboard down(key, true);
        dispatcher().dispatchEvent(down);
        engine::EventKeyboard up(key, false);
        dispatcher().dispatchEvent(up);
    }

    int logged(const std::string& part) const {
        int count = 0;
        for (const auto& line : logLines)
            count += line.find(part) != std::string::npos;
        return count;
    }

    // The names of the triggers that handed over their actions, in order, and the lists they handed.
    std::vector<std::string> fired;
    std::vector<quillon::QLActionPtrVector> handed;
    std::unique_ptr<quillon::BookManager> bookState;
};

} // namespace inputtest
