#include "play/QuiloScrollView.h"

QuiloScrollView* QuiloScrollView::create() { return engine::createNode<QuiloScrollView>(); }

void QuiloScrollView::setSwallowsTouches(bool swallow) { setSwallowTouches(swallow); }
