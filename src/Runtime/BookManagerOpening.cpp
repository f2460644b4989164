#include "Engine/Core/Limits.h"
#include "Engine/Core/Log.h"
#include "Model/Actions/QLActionFactory.h"
#include "Model/Actions/QLNodeAction.h"
#include "Model/QLBook.h"
#include "Model/Sound/QLAudio.h"
#include "Runtime/BookManager.h"
#include "Values/ValueReaders.h"

namespace quillon {

namespace {

// The vertices that skeletons start their drawing buffer with, held within what a skeleton may have.
int skeletonsBufferSize(int asked) {
    constexpr int most = static_cast<int>(engine::limits::maxSkeletonVertices);
    if (asked >= 0 && asked <= most) return asked;
    const int held = asked < 0 ? 0 : most;
    engine::log("skeletons_buffer_size %d is held at %d: it is a count of vertices, 0 to %d", asked, held,
                most);
    return held;
}

} // namespace

std::shared_ptr<QLBook> BookManager::openBook(const engine::ValueMap& description,
                                              const std::string& resourcesPath) {
    std::string path = resourcesPath;
    if (!path.empty() && path.back() != '/') path += '/';
    setResourcesRootPath(path);

    auto book = std::make_shared<QLBook>(*this, description);
    if (const auto physics = description.find("physics"); physics != description.end())
        configurePhysicsFromValueMap(parseValueMap(physics->second));
    if (const auto maxTime = description.find("max_time"); maxTime != description.end())
        setBookMaxTime(parseFloat(maxTime->second));
    if (const auto skeletons = description.find("skeletons_enabled"); skeletons != description.end())
        setSkeletonsEnabled(parseBool(skeletons->second));
    if (const auto bufferSize = description.find("skeletons_buffer_size"); bufferSize != description.end())
        setSkeletonsBufferSize(skeletonsBufferSize(parseInt(bufferSize->second)));

    // Pages and their objects are read with the book's variables, expressions and properties in place.
    setupBook(*book);
    // A book without pages registers no achievements.
    if (!book->readPages()) return book;
    if (const auto achievements = description.find("achievements"); achievements != description.end())
        registerAchievements(parseValueVector(achievements->second));
    return book;
}

void BookManager::setupBook(QLBook& book) {
    const engine::ValueMap bookMap = book.getBookMap();
    if (bookMap.empty()) return;
    setHasBackgroundMusic(false);
    // The player holds the music while it plays; a map that gives no sound still counts as music, so
    // that leaving a page stops only its effects.
    if (const auto music = bookMap.find("music"); music != bookMap.end()) {
        setHasBackgroundMusic(true);
        if (auto sound = QLAudio::createWithValueMap(*this, parseValueMap(music->second))) {
            sound->playAudio();
            sound->setStarted(true);
        }
    }

    book.loadStateVariables();

    const auto bookActions = bookMap.find("book_actions");
    if (bookActions == bookMap.end()) return;
    ActionList actions;
    for (const auto& entry : parseValueVector(bookActions->second)) {
        auto action = QLActionFactory::createWithValueMap(*this, parseValueMap(entry));
        if (!action) continue;
        // The delay is the book time at which the action runs.
        action->parseMainActionVariables();
        actions.push_back(std::move(action));
    }
    setBookActions(std::move(actions));
}

} // namespace quillon
