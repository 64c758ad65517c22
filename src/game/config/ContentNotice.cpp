/*
 * Joins the refusal's own line with a sentence chosen by whether a saved copy plays, and hands the
 * host that text and the refusal's checker line as separate arguments.
 */
#include "game/config/ContentNotice.h"

#include <fmt/format.h>

#include "game/platform/NativeManager.h"

namespace game {

void ContentNotice::refusedDownload(NativeManager& host, std::string_view name,
                                    const JsonDocument::Refusal& refusal, bool savedCopyPlays) {
    const std::string notice = fmt::format("The downloaded content was refused:\n{}\n{}", refusal.line(name),
                                           savedCopyPlays ? "The saved copy is playing." : "There is no saved copy to play.");
    host.showContentNotice(notice, refusal.checkerLine(name));
}

}  // namespace game
