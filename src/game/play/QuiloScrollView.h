#pragma once
// The illustration's viewport: the engine's zoomable scroll view, with a switch that lets
// touches it claims go on to the scene below, and a watcher that sees every touch through the
// view's own listener (the illustration takes its taps from there).

#include <functional>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/ScrollView.h"

namespace game {

class QuiloScrollView : public engine::ScrollView {
public:
    /// A scroll view set up like the engine's; nullptr when it cannot be initialised.
    static QuiloScrollView* create();
    /// Whether the view's own touch listener swallows the touches it claims.
    void setSwallowsTouches(bool swallow);
    /// Shows every touch that begins to `began`, which claims it by returning true, whether
    /// or not the view pans or zooms with it; `ended` sees the end of each touch it claimed.
    void watchTouches(std::function<bool(engine::Touch*)> began, std::function<void(engine::Touch*)> ended);
    void onExit() override;

private:
    /// Forgets the touch; true when the watcher had claimed it.
    bool forgetWatched(const engine::Touch* touch);

    std::vector<engine::RefPtr<engine::Touch>> watched_;
};

}  // namespace game
