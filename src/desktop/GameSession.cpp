#include "desktop/GameSession.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <cctype>
#include <iostream>
#include <limits>
#include <optional>
#include <sstream>
#include <thread>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Scheduler.h"
#include "engine/event/EventDispatcher.h"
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
#include "desktop/KeyboardAndWheel.h"
#include "desktop/MouseFinger.h"
#include "desktop/ScriptQueries.h"
#include "desktop/StopSignals.h"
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
constexpr float kStandardDpi = 96.0f;
// The window's icon, among the staged assets.
constexpr const char* kIconFile = "image/icon.png";
// The window as the player left it, kept in the save.
constexpr const char* kWindowWidthKey = "WindowWidth";
constexpr const char* kWindowHeightKey = "WindowHeight";
constexpr const char* kWindowXKey = "WindowX";
constexpr const char* kWindowYKey = "WindowY";
constexpr const char* kWindowFullscreenKey = "WindowFullscreen";
// The position is kept only when it was read from a window; an unknown one stays unset.
constexpr int kNoPosition = std::numeric_limits<int>::min();

engine::Director* director() { return engine::Director::getInstance(); }

/// The first node under root, in draw order, for which the test holds.
/// Whether SDL can find something to play sound on. Asked first, because trying the sound
/// library on a machine with none fills the log with the library's own complaints. A driver
/// the player names is always tried.
bool soundDeviceReachable() {
    if (const char* driver = std::getenv("SDL_AUDIODRIVER"); driver != nullptr && *driver != '\0') return true;
    if (const char* server = std::getenv("PULSE_SERVER"); server != nullptr && *server != '\0') return true;
    std::error_code error;
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime != nullptr && *runtime != '\0') {
        for (const char* socket : {"pulse/native", "pipewire-0"}) {
            if (std::filesystem::exists(std::filesystem::path(runtime) / socket, error)) return true;
        }
    }
    for (const auto& entry : std::filesystem::directory_iterator("/dev/snd", error)) {
        if (entry.path().filename().string().starts_with("pcmC")) return true;
    }
    return false;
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
    rememberWindow();
    engine::HttpClient::destroyInstance();
    engine::ImageWorker::destroyInstance();
    engine::TextureCache::getInstance()->dropPreloads();
    engine::Clock::useWallTime();
    engine::Director::resetInstance();
    game_.reset();
    host_.reset();
    engine::SettingsStore::resetInstance();
}

int GameSession::start() {
    engine::setLogLevel(options_.logLevel);
    const bool windowed = !options_.headless;
    engine::logVerbose("vornik: {}, assets {}, save {}, language {}, content from {}", windowed ? "windowed" : "headless",
                       options_.assetsDir, options_.dataDir, options_.lang, options_.configUrl);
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
        engine::log("settings: could not open the database in {}; progress is kept in memory until it can be",
                    options_.dataDir);
    }

    if (windowed) {
        if (soundDeviceReachable()) {
            auto backend = std::make_unique<engine::SdlAudioBackend>();
            if (backend->isOpen()) engine::AudioEngine::getInstance()->setBackend(std::move(backend));
        } else {
            engine::log("sound: no sound device (no sound server and no /dev/snd); playing without sound");
        }
        const auto [windowWidth, windowHeight] = windowSizeToOpen();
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

    game_->appInfo().setConfigBaseUrl(documentBase());
    if (options_.startStage > 0) {
        game_->directStart().request(options_.startStage, options_.startSection, [this](const std::string& reason) {
            startRefusal_ = reason;
            director()->end();
        });
    }
    app_.applicationDidFinishLaunching();
    if (windowed) {
        // The game's own name, in the language it speaks (its strings are found once launched).
        const std::string title = game_->localize().getString("app_name");
        if (!title.empty()) SDL_SetWindowTitle(context_->getWindow(), title.c_str());
    }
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
    host_->getOverlay()->keepAdTagsClearOf(director()->getRunningScene());
    keepSettings();
    if (watch_) watchDocument();
    if (!options_.headless) {
        runWindowedFrame();
        return;
    }
    if (director()->isAnimating()) director()->mainLoop(kFrameSeconds);
    // Headless frames run as fast as they can, except while a download is on its way: it
    // takes real time, so a script's seconds must not run ahead of it.
    if (ScriptQueries::downloadOnItsWay()) {
        paceFrame();
    } else {
        lastFrameEnd_ = std::chrono::steady_clock::now();
    }
}

bool GameSession::isRunning() const { return !director()->isEnded() && StopSignals::received() == 0; }

int GameSession::stopSignal() const { return StopSignals::received(); }

void GameSession::keepSettings() {
    engine::SettingsStore* store = engine::SettingsStore::getInstance();
    store->retryPendingWrites();
    for (const std::string& notice : store->takeNotices()) host_->getOverlay()->showNotice(notice);
}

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
    director()->requestRedraw();
    if (check.errors || !game::ContentReload::apply(*game_, *text)) {
        engine::log("--watch: {} not taken: it has problems", file);
        host_->getOverlay()->showNotice("The document was not reloaded:\n" + firstLines(check.lines, kNoticeLines), 0.0f);
        return;
    }
    engine::log("--watch: {} reloaded", file);
    host_->getOverlay()->showNotice("Reloaded " + watch_->file().filename().string());
}

void GameSession::tap(float x, float y) {
    director()->requestRedraw();
    touches_.tap({x, y});
}

void GameSession::drag(float x1, float y1, float x2, float y2, float seconds) {
    director()->requestRedraw();
    touches_.drag({x1, y1}, {x2, y2}, seconds);
}

void GameSession::pinch(float x, float y, float scale) {
    director()->requestRedraw();
    touches_.pinch({x, y}, scale);
}

bool GameSession::type(const std::string& text) {
    engine::EditBox* box = engine::EditBox::getEditing();
    if (box == nullptr) return false;
    director()->requestRedraw();
    box->insertText(text);
    return true;
}

std::string GameSession::mainNodeClass() const {
    return desktop::ScriptQueries::mainNodeClass();
}

bool GameSession::hasVisibleNode(const std::string& className) const {
    return desktop::ScriptQueries::hasVisibleNode(className);
}

bool GameSession::hostConfirm(bool positive) {
    director()->requestRedraw();
    return host_->replyConfirm(positive);
}

bool GameSession::hostVideo(bool success) {
    director()->requestRedraw();
    return host_->replyVideo(success);
}

bool GameSession::shot(const std::string& file) {
    host_->getOverlay()->keepAdTagsClearOf(director()->getRunningScene());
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
    host_->getOverlay()->keepAdTagsClearOf(director()->getRunningScene());
    return engine::dumpTrees(std::vector<engine::Node*>{director()->getRunningScene(), host_->getOverlay()});
}

std::string GameSession::settings() const {
    return desktop::ScriptQueries::settings();
}

bool GameSession::pumpWindowEvents() {
    engine::EditBox* box = engine::EditBox::getEditing();
    const bool editing = box != nullptr;
    if (editing != textInput_) {
        textInput_ = editing;
        if (editing) {
            // The input method's candidate window opens under the box being typed in.
            const engine::Rect area = box->getWorldBoundingBox();
            const engine::Vec2 topLeft = director()->convertDesignToFrame({area.getMinX(), area.getMaxY()});
            const engine::Vec2 bottomRight = director()->convertDesignToFrame({area.getMaxX(), area.getMinY()});
            SDL_Rect rect{static_cast<int>(topLeft.x), static_cast<int>(topLeft.y),
                          static_cast<int>(bottomRight.x - topLeft.x), static_cast<int>(bottomRight.y - topLeft.y)};
            SDL_SetTextInputRect(&rect);
            SDL_StartTextInput();
        } else {
            SDL_StopTextInput();
        }
    }
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        director()->requestRedraw();
        if (mouse_.take(event)) continue;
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
            case SDL_MOUSEWHEEL: {
                int x = 0, y = 0;
                SDL_GetMouseState(&x, &y);
                handleMouseWheel(static_cast<float>(x), static_cast<float>(y), event.wheel.preciseY);
                break;
            }
            case SDL_TEXTINPUT:
                if (engine::EditBox* box = engine::EditBox::getEditing()) box->insertText(event.text.text);
                break;
            case SDL_TEXTEDITING:
                // What the input method is composing, shown in the box until it is typed.
                if (engine::EditBox* box = engine::EditBox::getEditing()) box->setComposition(event.edit.text);
                break;
            case SDL_KEYDOWN:
                handleKey(event.key.keysym.sym, event.key.keysym.mod, event.key.repeat != 0);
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
    restoreWindowPlace();
    engine::RefPtr<engine::Image> icon(engine::Image::create());
    if (icon->initWithImageFile(options_.assetsDir + kIconFile)) {
        SDL_SetWindowIcon(window, icon->getSurface());
    } else {
        engine::log("the window icon {} cannot be read", options_.assetsDir + kIconFile);
    }
}

void GameSession::handleKey(int sym, unsigned modifiers, bool repeat) {
    director()->requestRedraw();
    const bool ctrl = (modifiers & KMOD_CTRL) != 0;
    if (ctrl && sym == SDLK_q) {
        director()->end();
        return;
    }
    if (sym == SDLK_F11) {
        if (!options_.headless) toggleFullscreen();
        return;
    }
    KeyboardAndWheel::press(*host_, sym, modifiers, repeat);
}

bool GameSession::key(const std::string& name) {
    int sym = 0;
    unsigned modifiers = 0;
    if (!KeyboardAndWheel::parseKeyName(name, sym, modifiers)) return false;
    if (options_.headless) {
        handleKey(sym, modifiers, false);
        return true;
    }
    // In a window the key takes the way the keyboard's keys take: the window's event queue,
    // read at the next frame.
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.windowID = SDL_GetWindowID(context_->getWindow());
    event.key.state = SDL_PRESSED;
    event.key.keysym.sym = sym;
    event.key.keysym.scancode = SDL_GetScancodeFromKey(sym);
    event.key.keysym.mod = static_cast<Uint16>(modifiers);
    return SDL_PushEvent(&event) == 1;
}

void GameSession::wheel(float x, float y, float dy) {
    director()->requestRedraw();
    KeyboardAndWheel::turn({x, y}, dy);
}

void GameSession::toggleFullscreen() { setFullscreen(!isFullscreen()); }

bool GameSession::isFullscreen() const {
    return coversDisplay_ || (SDL_GetWindowFlags(context_->getWindow()) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

namespace {

/// Whether a window manager frames the window. Without one, asking X for full screen does
/// nothing (no one handles the request), and a framed window has no frame extents.
bool windowManagerFrames(SDL_Window* window) {
    if ((SDL_GetWindowFlags(window) & SDL_WINDOW_BORDERLESS) != 0) return true;
    int top = 0, left = 0, bottom = 0, right = 0;
    if (SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right) != 0) return true;  // cannot tell
    return top + left + bottom + right > 0;
}

}  // namespace

void GameSession::setFullscreen(bool fullscreen) {
    SDL_Window* window = context_->getWindow();
    if (fullscreen == isFullscreen()) return;
    if (fullscreen) {
        // Where the window goes back to when full screen ends; read before it covers the display.
        SDL_GetWindowPosition(window, &windowedPlace_.x, &windowedPlace_.y);
        SDL_GetWindowSize(window, &windowedPlace_.w, &windowedPlace_.h);
    }
    if (coversDisplay_ || (fullscreen && !windowManagerFrames(window))) {
        coverDisplay(fullscreen);
        return;
    }
    // The desktop's own mode: no mode switch, the display's size.
    if (SDL_SetWindowFullscreen(window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        engine::log("full screen: {}", SDL_GetError());
        return;
    }
    engine::logVerbose("window: full screen {}", fullscreen ? "on" : "off");
}

void GameSession::coverDisplay(bool cover) {
    // With no window manager the window itself is made as large as its display, without a
    // frame, and put back where it was afterwards.
    SDL_Window* window = context_->getWindow();
    SDL_Rect display{0, 0, 0, 0};
    if (cover && SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window)), &display) != 0) {
        engine::log("full screen: {}", SDL_GetError());
        return;
    }
    const SDL_Rect place = cover ? display : windowedPlace_;
    SDL_SetWindowBordered(window, cover ? SDL_FALSE : SDL_TRUE);
    SDL_SetWindowPosition(window, place.x, place.y);
    SDL_SetWindowSize(window, place.w, place.h);
    coversDisplay_ = cover;
    engine::logVerbose("window: full screen {} without a window manager ({}x{})", cover ? "on" : "off", place.w,
                       place.h);
}

std::pair<int, int> GameSession::windowSizeToOpen() const {
    if (options_.windowWidth > 0) return {options_.windowWidth, options_.windowHeight};
    const auto* save = engine::SettingsStore::getInstance();
    const int width = save->getIntegerForKey(kWindowWidthKey, 0);
    const int height = save->getIntegerForKey(kWindowHeightKey, 0);
    if (width >= kDesignWidth / 2 && height >= kDesignHeight / 2) return {width, height};
    return initialWindowSize();
}

void GameSession::restoreWindowPlace() {
    SDL_Window* window = context_->getWindow();
    const auto* save = engine::SettingsStore::getInstance();
    const SDL_Point place{save->getIntegerForKey(kWindowXKey, kNoPosition), save->getIntegerForKey(kWindowYKey, kNoPosition)};
    // A place on a display that is no longer there would open the window out of sight.
    bool onADisplay = false;
    for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
        SDL_Rect bounds;
        if (SDL_GetDisplayBounds(i, &bounds) == 0 && SDL_PointInRect(&place, &bounds)) onADisplay = true;
    }
    if (onADisplay) SDL_SetWindowPosition(window, place.x, place.y);
    SDL_GetWindowPosition(window, &windowedPlace_.x, &windowedPlace_.y);
    SDL_GetWindowSize(window, &windowedPlace_.w, &windowedPlace_.h);
    setFullscreen(options_.fullscreen.value_or(save->getBoolForKey(kWindowFullscreenKey, false)));
}

void GameSession::rememberWindow() {
    if (options_.headless || !context_ || context_->getWindow() == nullptr) return;
    const bool fullscreen = isFullscreen();
    // A full-screen window is remembered by the place it had before, where it returns to.
    SDL_Rect place = windowedPlace_;
    if (!fullscreen) {
        SDL_GetWindowPosition(context_->getWindow(), &place.x, &place.y);
        SDL_GetWindowSize(context_->getWindow(), &place.w, &place.h);
    }
    auto* save = engine::SettingsStore::getInstance();
    save->setIntegerForKey(kWindowWidthKey, place.w);
    save->setIntegerForKey(kWindowHeightKey, place.h);
    save->setIntegerForKey(kWindowXKey, place.x);
    save->setIntegerForKey(kWindowYKey, place.y);
    save->setBoolForKey(kWindowFullscreenKey, fullscreen);
}

void GameSession::handleMouseWheel(float frameX, float frameY, float wheelY) {
    KeyboardAndWheel::turn(director()->convertFrameToDesign({frameX, frameY}), wheelY);
}

void GameSession::runWindowedFrame() {
    if (!pumpWindowEvents()) {
        director()->end();
        return;
    }
    // The director draws the frame only when it may differ from the last one drawn.
    if (director()->isAnimating()) director()->mainLoop(kFrameSeconds);
    if (!waitForNextFrame()) director()->end();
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
    while (std::chrono::steady_clock::now() < due && ScriptQueries::downloadOnItsWay() &&
           director()->getScheduler()->pendingFunctions() == 0) {
        std::this_thread::sleep_for(kPaceCheckInterval);
    }
    lastFrameEnd_ = std::chrono::steady_clock::now();
}

}  // namespace desktop
