#include "Engine/Actions/Composite.h"
#include "Engine/Actions/Instant.h"
#include "Engine/Core/Log.h"
#include "Engine/Scene/Director.h"
#include "Model/QLBook.h"
#include "Model/QLPage.h"
#include "Runtime/BookManager.h"
#include "Runtime/BookScene.h"
#include "Runtime/PageWatch.h"

#include <utility>

// How a book moves between its pages. Every change leaves the page that is showing while it is still
// current, sets the new index, builds a new page scene (which puts the new page on its layers) and hands
// it to the director through the book's transition. The call that asks for the change comes from the
// page itself, from a tap, a timer or the page's update, so the old page scene goes on living until the
// director has replaced it; it only stops taking part.
namespace quillon {

namespace {

// Before a refresh or a restart: time for the tap's own effects to show.
constexpr float deferredChangeDelay = 0.1f;
// The action of the running scene that waits for a refresh or a restart; a host that waits for the page
// knows by it that another is coming.
constexpr int deferredChangeTag = PageWatch::changeComingTag;

std::uint32_t pageCount(const QLBook& book) { return static_cast<std::uint32_t>(book.getPages().size()); }

} // namespace

void BookScene::bindNavigation(QLPage& page) {
    const std::weak_ptr<BookScene> self = std::static_pointer_cast<BookScene>(shared_from_this());
    // Each call-back reaches the layer only while it lives, and holds it for the length of the call.
    const auto with = [self](auto&& change) {
        if (const auto layer = self.lock()) change(*layer);
    };
    page.onCloseBook = [with] { with([](BookScene& layer) { layer.closeFromBook(); }); };
    page.onRestartBook = [with](const engine::ValueMap& map) {
        with([&](BookScene& layer) { layer.restartBook(map); });
    };
    page.onRefreshPage = [with](const engine::ValueMap& map) {
        with([&](BookScene& layer) { layer.refreshPage(map); });
    };
    page.onNextPage = [with](const engine::ValueMap& map) {
        with([&](BookScene& layer) { layer.nextPage(map); });
    };
    page.onPreviousPage = [with](const engine::ValueMap& map) {
        with([&](BookScene& layer) { layer.previousPage(map); });
    };
    page.onJumpPage = [with](int index, const engine::ValueMap& map) {
        with([&](BookScene& layer) { layer.jumpPage(index, map); });
    };
    page.onJumpScene = [with](const std::string& name, const engine::ValueMap& map) {
        with([&](BookScene& layer) { layer.jumpScene(name, map); });
    };
}

void BookScene::nextPage(engine::ValueMap transition) {
    const auto book = state_.getBook();
    if (!book) return;
    turnTo(book->getCurrentPageNumber() + 1, true, std::move(transition), __PRETTY_FUNCTION__);
}

void BookScene::previousPage(engine::ValueMap transition) {
    const auto book = state_.getBook();
    if (!book) return;
    // Before the first page the index wraps round, to a page that no book has.
    turnTo(book->getCurrentPageNumber() - 1, false, std::move(transition), __PRETTY_FUNCTION__);
}

void BookScene::jumpPage(int page, engine::ValueMap transition) {
    const auto book = state_.getBook();
    if (!book) return;
    const auto index = static_cast<std::uint32_t>(page);
    turnTo(index, index >= book->getCurrentPageNumber(), std::move(transition), __PRETTY_FUNCTION__);
}

void BookScene::jumpScene(std::string name, engine::ValueMap transition) {
    const auto book = state_.getBook();
    if (!book) return;
    // The book answers the first page for a name that no page has; that would be a jump nobody asked for.
    const QLBook::Pages pages = book->getPages();
    const std::uint32_t index = book->getPageForSceneName(name);
    if (index >= pages.size() || !pages[index] || pages[index]->getName() != name) {
        engine::log("%s, the book has no page named \"%s\": the page goes on", __PRETTY_FUNCTION__,
                    name.c_str());
        return;
    }
    turnTo(index, index >= book->getCurrentPageNumber(), std::move(transition), __PRETTY_FUNCTION__);
}

void BookScene::turnTo(std::uint32_t page, bool forward, engine::ValueMap transition, const char* operation) {
    const auto book = state_.getBook();
    if (!book) return;
    if (page >= pageCount(*book)) {
        engine::log("%s, the book has no page %d: the page goes on", operation, static_cast<int>(page));
        return;
    }
    const auto keep = shared_from_this();
    leavePage();
    book->setCurrentPageNumber(page);
    changeScene(forward, std::move(transition));
}

void BookScene::refreshPage(engine::ValueMap transition) {
    unscheduleUpdate();
    deferChange(&BookScene::runRefresh, std::move(transition));
}

void BookScene::restartBook(engine::ValueMap transition) {
    unscheduleUpdate();
    deferChange(&BookScene::runRestart, std::move(transition));
}

void BookScene::deferChange(void (BookScene::*change)(engine::ValueMap), engine::ValueMap transition) {
    auto* scene = engine::Director::getInstance().getRunningScene();
    if (!scene) return;
    const auto layer = std::static_pointer_cast<BookScene>(shared_from_this());
    auto wait = engine::Sequence::create(
        engine::DelayTime::create(deferredChangeDelay),
        engine::CallFunc::create([layer, change, transition] { ((*layer).*change)(transition); }));
    wait->setTag(deferredChangeTag);
    scene->runAction(wait);
}

void BookScene::runRefresh(engine::ValueMap transition) {
    const auto book = state_.getBook();
    if (!book) return;
    const auto keep = shared_from_this();
    leavePage();
    if (const auto page = book->getCurrentPage()) page->reset();
    changeScene(true, std::move(transition));
}

void BookScene::runRestart(engine::ValueMap transition) {
    const auto book = state_.getBook();
    if (!book) return;
    const auto keep = shared_from_this();
    leavePage();
    // Clearing the book state schedules the book's release; the change of scene below drops it, so the
    // same book plays again from its first page.
    state_.cleanBook();
    state_.setupBook(*book);
    if (const auto page = book->getCurrentPage()) page->reset();
    book->setCurrentPageNumber(0);
    changeScene(true, std::move(transition));
}

void BookScene::changeScene(bool forward, engine::ValueMap transition) {
    const auto book = state_.getBook();
    if (!book) return;
    auto& director = engine::Director::getInstance();
    auto scene = BookScene::createScene(state_);
    state_.setCameraFollowTag(0);
    // Whatever still waits on the old scene (a refresh, the book's release, a follower's run, a
    // screenshot's flash) goes with it.
    if (const auto running = director.getRunningSceneShared()) running->cleanup();
    auto shown = book->getTransitionForScene(scene, forward, transition);
    director.replaceScene(shown ? std::move(shown) : std::move(scene));
}

void BookScene::closeFromBook() {
    if (auto* scene = engine::Director::getInstance().getRunningScene())
        scene->stopAllActionsByTag(deferredChangeTag);
    closeBook();
}

void BookScene::leavePage() {
    unscheduleUpdate();
    prepareScene();
}

} // namespace quillon
