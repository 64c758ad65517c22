#pragma once
// The rectangle-ad rules of HostAdScreen applied to what a vornik run leaves behind: its host
// log, replayed frame by frame, and its `dump` output, whose popups are the owners and whose
// host overlay shows what is drawn.

#include <string>
#include <vector>

namespace vornik::test {

/// Replays the host log's lines; after the calls of every frame at most one rectangle is on
/// screen and never together with the footer banner. The first broken rule as
/// "frame N: ...", or "" when all hold.
std::string checkHostLogAds(const std::vector<std::string>& lines);

/// Compares a `dump` with the rectangles its host overlay shows: only the front-most popup
/// that owns a place has a rectangle, and the banner is not drawn over it. A dump taken
/// during a scene transition is not checked. The broken rule, or "".
std::string checkDumpAds(const std::string& dump);

}  // namespace vornik::test
