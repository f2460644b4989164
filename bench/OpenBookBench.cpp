// Opening a book that is already on the device: a book of 100 pages and 300 pictures, made here, goes
// from its description on disk to its first page drawn off screen, as the loading scene takes it once
// the version check has said that nothing is new. Beside it, in the same run and in turn with it: the
// least any reader of the book must do, reading the description and decoding the first page's three
// pictures. Then what the texture cache holds once the first page is on screen.
#include "BenchSupport.h"
#include "DesignSurface.h"

#include "Engine/Core/Log.h"
#include "Engine/Render/GL.h"
#include "Engine/Render/HeadlessSurface.h"
#include "Engine/Render/Image.h"
#include "Engine/Render/TextureCache.h"
#include "Engine/Scene/Director.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Services/FileUtils.h"
#include "Model/QLBook.h"
#include "Model/QLPage.h"
#include "Runtime/BookManager.h"
#include "Runtime/BookScene.h"
#include "Runtime/PageWatch.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int pageCount = 100;
constexpr int picturesPerPage = 3;
constexpr int pictureWidth = 512, pictureHeight = 384;
constexpr int turns = 9;

std::string pictureName(int index) {
    char name[32];
    std::snprintf(name, sizeof name, "pics/picture%03d.png", index);
    return name;
}

// A picture with some detail in it, so that decoding it is real work: bands of colour and a grain.
bool writePicture(const std::string& path, int index) {
    std::vector<std::uint8_t> pixels;
    pixels.reserve(static_cast<std::size_t>(pictureWidth) * pictureHeight * 3);
    std::uint32_t grain = 2166136261u + static_cast<std::uint32_t>(index);
    for (int y = 0; y < pictureHeight; ++y) {
        for (int x = 0; x < pictureWidth; ++x) {
            grain = grain * 1664525u + 1013904223u;
            const auto noise = static_cast<std::uint8_t>(grain >> 28);
            pixels.push_back(static_cast<std::uint8_t>((x + index * 7) & 0xff) ^ noise);
            pixels.push_back(static_cast<std::uint8_t>((y * 2 + index) & 0xff));
            pixels.push_back(static_cast<std::uint8_t>(((x ^ y) + index * 13) & 0xff) ^ noise);
        }
    }
    engine::Image image;
    return image.initWithRawData(std::move(pixels), pictureWidth, pictureHeight,
                                 engine::Image::Format::RGB8) &&
           image.saveToFile(path);
}

std::string real(double value) { return "<real>" + std::to_string(value) + "</real>"; }

std::string pictureObject(const char* type, int tag, int picture, double x, double y) {
    return "<dict><key>type</key><string>" + std::string(type) + "</string><key>tag</key><integer>" +
           std::to_string(tag) + "</integer><key>image_path</key><string>" + pictureName(picture) +
           "</string><key>position</key><dict><key>x</key>" + real(x) + "<key>y</key>" + real(y) +
           "</dict><key>size</key><dict><key>width</key>" + real(0.3) + "<key>height</key>" + real(0.3) +
           "</dict></dict>";
}

std::string description() {
    std::string pages;
    for (int page = 0; page < pageCount; ++page) {
        const int first = page * picturesPerPage;
        pages += "<dict><key>name</key><string>page " + std::to_string(page + 1) +
                 "</string><key>objects</key><array>" + pictureObject("background", 1, first, 0.5, 0.5) +
                 pictureObject("image", 2, first + 1, 0.3, 0.4) +
                 pictureObject("image", 3, first + 2, 0.7, 0.6) + "</array></dict>";
    }
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
           "<key>title</key><string>A Hundred Pages</string><key>pages</key><array>" +
           pages + "</array></dict></plist>\n";
}

// The book as the package manager leaves it in the storage folder.
bool makeBook(const std::string& assets) {
    std::filesystem::create_directories(assets + "pics");
    for (int i = 0; i < pageCount * picturesPerPage; ++i)
        if (!writePicture(assets + pictureName(i), i)) return false;
    std::ofstream(assets + "bookmap.plist") << description();
    return true;
}

// The state of the book open now, as the application holds it.
std::unique_ptr<quillon::BookManager> bookState;

// Back to no book and an empty cache, the state of an app that has just been asked for a book.
void closeBook() {
    auto& director = engine::Director::getInstance();
    director.replaceScene(engine::Scene::create());
    director.mainLoop(1.0f / 60.0f);
    bookState.reset();
    quillon::PageWatch::reset();
    engine::TextureCache::getInstance().removeAllTextures();
}

// What a launch and the loading scene do with a book on the device: a new book state, the book read
// and kept there, and the hand-over to the page scene, whose first frame draws the first page.
void openBook(const std::string& assets) {
    if (bookState) closeBook();
    const engine::ValueMap map =
        engine::FileUtils::getInstance().getValueMapFromFile(assets + "bookmap.plist");
    engine::PathGate::setBookRoot(assets);
    bookState = std::make_unique<quillon::BookManager>();
    auto& state = *bookState;
    auto book = state.openBook(map, assets);
    book->setCurrentPageNumber(0);
    state.setBook(book);
    auto& director = engine::Director::getInstance();
    director.replaceScene(quillon::BookScene::createScene(state));
    director.mainLoop(1.0f / 60.0f);
    glFinish(); // the frame is drawn, not only asked for
}

// The least work to the same point: the description read, the first page's pictures decoded.
void readAndDecode(const std::string& assets) {
    const engine::ValueMap map =
        engine::FileUtils::getInstance().getValueMapFromFile(assets + "bookmap.plist");
    if (map.empty()) std::abort();
    for (int i = 0; i < picturesPerPage; ++i) {
        engine::Image image;
        if (!image.initWithImageFile(assets + pictureName(i))) std::abort();
    }
}

} // namespace

int main() {
    bench::ScratchFolder scratch;
    if (!scratch.ok()) return 1;
    engine::FileUtils::getInstance().setWritablePath(scratch.file(""));
    const std::string assets = scratch.file("books/hundred/bookassets/");
    std::printf("making a book of %d pages and %d pictures of %dx%d...\n", pageCount,
                pageCount * picturesPerPage, pictureWidth, pictureHeight);
    if (!makeBook(assets)) {
        std::fprintf(stderr, "cannot write the book\n");
        return 1;
    }
    auto surface = bench::designSurface();
    if (!surface) {
        std::fprintf(stderr, "no off-screen surface\n");
        return 1;
    }
    auto& director = engine::Director::getInstance();
    director.runWithScene(engine::Scene::create());
    engine::setLogSink([](const std::string&) {});

    // Once before the count, so that both roads read from the same warm file cache.
    openBook(assets);
    closeBook();
    const bench::Medians medians = bench::alternate(
        turns, closeBook, [&] { openBook(assets); }, [&] { readAndDecode(assets); });

    openBook(assets);
    if (!quillon::PageWatch::isPageOnScreen()) {
        std::fprintf(stderr, "the first page did not come on screen\n");
        return 1;
    }
    auto& cache = engine::TextureCache::getInstance();
    std::printf("first page of a cached book: %.2f ms; description read + first page's %d pictures decoded: "
                "%.2f ms; %.2fx (goal: under 1.5x), median of %d turns each\n",
                medians.measured * 1e3, picturesPerPage, medians.reference * 1e3, medians.ratio(), turns);
    std::printf(
        "texture cache with the first page on screen: %zu textures, %.1f MB (budget %.0f MB); the book "
        "has %d pictures\n",
        cache.getTextureCount(), static_cast<double>(cache.getBytesInCache()) / 1e6,
        static_cast<double>(cache.getBudget()) / 1e6, pageCount * picturesPerPage);

    // Turning pages with a budget of one page's pictures: what stays is the page on screen.
    cache.setBudget(cache.getBytesInCache());
    constexpr int turned = 10;
    for (int page = 1; page <= turned; ++page) {
        bookState->getBook()->setCurrentPageNumber(static_cast<std::uint32_t>(page));
        director.replaceScene(quillon::BookScene::createScene(*bookState));
        director.mainLoop(1.0f / 60.0f);
    }
    std::printf(
        "after %d pages turned with a budget of one page's pictures: %zu textures, %.1f MB, the shown "
        "page's %s\n",
        turned, cache.getTextureCount(), static_cast<double>(cache.getBytesInCache()) / 1e6,
        cache.getTextureForKey(assets + pictureName(turned * picturesPerPage)) ? "among them" : "missing");
    closeBook();
    engine::Director::reset();
    return 0;
}
