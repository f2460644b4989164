/*
 * Plays one book from launch to close, driven either by a script at a fixed 1/60 s a frame or live
 * by the window's events. run() prepares surface, sound, bridge and addresses in setUp(), launches
 * the book, then hands over to runScript() or runInteractive(), which both advance it through
 * runFrame(). ended_ is the shared stop flag: close() sets it, and the loops over frames, commands
 * and window events test it. Touches from script, mouse and touch screen meet in fingers_, as
 * scene points. tearDown() undoes the setup in an order that matters, because the book needs the
 * surface and the network client may need the local server.
 */
#include "Hosts/Desktop/Player.h"
#include "Engine/Audio/AudioEngine.h"
#include "Engine/Core/Clock.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Random.h"
#include "Engine/Render/HeadlessSurface.h"
#include "Engine/Scene/Director.h"
#include "Engine/Services/Device.h"
#include "Engine/Services/HttpClient.h"
#include "Engine/Services/PackageManager.h"
#include "Engine/Services/UserDefaults.h"
#include "Hosts/Desktop/WindowSurface.h"
#include "Runtime/BookApplication.h"
#include "Runtime/BookManager.h"
#include "Runtime/HostInput.h"
#include "Runtime/PageWatch.h"
#include "Values/ValueReaders.h"

#include <SDL.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <limits>
#include <thread>

namespace quillon::desktop {

namespace {
constexpr double frameSeconds = 1.0 / 60.0;
// The limit of wait-page: 3600 frames, which at 1/60 s each are 60 s of the book's time, however
// long they really take.
constexpr long long waitPageFrames = 60 * 60;
// A scripted run waits this long between frames for network work under way.
constexpr double networkWaitSeconds = 120.0;
// Fingers of a touch screen are numbered from here, clear of the mouse's two.
constexpr int firstScreenFinger = 10;
// One tilt of the A and D keys, and the samples of one shake, in g.
constexpr double tiltX = 0.5;
// runFrame() hands these out one a frame, so a shake lasts four frames. The last sample is the
// device at rest, so that no sideways pull stays behind.
const engine::Acceleration shakeSamples[] = {
    {2.5, 0.0, -1.0}, {-2.5, 0.0, -1.0}, {2.5, 0.0, -1.0}, {0.0, 0.0, -1.0}};

std::string lineText(const ScriptCommand& command) { return "script line " + std::to_string(command.line); }

// "print VALUE" reads the rest of the line as a book value; "get TAG NAME" asks the object's property.
std::string printAnswer(const std::string& text) { return parseString(engine::Value(text)); }
// The tag is checked before it is narrowed to int; a larger one would otherwise wrap round and
// could name another object. Out of range, the answer is empty.
std::string propertyAnswer(long long tag, const std::string& name) {
    if (tag < std::numeric_limits<int>::min() || tag > std::numeric_limits<int>::max()) return {};
    return getProperty(name, static_cast<int>(tag));
}

// A local book is served on a port that can change between runs (another player may hold the usual one),
// and the stored version is kept per package address: it follows the book to its new address, so an
// unchanged book is not fetched again.
void carryStoredVersion(const std::string& bookId, const std::string& packageUrl) {
    auto& defaults = engine::UserDefaults::getInstance();
    const std::string addressKey = "local-package-url " + bookId;
    const std::string previous = defaults.getStringForKey(addressKey);
    // The new address is stored before the early return below, so that the next run compares with
    // this one even when there is nothing to carry over.
    defaults.setStringForKey(addressKey, packageUrl);
    if (previous.empty() || previous == packageUrl) return;
    const std::string from = engine::PackageManager::versionKey(previous);
    const std::string to = engine::PackageManager::versionKey(packageUrl);
    // If the book moves from port 40001 to 40002, the version under the first address is copied to
    // the second. The old entry is then deleted, so that another book served at the first address
    // later does not find this book's version there.
    if (defaults.hasKey(from)) defaults.setStringForKey(to, defaults.getStringForKey(from));
    defaults.deleteValueForKey(from);
}
} // namespace

// Both arguments are kept as references and are still used in tearDown(), so they must outlive the
// Player.
Player::Player(BookApplication& application, const PlayOptions& options)
    : application_(application), options_(options) {}

Player::~Player() { tearDown(); }

// Returns nothing when all is ready, or the outcome to end the run with. The launch callback comes
// last, when the surface, sound, bridge and addresses it may lead to are in place.
std::optional<Outcome> Player::setUp() {
    engine::Random::shared().seed(options_.seed);
    // A scripted run reads time from its frame count, not from the machine: after 90 frames the
    // clock says 1.5 s, even if they took a tenth of that.
    if (scripted()) engine::Clock::setSource([this] { return static_cast<double>(frames_) / 60.0; });

    auto& director = engine::Director::getInstance();
    auto& audio = engine::AudioEngine::getInstance();
    if (options_.headless) {
        surface_ = engine::HeadlessSurface::create(options_.width, options_.height);
        if (!surface_) return Outcome{1, "cannot draw off screen: no GLES 2.0 context could be made"};
        // The mix is kept only when it is to be written.
        audio.openLoopbackDevice(44100, !options_.audioOut.empty());
    } else {
        std::string error;
        auto window =
            WindowSurface::create(options_.width, options_.height, application_.initGLContextAttrs(), error);
        if (!window) return Outcome{1, error};
        // The plain pointer is taken before the move empties the local one. surface_ keeps the
        // window alive, while a non-null window_ tells the other methods that there is a window to
        // poll, pace and hold back.
        window_ = window.get();
        surface_ = std::move(window);
        audio.openDefaultDevice();
    }
    director.setSurface(surface_);
    // Nobody sees an off-screen frame unless the script takes a snapshot of it.
    director.setDrawOnDemand(options_.headless && !options_.drawEveryFrame);

    bridge_ = std::make_shared<DesktopBridge>();
    // The callback holds the bare window pointer, so the bridge has to be uninstalled before the
    // surface goes; tearDown() keeps to that order.
    if (window_) bridge_->onTitle = [window = window_](const std::string& title) { window->setTitle(title); };
    HostBridge::install(bridge_);
    engine::Device::setHost({[](float seconds) { std::fprintf(stderr, "vibrate %.3f s\n", seconds); }, {}});

    if (options_.kind == PlayOptions::BookKind::Remote) {
        packageUrl_ = options_.book;
        versionUrl_ = options_.versionUrl;
        splashUrl_ = options_.splashUrl;
    } else {
        std::string error;
        auto package = options_.kind == PlayOptions::BookKind::Zip ? readPackage(options_.book, error)
                                                                   : packFolder(options_.book, error);
        // The server is tried only when there is a package, and both steps report through the same
        // error string, so the message belongs to the step that failed.
        if (!package || !server_.start(options_.id, std::move(*package), plainSplashPicture(), error)) {
            return Outcome{1, error};
        }
        packageUrl_ = server_.packageUrl();
        // This has to wait until the server has started, because only then is the port known, and
        // it has to come before launch() passes the address on.
        carryStoredVersion(options_.id, packageUrl_);
        versionUrl_ = server_.versionUrl();
        splashUrl_ = server_.splashUrl();
    }

    application_.applicationDidFinishLaunching();
    return std::nullopt;
}

// From here on a local book and a remote one differ only in the three addresses that setUp()
// filled in.
void Player::launch() {
    application_.launchBook(options_.id, options_.name, packageUrl_, versionUrl_, splashUrl_,
                            options_.effectsVolume, options_.musicVolume, options_.narration,
                            options_.accelerometer);
}

void Player::tearDown() {
    // bridge_ is let go last, so a null one means that setUp() did not get as far as making it, or
    // that the teardown is done.
    if (!bridge_) return;
    auto& audio = engine::AudioEngine::getInstance();
    // The recording is written first, as the audio engine that holds it is reset further down.
    if (!options_.audioOut.empty()) audio.writeRecording(options_.audioOut);
    engine::UserDefaults::getInstance().flush();
    HostBridge::install(nullptr);
    // Scenes and the book go while the surface's context is still there.
    application_.shutDown();
    surface_.reset();
    window_ = nullptr;
    engine::AudioEngine::reset();
    // The client goes before the local server it may still be reading from.
    engine::HttpClient::reset();
    server_.stop();
    // The scripted clock reads frames_ of this Player, so it must not stay installed once the
    // Player is gone.
    engine::Clock::setSource({});
    bridge_.reset();
}

Outcome Player::run() {
    if (auto failure = setUp()) return *failure;
    launch();
    Outcome outcome;
    if (scripted()) {
        outcome = runScript();
    } else {
        runInteractive();
    }
    // A fault found inside a frame ends the loops in the ordinary way, so their own outcome can
    // still say 0; the stored failure therefore goes first. The page check below applies only to a
    // status of 0, so a script's own error message is not replaced.
    if (failure_) return *failure_;
    if (outcome.status == 0 && PageWatch::getPagesShown() == 0) outcome = {1, "no page was ever shown"};
    return outcome;
}

void Player::runFrame(double seconds) {
    if (ended_) return;
    if (scripted()) {
        // The same book, script and seed give the same run: what the network brings arrives between
        // the same two frames every time.
        auto& http = engine::HttpClient::getInstance();
        if (http.hasPendingWork()) http.waitForPendingWork(networkWaitSeconds);
    }
    if (window_) pollWindow();
    // pollWindow() may just have closed the book, and close() has already run the final frame.
    if (ended_) return;
    // One queued sample goes out per frame, so that the book can react to each of them; sent
    // together, the swings of a shake would fall between the same two frames.
    if (!coming_.empty()) {
        const auto sample = coming_.front();
        coming_.pop_front();
        sendAcceleration(sample.x, sample.y, sample.z);
    }
    // Counted before the frame runs, so during the first scripted frame the clock reads 1/60 s,
    // not 0.
    ++frames_;
    advanceFrame(seconds);
    // The book's wish to close is met only after its frame is complete, not in the middle of it.
    if (bridge_->isCloseRequested()) close();
    // The engine opens a book whose description it cannot read without pages; the reader of a phone
    // sees an empty page, the author here hears why at once.
    const BookManager* state = application_.getBookState();
    if (const std::string fault = state ? state->getDescriptionFault() : ""; !fault.empty() && !failure_) {
        failure_ = Outcome{1, "the book cannot be opened: " + fault};
        close();
    }
}

void Player::runFrames(long long count) {
    // A window shows scripted frames at their own pace; off screen they run as fast as they can.
    auto next = std::chrono::steady_clock::now();
    for (long long i = 0; i < count && !ended_; ++i) {
        runFrame(frameSeconds);
        if (window_) {
            // The target moves on from the previous target and not from now, so a slow frame is
            // made up for. With targets at 16.667 and 33.334 ms, a first frame of 20 ms leaves the
            // second 13.334 ms. A target already past makes the sleep return at once.
            next += std::chrono::microseconds(16667);
            std::this_thread::sleep_until(next);
        }
    }
}

// Closes the book once; the flag is set before anything else, so that a second call returns at
// once.
void Player::close() {
    if (ended_) return;
    ended_ = true;
    application_.closeBook();
    // One more frame lets the idle scene take the page's place, which stops the page's sounds.
    ++frames_;
    // The director is called directly because runFrame() does nothing any more once ended_ is set.
    engine::Director::getInstance().mainLoop(frameSeconds);
}

// Runs the commands in order and stops at the first that fails. If the book closes early, the
// remaining commands are skipped and the outcome is still 0.
Outcome Player::runScript() {
    const auto& commands = options_.script->commands;
    const SnapshotsAhead ahead = snapshotsAhead(*options_.script);
    for (std::size_t i = 0; i < commands.size() && !ended_; ++i) {
        // This must come before the command, which may change what the last frame would show.
        keepLastFrame(i, ahead);
        if (auto failure = runCommand(commands[i])) return *failure;
        // A command such as a key acts outside a frame, so a close request it causes is not seen
        // by the check in runFrame().
        if (bridge_->isCloseRequested()) close();
    }
    return {};
}

void Player::keepLastFrame(std::size_t index, const SnapshotsAhead& ahead) {
    auto& director = engine::Director::getInstance();
    if (director.isFrameDrawn() || !changesStageBetweenFrames(options_.script->commands[index])) return;
    // Which answer counts depends on whether frames run at present. In "frames 10", "down 0 0.5
    // 0.5", "snapshot a.png" the tenth frame is drawn before the finger lands, as the snapshot
    // must show it. With a tap in place of the down, the tap's own frames replace it and nothing
    // is drawn here.
    if ((director.isAnimating() ? ahead.running : ahead.away)[index]) director.drawFrame();
}

// Carries out one command and returns an outcome only on failure: status 2 when the script uses a
// finger wrongly, 1 when a page or a picture does not come.
std::optional<Outcome> Player::runCommand(const ScriptCommand& command) {
    using Kind = ScriptCommand::Kind;
    // The parser has checked the arguments, so the numbers a kind needs are there. The command's
    // count depends on the kind too: frames for wait, frames and drag, a finger for down, move and
    // up, a tag for get.
    const auto& n = command.numbers;
    const int finger = static_cast<int>(command.count);
    const auto fingerFault = [&](const char* what) {
        return Outcome{2, lineText(command) + ": finger " + std::to_string(finger) + " " + what};
    };
    switch (command.kind) {
    case Kind::WaitPage:
        // The page is looked for before each frame, so a page already on screen costs none. At i
        // == 3600 that many frames have run in vain.
        for (long long i = 0; !PageWatch::isPageOnScreen() && !ended_; ++i) {
            if (i == waitPageFrames)
                return Outcome{1, lineText(command) + ": wait-page: no page came in 60 s"};
            runFrames(1);
        }
        break;
    case Kind::Wait:
    case Kind::Frames:
        runFrames(command.count);
        break;
    case Kind::Down:
        if (!touchDown(finger, stagePoint(n[0], n[1]))) return fingerFault("is down already");
        break;
    case Kind::Move:
        if (!touchMove(finger, stagePoint(n[0], n[1]))) return fingerFault("is not down");
        break;
    case Kind::Up:
        if (!touchUp(finger, stagePoint(n[0], n[1]))) return fingerFault("is not down");
        break;
    case Kind::Tap: {
        const auto point = stagePoint(n[0], n[1]);
        if (!touchDown(0, point)) return Outcome{2, lineText(command) + ": finger 0 is down already"};
        // The frame between landing and lifting lets the book see the finger down; without it both
        // would fall between the same two frames.
        runFrames(1);
        touchUp(0, point);
        runFrames(1);
        break;
    }
    case Kind::Drag: {
        const auto from = stagePoint(n[0], n[1]);
        const auto to = stagePoint(n[2], n[3]);
        if (!touchDown(0, from)) return Outcome{2, lineText(command) + ": finger 0 is down already"};
        // A drag of 0.5 s has 30 steps: step 15 gives t = 0.5, halfway, and step 30 gives t = 1,
        // exactly the end point. With a count of 0 the loop is skipped, so nothing is divided by
        // 0, and the finger lifts at the end point.
        for (long long step = 1; step <= command.count && !ended_; ++step) {
            const float t = static_cast<float>(step) / static_cast<float>(command.count);
            touchMove(0, from + (to - from) * t);
            runFrames(1);
        }
        touchUp(0, to);
        runFrames(1);
        break;
    }
    case Kind::Tilt:
        // Sent at once and not through coming_, so the sample is there before the next frame
        // begins.
        sendAcceleration(n[0], n[1], n[2]);
        break;
    case Kind::Key: {
        // at() throws on a name that is not in this map, so the names must stay the same as the
        // parser's list of remote keys.
        static const std::map<std::string, engine::KeyCode> keys{{"left", engine::KeyCode::Left},
                                                                 {"right", engine::KeyCode::Right},
                                                                 {"up", engine::KeyCode::Up},
                                                                 {"down", engine::KeyCode::Down},
                                                                 {"center", engine::KeyCode::Center}};
        sendRemoteKey(keys.at(command.text), true);
        sendRemoteKey(keys.at(command.text), false);
        break;
    }
    case Kind::Background:
        application_.applicationDidEnterBackground();
        break;
    case Kind::Foreground:
        application_.applicationWillEnterForeground();
        break;
    case Kind::Print:
        printLine("= " + printAnswer(command.text));
        break;
    case Kind::Get:
        printLine("= " + propertyAnswer(command.count, command.text));
        break;
    case Kind::Snapshot:
        // A script that asks for a picture fails without it: whoever reads the picture would read none.
        if (!snapshot(command.text))
            return Outcome{1, lineText(command) + ": cannot save the snapshot " + command.text};
        break;
    }
    return std::nullopt;
}

// Live play gives each frame the real time since the last one, passed through realFrameSeconds().
void Player::runInteractive() {
    using clock = std::chrono::steady_clock;
    auto last = clock::now();
    const auto interval =
        std::chrono::duration<double>(engine::Director::getInstance().getAnimationInterval());
    while (!ended_) {
        const auto now = clock::now();
        const double elapsed = std::chrono::duration<double>(now - last).count();
        last = now;
        runFrame(realFrameSeconds(elapsed));
        // The sleep is measured from the start of the frame, so the work counts towards the
        // interval: of 16.7 ms, a frame of 10 ms leaves 6.7 ms to sleep. Unlike in runFrames(), a
        // late frame is not made up for.
        std::this_thread::sleep_until(now + std::chrono::duration_cast<clock::duration>(interval));
    }
}

engine::Vec2 Player::stagePoint(float x, float y) const {
    // The scene is the window, so window points are scene points. Input comes after the launch; before
    // it the stage is the one that a state made now would have.
    if (const BookManager* state = application_.getBookState())
        return state->getAbsolutePosition({x, y}, false);
    return Stage::forWindow(engine::Director::getInstance().getWinSize()).toWindow({x, y}, false, 0.0f);
}

// An empty answer from fingers_ means that the touch was accepted; the two methods below read it
// the same way.
bool Player::touchDown(int id, engine::Vec2 location) { return fingers_.down({{id, location}}).empty(); }

bool Player::touchMove(int id, engine::Vec2 location) { return fingers_.move({{id, location}}).empty(); }

bool Player::touchUp(int id, engine::Vec2 location) { return fingers_.up({{id, location}}).empty(); }

bool Player::snapshot(const std::string& file) {
    auto& director = engine::Director::getInstance();
    auto* surface = director.getSurface();
    if (!surface) return false;
    if (!window_) {
        // Nothing has changed the stage since the frame ran: drawn now, it is the picture it had then.
        director.drawFrame();
        return engine::saveSurfaceSnapshot(*surface, file);
    }
    // A window's last frame is gone once it is shown: the same frame is drawn again, kept back, and read.
    window_->holdPresent(true);
    director.drawScene();
    const bool saved = engine::saveSurfaceSnapshot(*surface, file);
    // Released whether or not the file was saved, so that later frames reach the screen again.
    window_->holdPresent(false);
    return saved;
}

// SDL gives mouse positions in window units, which can be larger than pixels on a dense display:
// at 2 pixels a unit, (100, 50) becomes pixel (200, 100). It needs window_, which holds here
// because runFrame() polls only when there is a window.
engine::Vec2 Player::windowPoint(int x, int y) const {
    const float pixels = window_->pixelsPerWindowUnit();
    return stagePointOfPixel(static_cast<float>(x) * pixels, static_cast<float>(y) * pixels);
}

void Player::pollWindow() {
    SDL_Event event;
    while (!ended_ && SDL_PollEvent(&event)) {
        switch (event.type) {
        case SDL_QUIT:
            close();
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_CLOSE) close();
            if (event.window.event == SDL_WINDOWEVENT_MINIMIZED) application_.applicationDidEnterBackground();
            if (event.window.event == SDL_WINDOWEVENT_RESTORED) application_.applicationWillEnterForeground();
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const bool pressed = event.type == SDL_KEYDOWN;
            // A key held down repeats its press; dropping the repeats leaves the book one press
            // and one release.
            if (event.key.repeat) break;
            static const std::map<SDL_Keycode, engine::KeyCode> remote{
                {SDLK_LEFT, engine::KeyCode::Left},     {SDLK_RIGHT, engine::KeyCode::Right},
                {SDLK_UP, engine::KeyCode::Up},         {SDLK_DOWN, engine::KeyCode::Down},
                {SDLK_RETURN, engine::KeyCode::Center}, {SDLK_KP_ENTER, engine::KeyCode::Center}};
            const SDL_Keycode key = event.key.keysym.sym;
            if (const auto found = remote.find(key); found != remote.end()) {
                sendRemoteKey(found->second, pressed);
            } else if (key == SDLK_ESCAPE && pressed) {
                close();
            } else if (key == SDLK_a || key == SDLK_d) {
                const double x = pressed ? (key == SDLK_a ? -tiltX : tiltX) : 0.0;
                // z is chosen so that the sample keeps a length of 1 g: x = 0.5 gives z = -0.866,
                // and releasing the key gives x = 0, z = -1, the device at rest.
                sendAcceleration(x, 0.0, -std::sqrt(1.0 - x * x));
            } else if (key == SDLK_s && pressed) {
                // A shake still under way is replaced, not lengthened.
                coming_.assign(std::begin(shakeSamples), std::end(shakeSamples));
            }
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
            // SDL can also report a touch as a mouse event. Those are dropped here and below,
            // since the finger events already bring the touch.
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
            if (mouseFinger_) break;
            mouseFinger_ = true;
            // Ctrl is read only at the press, so letting go of it during the drag does not end the
            // pinch and leave finger 1 down.
            pinching_ = (SDL_GetModState() & KMOD_CTRL) != 0;
            touchDown(0, windowPoint(event.button.x, event.button.y));
            if (pinching_) {
                // The second finger mirrors the first through the middle of the window.
                const auto size = engine::Director::getInstance().getWinSize();
                pinchCentre_ = {size.width * 0.5f, size.height * 0.5f};
                // Twice the centre minus the point is its mirror image: in a window of 1136 x 640
                // with the centre at (568, 320), a mouse at (668, 320) puts finger 1 at (468,
                // 320).
                touchDown(1, pinchCentre_ * 2.0f - windowPoint(event.button.x, event.button.y));
            }
            break;
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID || !mouseFinger_) break;
            touchMove(0, windowPoint(event.motion.x, event.motion.y));
            if (pinching_) touchMove(1, pinchCentre_ * 2.0f - windowPoint(event.motion.x, event.motion.y));
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
            if (!mouseFinger_) break;
            mouseFinger_ = false;
            touchUp(0, windowPoint(event.button.x, event.button.y));
            if (pinching_) touchUp(1, pinchCentre_ * 2.0f - windowPoint(event.button.x, event.button.y));
            pinching_ = false;
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const auto size = engine::Director::getInstance().getWinSize();
            // SDL gives touch positions as fractions with y from the top, while the scene counts y
            // from the bottom: y = 0.25 in a height of 640 becomes 480.
            const engine::Vec2 point{event.tfinger.x * size.width, (1.0f - event.tfinger.y) * size.height};
            const long long key = static_cast<long long>(event.tfinger.fingerId);
            if (event.type == SDL_FINGERDOWN) {
                // SDL's finger ids can be any 64-bit number, so each finger gets the lowest free
                // id from 10 up. With 10 and 11 down, lifting 10 makes it free for the next
                // finger.
                int id = firstScreenFinger;
                while (fingers_.isDown(id))
                    ++id;
                screenFingers_[key] = id;
                touchDown(id, point);
                break;
            }
            const auto found = screenFingers_.find(key);
            // A finger whose landing was not recorded has no id here, so its moves and its lift
            // are ignored.
            if (found == screenFingers_.end()) break;
            if (event.type == SDL_FINGERMOTION) {
                touchMove(found->second, point);
            } else {
                touchUp(found->second, point);
                screenFingers_.erase(found);
            }
            break;
        }
        default:
            break;
        }
    }
}

} // namespace quillon::desktop
