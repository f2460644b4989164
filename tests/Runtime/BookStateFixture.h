#pragma once

#include "Engine/Core/Log.h"
#include "Engine/Core/Random.h"
#include "Engine/Core/Value.h"
#include "Engine/Scene/Director.h"
#include "Runtime/BookManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace booktest {

// A fresh director and a book state made after it for every test, the shared generator seeded, and the
// log kept. The state goes before the director, as the application lets them go.
class BookStateTest : public testing::Test {
protected:
    void SetUp() override {
        engine::Director::reset();
        bookState = std::make_unique<quillon::BookManager>();
        engine::Random::shared().seed(20240601);
        previousSink_ = engine::setLogSink([this](const std::string& line) { logLines.push_back(line); });
    }
    void TearDown() override {
        engine::setLogSink(std::move(previousSink_));
        bookState.reset();
        engine::Director::reset();
    }

    quillon::BookManager& book() const { return *bookState; }
    void setVariable(const std::string& name, engine::ValueVector values) {
        book().variables().setGlobalVariable(name, values);
    }
    static engine::EventDispatcher& dispatcher() {
        return engine::Director::getInstance().getEventDispatcher();
    }

    // Lines that begin with the prefix.
    int logged(const std::string& prefix) const {
        int count = 0;
        for (const std::string& line : logLines)
            count += line.rfind(prefix, 0) == 0 ? 1 : 0;
        return count;
    }

    std::vector<std::string> logLines;
    // A test may let it go and make another, as a new launch does.
    std::unique_ptr<quillon::BookManager> bookState;

private:
    engine::LogSink previousSink_;
};

} // namespace booktest
