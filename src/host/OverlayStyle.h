#pragma once
// Colours, sizes and the label factories shared by the desktop host's overlays.

#include <string>

#include "engine/core/Types.h"

namespace engine {
class Label;
}

namespace host {

inline constexpr float kTitleFontSize = 30.0f;
inline constexpr float kTextFontSize = 26.0f;
inline constexpr float kButtonFontSize = 28.0f;

inline constexpr engine::Color4B kAdMobColor{66, 133, 244, 230};
inline constexpr engine::Color4B kAdGenerationColor{52, 168, 83, 230};
inline constexpr engine::Color4B kFiveColor{251, 140, 0, 230};
inline constexpr engine::Color4B kBannerColor{90, 90, 90, 230};
inline constexpr engine::Color4B kBackdropColor{0, 0, 0, 170};
inline constexpr engine::Color4B kCardColor{245, 245, 245, 255};
inline constexpr engine::Color4B kPositiveColor{30, 136, 229, 255};
inline constexpr engine::Color4B kNegativeColor{120, 120, 120, 255};
inline constexpr engine::Color4B kNoticeColor{33, 33, 33, 220};

/// A centred label in the host's font; nullptr when it cannot be made.
engine::Label* makeOverlayLabel(const std::string& text, float fontSize,
                                const engine::Color4B& color = engine::Color4B::WHITE, float wrapWidth = 0.0f);
/// The same, for the title of a box or button that shows the text as its own in dumps: the
/// label itself is left out of them.
engine::Label* makeTitleLabel(const std::string& text, float fontSize,
                              const engine::Color4B& color = engine::Color4B::WHITE);

/// The text cut to a length a one-line notice can show, at a character boundary, with "…"
/// where it was cut.
std::string shortenedForNotice(const std::string& text);

}  // namespace host
