#pragma once

#include "LoadingFixture.h"

#include "Engine/Core/PropertyList.h"
#include "Engine/Scene/TransitionScene.h"
#include "Model/QLBook.h"
#include "Model/QLPage.h"
#include "Values/ValueReaders.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <string>
#include <vector>

namespace navigationtest {

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;

// A global command of the book.
inline ValueMap global(const std::string& command, ValueMap keys = {}) {
    keys["type"] = "global";
    keys["action"] = command;
    return keys;
}

// A coloured rectangle, its centre and size in stage fractions.
inline ValueMap rectangle(int tag, const std::string& colour, engine::Vec2 at, engine::Size size) {
    return {{"type", "image"},
            {"tag", tag},
            {"color", colour},
            {"position", ValueMap{{"x", at.x}, {"y", at.y}}},
            {"size", ValueMap{{"width", size.width}, {"height", size.height}}}};
}

// A small grey rectangle that runs the actions when it is tapped.
inline ValueMap button(int tag, engine::Vec2 at, ValueVector actions) {
    ValueMap map = rectangle(tag, "90 90 90", at, {0.06f, 0.08f});
    map["triggers"] =
        ValueVector{ValueMap{{"type", "tap"}, {"tap_count", 1}, {"actions", std::move(actions)}}};
    return map;
}

// A page named `name`: a rectangle of its colour over the whole stage, then the objects.
inline ValueMap page(const std::string& name, const std::string& colour, ValueVector objects = {},
                     ValueMap more = {}) {
    ValueVector all{rectangle(1, colour, {0.5f, 0.5f}, {1.0f, 1.0f})};
    all.insert(all.end(), objects.begin(), objects.end());
    more["name"] = name;
    more["objects"] = std::move(all);
    return more;
}

// A book published on the loopback server, launched as the host launches it, and played frame by frame.
class BookStage : public loadingtest::LoadingFixture {
protected:
    // Publishes the book (with the files beside its description), launches it and waits for its first page.
    void open(ValueMap book, std::vector<services_test::ZipItem> files = {}) {
        if (!book.count("title")) book["title"] = "Tides";
        files.insert(files.begin(), {{"bookassets/", ""},
                                     {"bookassets/bookmap.plist", *engine::PropertyList::writeString(book)}});
        server.publish("1", files);
        launch();
        ASSERT_TRUE(runUntilPage()) << "the first page never came";
    }

    // A tap at a point of the stage, in stage fractions.
    void press(engine::Vec2 at) { tap(state().getAbsolutePosition(at, false)); }
    // Frames until a page scene newer than the one showing has finished its entry transition.
    bool waitForNewPage() {
        const unsigned before = quillon::PageWatch::getPagesShown();
        return runUntil([before] {
            return quillon::PageWatch::getPagesShown() > before && quillon::PageWatch::isPageOnScreen();
        });
    }
    void frames(int count) {
        for (int i = 0; i < count; ++i)
            frame();
    }

    std::shared_ptr<quillon::QLBook> book() { return state().getBook(); }
    unsigned pageIndex() { return book()->getCurrentPageNumber(); }
    // A value of the book's language, as the player's print reads it.
    static std::string value(const std::string& text) { return quillon::parseString(Value(text)); }
    // The transition under way, or none.
    engine::TransitionScene* transition() {
        return dynamic_cast<engine::TransitionScene*>(director().getRunningScene());
    }
    // The calls back into the host that start with the word.
    std::vector<std::string> calledBack(const std::string& word) const {
        std::vector<std::string> calls;
        for (const auto& call : bridge->calls)
            if (call.rfind(word, 0) == 0) calls.push_back(call);
        return calls;
    }
    std::string lastHeader() const {
        for (auto call = bridge->calls.rbegin(); call != bridge->calls.rend(); ++call) {
            if (call->rfind("header ", 0) == 0) return *call;
        }
        return {};
    }
    long logged(const std::string& text) const {
        const auto lines = log.lines();
        return std::count_if(lines.begin(), lines.end(),
                             [&](const std::string& line) { return line.find(text) != std::string::npos; });
    }
};

} // namespace navigationtest
