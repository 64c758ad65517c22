#include "game/play/QuiloScrollView.h"

namespace game {

QuiloScrollView* QuiloScrollView::create() { return engine::createNode<QuiloScrollView>(); }

void QuiloScrollView::setSwallowsTouches(bool swallow) { setSwallowTouches(swallow); }

}  // namespace game
