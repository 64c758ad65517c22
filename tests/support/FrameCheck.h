#pragma once
// Whether a node shows on the frame: the director's frame drawn with and without it.

#include <gtest/gtest.h>

#include "engine/render/RenderContext.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"

namespace vornik::test {

/// Whether the node shows on the frame the director draws into the render context: the pixel
/// at the centre of its box is another colour when the same frame is drawn without the node.
inline ::testing::AssertionResult showsOnFrame(const engine::RenderContext& context, engine::Node* node) {
    if (node == nullptr) return ::testing::AssertionFailure() << "no node";
    const engine::Rect box = node->getWorldBoundingBox();
    const int x = static_cast<int>(box.getMidX());
    const int y = static_cast<int>(box.getMidY());
    engine::Director* director = engine::Director::getInstance();
    director->drawScene();
    const engine::Color4B with = context.readPixel(x, y);
    const bool wasVisible = node->isVisible();
    node->setVisible(false);
    director->drawScene();
    const engine::Color4B without = context.readPixel(x, y);
    node->setVisible(wasVisible);
    director->drawScene();
    if (with != without) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << node->getClassName() << " " << node->getDescriptionImage() << " at (" << x
                                         << ", " << y << ") leaves the pixel as it is";
}

}  // namespace vornik::test
