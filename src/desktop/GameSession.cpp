#include "desktop/GameSession.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iostream>
#include <sstream>
#include <thread>

#include "engine/action/ActionManager.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Scheduler.h"
#include "engine/platform/AudioEngine.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/Image.h"
#include "engine/platform/ImageWorker.h"
#include "engine/platform/Sdl.h"
#include "engine/platform/SettingsStore.h"
#include "engine/platform/Texture2D.h"
#include "engine/render/RenderContext.h"
#include "engine/scene/Director.h"
#include "engine/scene/EditBox.h"
#include "engine/scene/Scene.h"
#include "engine/scene/ScrollView.h"
#include "engine/scene/TreeDump.h"
#include "ContentCheckerCli.h"
#include "game/app/ContentReload.h"
#include "game/app/DirectStart.h"
#include "game/app/HostCallbacks.h"
#include "game/config/AppInfo.h"
#include "game/text/LanguageFiles.h"
#include "game/text/Localize.h"
#include "host/DesktopHost.h"
#include "host/HostOverlay.h"

namespace desktop {

namespace {

constexpr float kFrameSeconds = 1.0f / 60.0f;
constexpr std::chrono::steady_clock::duration kFrameDuration =
    std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(1.0 / 60.0));
// How often a paced headless frame looks whether the work it waits for is done.
constexpr std::chrono::microseconds kPaceCheckInterval{500};
constexpr int kDesignWidth = 640;
constexpr int kDesignHeight = 1136;
constexpr const char* kSettingsFile = "settings.sqlite";
constexpr float kWheelZoomStep = 1.1f;
constexpr float kStandardDpi = 96.0f;
// The window's icon, among the staged assets.
constexpr const char* kIconFile = "image/icon.png";

engine::Director* director() { return engine::Director::getInstance(); }

/// A download is on its way while its transfer runs and then while the picture it brought is
/// decoded; both take real time on other threads.
bool downloadOnItsWay() {
    return engine::HttpClient::getInstance()->pendingRequests() > 0 ||
           engine::ImageWorker::getInstance()->pendingJobs() > 0;
}

/// The first node under root, in draw order, for which the test holds.
engine::Node* findNode(engine::Node* root, const std::function<bool(engine::Node*)>& test) {
    if (root == nullptr) return nullptr;
    if (test(root)) return root;
    for (engine::Node* child : root->getChildren()) {
        if (engine::Node* found = findNode(child, test)) return found;
    }
    return nullptr;
}

/// The front-most visible scroll view under a design point.
engine::ScrollView* scrollViewAt(engine::Node* root, const engine::Vec2& point) {
    engine::ScrollView* found = nullptr;
    std::function<void(engine::Node*)> walk = [&](engine::Node* node) {
        if (!node->isVisible()) return;
        auto* view = dynamic_cast<engine::ScrollView*>(node);
        if (view != nullptr && view->getWorldBoundingBox().containsPoint(point)) found = view;
        for (engine::Node* child : node->getChildren()) walk(child);
    };
    if (root != nullptr) walk(root);
    return found;
}

/// The design size at the display's scale (1 at 96 dots per inch, more on a dense screen),
/// made smaller where needed to fit nine tenths of the desktop's usable height.
std::pair<int, int> initialWindowSize() {
    SDL_Rect usable{0, 0, kDesignWidth, kDesignHeight};
    SDL_GetDisplayUsableBounds(0, &usable);
    float dpi = kStandardDpi;
    if (SDL_GetDisplayDPI(0, nullptr, &dpi, nullptr) != 0 || dpi <= 0.0f) dpi = kStandardDpi;
    const float displayScale = std::max(1.0f, dpi / kStandardDpi);
    const float scale = std::min(displayScale, 0.9f * static_cast<float>(usable.h) / kDesignHeight);
    return {static_cast<int>(kDesignWidth * scale), static_cast<int>(kDesignHeight * scale)};
}

// A saved document is looked at once a second: every 60 frames of a headless run.
constexpr int kFramesPerWatch = 60;
// A document's problems shown at most this many lines at a time (all go to standard error).
constexpr int kNoticeLines = 6;

/// The app key of the language's strings file, read the way the game reads it: the first
/// definition of a key stays.
std::string appKey(const std::string& assetsDir, const std::string& language) {
    std::ifstream in(std::filesystem::path(assetsDir) / game::language_files::kStringsFolder /
                     game::language_files::stringsFileName(language));
    std::ostringstream text;
    text << in.rdbuf();
    for (const std::string& entry : game::Localize::split(text.str(), ";")) {
        const std::vector<std::string> parts = game::Localize::split(entry, "=");
        if (parts.size() >= 2 && parts[0] == "app_key") return parts[1];
    }
    return {};
}

/// The path of a file:// address.
std::filesystem::path urlPath(const std::string& url) { return url.substr(std::string_view("file://").size()); }

/// The first lines of a text, with a last line saying how many more there are.
std::string firstLines(const std::string& text, int count) {
    std::istringstream lines(text);
    std::string shown;
    int total = 0;
    for (std::string line; std::getline(lines, line); ++total) {
        if (total < count) shown += (shown.empty() ? "" : "\n") + line;
    }
    if (total > count) shown += "\n(" + std::to_string(total - count) + " more on standard error)";
    return shown;
}

}  // namespace

GameSession::GameSession(Options options) : options_(std::move(options)) {}

GameSession::~GameSession() {
    engine::HttpClient::destroyInstance();
    engine::ImageWorker::destroyInstance();
    engine::TextureCache::getInstance()->dropPreloads();
    engine::Clock::useWallTime();
    engine::Director::resetInstance();
    host_.reset();
    engine::SettingsStore::resetInstance();
}

int GameSession::start() {
    // The HTTP client first: for a document on a server, its library loads on a thread of its
    // own while SDL, the settings, the frame and the first scene are set up, ahead of the
    // document's request. A file:// document is read from the disk and needs no library.
    if (engine::HttpClient::isAllowedUrl(options_.configUrl, false)) {
        engine::HttpClient::getInstance()->loadLibraryAhead();
    }
    const bool windowed = !options_.headless;
    if (!engine::initSdl(false)) return kExitStartFailed;
    if (windowed && !openDisplay()) return kExitBadCommandLine;
    // Headless, every time stamp follows the frames the script runs; in a window, the wall clock.
    windowed ? engine::Clock::useWallTime() : engine::Clock::useVirtualTime();

    std::error_code ignored;
    std::filesystem::create_directories(options_.dataDir, ignored);
    auto* files = engine::FileUtils::getInstance();
    files->setResourceRoot(options_.assetsDir);
    files->setWritablePath(options_.dataDir);
    if (!engine::SettingsStore::getInstance()->open(files->getWritablePath() + kSettingsFile)) {
        engine::log("settings: could not open the database in {}; playing without saving", options_.dataDir);
    }

    if (windowed) {
        auto backend = std::make_unique<engine::SdlAudioBackend>();
        if (backend->isOpen()) engine::AudioEngine::getInstance()->setBackend(std::move(backend));
        const auto [windowWidth, windowHeight] = initialWindowSize();
        context_.reset(
            engine::RenderContext::createWindow("Vornik", kDesignWidth, kDesignHeight, windowWidth, windowHeight));
    } else {
        engine::AudioEngine::getInstance()->setBackend(std::make_unique<engine::RecordingAudioBackend>());
        context_.reset(engine::RenderContext::createOffscreen(kDesignWidth, kDesignHeight));
    }
    if (!context_) {
        engine::log("could not create the {}", windowed ? "window" : "offscreen surface");
        return kExitStartFailed;
    }
    if (windowed) {
        setUpWindow();
        int w = 0, h = 0;
        SDL_GetWindowSize(context_->getWindow(), &w, &h);
        director()->setFrameSize(static_cast<float>(w), static_cast<float>(h));
        // Windowed frames are drawn when something changed; headless ones only when a
        // screenshot is taken.
        director()->setRenderContext(context_.get());
    }

    host::DesktopHost::Options hostOptions;
    hostOptions.headless = options_.headless;
    hostOptions.languageCode = options_.lang;
    hostOptions.videoReady = options_.videoReady;
    hostOptions.hostLogPath = options_.hostLog;
    hostOptions.adsShown = options_.adsShown;
    if (options_.strict) {
        hostOptions.onContentProblems = [this](const std::string& problems) {
            contentProblems_ = problems;
            director()->end();
        };
    }
    host_ = std::make_unique<host::DesktopHost>(game::gameHostCallbacks(), hostOptions);

    game::AppInfo::setConfigBaseUrl(documentBase());
    if (options_.startStage > 0) {
        game::DirectStart::request(options_.startStage, options_.startSection, [this](const std::string& reason) {
            startRefusal_ = reason;
            director()->end();
        });
    }
    app_.applicationDidFinishLaunching();
    lastFrameEnd_ = std::chrono::steady_clock::now();
    return 0;
}

bool GameSession::openDisplay() {
    const char* display = std::getenv("WAYLAND_DISPLAY");
    if (display == nullptr || *display == '\0') display = std::getenv("DISPLAY");
    const std::string name = display != nullptr ? display : "";
    if (!engine::initSdl(true)) {
        std::cerr << "vornik: cannot open the display '" << name << "': " << SDL_GetError()
                  << "; to play without a window use --headless --script FILE" << std::endl;
        return false;
    }
    // Without a usable display SDL falls back to drivers that draw nowhere: an invisible
    // window is no way to play, unless the player asked for that driver.
    const std::string driver = SDL_GetCurrentVideoDriver() != nullptr ? SDL_GetCurrentVideoDriver() : "";
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    const bool invisible = driver == "offscreen" || driver == "dummy";
    if (invisible && (asked == nullptr || driver != asked)) {
        std::cerr << "vornik: cannot open the display '" << name
                  << "' (no window would be seen); to play without a window use --headless --script FILE"
                  << std::endl;
        return false;
    }
    return true;
}

void GameSession::runInteractive() {
    while (isRunning()) runFrame();
}

void GameSession::runFrame() {
    if (watch_) watchDocument();
    if (!options_.headless) {
        runWindowedFrame();
        return;
    }
    if (director()->isAnimating()) director()->mainLoop(kFrameSeconds);
    // Headless frames run as fast as they can, except while a download is on its way: it
    // takes real time, so a script's seconds must not run ahead of it.
    if (downloadOnItsWay()) {
        paceFrame();
    } else {
        lastFrameEnd_ = std::chrono::steady_clock::now();
    }
}

bool GameSession::isRunning() const { return !director()->isEnded(); }

std::string GameSession::documentBase() {
    if (options_.document.empty() && !options_.watch) return options_.configUrl;
    // The game asks for BASE/quilo/<app key>.json, its key from the strings file.
    const std::string name = "quilo/" + appKey(options_.assetsDir, options_.lang) + ".json";
    if (options_.document.empty()) {
        watch_.emplace(urlPath(options_.configUrl) / name);
        return options_.configUrl;
    }
    const std::filesystem::path folder = std::filesystem::path(options_.dataDir) / "document";
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    std::filesystem::create_directories(folder / "quilo", ignored);
    std::error_code linked;
    std::filesystem::create_symlink(options_.document, folder / name, linked);
    if (linked) engine::log("--document: cannot link {} into {}: {}", options_.document, folder.string(), linked.message());
    if (options_.watch) watch_.emplace(options_.document);
    return "file://" + folder.string() + "/";
}

void GameSession::watchDocument() {
    if (options_.headless) {
        if (++framesSinceWatch_ < kFramesPerWatch) return;
        framesSinceWatch_ = 0;
    } else {
        const auto now = std::chrono::steady_clock::now();
        if (now - lastWatch_ < std::chrono::seconds(1)) return;
        lastWatch_ = now;
    }
    const std::optional<std::string> text = watch_->changedText();
    if (!text) return;
    const std::string file = watch_->file().string();
    const vornik::tools::TextCheck check = vornik::tools::checkText(file, *text);
    std::cerr << check.lines;
    eventsSinceDraw_ = true;
    if (check.errors || !game::ContentReload::apply(*text)) {
        engine::log("--watch: {} not taken: it has problems", file);
        host_->getOverlay()->showNotice("The document was not reloaded:\n" + firstLines(check.lines, kNoticeLines), 0.0f);
        return;
    }
    engine::log("--watch: {} reloaded", file);
    host_->getOverlay()->showNotice("Reloaded " + watch_->file().filename().string());
}

void GameSession::tap(float x, float y) {
    eventsSinceDraw_ = true;
    touches_.tap({x, y});
}

void GameSession::drag(float x1, float y1, float x2, float y2, float seconds) {
    eventsSinceDraw_ = true;
    touches_.drag({x1, y1}, {x2, y2}, seconds);
}

void GameSession::pinch(float x, float y, float scale) {
    eventsSinceDraw_ = true;
    touches_.pinch({x, y}, scale);
}

bool GameSession::type(const std::string& text) {
    engine::EditBox* box = engine::EditBox::getEditing();
    if (box == nullptr) return false;
    eventsSinceDraw_ = true;
    box->insertText(text);
    return true;
}

std::string GameSession::mainNodeClass() const {
    engine::Scene* scene = director()->getRunningScene();
    if (scene == nullptr || scene->isTransition() || scene->getChildren().empty()) return {};
    return scene->getChildren().front()->getClassName();
}

bool GameSession::hasVisibleNode(const std::string& className) const {
    auto visibleOfClass = [&](engine::Node* node) {
        return node->getClassName() == className && node->isVisibleInTree();
    };
    return findNode(director()->getRunningScene(), visibleOfClass) != nullptr ||
           findNode(director()->getNotificationNode(), visibleOfClass) != nullptr;
}

bool GameSession::hostConfirm(bool positive) {
    eventsSinceDraw_ = true;
    return host_->replyConfirm(positive);
}

bool GameSession::hostVideo(bool success) {
    eventsSinceDraw_ = true;
    return host_->replyVideo(success);
}

bool GameSession::shot(const std::string& file) {
    const std::filesystem::path parent = std::filesystem::path(file).parent_path();
    std::error_code ignored;
    if (!parent.empty()) std::filesystem::create_directories(parent, ignored);
    if (!options_.headless) return context_->saveScreenshot(file);
    director()->setRenderContext(context_.get());
    director()->drawScene();
    director()->setRenderContext(nullptr);
    const bool saved = context_->saveScreenshot(file);
    // Headless frames are drawn only for screenshots: the renderer's copies of the pictures
    // go with the shot, so that shots do not double the memory the pictures take.
    engine::Texture2D::releaseTexturesFor(context_->getSdlRenderer());
    return saved;
}

std::string GameSession::dump() const {
    // What the host draws over the game is its own tree, after the scene's.
    return engine::dumpTrees(std::vector<engine::Node*>{director()->getRunningScene(), host_->getOverlay()});
}

std::string GameSession::settings() const {
    std::ostringstream out;
    for (const auto& [key, value] : engine::SettingsStore::getInstance()->allEntries()) {
        out << key << '=' << value << '\n';
    }
    return out.str();
}

bool GameSession::pumpWindowEvents() {
    const bool editing = engine::EditBox::getEditing() != nullptr;
    if (editing != textInput_) {
        textInput_ = editing;
        editing ? SDL_StartTextInput() : SDL_StopTextInput();
    }
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        eventsSinceDraw_ = true;
        switch (event.type) {
            case SDL_QUIT:
                return false;
            case SDL_WINDOWEVENT:
                if (event.window.event == SDL_WINDOWEVENT_MINIMIZED) app_.applicationDidEnterBackground();
                if (event.window.event == SDL_WINDOWEVENT_RESTORED) app_.applicationWillEnterForeground();
                if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                    director()->setFrameSize(static_cast<float>(event.window.data1),
                                             static_cast<float>(event.window.data2));
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (event.button.button == SDL_BUTTON_LEFT) {
                    mouseDown_ = true;
                    touches_.down(0, director()->convertFrameToDesign(
                                         {static_cast<float>(event.button.x), static_cast<float>(event.button.y)}));
                }
                break;
            case SDL_MOUSEMOTION:
                if (mouseDown_) {
                    touches_.move(0, director()->convertFrameToDesign(
                                         {static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)}));
                }
                break;
            case SDL_MOUSEBUTTONUP:
                if (event.button.button == SDL_BUTTON_LEFT && mouseDown_) {
                    mouseDown_ = false;
                    touches_.up(0, director()->convertFrameToDesign(
                                       {static_cast<float>(event.button.x), static_cast<float>(event.button.y)}));
                }
                break;
            case SDL_MOUSEWHEEL: {
                int x = 0, y = 0;
                SDL_GetMouseState(&x, &y);
                handleMouseWheel(static_cast<float>(x), static_cast<float>(y), event.wheel.preciseY);
                break;
            }
            case SDL_TEXTINPUT:
                if (engine::EditBox* box = engine::EditBox::getEditing()) box->insertText(event.text.text);
                break;
            case SDL_KEYDOWN:
                handleKey(event.key.keysym);
                break;
            default:
                break;
        }
    }
    return true;
}

void GameSession::setUpWindow() {
    SDL_Window* window = context_->getWindow();
    // Below half the design size the letters of the smallest labels no longer read.
    SDL_SetWindowMinimumSize(window, kDesignWidth / 2, kDesignHeight / 2);
    engine::RefPtr<engine::Image> icon(engine::Image::create());
    if (icon->initWithImageFile(options_.assetsDir + kIconFile)) {
        SDL_SetWindowIcon(window, icon->getSurface());
    } else {
        engine::log("the window icon {} cannot be read", options_.assetsDir + kIconFile);
    }
}

void GameSession::handleKey(const SDL_Keysym& key) {
    if (key.sym == SDLK_F11) {
        toggleFullscreen();
        return;
    }
    engine::EditBox* box = engine::EditBox::getEditing();
    if (box == nullptr) return;
    if (key.sym == SDLK_BACKSPACE) box->deleteBackward();
    if (key.sym == SDLK_RETURN || key.sym == SDLK_KP_ENTER) box->pressReturn();
    if (key.sym == SDLK_v && (key.mod & KMOD_CTRL) != 0 && SDL_HasClipboardText()) {
        char* pasted = SDL_GetClipboardText();
        if (pasted != nullptr) box->insertText(pasted);
        SDL_free(pasted);
    }
}

void GameSession::toggleFullscreen() {
    SDL_Window* window = context_->getWindow();
    const bool fullscreen = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    if (SDL_SetWindowFullscreen(window, fullscreen ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
        engine::log("full screen: {}", SDL_GetError());
    }
}

void GameSession::handleMouseWheel(float frameX, float frameY, float wheelY) {
    if (wheelY == 0.0f) return;
    const engine::Vec2 point = director()->convertFrameToDesign({frameX, frameY});
    engine::ScrollView* view = scrollViewAt(director()->getRunningScene(), point);
    if (view != nullptr) view->zoomAround(point, wheelY > 0.0f ? kWheelZoomStep : 1.0f / kWheelZoomStep);
}

void GameSession::runWindowedFrame() {
    if (!pumpWindowEvents()) {
        director()->end();
        return;
    }
    if (director()->isAnimating()) {
        const bool draw = frameMayChange();
        director()->setRenderContext(draw ? context_.get() : nullptr);
        director()->mainLoop(kFrameSeconds);
        director()->setRenderContext(context_.get());
        if (draw) {
            eventsSinceDraw_ = false;
            drawnScene_ = director()->getRunningScene();
            drawnOverlay_ = director()->getNotificationNode();
        }
    }
    if (!waitForNextFrame()) director()->end();
}

bool GameSession::frameMayChange() const {
    // The game changes what it shows through input, running actions (moves, fades, delayed
    // calls, the host's own cards), nodes updated every frame, work handed over from other
    // threads (downloads) and scene changes; with none of these the last frame still holds.
    engine::Director* game = director();
    return eventsSinceDraw_ || game->getActionManager()->getNumberOfRunningActions() > 0 ||
           game->getScheduler()->hasUpdateTargets() || game->getScheduler()->pendingFunctions() > 0 ||
           game->isInTransition() || game->getTopScene() != drawnScene_ ||
           game->getRunningScene() != drawnScene_ || game->getNotificationNode() != drawnOverlay_;
}

bool GameSession::waitForNextFrame() {
    const auto due = lastFrameEnd_ + kFrameDuration;
    for (auto now = std::chrono::steady_clock::now(); now < due; now = std::chrono::steady_clock::now()) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(due - now);
        if (SDL_WaitEventTimeout(nullptr, static_cast<int>(left.count())) == 1 && !pumpWindowEvents()) return false;
    }
    lastFrameEnd_ = std::chrono::steady_clock::now();
    return true;
}

void GameSession::paceFrame() {
    // The frame waits only while the work is still running: once the worker has handed its
    // result to the game's thread (or finished), the next frame takes it without delay.
    const auto due = lastFrameEnd_ + kFrameDuration;
    while (std::chrono::steady_clock::now() < due && downloadOnItsWay() &&
           director()->getScheduler()->pendingFunctions() == 0) {
        std::this_thread::sleep_for(kPaceCheckInterval);
    }
    lastFrameEnd_ = std::chrono::steady_clock::now();
}

}  // namespace desktop
