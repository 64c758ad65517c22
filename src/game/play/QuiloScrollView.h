#pragma once
// The illustration's viewport: the engine's zoomable scroll view, with a switch that lets
// the illustration's own touch listener see the touches the view claims.

#include "engine/scene/ScrollView.h"

namespace game {

class QuiloScrollView : public engine::ScrollView {
public:
    /// A scroll view set up like the engine's; nullptr when it cannot be initialised.
    static QuiloScrollView* create();
    /// Whether the view's own touch listener swallows the touches it claims.
    void setSwallowsTouches(bool swallow);
};

}  // namespace game
