/*
 * Makes the labels the host's overlays use, all in one font and centred, and cuts long texts for
 * notices. The two factories differ in dumps and in wrapping: only makeOverlayLabel() can wrap.
 */
#include "host/OverlayStyle.h"

#include "engine/scene/Label.h"

namespace host {

namespace {

class TitleLabel : public engine::Label {
public:
    bool isDumped() const override { return false; }
};

bool initOverlayLabel(engine::Label& label, const std::string& text, float fontSize, const engine::Color4B& color) {
    if (!label.initWithTTF(text, VORNIK_HOST_FONT, fontSize, engine::Size(), engine::TextHAlignment::CENTER,
                           engine::TextVAlignment::TOP)) {
        return false;
    }
    label.setTextColor(color);
    return true;
}

}  // namespace

engine::Label* makeOverlayLabel(const std::string& text, float fontSize, const engine::Color4B& color,
                                float wrapWidth) {
    engine::Label* label = engine::Label::createWithTTF(text, VORNIK_HOST_FONT, fontSize, engine::Size(),
                                                        engine::TextHAlignment::CENTER);
    if (label == nullptr) return nullptr;
    label->setTextColor(color);
    if (wrapWidth > 0.0f) label->setWidth(wrapWidth);
    return label;
}

engine::Label* makeTitleLabel(const std::string& text, float fontSize, const engine::Color4B& color) {
    auto* label = new TitleLabel();
    if (!initOverlayLabel(*label, text, fontSize, color)) {
        delete label;
        // Until autorelease() is called the label belongs to this function, so a failed setup
        // deletes it directly. Afterwards the caller must not delete it.
        return nullptr;
    }
    label->autorelease();
    return label;
}

std::string shortenedForNotice(const std::string& text) {
    constexpr size_t kLongest = 80;
    if (text.size() <= kLongest) return text;
    // The limit counts bytes, not characters. With 30 characters of three bytes each, byte 80 lies
    // inside the 27th, so the cut moves back to 78 and keeps 26 whole characters.
    size_t end = kLongest;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return text.substr(0, end) + "…";
}

}  // namespace host
