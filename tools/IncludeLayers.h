// Reads the includes of the source tree and checks the two rules the code's shape rests on:
// the layers include only downwards (engine <- host <- game <- desktop), the game including
// of the host only its interface (not a concrete host nor the ad SDK stand-in), and the game's
// folders include each other without a cycle, so they read in one downward order.
#pragma once

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace vornik::tools {

/// One quoted include of a source file under the source root.
struct Include {
    std::string file;      // the including file, relative to the source root
    int line = 0;          // its line, from 1
    std::string included;  // the included file, relative to the source root
};

/// The quoted includes of every .h and .cpp file under the root, in path and line order.
/// An include is taken relative to the including file's folder when that file exists there,
/// else relative to the root; includes that name neither (system and library headers) are left out.
std::vector<Include> readIncludes(const std::filesystem::path& sourceRoot);

/// A layer including one above it, or the game including a concrete host or the Five
/// stand-in: "FILE:LINE includes <file>: <the rule>".
std::vector<std::string> layerViolations(const std::vector<Include>& includes);

/// Each include cycle among the folders of game/, as "include cycle among game's folders:
/// a -> b -> a (FILE:LINE includes ...; ...)", one line per group of folders that reach
/// each other.
std::vector<std::string> folderCycles(const std::vector<Include>& includes);

/// The game's folders by level, lowest first: a folder's level is one above the highest level
/// among the folders it includes. Empty when the folders have a cycle.
std::vector<std::vector<std::string>> folderLevels(const std::vector<Include>& includes);

/// The include_check command: `include_check SOURCE_ROOT`. Prints each problem to `err` and
/// returns 1; with none, prints the game folders' levels to `out` and returns 0; 2 for a bad
/// command line or a root that is not a folder.
int runIncludeCheck(int argc, const char* const* argv, std::ostream& out, std::ostream& err);

}  // namespace vornik::tools
