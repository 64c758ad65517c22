#pragma once
// How the parts of a screen or popup stand to each other on the screen: inside a panel, in
// reading order without overlapping, centred where the design centres them. The exact look is
// pinned by the reference pictures (ReferencePicture.h); these relations say what must hold
// whatever the pictures' sizes.

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/scene/Node.h"

namespace vornik::test {

namespace layout_detail {

/// Points of slack for positions computed in floats.
constexpr float kSlack = 0.5f;

inline std::string describe(const engine::Node* node) {
    if (node == nullptr) return "(no node)";
    const engine::Rect box = node->getWorldBoundingBox();
    std::ostringstream out;
    out << node->getClassName();
    if (!node->getDescriptionImage().empty()) out << " " << node->getDescriptionImage();
    if (!node->getDescriptionText().empty()) out << " \"" << node->getDescriptionText() << "\"";
    out << " [" << box.getMinX() << ".." << box.getMaxX() << " x " << box.getMinY() << ".." << box.getMaxY() << "]";
    return out.str();
}

inline bool allThere(const std::vector<const engine::Node*>& nodes, ::testing::AssertionResult& missing) {
    for (const engine::Node* node : nodes) {
        if (node == nullptr) {
            missing = ::testing::AssertionFailure() << "a node to compare is missing";
            return false;
        }
    }
    return true;
}

}  // namespace layout_detail

/// The node's box lies within the outer node's box.
inline ::testing::AssertionResult liesInside(const engine::Node* inner, const engine::Node* outer) {
    using namespace layout_detail;
    auto missing = ::testing::AssertionSuccess();
    if (!allThere({inner, outer}, missing)) return missing;
    const engine::Rect in = inner->getWorldBoundingBox();
    const engine::Rect out = outer->getWorldBoundingBox();
    if (in.getMinX() >= out.getMinX() - kSlack && in.getMaxX() <= out.getMaxX() + kSlack &&
        in.getMinY() >= out.getMinY() - kSlack && in.getMaxY() <= out.getMaxY() + kSlack) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << describe(inner) << " reaches out of " << describe(outer);
}

/// The nodes stand left to right in the order given, none overlapping the next.
inline ::testing::AssertionResult leftToRight(const std::vector<const engine::Node*>& nodes) {
    using namespace layout_detail;
    auto missing = ::testing::AssertionSuccess();
    if (!allThere(nodes, missing)) return missing;
    for (size_t i = 1; i < nodes.size(); ++i) {
        if (nodes[i - 1]->getWorldBoundingBox().getMaxX() > nodes[i]->getWorldBoundingBox().getMinX() + kSlack) {
            return ::testing::AssertionFailure() << describe(nodes[i - 1]) << " is not left of " << describe(nodes[i]);
        }
    }
    return ::testing::AssertionSuccess();
}

/// The nodes stand top to bottom in the order given, none overlapping the next.
inline ::testing::AssertionResult topToBottom(const std::vector<const engine::Node*>& nodes) {
    using namespace layout_detail;
    auto missing = ::testing::AssertionSuccess();
    if (!allThere(nodes, missing)) return missing;
    for (size_t i = 1; i < nodes.size(); ++i) {
        if (nodes[i - 1]->getWorldBoundingBox().getMinY() < nodes[i]->getWorldBoundingBox().getMaxY() - kSlack) {
            return ::testing::AssertionFailure() << describe(nodes[i - 1]) << " is not above " << describe(nodes[i]);
        }
    }
    return ::testing::AssertionSuccess();
}

/// The nodes' centres lie on one horizontal line.
inline ::testing::AssertionResult onOneLine(const std::vector<const engine::Node*>& nodes) {
    using namespace layout_detail;
    auto missing = ::testing::AssertionSuccess();
    if (!allThere(nodes, missing)) return missing;
    for (const engine::Node* node : nodes) {
        if (std::abs(node->getWorldBoundingBox().getMidY() - nodes.front()->getWorldBoundingBox().getMidY()) > kSlack) {
            return ::testing::AssertionFailure() << describe(node) << " is not on the line of " << describe(nodes.front());
        }
    }
    return ::testing::AssertionSuccess();
}

/// The node is centred left to right on the other (its panel, or the screen's popup layer).
inline ::testing::AssertionResult centredAcross(const engine::Node* node, const engine::Node* on) {
    using namespace layout_detail;
    auto missing = ::testing::AssertionSuccess();
    if (!allThere({node, on}, missing)) return missing;
    if (std::abs(node->getWorldBoundingBox().getMidX() - on->getWorldBoundingBox().getMidX()) <= kSlack) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << describe(node) << " is not centred across " << describe(on);
}

/// The node is centred on the other both ways.
inline ::testing::AssertionResult centredOn(const engine::Node* node, const engine::Node* on) {
    using namespace layout_detail;
    auto across = centredAcross(node, on);
    if (!across) return across;
    if (std::abs(node->getWorldBoundingBox().getMidY() - on->getWorldBoundingBox().getMidY()) <= kSlack) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << describe(node) << " is not centred on " << describe(on);
}

}  // namespace vornik::test
