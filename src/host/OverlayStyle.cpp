#include "host/OverlayStyle.h"

#include "engine/scene/Label.h"

namespace host {

engine::Label* makeOverlayLabel(const std::string& text, float fontSize, const engine::Color4B& color,
                                float wrapWidth) {
    engine::Label* label = engine::Label::createWithTTF(text, VORNIK_HOST_FONT, fontSize, engine::Size(),
                                                        engine::TextHAlignment::CENTER);
    if (label == nullptr) return nullptr;
    label->setTextColor(color);
    if (wrapWidth > 0.0f) label->setWidth(wrapWidth);
    return label;
}

}  // namespace host
