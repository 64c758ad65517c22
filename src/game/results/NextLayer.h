#pragma once
// The popup after a cleared section: the answer picture and text, with share, list and next.

#include <functional>
#include <string>

#include "engine/scene/Layer.h"
#include "game/content/StageManager.h"

namespace engine {
class Sprite;
}

namespace game {

class GameContext;

class NextLayer : public engine::Layer {
public:
    using engine::Layer::init;
    /// An autoreleased popup for the section just solved, or nullptr when it cannot be built.
    /// An answer picture from a server is kept in cacheFile ("": not kept).
    static NextLayer* create(GameContext& context, const StageManager::SectionData& section,
                             const std::string& cacheFile);
    explicit NextLayer(GameContext& context) : context_(context) {}
    bool init(const StageManager::SectionData& section, const std::string& cacheFile);

    /// Fetches the picture at an http or https URL (RemotePicture::fetch). On success it is
    /// cached in the texture cache under the URL and written to cacheFile; `loaded` receives
    /// a sprite of it only while this popup is still in a scene that stays. Other schemes
    /// are not fetched.
    void illustDownload(const std::string& url, const std::string& cacheFile,
                        std::function<void(engine::Sprite*)> loaded);

    /// Share released; the popup stays.
    std::function<void()> onShare;
    /// Next released; the popup then removes itself.
    std::function<void()> onNext;
    /// List released; the popup stays (the opener leaves the scene).
    std::function<void()> onList;

private:
    void addAnswerPicture(engine::Sprite* background, const StageManager::SectionData& section,
                          const std::string& cacheFile);
    void addAnswerText(engine::Sprite* background, const std::string& answer);
    void addButtons(engine::Sprite* background);
    GameContext& context_;
};

}  // namespace game
