#pragma once
// The host activity of the desktop build. Windowed, it draws ads, interstitials and its
// modals above the game and answers from a host thread, as a phone would; headless, the
// same modals are drawn and the script answers them. Every call and callback goes to the
// host log. Its Five plugin is the SDK stand-in, whose ads it draws.

#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Ref.h"
#include "host/HostInterface.h"

namespace host {

class HostOverlay;

class DesktopHost : public Host {
public:
    struct Options {
        bool headless = true;
        /// What getLanguageCode answers.
        std::string languageCode = "en";
        /// What isReadyVideo answers.
        bool videoReady = true;
        /// The host log file ("" for none).
        std::string hostLogPath;
        /// Length of the windowed reward video.
        float videoSeconds = 5.0f;
        /// Whether rectangle ads, the footer banner and Five ads are drawn (the calls are
        /// logged either way).
        bool adsShown = true;
        /// Told the content checker's lines when the game says its content document has
        /// problems (a refused download), after the notice is shown.
        std::function<void(const std::string& problems)> onContentProblems;
    };

    /// Registers every host method, opens the host log, puts the overlay above the scenes
    /// (the director's notification node) and becomes the current host while alive.
    DesktopHost(HostCallbacks callbacks, Options options);
    ~DesktopHost() override;
    DesktopHost(const DesktopHost&) = delete;
    DesktopHost& operator=(const DesktopHost&) = delete;

    /// Answers the pending confirmation (the script's "host confirm yes|no"); false when none is pending.
    bool replyConfirm(bool positive);
    /// Ends the pending reward video (the script's "host video ok|fail"); false when none is pending.
    bool replyVideo(bool success);

    /// A key as the host's modals read it.
    enum class Key { Escape, Enter, Yes, No, Other };
    /// A key pressed while one of the host's modals is in front, front-most first: a
    /// confirmation takes Y and Enter as its positive answer, N and Escape as its negative
    /// one; a reward video is skipped with Escape; an interstitial closes with Escape or
    /// Enter. True when a modal is shown: nothing under it sees the key.
    bool pressKey(Key key);
    bool isConfirmPending() const;
    bool isVideoPending() const;

    HostOverlay* getOverlay() const { return overlay_.get(); }

    /// Whether openURL hands the address to the desktop's opener: web addresses only, since
    /// the address comes from the remote document.
    static bool isOpenableUrl(const std::string& url);

protected:
    /// Every call goes to the host log.
    void onCall(const MethodSpec& method, const std::vector<HostValue>& args) override;
    /// Hands a web address (openURL) to the desktop's opener; headless, only a notice.
    virtual void openUrl(const std::string& url);
    /// Copies a text (copyToClipBoard) to SDL's clipboard; headless, only a notice.
    virtual void copyToClipboard(const std::string& text);
    const Options& options() const { return options_; }

private:
    void registerMethods();
    void showRectangle(int place, float offset, bool adGeneration);
    void share(const std::string& text);
    void showConfirm(const std::string& message, const std::string& positive, const std::string& negative);
    void showVideo();
    /// Logs the callback and calls it: at once headless, from a host thread windowed.
    void answer(const char* name, void (*callback)());
    void syncFiveAds();

    HostCallbacks callbacks_;
    Options options_;
    engine::RefPtr<HostOverlay> overlay_;
    std::vector<std::thread> hostThreads_;
};

}  // namespace host
