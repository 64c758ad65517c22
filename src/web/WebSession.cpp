#include "web/WebSession.h"

#include <SDL.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <sstream>
#include <thread>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Scheduler.h"
#include "engine/platform/AudioEngine.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/HttpClient.h"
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
#include "desktop/KeyboardAndWheel.h"
#include "desktop/MouseFinger.h"
#include "desktop/ScriptQueries.h"
#include "game/app/HostCallbacks.h"
#include "game/app/Splash.h"
#include "game/config/AppInfo.h"
#include "host/BrowserHost.h"
#include "host/HostOverlay.h"
#include "web/PageBridge.h"

namespace web {

namespace {

constexpr float kFrameSeconds = 1.0f / 60.0f;
// A page that was in the background, or a very slow frame, moves the game on by this much at most.
constexpr double kLongestFrameSeconds = 0.1;
constexpr int kDesignWidth = 640;
constexpr int kDesignHeight = 1136;
constexpr const char* kSettingsFile = "settings.sqlite";

constexpr std::chrono::steady_clock::duration kFrameDuration =
    std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(1.0 / 60.0));
// How often a paced script frame looks whether the work it waits for is done.
constexpr std::chrono::microseconds kPaceCheckInterval{500};

engine::Director* director() { return engine::Director::getInstance(); }

}  // namespace

WebSession::WebSession(Options options) : options_(std::move(options)) {}

WebSession::~WebSession() {
    engine::HttpClient::destroyInstance();
    engine::ImageWorker::destroyInstance();
    engine::TextureCache::getInstance()->dropPreloads();
    engine::Director::resetInstance();
    game_.reset();
    host_.reset();
    engine::SettingsStore::resetInstance();
}

bool WebSession::start() {
    // SDL listens for keys on the canvas only, so that the page's text field gets its keys untouched.
    SDL_SetHint(SDL_HINT_EMSCRIPTEN_KEYBOARD_ELEMENT, "#canvas");
    if (!engine::initSdl(true)) return false;
    options_.scripted ? engine::Clock::useVirtualTime() : engine::Clock::useWallTime();
    // The page's input field takes all typing (and the input method's compositions); SDL's
    // own text events would type every key a second time.
    SDL_EventState(SDL_TEXTINPUT, SDL_DISABLE);

    std::error_code ignored;
    std::filesystem::create_directories(options_.dataDir, ignored);
    auto* files = engine::FileUtils::getInstance();
    files->setResourceRoot(options_.assetsDir);
    files->setWritablePath(options_.dataDir);
    if (!engine::SettingsStore::getInstance()->open(files->getWritablePath() + kSettingsFile)) {
        engine::log("settings: could not open the database in {}; playing without saving", options_.dataDir);
    }

    if (options_.scripted) {
        engine::AudioEngine::getInstance()->setBackend(std::make_unique<engine::RecordingAudioBackend>());
    } else {
        // The browser keeps the sound suspended until the player's first tap or key, when SDL
        // resumes it.
        auto backend = std::make_unique<engine::SdlAudioBackend>();
        if (backend->isOpen()) engine::AudioEngine::getInstance()->setBackend(std::move(backend));
    }
    const auto [cssWidth, cssHeight] = fittedCanvasSize(kDesignWidth, kDesignHeight);
    context_.reset(engine::RenderContext::createWindow("Vornik", kDesignWidth, kDesignHeight, cssWidth, cssHeight));
    if (!context_) {
        engine::log("could not create the canvas");
        return false;
    }
    resize(cssWidth, cssHeight);
    director()->setRenderContext(context_.get());

    host::BrowserHost::Options hostOptions;
    hostOptions.headless = options_.scripted;
    hostOptions.languageCode = options_.languageCode;
    host_ = std::make_unique<host::BrowserHost>(game::gameHostCallbacks(), hostOptions);

    game_->appInfo().setConfigBaseUrl(options_.configUrl);
    app_.applicationDidFinishLaunching();
    return true;
}

void WebSession::resize(int cssWidth, int cssHeight) {
    if (!context_ || cssWidth <= 0 || cssHeight <= 0) return;
    // SDL gives the canvas the CSS size times the screen's pixel ratio in pixels; frames are
    // drawn at those pixels, while touches arrive in CSS pixels.
    SDL_SetWindowSize(context_->getWindow(), cssWidth, cssHeight);
    context_->fitContentScaleToWindow();
    director()->setFrameSize(static_cast<float>(cssWidth), static_cast<float>(cssHeight));
    director()->requestRedraw();
    changedSinceDraw_ = true;
}

void WebSession::setPageVisible(bool visible) {
    if (visible == visible_) return;
    visible_ = visible;
    visible ? app_.applicationWillEnterForeground() : app_.applicationDidEnterBackground();
}

void WebSession::pageFrame(double secondsSinceLast) {
    pumpEvents();
    syncTextField();
    keepAdTagsClear();
    if (options_.scripted) {
        // Game time belongs to the script; the page only shows where it stands.
        if (changedSinceDraw_) draw();
        return;
    }
    if (!director()->isAnimating()) return;
    const double seconds = std::clamp(secondsSinceLast, 0.0, kLongestFrameSeconds);
    director()->mainLoop(static_cast<float>(seconds));
    changedSinceDraw_ = false;
}

void WebSession::draw() {
    director()->drawScene();
    changedSinceDraw_ = false;
}

void WebSession::pumpEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        changedSinceDraw_ = true;
        if (mouse_.take(event)) continue;
        switch (event.type) {
            case SDL_MOUSEWHEEL: {
                int x = 0, y = 0;
                SDL_GetMouseState(&x, &y);
                desktop::KeyboardAndWheel::turn(
                    director()->convertFrameToDesign({static_cast<float>(x), static_cast<float>(y)}), event.wheel.preciseY);
                break;
            }
            case SDL_KEYDOWN:
                desktop::KeyboardAndWheel::press(*host_, event.key.keysym.sym, event.key.keysym.mod, event.key.repeat != 0);
                break;
            default:
                break;
        }
    }
}

void WebSession::syncTextField() {
    engine::EditBox* box = engine::EditBox::getEditing();
    const bool editing = box != nullptr;
    if (editing == editing_) return;
    editing_ = editing;
    if (!editing) {
        hideTextField();
        return;
    }
    // The field lies over the box, in the page's pixels.
    const engine::Rect area = box->getWorldBoundingBox();
    const engine::Vec2 topLeft = director()->convertDesignToFrame({area.getMinX(), area.getMaxY()});
    const engine::Vec2 bottomRight = director()->convertDesignToFrame({area.getMaxX(), area.getMinY()});
    showTextField(topLeft.x, topLeft.y, bottomRight.x - topLeft.x, bottomRight.y - topLeft.y);
}

void WebSession::insertText(const std::string& text) {
    if (engine::EditBox* box = engine::EditBox::getEditing()) box->insertText(text);
    changedSinceDraw_ = true;
}

void WebSession::deleteBackward() {
    if (engine::EditBox* box = engine::EditBox::getEditing()) box->deleteBackward();
    changedSinceDraw_ = true;
}

void WebSession::pressReturn() {
    if (engine::EditBox* box = engine::EditBox::getEditing()) box->pressReturn();
    changedSinceDraw_ = true;
}

void WebSession::trimPictureCache() const {
    PictureCacheQuota(game::Splash::cachePath(*game_), options_.pictureCacheBytes).trim();
}

bool WebSession::runScriptLine(const std::string& line, std::string& output, std::string& reason) {
    std::ostringstream out;
    std::ostringstream err;
    desktop::ScriptRunner runner(*this, out, err);
    bool quit = false;
    const bool done = runner.runLine(line, reason, quit);
    changedSinceDraw_ = true;
    output = out.str();
    if (done) output += "ok\n";
    return done;
}

void WebSession::runFrame() {
    keepAdTagsClear();
    if (director()->isAnimating()) {
        director()->setRenderContext(nullptr);
        director()->mainLoop(kFrameSeconds);
        director()->setRenderContext(context_.get());
    }
    // Script frames run as fast as they can, except while a download is on its way: it takes
    // real time, so a script's seconds must not run ahead of it.
    if (desktop::ScriptQueries::downloadOnItsWay()) {
        paceFrame();
    } else {
        lastFrameEnd_ = std::chrono::steady_clock::now();
    }
}

void WebSession::paceFrame() {
    // Waits only while the work is still running: once a worker has handed its result to the
    // game's thread, the next frame takes it without delay.
    const auto due = lastFrameEnd_ + kFrameDuration;
    while (std::chrono::steady_clock::now() < due && desktop::ScriptQueries::downloadOnItsWay() &&
           director()->getScheduler()->pendingFunctions() == 0) {
        std::this_thread::sleep_for(kPaceCheckInterval);
    }
    lastFrameEnd_ = std::chrono::steady_clock::now();
}

void WebSession::keepAdTagsClear() const {
    host_->getOverlay()->keepAdTagsClearOf(director()->getRunningScene());
}

bool WebSession::isRunning() const { return !director()->isEnded(); }

void WebSession::tap(float x, float y) { touches_.tap({x, y}); }

void WebSession::drag(float x1, float y1, float x2, float y2, float seconds) {
    touches_.drag({x1, y1}, {x2, y2}, seconds);
}

void WebSession::pinch(float x, float y, float scale) { touches_.pinch({x, y}, scale); }

bool WebSession::key(const std::string& name) {
    int sym = 0;
    unsigned modifiers = 0;
    if (!desktop::KeyboardAndWheel::parseKeyName(name, sym, modifiers)) return false;
    desktop::KeyboardAndWheel::press(*host_, sym, modifiers, false);
    return true;
}

void WebSession::wheel(float x, float y, float dy) { desktop::KeyboardAndWheel::turn({x, y}, dy); }

bool WebSession::type(const std::string& text) {
    engine::EditBox* box = engine::EditBox::getEditing();
    if (box == nullptr) return false;
    box->insertText(text);
    return true;
}

std::string WebSession::mainNodeClass() const {
    return desktop::ScriptQueries::mainNodeClass();
}

bool WebSession::hasVisibleNode(const std::string& className) const {
    return desktop::ScriptQueries::hasVisibleNode(className);
}

bool WebSession::hostConfirm(bool positive) { return host_->replyConfirm(positive); }

bool WebSession::hostVideo(bool success) { return host_->replyVideo(success); }

bool WebSession::shot(const std::string& file) {
    keepAdTagsClear();
    // A shot has the design's pixels on any screen, drawn at one pixel a point as the
    // desktop's are; the canvas is drawn again at its own scale next.
    const bool saved = context_->saveDesignScreenshot(file, [] { director()->drawScene(); });
    director()->requestRedraw();
    changedSinceDraw_ = true;
    return saved;
}

std::string WebSession::dump() const {
    keepAdTagsClear();
    return engine::dumpTrees(std::vector<engine::Node*>{director()->getRunningScene(), host_->getOverlay()});
}

std::string WebSession::settings() const {
    return desktop::ScriptQueries::settings();
}

}  // namespace web
