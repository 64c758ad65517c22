#pragma once
// Pictures that the content names by a server address: the illustration of a picture riddle
// and the answer picture of the next popup. One way for all of them: the address is fetched
// (http and https only, size-capped), checked, decoded and written to its cache file off the
// main thread, and shown as a sprite on the node that asked for it while that node can still
// show it.

#include <cstddef>
#include <functional>
#include <string>

namespace engine {
class Node;
class Sprite;
}  // namespace engine

namespace game {

class RemotePicture {
public:
    /// Largest picture body accepted from a server.
    static constexpr size_t kMaxBytes = 16u * 1024u * 1024u;

    /// True when the content's picture name counts as a server address: it mentions "http"
    /// anywhere (only http and https addresses are ever fetched).
    static bool isRemoteName(const std::string& name);
    /// A sprite of the picture cached at the path by an earlier download, or nullptr when
    /// there is none or it cannot be read.
    static engine::Sprite* fromCacheFile(const std::string& cacheFile);
    /// Fetches the picture at an http or https URL for `owner`. A picture that passes the size
    /// check is written to cacheFile (when not empty) and put in the texture cache under the
    /// URL; `shown` then receives a sprite of it if `owner` still exists and its scene is on
    /// the director's stack — also before that scene has entered, never once it is leaving.
    /// Other schemes, failed downloads and refused pictures end with a log line and no call.
    static void fetch(engine::Node* owner, const std::string& url, const std::string& cacheFile,
                      std::function<void(engine::Sprite*)> shown);
};

}  // namespace game
