// Opening a page of many objects: a book of one page whose pictures (coloured squares) come as copies,
// ten thousand of each, goes from its description to its first page drawn off screen. A page of 100000
// objects beside one of 10000, in turn in the same run: placing objects on a layer takes time in their
// number, so the ratio stays near 10. Then, once, the book of a million copies that the page's cap cuts
// to 100000.
#include "BenchSupport.h"
#include "DesignSurface.h"

#include "Engine/Core/Limits.h"
#include "Engine/Core/Log.h"
#include "Engine/Render/GL.h"
#include "Engine/Render/HeadlessSurface.h"
#include "Engine/Scene/Director.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Services/FileUtils.h"
#include "Model/QLBook.h"
#include "Model/QLPage.h"
#include "Runtime/BookManager.h"
#include "Runtime/BookScene.h"
#include "Runtime/PageWatch.h"

#include <cstdio>
#include <memory>
#include <string>

namespace {

constexpr int copiesEach = 10000;
constexpr int turns = 5;

// Pictures of ten thousand copies each, side by side across the stage.
engine::ValueMap bookOf(int pictures) {
    engine::ValueVector objects;
    for (int i = 0; i < pictures; ++i) {
        objects.push_back(
            engine::ValueMap{{"type", "image"},
                             {"tag", 1 + i * copiesEach},
                             {"color", "200 40 40"},
                             {"instances", copiesEach},
                             {"position", engine::ValueMap{{"x", 0.05 + 0.009 * i}, {"y", 0.5}}},
                             {"size", engine::ValueMap{{"width", 0.02}, {"height", 0.02}}}});
    }
    return engine::ValueMap{{"pages", engine::ValueVector{engine::ValueMap{{"objects", objects}}}}};
}

std::unique_ptr<quillon::BookManager> bookState;

void closeBook() {
    auto& director = engine::Director::getInstance();
    director.replaceScene(engine::Scene::create());
    director.mainLoop(1.0f / 60.0f);
    bookState.reset();
    quillon::PageWatch::reset();
}

// The book read into its model, its page scene shown and its first frame drawn. The objects on the page.
std::size_t openBook(const engine::ValueMap& description, const std::string& assets) {
    if (bookState) closeBook();
    bookState = std::make_unique<quillon::BookManager>();
    auto book = bookState->openBook(description, assets);
    book->setCurrentPageNumber(0);
    bookState->setBook(book);
    auto& director = engine::Director::getInstance();
    director.replaceScene(quillon::BookScene::createScene(*bookState));
    director.mainLoop(1.0f / 60.0f);
    glFinish();
    const auto page = book->getCurrentPage();
    return page ? page->objects.size() : 0;
}

} // namespace

int main() {
    bench::ScratchFolder scratch;
    if (!scratch.ok()) return 1;
    engine::FileUtils::getInstance().setWritablePath(scratch.file(""));
    const std::string assets = scratch.file("books/many/bookassets/");
    engine::PathGate::setBookRoot(assets);
    auto surface = bench::designSurface();
    if (!surface) {
        std::fprintf(stderr, "no off-screen surface\n");
        return 1;
    }
    auto& director = engine::Director::getInstance();
    director.runWithScene(engine::Scene::create());
    engine::setLogSink([](const std::string&) {});

    const engine::ValueMap large = bookOf(10), small = bookOf(1), million = bookOf(100);
    std::size_t largeObjects = 0, smallObjects = 0;
    const bench::Medians medians = bench::alternate(
        turns, closeBook, [&] { largeObjects = openBook(large, assets); },
        [&] { smallObjects = openBook(small, assets); });
    std::printf("first page of %zu objects: %.0f ms; of %zu objects: %.0f ms; %.1fx for %.0fx the objects "
                "(linear: 10x), median of %d turns each\n",
                largeObjects, medians.measured * 1e3, smallObjects, medians.reference * 1e3, medians.ratio(),
                smallObjects ? static_cast<double>(largeObjects) / static_cast<double>(smallObjects) : 0.0,
                turns);

    closeBook();
    std::size_t kept = 0;
    const double seconds = bench::secondsOf([&] { kept = openBook(million, assets); });
    std::printf("the book of %d pictures of %d copies each: %zu objects on its first page (the cap is %zu), "
                "%.0f ms\n",
                100, copiesEach, kept, engine::limits::maxPageObjects, seconds * 1e3);
    closeBook();
    engine::Director::reset();
    return 0;
}
