#pragma once

#include "Engine/Core/Value.h"
#include "Model/QLArchive.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class EventDispatcher;
class Scene;
} // namespace engine

namespace quillon {

class QLPage;
class RunningBook;

// The open book: the root of the book model, read from the root map of the book description. It keeps
// the book's own data and the map it was read from, owns the pages in book order and knows which page
// is current. While it is read it hands the book-level settings to the book state, and its set-up starts
// the book music, loads the variables, expressions and properties and builds the timed book actions.
class QLBook : public QLArchive {
public:
    using Pages = std::vector<std::shared_ptr<QLPage>>;
    using EventDispatcherProvider = std::function<engine::EventDispatcher*()>;

    // An empty book at its defaults, of the running book that opens it.
    explicit QLBook(RunningBook& running);
    // Reads the book's own keys and keeps the map; the book state is not touched. Opening the book
    // (the runtime's step) puts its settings into the state and then reads the pages.
    QLBook(RunningBook& running, const engine::ValueMap& bookMap);
    ~QLBook() override;
    QLBook(const QLBook&) = delete;
    QLBook& operator=(const QLBook&) = delete;

    // The contract's factory on the default constructor; the path is not used.
    static std::shared_ptr<QLBook> createWithValueMap(RunningBook& running, const engine::ValueMap& bookMap,
                                                      const std::string&) {
        return createFromValueMap<QLBook>(bookMap, running);
    }

    // Every page cleaned up, then setup().
    void cleanup() override;
    // The fields back to their defaults; the book map and the provider stay.
    void setup() override;
    bool parseAndUpdateFromValueMap(const engine::ValueMap& map) override;

    // The running book that opened this one; its pages, objects and actions are made with it.
    RunningBook& running() const { return running_; }
    // The index of the page being shown. The book never bounds it; its readers test it.
    std::uint32_t getCurrentPageNumber() const { return book_.currentPageNumber; }
    void setCurrentPageNumber(std::uint32_t number) { book_.currentPageNumber = number; }
    engine::ValueMap getBookMap() const { return bookMap_; }
    void setBookMap(engine::ValueMap map) { bookMap_ = std::move(map); }
    std::string getTitle() const { return book_.title; }
    void setTitle(std::string title) { book_.title = std::move(title); }
    std::string getAuthor() const { return book_.author; }
    void setAuthor(std::string author) { book_.author = std::move(author); }
    std::string getCreationDate() const { return book_.creationDate; }
    void setCreationDate(std::string date) { book_.creationDate = std::move(date); }
    // Whether the host hides its title bar while the book is open.
    bool getHideHeader() const { return book_.hideHeader; }
    void setHideHeader(bool hide) { book_.hideHeader = hide; }
    Pages getPages() const { return book_.pages; }
    void setPages(Pages pages) { book_.pages = std::move(pages); }

    // Reads the pages of the book map, each a new page. Pages and their objects read the book's
    // variables, expressions and properties and the physics switch, so the book is opened first.
    // False when the map has no "pages".
    bool readPages();
    // Loads "variables", "expressions" and "properties" into the book state.
    void loadStateVariables();
    // The current page, or none when the number is not below the page count.
    std::shared_ptr<QLPage> getCurrentPage() const;
    // The index of the first page with the name (exact bytes), 0 when none has it.
    std::uint32_t getPageForSceneName(const std::string& name) const;
    // The scene transition into `scene`: the command's transition map or, when it is empty, that of the
    // page being entered; a page turn when neither names a kind that the book knows.
    std::shared_ptr<engine::Scene> getTransitionForScene(std::shared_ptr<engine::Scene> scene,
                                                         bool forward) const;
    std::shared_ptr<engine::Scene> getTransitionForScene(std::shared_ptr<engine::Scene> scene, bool forward,
                                                         const engine::ValueMap& transition) const;
    // The book has no dispatcher of its own.
    engine::EventDispatcher* getEventDispatcher() const { return nullptr; }

    // Set by the book layer when it is built; nothing in the book calls it.
    EventDispatcherProvider eventDispatcherProvider;

private:
    // Every field that setup() puts back, with its default.
    struct BookFields {
        std::uint32_t currentPageNumber = 0;
        std::string title;
        std::string author;
        std::string creationDate;
        bool hideHeader = true;
        Pages pages;
    };
    BookFields book_;
    engine::ValueMap bookMap_;
    RunningBook& running_;
};

} // namespace quillon
