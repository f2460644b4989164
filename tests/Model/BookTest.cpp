/*
 * Checks how a book is read from its map and what opening it does to the shared book state.
 * Constructing a book reads its own fields and touches nothing else, while openBook() also sets
 * the resources path, passes on settings, loads variables and builds pages and timed actions.
 * Several tests open one book after another on the same state, so a value left by an earlier book
 * is often what the next check is about. Cleaning up empties the book but keeps its map.
 */
#include "PageFixtures.h"

#include "Model/Actions/QLActionFactory.h"
#include "Model/QLBook.h"

#include <gmock/gmock.h>

#include <cstdint>
#include <initializer_list>

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;
using quillon::QLBook;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

class BookModel : public pagetest::PageStage {
protected:
    // Gives the names in page order, so a comparison also covers the number of pages and their
    // places.
    static std::vector<std::string> pageNames(const QLBook& book) {
        std::vector<std::string> names;
        for (const auto& page : book.getPages())
            names.push_back(page->getName());
        return names;
    }
    static ValueMap page(const char* name) { return ValueMap{{"name", name}}; }
};

// A missing slash is added and an existing one is not doubled. An empty path stays empty, since a
// lone slash would point at the root of the file system.
TEST_F(BookModel, ResourcesPathEndsInASlashBeforeAnythingIsRead) {
    const std::vector<std::pair<std::string, std::string>> cases{
        {"books/tale/bookassets", "books/tale/bookassets/"},
        {"books/tale/bookassets/", "books/tale/bookassets/"},
        {"", ""},
    };
    for (const auto& [given, expected] : cases) {
        const auto book = state().openBook({{"title", "Tale"}}, given);
        EXPECT_EQ(state().getResourcesRootPath(), expected);
    }
    state().setResourcesRootPath("kept/");
    // Creating a book without opening it accepts a path but does not set it in the book state.
    EXPECT_TRUE(QLBook::createWithValueMap(state(), {{"title", "Tale"}}, "other"));
    EXPECT_EQ(state().getResourcesRootPath(), "kept/");
}

// The header is hidden by default, so the second map sets it to false to show that the key is
// read. The creation date is given as a number and comes back as text.
TEST_F(BookModel, ReadsItsOwnKeysAndOtherwiseKeepsItsDefaults) {
    const auto plain = state().openBook({{"unrelated", 1}}, "");
    EXPECT_EQ(plain->getTitle(), "");
    EXPECT_EQ(plain->getAuthor(), "");
    EXPECT_EQ(plain->getCreationDate(), "");
    EXPECT_TRUE(plain->getHideHeader());
    EXPECT_THAT(plain->getPages(), IsEmpty());

    const ValueMap map{
        {"title", "The Fox"}, {"author", "Ann"}, {"creation_date", 20240301}, {"hide_header", false}};
    const auto book = state().openBook(map, "");
    EXPECT_EQ(book->getTitle(), "The Fox");
    EXPECT_EQ(book->getAuthor(), "Ann");
    EXPECT_EQ(book->getCreationDate(), "20240301");
    EXPECT_FALSE(book->getHideHeader());
    EXPECT_EQ(book->getBookMap(), map);
}

// The map holds something for each store that opening would fill, so that a constructor which did
// more than read would be caught.
TEST_F(BookModel, ReadingLeavesTheBookStateAloneAndThePagesUnread) {
    const ValueMap map{
        {"max_time", 30},
        {"music", ValueMap{{"file", "song.mp3"}}},
        {"variables", ValueVector{ValueMap{{"variable", "v"}, {"values", ValueVector{Value(1)}}}}},
        {"achievements", ValueVector{ValueMap{{"name", "a"}}}},
        {"pages", ValueVector{page("one")}},
    };
    state().setResourcesRootPath("kept/");
    // Taken before the book is made: what counts is that the value does not become the map's 30,
    // whatever it was.
    const float maxTime = state().getBookMaxTime();
    const QLBook book(state(), map);
    EXPECT_EQ(state().getResourcesRootPath(), "kept/");
    EXPECT_EQ(state().getBookMaxTime(), maxTime);
    EXPECT_FALSE(state().getHasBackgroundMusic());
    EXPECT_EQ(state().variables().globalVariables().count("v"), 0u);
    EXPECT_THAT(state().getAchievements(), IsEmpty());
    EXPECT_THAT(book.getPages(), IsEmpty());
    EXPECT_EQ(book.getBookMap(), map);
}

// A key that is absent leaves the state as it is, so settings from before carry over to a book
// that does not mention them.
TEST_F(BookModel, BookSettingsGoToTheBookStateOnlyWhenGiven) {
    // These three values differ from those the second book brings, so both keeping and overwriting
    // can be seen.
    state().setBookMaxTime(5.0f);
    state().setSkeletonsBufferSize(64);
    state().setPhysicsVelocityIterations(2);
    const auto without = state().openBook({{"title", "x"}}, "");
    EXPECT_FLOAT_EQ(state().getBookMaxTime(), 5.0f);
    EXPECT_EQ(state().getSkeletonsBufferSize(), 64);
    EXPECT_EQ(state().getPhysicsVelocityIterations(), 2);

    const auto with = state().openBook({{"max_time", 30},
                                        {"skeletons_enabled", true},
                                        {"skeletons_buffer_size", "1024"},
                                        {"physics", ValueMap{{"enabled", true}}}},
                                       "");
    EXPECT_FLOAT_EQ(state().getBookMaxTime(), 30.0f);
    EXPECT_TRUE(state().getSkeletonsEnabled());
    EXPECT_EQ(state().getSkeletonsBufferSize(), 1024);
    EXPECT_TRUE(state().getPhysicsEnabled());
    // The physics map does not name this setting, and yet it goes from 2 to 8. A given physics map
    // is read as a whole, with defaults for what it leaves out.
    EXPECT_EQ(state().getPhysicsVelocityIterations(), 8); // the physics map's default
}

// Keeping a page for an unusable entry means that page numbers match positions in the map: "two"
// stays at 2 here.
TEST_F(BookModel, OnePagePerEntryInBookOrder) {
    const auto none = state().openBook({{"title", "x"}}, "");
    EXPECT_THAT(none->getPages(), IsEmpty());

    // An entry that is not a map gives a page all the same, from an empty map.
    const auto book = state().openBook({{"pages", ValueVector{page("one"), Value(7), page("two")}}}, "");
    EXPECT_THAT(pageNames(*book), ElementsAre("one", "", "two"));
}

// The setter takes a number outside the list without complaint, and the lookup answers it with
// null. Callers therefore have to test the page they get.
TEST_F(BookModel, CurrentPageIsNoneOutsideThePageList) {
    const auto book = state().openBook({{"pages", ValueVector{page("a"), page("b"), page("c")}}}, "");
    const auto pages = book->getPages();
    const std::vector<std::pair<std::uint32_t, std::shared_ptr<quillon::QLPage>>> cases{
        {0, pages[0]},
        {2, pages[2]},
        {3, nullptr},
        {std::uint32_t(0) - 1, nullptr}, // moving back from the first page
    };
    // The unsigned 0 - 1 wraps to 4294967295, which is past the end of the list and handled like
    // 3.
    for (const auto& [number, expected] : cases) {
        book->setCurrentPageNumber(number);
        EXPECT_EQ(book->getCurrentPage(), expected) << number;
    }
    EXPECT_EQ(state().openBook({{"title", "x"}}, "")->getCurrentPage(), nullptr);
}

// Upper and lower case count, and of two pages with one name the first is found. A missing name
// gives 0, the same answer as for the first page, so the result alone does not tell whether the
// name exists.
TEST_F(BookModel, PagesAreFoundByTheirExactName) {
    const auto book =
        state().openBook({{"pages", ValueVector{page("one"), page("two"), page("two"), page("three")}}}, "");
    const std::vector<std::pair<std::string, std::uint32_t>> cases{
        {"two", 1}, {"three", 3}, {"one", 0}, {"Two", 0}, {"missing", 0}, {"", 0},
    };
    for (const auto& [name, expected] : cases)
        EXPECT_EQ(book->getPageForSceneName(name), expected) << name;
}

TEST_F(BookModel, LoadsItsVariablesExpressionsAndPropertiesIntoTheStores) {
    // This variable is not defined by the book, so it shows whether loading clears the store or
    // adds to it.
    state().variables().setGlobalVariable("keep", ValueVector{Value(1)});
    // Has to be set before the book is opened, because the entry named "{which}" is resolved to
    // "level" while it is read.
    state().variables().setGlobalVariable("which", ValueVector{Value("level")});
    const ValueMap doubled{{"type", "*"}, {"left", "{score}"}, {"right", 2}};
    const ValueMap touched{{"accessor", "touched"}, {"tag", 4}};
    const auto book = state().openBook(
        {{"variables",
          ValueVector{ValueMap{{"variable", "score"}, {"values", ValueVector{Value(0)}}},
                      ValueMap{{"variable", "score"}, {"values", ValueVector{Value(5), Value("{keep}")}}},
                      ValueMap{{"variable", "lives"}}, ValueMap{{"values", ValueVector{Value(3)}}},
                      ValueMap{{"variable", "{which}"}, {"values", ValueVector{Value(2)}}}}},
         {"expressions", ValueVector{ValueMap{{"expression", "doubled"}, {"operator", doubled}},
                                     ValueMap{{"expression", "bare"}}}},
         {"properties", ValueVector{ValueMap{{"property", "touched"}, {"value", touched}}, Value("stray")}}},
        "");

    const auto variables = state().variables().getGlobalVariables();
    // Names are resolved on loading but values are not: "{keep}" is stored as it is written, not
    // as 1.
    EXPECT_EQ(variables.at("score"), (ValueVector{Value(5), Value("{keep}")})); // the later entry, unresolved
    EXPECT_EQ(variables.at("keep"), ValueVector{Value(1)});
    EXPECT_EQ(variables.at("level"), ValueVector{Value(2)}); // the name resolved as it was read
    EXPECT_EQ(variables.count("lives"), 0u);
    // Comparing the whole map also proves that "bare", which has no operator, left no entry; the
    // same goes for the stray value among the properties below.
    EXPECT_EQ(state().variables().getGlobalExpressions(),
              (quillon::VariableStore::NamedMaps{{"doubled", doubled}}));
    EXPECT_EQ(state().variables().getGlobalProperties(),
              (quillon::VariableStore::NamedMaps{{"touched", touched}}));

    // Loading again puts the book's values back and leaves the others alone.
    state().variables().setGlobalVariable("score", ValueVector{Value(99)});
    state().variables().setGlobalVariable("keep", ValueVector{Value(7)});
    book->loadStateVariables();
    EXPECT_EQ(state().variables().getGlobalVariables().at("score"), (ValueVector{Value(5), Value("{keep}")}));
    EXPECT_EQ(state().variables().getGlobalVariables().at("keep"), ValueVector{Value(7)});
}

// The empty book comes directly after one with music, so the flag that stays true is a kept value.
// The third map has a key but no music, and that is enough to clear the flag.
TEST_F(BookModel, MusicFlagFollowsTheBookMapWheneverItHasKeys) {
    const auto withMusic = state().openBook({{"music", ValueMap{{"file", "song.mp3"}}}}, "");
    EXPECT_TRUE(state().getHasBackgroundMusic());
    const auto empty = state().openBook(ValueMap{}, "");
    EXPECT_TRUE(state().getHasBackgroundMusic());
    const auto silent = state().openBook({{"title", "x"}}, "");
    EXPECT_FALSE(state().getHasBackgroundMusic());
}

TEST_F(BookModel, TimedBookActionsAreBuiltInBookOrderSkippingUnknownKinds) {
    std::string type;
    // The test does not depend on one kind of action: it takes the first of these that the factory
    // can build and is skipped when there is none.
    for (const char* candidate : {"global", "event", "move_by", "fade_to", "stop", "instant"}) {
        if (quillon::QLActionFactory::createWithValueMap(state(), ValueMap{{"type", candidate}})) {
            type = candidate;
            break;
        }
    }
    if (type.empty()) GTEST_SKIP() << "no kind of action can be made yet";

    const auto kept = state().getBookActions();
    const auto without = state().openBook({{"title", "x"}}, "");
    // A book without "book_actions" leaves the list as it was instead of emptying it.
    EXPECT_EQ(state().getBookActions(), kept);

    const auto book = state().openBook(
        // "trigger_names" lets an event action read its map: without it the reading fails and takes the
        // delay with it.
        {{"book_actions",
          ValueVector{ValueMap{{"type", type}, {"delay", 1}, {"trigger_names", ValueVector{"t"}}},
                      ValueMap{{"type", "nonesuch"}},
                      ValueMap{{"type", type}, {"delay", 3}, {"trigger_names", ValueVector{"t"}}}}}},
        "");
    const auto actions = state().getBookActions();
    // Three entries give two actions: the unknown kind is dropped without leaving a null in its
    // place. The delays 1 and 3 show that the order is kept. The size is an ASSERT because the
    // lines below index the list.
    ASSERT_EQ(actions.size(), 2u);
    EXPECT_FLOAT_EQ(actions[0]->getDelay(), 1.0f);
    EXPECT_FLOAT_EQ(actions[1]->getDelay(), 3.0f);
}

TEST_F(BookModel, CleanupCleansEveryPageAndKeepsTheMap) {
    const ValueMap map{{"title", "x"}, {"pages", ValueVector{page("a"), page("b")}}};
    const auto book = state().openBook(map, "");
    book->setCurrentPageNumber(1);
    // A copy of the list, which keeps the pages alive and readable after the book has let go of
    // them.
    const auto pages = book->getPages();
    auto object = addObject(*pages[1], 4);

    // The cleaning goes down through the levels: the book drops its pages, a page loses its name
    // and objects, and an object its tag.
    book->cleanup();

    EXPECT_THAT(book->getPages(), IsEmpty());
    EXPECT_EQ(book->getCurrentPageNumber(), 0u);
    EXPECT_EQ(book->getTitle(), "");
    // The map is the one thing here that outlasts the cleaning; the title read from it does not.
    EXPECT_EQ(book->getBookMap(), map);
    EXPECT_EQ(pages[0]->getName(), "");
    EXPECT_THAT(pages[1]->objects, IsEmpty());
    EXPECT_EQ(object->getTag(), 0);
}

TEST_F(BookModel, AnEmptyBookSaysSoInTheLog) {
    // Made from the state without a map, which is what writes the single log line.
    QLBook book(state());
    EXPECT_THAT(logLines, ElementsAre("Model/QLBook: QLBook"));
}

} // namespace
