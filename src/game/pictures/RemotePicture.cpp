/*
 * Brings pictures from a server into the scene. fetch checks the address and sends the request;
 * its callback hands the body to the image worker, and the decoded image goes into the texture
 * cache before a sprite reaches the caller. Since the node that asked may be gone by then, it is
 * held weakly and looked at again just before the sprite is made. fromCacheFile is the shortcut
 * for a picture that an earlier fetch left on disk.
 */
#include "game/pictures/RemotePicture.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/Image.h"
#include "engine/platform/ImageWorker.h"
#include "engine/platform/Texture2D.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

namespace game {

namespace {

/// Alive, and in a scene that is still to come, running or under a pushed one.
bool canStillShow(const engine::WeakRef<engine::Node>& owner) {
    // A destroyed owner gives null here, which must be ruled out before its scene is asked for.
    engine::Node* node = owner.get();
    return node != nullptr && engine::Director::getInstance()->holdsScene(node->getScene());
}

}  // namespace

// The match is loose: "pictures/http_cat.png" counts as remote as well, and it is fetch that turns
// such a name away.
bool RemotePicture::isRemoteName(const std::string& name) { return name.find("http") != std::string::npos; }

engine::Sprite* RemotePicture::fromCacheFile(const std::string& cacheFile) {
    if (cacheFile.empty() || !engine::FileUtils::getInstance()->isFileExist(cacheFile)) return nullptr;
    engine::Sprite* sprite = engine::Sprite::create(cacheFile);
    if (sprite == nullptr) engine::log("cached picture {} cannot be read; fetching it again", cacheFile);
    return sprite;
}

void RemotePicture::fetch(engine::Node* owner, const std::string& url, const std::string& cacheFile,
                          std::function<void(engine::Sprite*)> shown) {
    if (!engine::HttpClient::isAllowedUrl(url, false)) {
        engine::log("picture {} is not an http or https address; not fetched", engine::escapedForLog(url));
        return;
    }
    auto onDecoded = [owner = engine::WeakRef<engine::Node>(owner), url,
                      shown = std::move(shown)](engine::RefPtr<engine::Image> image) {
        if (!image) return;  // refused or undecodable, logged by the decoder
        // Cached under its address whether or not it is shown, as a later download would be.
        engine::Texture2D* texture = engine::TextureCache::getInstance()->addImage(image.get(), url);
        if (texture == nullptr || !canStillShow(owner) || !shown) return;
        shown(engine::Sprite::createWithTexture(texture));
    };
    engine::HttpRequest request;
    request.url = url;
    request.maxBodyBytes = kMaxBytes;
    // The lambda is mutable so that onDecoded can really be moved out of it; the callback is
    // therefore good for one response only.
    request.callback = [url, cacheFile, onDecoded = std::move(onDecoded)](const engine::HttpResponse& response) mutable {
        if (!response.succeeded) {
            engine::log("picture download failed: {} ({})", engine::escapedForLog(url), engine::escapedForLog(response.error));
            return;
        }
        std::vector<char> body(response.body.begin(), response.body.end());
        engine::ImageWorker::getInstance()->decodeDownloaded(std::move(body), cacheFile, std::move(onDecoded));
    };
    engine::HttpClient::getInstance()->send(std::move(request));
}

}  // namespace game
