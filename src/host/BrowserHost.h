#pragma once
// The host activity of the browser build: the desktop host's ads, interstitials, videos and
// modals, drawn by the same overlay (so the tree dumps are the same), web addresses shown in
// a new tab of the browser, and texts copied through the browser's clipboard, which SDL's
// does not reach.

#include "host/DesktopHost.h"

namespace host {

class BrowserHost : public DesktopHost {
public:
    using DesktopHost::DesktopHost;

protected:
    void copyToClipboard(const std::string& text) override;
};

}  // namespace host
