#pragma once

#include "Engine/Core/Limits.h"
#include "Engine/Nodes/LayerColor.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Services/PackageManager.h"
#include "Model/Types.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace engine {
class HttpClient;
class HttpRequest;
class HttpResponse;
class Node;
class Sprite;
} // namespace engine

namespace quillon {

class BookManager;
class GestureRecognizer;
class QLObject;

// The screen between the host's request to open a book and its first page. Black, with a half-clear
// close button in the top left corner, it fetches the splash picture, shows it with a progress bar bound
// to "loading_percent", has the package manager bring the book's package onto the device (or keep the
// copy there when the version file says nothing new), reads the book and hands over to its first page
// with a one-second cross-fade.
//
// A failed attempt is made once more, from the splash request on; a second failure asks the host to
// close. The package manager puts a new copy in place only when it is whole, so a failed attempt leaves
// the copy on the device and the reader's files in it as they were. A failed splash request leaves the
// scene with only its close button. A book id that cannot name a folder is refused before anything is
// asked for or made.
class LoadingScene : public engine::LayerColor, public engine::PackageManagerDelegate {
public:
    static constexpr const char* headerTitle = "Loading...";
    static constexpr const char* headerSubtitle = "Please Wait";
    static constexpr const char* closeButtonPicture = "book_close.png";
    static constexpr int closeButtonTag = 999;
    static constexpr int closeRecognizerTag = 454;
    static constexpr int progressBarTag = 1000;
    static constexpr const char* progressVariable = "loading_percent";
    static constexpr const char* splashRequestTag = "GET splash";
    // Between the package being in place and the book being read, and the hand-over to the first page.
    static constexpr float loadDelay = 1.0f;
    static constexpr float handOverSeconds = 1.0f;

    // How a package may be fetched and what it may unpack to; tests make them small.
    struct Downloads {
        double connectionTimeout = 15.0;
        long stallTimeout = 30;
        std::uint64_t maxUnpackedBytes = engine::limits::maxUnpackedBytes;
        std::size_t maxEntries = engine::limits::maxPackageEntries;
    };
    // Process-wide; read when a download starts.
    static Downloads& downloads();

    // The scene loads the book whose launch made the state; the reader's fault in its description is
    // kept there.
    static std::shared_ptr<LoadingScene> create(BookManager& state);
    // A new scene holding one loading layer at z-order 0.
    static std::shared_ptr<engine::Scene> createScene(BookManager& state);
    explicit LoadingScene(BookManager& state) : state_(state) {}
    ~LoadingScene() override;

    // The colour, the close button with its tap recognizer, and the header sent to the host.
    bool init();
    // The scene is on screen: loading starts.
    void onEnterTransitionDidFinish() override;
    // Lets go of the download and the splash request, so that late results no longer reach the scene.
    void onExit() override;

    // The splash picture, once it has arrived.
    engine::Sprite* getBackgroundSprite() const { return backgroundSprite_.lock().get(); }
    void setBackgroundSprite(const std::shared_ptr<engine::Sprite>& sprite) { backgroundSprite_ = sprite; }

    // The package manager's answers.
    void onError(int code) override;
    void onProgress(int percent) override;
    void onSuccess() override;

    // The splash request, and after it the download.
    void startLoadBook();
    void loadSplashImageFromURL(const std::string& url);
    void onSplashImageRequestCompleted(engine::HttpClient* client,
                                       const std::shared_ptr<engine::HttpResponse>& response);
    void downloadBook();
    // Forgets the splash request; with failed, the attempt failed: a retry, or a close after the second.
    void cancelSplashImageLoading(bool failed);
    void cleanupAssetManager();
    // Reads the book from the device and hands over to its first page.
    void loadBook();
    // Runs the progress bar's actions on its node.
    void objectActionsHandler(QLObject& object, const QLActionPtrVector& actions);
    // The close button's tap: asks the host to close.
    void menuCloseCallback();
    // Counts as a failed attempt.
    void downloadBookCancel();

    const std::shared_ptr<QLObject>& getProgressBar() const { return progressTimer_; }
    bool getRetryAllowed() const { return retryAllowed_; }

private:
    void makeCloseButton();
    // Runs the book's reading after the delay, as an action of the running scene, so that it is
    // dropped when the scene is replaced first.
    void scheduleLoadBook();
    void dropProgressBar();
    // Removes the book's folder unless it holds a whole book.
    void dropUnfinishedBook() const;

    BookManager& state_;
    std::shared_ptr<engine::Node> progressNode_;
    std::shared_ptr<QLObject> progressTimer_;
    std::unique_ptr<engine::PackageManager> assetsManager_;
    std::string storagePath_;
    std::string bookId_;
    bool retryAllowed_ = true;
    std::weak_ptr<engine::Sprite> backgroundSprite_;
    std::shared_ptr<engine::HttpRequest> splashRequest_;
};

} // namespace quillon
