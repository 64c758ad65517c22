#pragma once
// The first scene: the splash picture while the remote document is fetched; once it has been
// handled the content is read and the title scene fades in.

#include <string>

#include "engine/scene/Layer.h"

namespace engine {
class Scene;
}

namespace game {

class GameContext;

class Splash : public engine::Layer {
public:
    /// A new scene holding one Splash named "main_layer".
    static engine::Scene* createScene(GameContext& context);
    static Splash* create(GameContext& context);
    /// Shows the picture, empties the cache directory and sends the remote request of the
    /// context's configuration.
    using engine::Layer::init;
    bool init(GameContext& context);
    /// The splash leaves once the title has faded in: the save of the downloaded document is
    /// finished by then, flushed to disk with its validators.
    void onExit() override;

    /// The per-app cache directory: the writable path followed by the app key of the strings.
    static std::string cachePath(GameContext& context);
    /// Removes the cache directory with everything in it and creates it again, empty. An app
    /// key that is not a plain file name would point at the writable path itself (which holds
    /// the content file and the settings) or outside it, so then nothing is removed (logged).
    static void resetCache(GameContext& context);
    /// True for a non-empty name that names one entry inside a directory: no separator, no
    /// zero byte, neither "." nor "..".
    static bool isPlainFileName(const std::string& name);

private:
    /// Runs once the remote document has been handled, whatever the outcome.
    static void onConfigurationLoaded(GameContext& context);

    /// The game the splash starts, which outlives its scenes.
    GameContext* context_ = nullptr;
};

}  // namespace game
