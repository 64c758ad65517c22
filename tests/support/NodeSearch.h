#pragma once
// Searches of a node's subtree by what a player sees of it: the picture a node was made from,
// the text a label shows, and where a node stands on the screen.

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/scene/Button.h"
#include "engine/scene/Label.h"
#include "engine/scene/Node.h"

namespace vornik::test {

/// Every node under root (root included) that satisfies the predicate, in draw order;
/// engine-internal helpers (a button's own picture) are left out, as in a tree dump.
inline std::vector<engine::Node*> findAll(engine::Node* root, const std::function<bool(engine::Node*)>& matches) {
    std::vector<engine::Node*> found;
    std::function<void(engine::Node*)> walk = [&](engine::Node* node) {
        if (!node->isDumped()) return;
        if (matches(node)) found.push_back(node);
        for (engine::Node* child : node->getChildren()) walk(child);
    };
    walk(root);
    return found;
}

/// The one node made from the image, named in full ("image/result/clear/bg.png"); nullptr
/// when there is none, and a failure when there are several.
inline engine::Node* findByImage(engine::Node* root, const std::string& image) {
    const auto found = findAll(root, [&](engine::Node* node) { return node->getDescriptionImage() == image; });
    EXPECT_LE(found.size(), 1u) << image;
    return found.empty() ? nullptr : found.front();
}

inline engine::Button* findButton(engine::Node* root, const std::string& image) {
    return dynamic_cast<engine::Button*>(findByImage(root, image));
}

/// The labels under root showing the text.
inline std::vector<engine::Node*> findText(engine::Node* root, const std::string& text) {
    return findAll(root, [&](engine::Node* node) {
        return dynamic_cast<engine::Label*>(node) != nullptr && node->getDescriptionText() == text;
    });
}

/// Every label under root, in draw order (a popup's title before its body).
inline std::vector<engine::Label*> findLabels(engine::Node* root) {
    std::vector<engine::Label*> labels;
    for (engine::Node* node : findAll(root, [](engine::Node* n) { return dynamic_cast<engine::Label*>(n) != nullptr; }))
        labels.push_back(static_cast<engine::Label*>(node));
    return labels;
}

/// The one label under root (a page of text); nullptr when there is none, and a failure when
/// there are several.
inline engine::Label* onlyLabel(engine::Node* root) {
    const std::vector<engine::Label*> labels = findLabels(root);
    EXPECT_LE(labels.size(), 1u);
    return labels.empty() ? nullptr : labels.front();
}

/// The first node of the kind in the node's subtree (the node itself included) whose image
/// name contains the text, whatever the language folder ("result/retry/btn_again.png");
/// nullptr when there is none.
template <class Kind = engine::Node>
Kind* withImage(engine::Node* root, const std::string& image) {
    if (root == nullptr) return nullptr;
    auto* node = dynamic_cast<Kind*>(root);
    if (node && root->getDescriptionImage().find(image) != std::string::npos) return node;
    for (engine::Node* child : root->getChildren()) {
        if (auto* found = withImage<Kind>(child, image)) return found;
    }
    return nullptr;
}

/// Every node of the kind under root whose image name contains the text, in draw order (the
/// boxes of a row, left to right as they were added).
template <class Kind = engine::Node>
std::vector<Kind*> allWithImage(engine::Node* root, const std::string& image) {
    std::vector<Kind*> found;
    if (root == nullptr) return found;
    for (engine::Node* node : findAll(root, [&](engine::Node* n) {
             return dynamic_cast<Kind*>(n) != nullptr && n->getDescriptionImage().find(image) != std::string::npos;
         }))
        found.push_back(static_cast<Kind*>(node));
    return found;
}

/// The one button under root whose image name contains the text ("result/retry/btn_again.png");
/// nullptr when there is none, and a failure when there are several.
inline engine::Button* buttonWithImage(engine::Node* root, const std::string& image) {
    const auto found = allWithImage<engine::Button>(root, image);
    EXPECT_LE(found.size(), 1u) << image;
    return found.empty() ? nullptr : found.front();
}

/// Centre of the node in world space.
inline engine::Vec2 worldCentre(const engine::Node* node) {
    const engine::Rect box = node->getWorldBoundingBox();
    return engine::Vec2(box.getMidX(), box.getMidY());
}

}  // namespace vornik::test
