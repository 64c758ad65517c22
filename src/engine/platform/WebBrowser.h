#pragma once
// Shows a web page to the player in their web browser: the desktop's opener (xdg-open), or a
// new tab when the game itself runs in a page. Each platform has its own implementation.

#include <string>

namespace engine {

/// Asks the browser to show the address (already checked to be an http or https one); false
/// (logged) when the request could not be handed over.
bool openInWebBrowser(const std::string& url);

}  // namespace engine
