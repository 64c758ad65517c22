#pragma once
// What the game's side asks of the page it runs in (implemented in JavaScript, in
// PageBridge.cpp and page.js). All of it runs on the page's main thread.

#include <string>
#include <utility>

namespace web {

/// The largest CSS size with the design's aspect that fits the page's window.
std::pair<int, int> fittedCanvasSize(int designWidth, int designHeight);
/// Shows the page's text field over the keyword box (CSS pixels of the canvas) and focuses it,
/// so that the keyboard and the input method type into it.
void showTextField(float x, float y, float width, float height);
void hideTextField();
/// The page's language: its `lang` parameter, or the browser's preferred one ("ja", "en-US";
/// "en" when it names none).
std::string browserLanguage();

}  // namespace web
