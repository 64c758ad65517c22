/*
 * Answers questions about the running game by reading the engine's shared instances at the moment
 * of the call, changing nothing.
 */
#include "desktop/ScriptQueries.h"

#include <functional>
#include <sstream>

#include "engine/platform/HttpClient.h"
#include "engine/platform/ImageWorker.h"
#include "engine/platform/SettingsStore.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

namespace desktop {

namespace {

// Depth-first search that tests a node before its children and returns the first match; a null
// root gives null, so callers may pass a scene that does not exist yet.
engine::Node* findNode(engine::Node* root, const std::function<bool(engine::Node*)>& test) {
    if (root == nullptr) return nullptr;
    if (test(root)) return root;
    for (engine::Node* child : root->getChildren()) {
        if (engine::Node* found = findNode(child, test)) return found;
    }
    return nullptr;
}

}  // namespace

std::string ScriptQueries::mainNodeClass() {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    // During a transition the running scene is the transition itself, so no class is reported
    // until it is over.
    if (scene == nullptr || scene->isTransition() || scene->getChildren().empty()) return {};
    return scene->getChildren().front()->getClassName();
}

bool ScriptQueries::hasVisibleNode(const std::string& className) {
    engine::Director* director = engine::Director::getInstance();
    auto visibleOfClass = [&](engine::Node* node) {
        return node->getClassName() == className && node->isVisibleInTree();
    };
    // The notification node is searched separately, since it is a root of its own beside the
    // running scene.
    return findNode(director->getRunningScene(), visibleOfClass) != nullptr ||
           findNode(director->getNotificationNode(), visibleOfClass) != nullptr;
}

std::string ScriptQueries::settings() {
    std::ostringstream out;
    for (const auto& [key, value] : engine::SettingsStore::getInstance()->allEntries()) {
        out << key << '=' << value << '\n';
    }
    return out.str();
}

bool ScriptQueries::downloadOnItsWay() {
    return engine::HttpClient::getInstance()->pendingRequests() > 0 ||
           engine::ImageWorker::getInstance()->pendingJobs() > 0;
}

}  // namespace desktop
