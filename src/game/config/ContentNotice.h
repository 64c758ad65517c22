#pragma once
// Says on the screen, through the host, that a content document was not taken and what plays
// instead: without it the earlier stages play on and nobody knows why the new ones are not there.

#include <string>
#include <string_view>

#include "game/content/JsonDocument.h"

namespace game {

class NativeManager;

class ContentNotice {
public:
    ContentNotice() = delete;

    /// The downloaded document, named `name` in the lines, was refused for that reason; the
    /// saved copy plays when there is one. The host shows it.
    static void refusedDownload(NativeManager& host, std::string_view name,
                                const JsonDocument::Refusal& refusal, bool savedCopyPlays);
};

}  // namespace game
