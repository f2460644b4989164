/*
 * Runs add and remove actions against a small open book and checks which page they edit and under
 * what conditions. Both find the book through the book state, pick a page from their keys and edit
 * it during the call itself, so no frames are played here. The results are read back as strings
 * with one mark per page, such as "-7-" for an edit of the middle page. A test that needs unmarked
 * pages more than once has to open the book again, since the edits stay on the pages.
 */
#include "PageFixtures.h"

#include "Model/Actions/QLActionFactory.h"
#include "Model/Actions/QLAddAction.h"
#include "Model/Actions/QLRemoveAction.h"
#include "Model/QLBook.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;
using quillon::QLActionFactory;

namespace {

// Keeps its own pointer to the book, so the pages can still be read after the book state has let
// go of it.
class AddRemove : public pagetest::PageStage {
protected:
    void SetUp() override {
        PageStage::SetUp();
        openBook();
        node = engine::Node::create();
        bookLayer->addChild(node);
    }

    // Pages "a", "b" and "c", the second one current.
    void openBook() {
        ValueVector pages;
        for (const char* name : {"a", "b", "c"})
            pages.emplace_back(ValueMap{{"name", name}});
        book = state().openBook(ValueMap{{"pages", pages}}, "");
        // Page numbers count from 0, so 1 is "b". Being neither first nor last, it tells the
        // current page apart from the fallback to the first one.
        book->setCurrentPageNumber(1);
        state().setBook(book);
    }

    // The action of the map with the type, run as an object's action is run.
    void run(ValueMap map) {
        const auto action = QLActionFactory::createWithValueMap(state(), map);
        // A failed ASSERT leaves this helper but not the test that called it; the test goes on to
        // its own checks.
        ASSERT_TRUE(action);
        action->runAction(bookLayer.get(), node.get());
    }
    // The add edit below on each page: "7" where it is, "-" where not.
    std::string added() const {
        std::string marks;
        // 7 is exact as a float, so comparing with == holds after the conversion from the map's
        // integer.
        for (const auto& page : book->getPages())
            marks += page->getPageMaxTime() == 7.0f ? "7" : "-";
        return marks;
    }
    // Tag 1 queued for removal on each page: "1" where it is, "-" where not.
    std::string queued() const {
        std::string marks;
        // Looks at whether something is queued, not at which tag. The removals in these tests
        // queue tag 1 alone, so the mark can stand for it.
        for (const auto& page : book->getPages())
            marks += page->getObjectsToRemove().empty() ? "-" : "1";
        return marks;
    }

    std::shared_ptr<quillon::QLBook> book;
    std::shared_ptr<engine::Node> node;
};

// Which page an action with these keys edits, as the pages show it.
struct Choice {
    ValueMap keys;
    std::string added;
    std::string queued;
};

TEST_F(AddRemove, ThePageIsChosenByIndexByNameOrTheCurrentOne) {
    // An index wins over a name: page 2 together with scene "a" edits the third page. A numeric
    // string counts as an index, so "0" gives the first page.
    const std::vector<Choice> choices = {
        {{}, "-7-", "-1-"},
        {{{"page", 2}}, "--7", "--1"},
        {{{"page", "0"}}, "7--", "1--"},
        {{{"scene", "c"}}, "--7", "--1"},
        // A name that no page has, and an index that does not read as a number, give the first page.
        {{{"scene", "nowhere"}}, "7--", "1--"},
        {{{"page", "last"}}, "7--", "1--"},
        {{{"page", 2}, {"scene", "a"}}, "--7", "--1"},
        // Outside the book: nothing.
        {{{"page", 3}}, "---", "---"},
        {{{"page", -1}}, "---", "---"},
    };
    for (std::size_t i = 0; i < choices.size(); ++i) {
        SCOPED_TRACE("choice " + std::to_string(i));
        const Choice& choice = choices[i];
        // A fresh book for each choice; otherwise the marks of the previous round would still be
        // on the pages.
        openBook();
        ValueMap add = choice.keys;
        add["type"] = "add";
        add["additions"] = ValueMap{{"max_time", 7}};
        run(add);
        EXPECT_EQ(added(), choice.added);

        ValueMap remove = choice.keys;
        remove["type"] = "remove";
        remove["removals"] = ValueMap{{"object_tags", ValueVector{1}}};
        run(remove);
        EXPECT_EQ(queued(), choice.queued);
    }
}

// Running needs both a layer and a node, and one of the two is not enough. Building through
// createFromActionMap has no such condition.
TEST_F(AddRemove, TheyActOnlyWhenGivenALayerAndANode) {
    std::vector<std::shared_ptr<quillon::QLNodeAction>> actions;
    for (const char* type : {"add", "remove"}) {
        // Both actions get the same map with both edits in it, and each reads the one that belongs
        // to its type.
        actions.push_back(QLActionFactory::createWithValueMap(
            state(), {{"type", type},
                      {"additions", ValueMap{{"max_time", 7}}},
                      {"removals", ValueMap{{"object_tags", ValueVector{1}}}}}));
        ASSERT_TRUE(actions.back());
    }
    for (const auto& action : actions) {
        action->runAction(nullptr, nullptr);
        action->runAction(bookLayer.get(), nullptr);
        action->runAction(nullptr, node.get());
    }
    // Checked before the build below, which makes the edits and would hide one made too early.
    EXPECT_EQ(added(), "---");
    EXPECT_EQ(queued(), "---");

    // Building one edits whatever it is given, as a sequence builds its steps.
    for (const auto& action : actions)
        action->createFromActionMap(nullptr, nullptr);
    EXPECT_EQ(added(), "-7-");
    EXPECT_EQ(queued(), "-1-");
}

// The edit is there straight after the call, with no time played, and no action is left on the
// node to wait for the 3 s.
TEST_F(AddRemove, ADelayDoesNotPostponeTheEdit) {
    run({{"type", "add"}, {"delay", 3}, {"duration", 2}, {"additions", ValueMap{{"max_time", 7}}}});
    run({{"type", "remove"}, {"delay", 3}, {"removals", ValueMap{{"object_tags", ValueVector{1}}}}});
    EXPECT_EQ(added(), "-7-");
    EXPECT_EQ(queued(), "-1-");
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

// The remove action is given "additions", which is the other action's key, so its own map stays
// empty. Both are constructed directly to reach the getters of their own classes.
TEST_F(AddRemove, WithoutItsMapOrABookAnActionDoesNothing) {
    const auto add = std::make_shared<quillon::QLAddAction>(state(), ValueMap{{"type", "add"}, {"page", 0}});
    const auto remove = std::make_shared<quillon::QLRemoveAction>(
        state(), ValueMap{{"type", "remove"}, {"additions", ValueMap{}}});
    EXPECT_TRUE(add->getAddMap().empty());
    EXPECT_TRUE(remove->getRemoveMap().empty());
    add->runAction(bookLayer.get(), node.get());
    remove->runAction(bookLayer.get(), node.get());

    state().setBook(nullptr);
    run({{"type", "add"}, {"additions", ValueMap{{"max_time", 7}}}});

    EXPECT_EQ(added(), "---");
    EXPECT_EQ(queued(), "---");
    EXPECT_TRUE(logLines.empty());
}

// An edit that fails halfway is not undone: what was applied before the failure stays.
TEST_F(AddRemove, AFollowerWithoutATagIsLoggedAndTheRestOfTheEditDropped) {
    const auto page = book->getPages()[1];
    const auto object = addObject(*page, 4);
    // This follower has no "tag". Adding followers to the object with tag 4, or removing them by
    // tag, comes across it and stops there.
    object->setFollowers({ValueMap{{"delay", 1}}});

    run({{"type", "add"},
         {"additions",
          ValueMap{{"name", "edited"},
                   {"new_followers",
                    ValueVector{ValueMap{{"tag", 4}, {"followers", ValueVector{ValueMap{{"tag", 2}}}}}}},
                   {"page_triggers", ValueVector{ValueMap{{"type", "tap"}}}}}}});
    run({{"type", "remove"},
         {"removals", ValueMap{{"object_tags", ValueVector{1}}, {"follower_tags", ValueVector{2}}}}});

    // The name and the queued tag were handled before the followers, so they remain although the
    // call broke off.
    EXPECT_EQ(page->getName(), "edited");
    EXPECT_EQ(queued(), "-1-");
    // The expected lines hold the full signatures, so a change to the name, parameters or return
    // type of createFromActionMap changes this text as well.
    EXPECT_EQ(logLines,
              (std::vector<std::string>{"virtual std::shared_ptr<engine::ActionInterval> "
                                        "quillon::QLAddAction::createFromActionMap(engine::Layer*, "
                                        "engine::Node*), key not found: tag",
                                        "virtual std::shared_ptr<engine::ActionInterval> "
                                        "quillon::QLRemoveAction::createFromActionMap(engine::Layer*, "
                                        "engine::Node*), key not found: tag"}));
}

} // namespace
