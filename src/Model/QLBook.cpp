#include "Model/QLBook.h"

#include "Engine/Core/Log.h"
#include "Model/Actions/QLActionFactory.h"
#include "Model/Actions/QLNodeAction.h"
#include "Model/QLPage.h"
#include "Model/Sound/QLAudio.h"
#include "Runtime/BookManager.h"
#include "Values/ValueReaders.h"

namespace quillon {

namespace {} // namespace

QLBook::QLBook() { engine::log("%s: %s", "Model/QLBook", "QLBook"); }

QLBook::QLBook(const engine::ValueMap& bookMap, const std::string& resourcesPath) {
    std::string path = resourcesPath;
    if (!path.empty() && path.back() != '/') path += '/';
    BookManager::getInstance().setResourcesRootPath(path);
    initWithValueMap(bookMap);
}

QLBook::~QLBook() { QLBook::setup(); }

void QLBook::cleanup() {
    QLArchive::cleanup();
    // Walks a copy, so that the list may change while the pages clean up.
    for (const auto& page : Pages(book_.pages)) {
        if (page) page->cleanup();
    }
    setup();
}

void QLBook::setup() {
    QLArchive::setup();
    book_ = {};
}

bool QLBook::parseAndUpdateFromValueMap(const engine::ValueMap& map) {
    bookMap_ = map;
    readString(map, "title", book_.title);
    readString(map, "author", book_.author);
    readString(map, "creation_date", book_.creationDate);
    readBool(map, "hide_header", book_.hideHeader);

    auto& state = BookManager::getInstance();
    if (const auto physics = map.find("physics"); physics != map.end())
        state.configurePhysicsFromValueMap(parseValueMap(physics->second));
    if (const auto maxTime = map.find("max_time"); maxTime != map.end())
        state.setBookMaxTime(parseFloat(maxTime->second));
    if (const auto skeletons = map.find("skeletons_enabled"); skeletons != map.end())
        state.setSkeletonsEnabled(parseBool(skeletons->second));
    if (const auto bufferSize = map.find("skeletons_buffer_size"); bufferSize != map.end())
        state.setSkeletonsBufferSize(parseInt(bufferSize->second));

    // Pages and their objects are read with the book's variables, expressions and properties in place.
    setupBook();

    book_.pages.clear();
    const auto pages = map.find("pages");
    if (pages == map.end()) return true;
    const engine::ValueVector entries = parseValueVector(pages->second);
    book_.pages.reserve(entries.size());
    for (const auto& entry : entries)
        book_.pages.push_back(std::make_shared<QLPage>(parseValueMap(entry)));
    if (const auto achievements = map.find("achievements"); achievements != map.end())
        state.registerAchievements(parseValueVector(achievements->second));
    return true;
}

void QLBook::setupBook() {
    if (bookMap_.empty()) return;
    auto& state = BookManager::getInstance();
    state.setHasBackgroundMusic(false);
    // The player holds the music while it plays; a map that gives no sound still counts as music, so
    // that leaving a page stops only its effects.
    if (const auto music = bookMap_.find("music"); music != bookMap_.end()) {
        state.setHasBackgroundMusic(true);
        if (auto sound = QLAudio::createWithValueMap(parseValueMap(music->second))) {
            sound->playAudio();
            sound->setStarted(true);
        }
    }

    loadStateVariables();

    const auto bookActions = bookMap_.find("book_actions");
    if (bookActions == bookMap_.end()) return;
    BookManager::ActionList actions;
    for (const auto& entry : parseValueVector(bookActions->second)) {
        auto action = QLActionFactory::createWithValueMap(parseValueMap(entry));
        if (!action) continue;
        // The delay is the book time at which the action runs.
        action->parseMainActionVariables();
        actions.push_back(std::move(action));
    }
    state.setBookActions(std::move(actions));
}

void QLBook::loadStateVariables() {
    if (bookMap_.empty()) return;
    BookManager::getInstance().variables().loadDefinitions(bookMap_);
}

std::shared_ptr<QLPage> QLBook::getCurrentPage() const {
    if (book_.currentPageNumber >= book_.pages.size()) return nullptr;
    return book_.pages[book_.currentPageNumber];
}

std::uint32_t QLBook::getPageForSceneName(const std::string& name) const {
    for (std::size_t index = 0; index < book_.pages.size(); ++index) {
        const auto& page = book_.pages[index];
        if (page && page->getName() == name) return static_cast<std::uint32_t>(index);
    }
    return 0;
}

} // namespace quillon
