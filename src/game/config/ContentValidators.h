#pragma once
// The ETag and Last-Modified of the response that produced the saved content file, kept in a
// file of their own beside it with the size and CRC-32 of the bytes they describe. The next
// launch asks the server whether those bytes are still current; validators whose size and
// checksum do not match the content file (a crash between the two writes, a file put there by
// hand) are ignored, so a validator is never sent for a file it does not describe. Only sane
// validators are kept: an ETag of visible characters in its quoted form, short enough for any
// server's header limits, and a Last-Modified that is an HTTP date not in the future; anything
// else would be sent at every start and could make the server refuse every request.

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/platform/HttpClient.h"

namespace game {

class ContentValidators {
public:
    ContentValidators() = delete;

    /// Longest ETag kept, quotes and weakness mark included.
    static constexpr size_t kMaxEtagBytes = 256;
    /// How far a Last-Modified may lie ahead of this device's clock (their clocks differ).
    static constexpr long kClockSkewSeconds = 3600;

    /// Beside the content file, named after it: "data.json" keeps them in "data-validators.json"
    /// (a name that no temporary of the content file's replace can start like).
    static std::string pathFor(const std::string& contentPath);
    /// The validators stored for exactly these content bytes; empty when there is no content,
    /// none are stored, their file is unreadable or they were stored for other bytes. A stored
    /// validator that is not sane is left out.
    static engine::HttpValidators load(const std::string& contentPath, std::string_view content);
    /// What stored validators describe: the size and CRC-32 of the content's bytes.
    struct Fingerprint {
        std::uint64_t size = 0;
        std::uint32_t crc32 = 0;
    };
    static Fingerprint fingerprintOf(std::string_view content);

    /// Stores the sane validators of the content just saved at the path; when the response
    /// had none, removes any stored before.
    static void save(const std::string& contentPath, std::string_view content,
                     const engine::HttpValidators& validators);
    /// The same for the content file as it is on disk, read again only when there are
    /// validators to keep (safe on any thread). A file that cannot be read keeps none.
    static void save(const std::string& contentPath, const engine::HttpValidators& validators);
    /// Removes the validators stored beside the content file: the next request is plain.
    static void forget(const std::string& contentPath);
    /// The validators as they may be kept and sent: each one that is not sane becomes "".
    static engine::HttpValidators sane(const engine::HttpValidators& validators);
};

}  // namespace game
