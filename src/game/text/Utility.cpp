#include "game/text/Utility.h"

#include "engine/platform/FileUtils.h"
#include "engine/scene/Label.h"
#include "game/text/Localize.h"

namespace game {

engine::Label* Utility::createCustomLabel(Localize& strings, const std::string& text, float fontSize,
                                          float width, const engine::Color4B& color) {
    const std::string font = strings.getString("font");
    const std::string fontPath = engine::FileUtils::getInstance()->fullPathForFilename(font);
    // An unknown font is passed on as named; the engine then draws with its default font.
    engine::Label* label = engine::Label::createWithTTF(text, fontPath.empty() ? font : fontPath, fontSize);
    if (label == nullptr) return nullptr;
    label->setWidth(width);
    label->setAlignment(engine::TextHAlignment::LEFT, engine::TextVAlignment::TOP);
    label->setTextColor(color);
    return label;
}

}  // namespace game
