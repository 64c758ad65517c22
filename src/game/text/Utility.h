#pragma once

#include <string>

#include "engine/core/Types.h"

namespace engine {
class Label;
}

namespace game {

class Localize;

class Utility {
public:
    Utility() = delete;
    /// A label in the strings file's "font", wrapped to the width, left and top aligned.
    static engine::Label* createCustomLabel(Localize& strings, const std::string& text, float fontSize,
                                            float width, const engine::Color4B& color);
};

}  // namespace game
