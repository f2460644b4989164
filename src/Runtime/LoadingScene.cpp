#include "Runtime/LoadingScene.h"

#include "Engine/Actions/Composite.h"
#include "Engine/Actions/Fade.h"
#include "Engine/Actions/Instant.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/PropertyList.h"
#include "Engine/Nodes/Sprite.h"
#include "Engine/Render/Image.h"
#include "Engine/Render/Texture2D.h"
#include "Engine/Scene/Director.h"
#include "Engine/Scene/EventDispatcher.h"
#include "Engine/Scene/TransitionCrossFade.h"
#include "Engine/Services/FileUtils.h"
#include "Engine/Services/HttpClient.h"
#include "Input/TapGestureRecognizer.h"
#include "Model/Actions/QLNodeAction.h"
#include "Model/Objects/QLObject.h"
#include "Model/Objects/QLObjectFactory.h"
#include "Model/Objects/QLProgressTimer.h"
#include "Model/QLBook.h"
#include "Runtime/BookManager.h"
#include "Runtime/BookResourceManager.h"
#include "Runtime/BookScene.h"
#include "Runtime/HostBridge.h"
#include "Values/ValueReaders.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace quillon {

namespace {

constexpr std::uint8_t closeButtonOpacity = 125;
// What stands in for the close button's picture when the app's assets lack it: the button still works.
constexpr float plainCloseButtonSide = 64.0f;
constexpr float splashFadeSeconds = 0.5f;

engine::ValueMap point(int x, int y) { return {{"x", x}, {"y", y}}; }

// The progress bar over the splash: an ordinary book object, bound to the loading percentage.
engine::ValueMap progressBarMap() {
    return {
        {"type", "progress_timer"},
        {"tag", LoadingScene::progressBarTag},
        {"zorder", 2},
        {"timer_type", "bar"},
        {"mid_point", point(0, 0)},
        {"rate", point(1, 0)},
        {"position", point(0, 0)},
        {"scale", point(1, 1)},
        {"percent", 0},
        {"local_path", true},
        {"bind", LoadingScene::progressVariable},
        {"shader", engine::ValueMap{{"vertex", "coreshader.vsh"}, {"fragment", "splitscreen.fsh"}}},
        {"show_bar", false},
        {"show_text", false},
        {"fade_in", true},
        {"force_edge", true},
    };
}

// For a description that is missing because the package put it somewhere else (most often one folder
// down, when the folder was zipped rather than what is in it): what the package holds at its top. Empty
// while "bookassets" is there, where the reader's own line says what is missing.
std::string packageTop(const std::string& bookFolder) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (fs::is_directory(fs::path(bookFolder) / bookAssetsFolderName, ec)) return {};
    std::vector<std::string> names;
    for (fs::directory_iterator it(bookFolder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code kind;
        names.push_back(it->path().filename().string() + (it->is_directory(kind) ? "/" : ""));
    }
    if (names.empty()) return "the package is empty";
    std::sort(names.begin(), names.end());
    constexpr std::size_t shown = 8;
    std::string top = "the package holds at its top ";
    for (std::size_t i = 0; i < std::min(names.size(), shown); ++i)
        top += (i > 0 ? ", " : "") + names[i];
    if (names.size() > shown) top += " (and " + std::to_string(names.size() - shown) + " more)";
    return top + " and no " + bookAssetsFolderName + "/";
}

} // namespace

LoadingScene::Downloads& LoadingScene::downloads() {
    static Downloads settings;
    return settings;
}

std::shared_ptr<LoadingScene> LoadingScene::create(BookManager& state) {
    auto layer = std::make_shared<LoadingScene>(state);
    return layer->init() ? layer : nullptr;
}

std::shared_ptr<engine::Scene> LoadingScene::createScene(BookManager& state) {
    auto scene = engine::Scene::create();
    if (auto layer = create(state)) scene->addChild(layer, 0);
    return scene;
}

LoadingScene::~LoadingScene() {
    if (assetsManager_) assetsManager_->setDelegate(nullptr);
    if (splashRequest_) splashRequest_->setResponseCallback({});
}

bool LoadingScene::init() {
    setColor(engine::Color3B::black());
    setOpacity(255);
    retryAllowed_ = true;
    makeCloseButton();
    android_update_book_header(headerTitle, headerSubtitle);
    return true;
}

void LoadingScene::makeCloseButton() {
    const std::string path = engine::PathGate::resolve(closeButtonPicture, true);
    auto button = path.empty() ? nullptr : engine::Sprite::create(path);
    if (!button) {
        engine::log("the close button's picture %s cannot be read; a plain square stands in",
                    closeButtonPicture);
        button = engine::Sprite::create();
        button->setContentSize({plainCloseButtonSide, plainCloseButtonSide});
        button->setColor({90, 90, 90});
    }
    button->setOpacity(closeButtonOpacity);
    button->setTag(closeButtonTag);
    button->setAnchorPoint({0.0f, 1.0f});
    button->setPosition(state_.getAbsolutePosition({0.0f, 0.9f}, true));

    if (auto recognizer = TapGestureRecognizer::create()) {
        recognizer->setCancelsTouchesInView(true);
        recognizer->setNumberOfTapsRequired(1);
        const std::weak_ptr<LoadingScene> self = std::static_pointer_cast<LoadingScene>(shared_from_this());
        recognizer->setTarget([self](Gesture*, GestureRecognizer*) {
            if (const auto scene = self.lock()) scene->menuCloseCallback();
        });
        recognizer->setTag(closeRecognizerTag);
        button->addChild(recognizer);
    }
    addChild(button, 3);
}

void LoadingScene::onEnterTransitionDidFinish() {
    engine::LayerColor::onEnterTransitionDidFinish();
    startLoadBook();
}

void LoadingScene::startLoadBook() {
    // The id names the book's folder: one that could name another place is refused before anything is
    // asked for or made.
    const std::string id = state_.getBookID();
    if (!BookResourceManager::isPlainFolderName(id)) {
        engine::log("the book id \"%s\" cannot name a folder; the book is not opened", id.c_str());
        state_.closeBook();
        return;
    }
    loadSplashImageFromURL(state_.getSplashPath());
}

void LoadingScene::loadSplashImageFromURL(const std::string& url) {
    engine::log("loadSplashImageFromURL");
    auto request = std::make_shared<engine::HttpRequest>();
    request->setUrl(url);
    request->setRequestType(engine::HttpRequest::Type::Get);
    request->setTag(splashRequestTag);
    const std::weak_ptr<LoadingScene> self = std::static_pointer_cast<LoadingScene>(shared_from_this());
    request->setResponseCallback(
        [self](engine::HttpClient* client, std::shared_ptr<engine::HttpResponse> response) {
            if (const auto scene = self.lock()) scene->onSplashImageRequestCompleted(client, response);
        });
    splashRequest_ = request;
    engine::HttpClient::getInstance().send(std::move(request));
}

void LoadingScene::onSplashImageRequestCompleted(engine::HttpClient*,
                                                 const std::shared_ptr<engine::HttpResponse>& response) {
    if (!response) {
        engine::log("onHttpRequestCompleted - No Response");
        return;
    }
    engine::log("onHttpRequestCompleted - Response code: %ld", response->getResponseCode());
    if (!response->isSucceed()) {
        engine::log("onHttpRequestCompleted - Response failed");
        engine::log("onHttpRequestCompleted - Error buffer: %s", response->getErrorBuffer().c_str());
        return;
    }
    const auto& body = response->getResponseData();
    // The body is a picture: its size is logged, not its bytes.
    engine::log("onHttpRequestCompleted - Response body: %zu bytes", body.size());

    engine::Image picture;
    const bool decoded =
        !body.empty() && picture.initWithImageData(reinterpret_cast<const unsigned char*>(body.data()),
                                                   body.size(), "the splash picture");
    std::shared_ptr<engine::Sprite> splash;
    if (decoded) {
        auto texture = engine::Texture2D::create(picture);
        // A phone may lose its drawing context while the book loads.
        if (texture)
            texture->keepAcrossContexts([picture](engine::Texture2D& again) { again.upload(picture); });
        splash = engine::Sprite::createWithTexture(std::move(texture));
    }
    if (splash) {
        splash->setOpacity(0);
        splash->setPosition(state_.getAbsolutePosition({0.5f, 0.5f}, true));
        splash->setScale(state_.getBookSize().width / static_cast<float>(picture.getWidth()));
        engine::log("onHttpRequestCompleted height %f", static_cast<double>(picture.getHeight()));
        backgroundSprite_ = splash;
    } else {
        // The splash only decorates the wait: the book is loaded without it.
        engine::log("the splash picture cannot be shown; the book is loaded without it");
    }

    state_.variables().setGlobalVariable(progressVariable, 0);
    progressTimer_ = QLObjectFactory::createWithValueMap(state_, progressBarMap());
    const auto bar = std::dynamic_pointer_cast<QLProgressTimer>(progressTimer_);
    // The bar shows the splash in place of its own picture, and fades it in; its node holds it.
    if (bar && splash) bar->setBackgroundImage(splash);
    if (progressTimer_) {
        const std::weak_ptr<LoadingScene> self = std::static_pointer_cast<LoadingScene>(shared_from_this());
        progressTimer_->actionsHandler = [self](QLObject& object, const QLActionPtrVector& actions) {
            if (const auto scene = self.lock()) scene->objectActionsHandler(object, actions);
        };
        progressNode_ = progressTimer_->createDisplayingNode(this);
    }
    if (splash && !(bar && progressNode_)) {
        // Without a bar the splash is shown alone, faded in over the black below the close button.
        addChild(splash, 2);
        splash->runAction(engine::FadeIn::create(splashFadeSeconds));
    }
    downloadBook();
}

void LoadingScene::downloadBook() {
    auto& books = BookResourceManager::getInstance();
    bookId_ = state_.getBookID();
    storagePath_ = books.getBookDirectoryPathForId(bookId_);

    // A folder that is not a whole book is of no use: it goes, and the package comes whatever the
    // version file says. A whole one stays until a whole new copy takes its place.
    const bool fresh = !books.isLoadedBookWithId(bookId_);
    if (fresh) {
        books.removeBookWithId(bookId_);
        engine::FileUtils::getInstance().createDirectory(storagePath_);
    }

    const Downloads& settings = downloads();
    assetsManager_ = std::make_unique<engine::PackageManager>(state_.getAssetsPath(), state_.getVersionPath(),
                                                              storagePath_);
    assetsManager_->setDelegate(this);
    assetsManager_->setConnectionTimeout(settings.connectionTimeout);
    assetsManager_->setStallTimeout(settings.stallTimeout);
    assetsManager_->setUnpackLimits(settings.maxUnpackedBytes, settings.maxEntries);
    if (fresh) assetsManager_->deleteVersion();
    assetsManager_->update();
}

void LoadingScene::onProgress(int percent) {
    // Only the download under way reports; between a failure and the next attempt nothing does.
    if (!assetsManager_) return;
    state_.variables().setGlobalVariable(progressVariable, percent);
}

void LoadingScene::onSuccess() {
    engine::log("Book with ID: %s Uncompressed At : %s", bookId_.c_str(), storagePath_.c_str());
    cancelSplashImageLoading(false);
    scheduleLoadBook();
    cleanupAssetManager();
}

void LoadingScene::onError(int code) {
    engine::log("Download Book Error : %d", code);
    if (code == engine::PackageManager::NoNewVersion) {
        engine::log("Book with ID: %s Already Exists At : %s", bookId_.c_str(), storagePath_.c_str());
        scheduleLoadBook();
        cancelSplashImageLoading(false);
    } else {
        dropUnfinishedBook();
        cancelSplashImageLoading(true);
    }
    cleanupAssetManager();
}

void LoadingScene::dropUnfinishedBook() const {
    // A folder that holds no whole book is of no use to anyone: what a refused or cut first install made
    // goes. A book that was whole before the attempt stays, as the package manager left it.
    auto& books = BookResourceManager::getInstance();
    if (!books.isLoadedBookWithId(bookId_)) books.removeBookWithId(bookId_);
}

void LoadingScene::scheduleLoadBook() {
    auto* scene = engine::Director::getInstance().getRunningScene();
    if (!scene) return;
    const std::weak_ptr<LoadingScene> self = std::static_pointer_cast<LoadingScene>(shared_from_this());
    scene->runAction(
        engine::Sequence::create(engine::DelayTime::create(loadDelay), engine::CallFunc::create([self] {
                                     if (const auto layer = self.lock()) layer->loadBook();
                                 })));
}

void LoadingScene::cancelSplashImageLoading(bool failed) {
    if (!splashRequest_) return;
    splashRequest_->setResponseCallback({});
    splashRequest_.reset();
    if (!failed) return;

    engine::log("Splash image request canceled");
    if (!retryAllowed_) {
        retryAllowed_ = true;
        state_.closeBook();
        return;
    }
    engine::log("Download and Uncompress Failed.  Trying one more time...");
    cleanupAssetManager();
    // The copy on the device stays: the package manager has not touched it, and the reader's files in
    // it are the reader's. A folder that is not a whole book is made afresh by the next attempt.
    retryAllowed_ = false;
    dropProgressBar();
    startLoadBook();
}

void LoadingScene::dropProgressBar() {
    if (progressTimer_) {
        progressTimer_->cleanup();
        progressTimer_.reset();
    }
    if (progressNode_) {
        progressNode_->removeFromParent();
        progressNode_.reset();
    }
    if (const auto splash = backgroundSprite_.lock()) splash->removeFromParent();
    backgroundSprite_.reset();
}

void LoadingScene::cleanupAssetManager() {
    if (!assetsManager_) return;
    assetsManager_->setDelegate(nullptr);
    assetsManager_.reset();
}

void LoadingScene::loadBook() {
    engine::Director::getInstance().getEventDispatcher().removeAllEventListeners();
    auto& books = BookResourceManager::getInstance();
    const std::string assets = books.getBookAsettsPathForId(bookId_);
    // The reader names the description as the book's author knows it, not by the copy in the storage.
    const std::string name = std::string(bookAssetsFolderName) + "/" + bookMapFileName;
    std::string fault;
    const std::string map = books.getBookMapPathForId(bookId_);
    std::optional<engine::ValueMap> read = engine::PropertyList::readFile(map, name, &fault);
    if (!read && !engine::FileUtils::getInstance().isFileExist(map)) {
        if (const std::string top = packageTop(books.getBookDirectoryPathForId(bookId_)); !top.empty()) {
            engine::log("the book %s has no %s: %s", bookId_.c_str(), name.c_str(), top.c_str());
            fault += "; " + top;
        }
    }
    state_.setDescriptionFault(std::move(fault));
    const engine::ValueMap description = read ? std::move(*read) : engine::ValueMap{};

    // The book reads, and later writes, only inside its own folder.
    engine::PathGate::setBookRoot(assets);
    std::shared_ptr<QLBook> book;
    try {
        book = state_.openBook(description, assets);
    } catch (const std::exception& error) {
        engine::log("the book %s cannot be read: %s", bookId_.c_str(), error.what());
        state_.closeBook();
        return;
    }
    int startPage = 0;
    if (const auto found = description.find("start_page"); found != description.end())
        startPage = parseInt(found->second);
    // The page scene will say that there is no page; the author hears here which page was asked for.
    const std::size_t pages = book->getPages().size();
    if (pages > 0 && (startPage < 0 || static_cast<std::size_t>(startPage) >= pages))
        engine::log("\"start_page\" %d is out of range: the book's pages are 0 to %zu", startPage, pages - 1);
    book->setCurrentPageNumber(static_cast<std::uint32_t>(startPage));
    state_.setBook(book);

    if (progressTimer_) progressTimer_->cleanup();
    // Building the page scene applies the physics settings of the page it opens on.
    engine::Director::getInstance().replaceScene(
        engine::TransitionCrossFade::create(handOverSeconds, BookScene::createScene(state_)));
}

void LoadingScene::objectActionsHandler(QLObject& object, const QLActionPtrVector& actions) {
    const auto node = getChildByTagShared(object.getTag());
    if (!node) return;
    for (const auto& action : QLActionPtrVector(actions)) {
        if (action) action->runAction(this, node.get());
    }
}

void LoadingScene::menuCloseCallback() { state_.closeBook(); }

void LoadingScene::downloadBookCancel() {
    engine::log("%s, Book with ID %s Cancelled", "void LoadingScene::downloadBookCancel()", bookId_.c_str());
    cancelSplashImageLoading(true);
    cleanupAssetManager();
}

void LoadingScene::onExit() {
    // A download cut off by the close leaves no half-made book behind; the manager has stopped once it
    // is gone.
    const bool cut = assetsManager_ != nullptr;
    cleanupAssetManager();
    if (cut) dropUnfinishedBook();
    cancelSplashImageLoading(false);
    if (progressTimer_) {
        progressTimer_->cleanup();
        progressTimer_.reset();
    }
    if (progressNode_) {
        progressNode_->removeFromParent();
        progressNode_.reset();
    }
    engine::LayerColor::onExit();
}

} // namespace quillon
