#pragma once
// Scene changes shared by every scene of the game: each one is one fade through black, however
// it was reached, and a scene that has asked for a change asks for no other.

namespace engine {
class Node;
class Scene;
}

namespace game {

/// Length of the fade of an ordinary scene change.
inline constexpr float kSceneFadeSeconds = 0.5f;

/// Removes the top scene. When the stack is then empty the application ends; otherwise the
/// new top scene comes back through a fade of the given length. A scene below that was itself
/// brought in by a fade that never ran comes back bare, in this one fade.
void popSceneWithTransition(float seconds);
/// Pushes the scene over the running one through a fade of the given length (null: nothing).
void pushSceneWithTransition(engine::Scene* scene, float seconds = kSceneFadeSeconds);
/// Replaces the running scene through a fade of the given length (null: nothing).
void replaceSceneWithTransition(engine::Scene* scene, float seconds = kSceneFadeSeconds);
/// Makes the scene the only one on the stack, through a fade from the running scene (null:
/// nothing). The title and stage selection are reached this way: each is a screen the player
/// comes to once, so no way round the game leaves a second one below.
void showAsOnlyScene(engine::Scene* scene, float seconds = kSceneFadeSeconds);

/// Whether the node's scene is the top of the stack: the one on screen, or the one a fade is
/// bringing in. A scene that has asked for a change is no longer on top, so every further
/// touch of the same frame on its way out finds it gone and changes nothing.
bool isOnTop(const engine::Node* node);

}  // namespace game
