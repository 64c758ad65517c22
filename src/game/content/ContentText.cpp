#include "game/content/ContentText.h"

#include <utility>

namespace game {

ContentText::ContentText(std::string text) {
    auto owned = std::make_shared<const std::string>(std::move(text));
    text_ = *owned;
    storage_ = std::move(owned);
}

}  // namespace game
