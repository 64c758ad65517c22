/*
 * Turns the quoted includes under a source root into a flat list of file-to-file edges and tests
 * that list in two ways. The layer rule looks at one include at a time, by the first folder of
 * both paths. The cycle rule folds the list into a graph of the folders under game, finds groups
 * that reach each other and shows a shortest loop for each. The command runs both tests over one
 * list and asks for folder levels only when neither reports anything, since levels exist only
 * without a cycle.
 */
#include "IncludeLayers.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <deque>
#include <fstream>
#include <functional>
#include <optional>
#include <ostream>
#include <regex>

namespace vornik::tools {

namespace fs = std::filesystem;

namespace {

// The layers from the bottom: each may include its own and the ones below it.
// The page (web) sits on the desktop shell, whose script runner it shares.
const std::vector<std::string> kLayers = {"engine", "host", "game", "desktop", "web"};
// Must match an entry of kLayers exactly, because layerViolations compares it with the name found
// by rank.
constexpr const char* kGameLayer = "game";
constexpr const char* kHostLayer = "host";
// What the game may include of the host: the interface the host_api library offers. The
// hosts themselves (desktop, recording) and the Five stand-in are wired in by the executables.
const std::vector<std::string> kHostInterface = {"host/HostInterface.h", "host/HostMethods.h", "host/FivePlugin.h"};

// Compares whole path strings, so it relies on resolve having normalised the path: any spelling
// other than the one in kHostInterface counts as concrete.
bool isConcreteHost(const std::string& path) {
    return fs::path(path).begin()->string() == kHostLayer &&
           std::find(kHostInterface.begin(), kHostInterface.end(), path) == kHostInterface.end();
}

// The rank is the index in kLayers, so a larger number is a higher layer: "game/play/Play.h" gives
// 2. A path whose first folder is no layer has no rank, and layerViolations passes over it.
std::optional<size_t> layerRank(const std::string& path) {
    const std::string first = fs::path(path).begin()->string();
    const auto found = std::find(kLayers.begin(), kLayers.end(), first);
    if (found == kLayers.end()) return std::nullopt;
    return static_cast<size_t>(found - kLayers.begin());
}

// "play" for "game/play/Play.h"; nothing for a path outside a folder of the game.
std::optional<std::string> gameFolder(const std::string& path) {
    const fs::path p(path);
    auto part = p.begin();
    if (part == p.end() || *part != kGameLayer) return std::nullopt;
    // A file directly in game, such as "game/Main.h", has no part after its own name and so no
    // folder. Deeper files count for the folder just below game.
    if (++part == p.end() || std::next(part) == p.end()) return std::nullopt;
    return part->string();
}

bool isSource(const fs::path& path) { return path.extension() == ".h" || path.extension() == ".cpp"; }

// The folder beside the including file is tried first. The second try asks only that the first
// part of the path is a folder under the root, not that the file exists, so an include of an
// absent file in a known folder is still recorded.
std::optional<std::string> resolve(const fs::path& root, const fs::path& file, const std::string& written) {
    const fs::path besideFile = file.parent_path() / written;
    if (fs::is_regular_file(besideFile)) return fs::relative(besideFile, root).lexically_normal().string();
    const fs::path fromRoot = fs::path(written).lexically_normal();
    if (fromRoot.empty() || !fs::is_directory(root / *fromRoot.begin())) return std::nullopt;
    return fromRoot.string();
}

std::string describe(const Include& include) {
    return fmt::format("{}:{} includes {}", include.file, include.line, include.included);
}

// Folder -> folder it includes -> the first include that does it.
using FolderGraph = std::map<std::string, std::map<std::string, Include>>;

FolderGraph gameFolderGraph(const std::vector<Include>& includes) {
    FolderGraph graph;
    for (const Include& include : includes) {
        const auto from = gameFolder(include.file);
        if (!from) continue;
        graph[*from];  // every folder with a file is a node, included or not
        const auto to = gameFolder(include.included);
        // Includes within one folder make no edge, so no node points to itself. try_emplace keeps
        // the earliest include as the example shown in messages.
        if (to && *to != *from) graph[*from].try_emplace(*to, include);
    }
    // Gives a node to folders that are only included, so that graph.at on a target cannot throw
    // later. It walks a copy because the loop adds to the graph.
    for (const auto& [from, targets] : FolderGraph(graph)) {
        for (const auto& target : targets) graph[target.first];
    }
    return graph;
}

// Groups of folders that reach each other (Tarjan's strongly connected components).
std::vector<std::vector<std::string>> reachingGroups(const FolderGraph& graph) {
    // index holds the order of first visits, lowLink the smallest index found reachable through
    // folders still on the stack. With a -> b, b -> a and b -> c, a and b get 0 and 1, and b's
    // lowLink drops to 0; c gets 2 and closes a group alone, then a closes {a, b}.
    std::map<std::string, int> index, lowLink;
    std::vector<std::string> stack;
    std::set<std::string> onStack;
    std::vector<std::vector<std::string>> groups;
    int next = 0;
    std::function<void(const std::string&)> visit = [&](const std::string& folder) {
        index[folder] = lowLink[folder] = next++;
        stack.push_back(folder);
        onStack.insert(folder);
        for (const auto& [target, include] : graph.at(folder)) {
            if (!index.count(target)) {
                visit(target);
                lowLink[folder] = std::min(lowLink[folder], lowLink[target]);
            } else if (onStack.count(target)) {
                // A visited target that has left the stack belongs to a finished group and must
                // not lower the link, or separate groups would merge.
                lowLink[folder] = std::min(lowLink[folder], index[target]);
            }
        }
        // Only the first visited folder of a group keeps its own index as lowLink; everything
        // above it on the stack is its group.
        if (lowLink[folder] != index[folder]) return;
        std::vector<std::string> group;
        std::string member;
        do {
            member = stack.back();
            stack.pop_back();
            onStack.erase(member);
            group.push_back(member);
        } while (member != folder);
        // shortestCycle starts from the first name, so sorting makes the reported cycle
        // independent of the visiting order.
        std::sort(group.begin(), group.end());
        groups.push_back(group);
    };
    for (const auto& node : graph) {
        if (!index.count(node.first)) visit(node.first);
    }
    return groups;
}

// The shortest way from the group's first folder back to itself, inside the group.
std::vector<std::string> shortestCycle(const FolderGraph& graph, const std::vector<std::string>& group) {
    const std::set<std::string> members(group.begin(), group.end());
    const std::string& start = group.front();
    // The start is left out at first, so that reaching it again closes the cycle. Breadth-first
    // order makes the first return the shortest: with a -> b, b -> c, c -> a and b -> a, the
    // result is a, b, a.
    std::map<std::string, std::string> cameFrom;
    std::deque<std::string> queue = {start};
    while (!queue.empty()) {
        const std::string folder = queue.front();
        queue.pop_front();
        for (const auto& [target, include] : graph.at(folder)) {
            if (!members.count(target) || cameFrom.count(target)) continue;
            cameFrom[target] = folder;
            if (target == start) {
                std::vector<std::string> path = {start};
                // Follows the links backwards from the start, hence the reverse below.
                for (std::string step = cameFrom[start]; step != start; step = cameFrom[step]) path.push_back(step);
                path.push_back(start);
                std::reverse(path.begin(), path.end());
                return path;
            }
            queue.push_back(target);
        }
    }
    return {};  // unreachable for a group of two or more
}

}  // namespace

std::vector<Include> readIncludes(const fs::path& sourceRoot) {
    const fs::path root = fs::weakly_canonical(sourceRoot);
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (entry.is_regular_file() && isSource(entry.path())) files.push_back(entry.path());
    }
    // Directory iteration has no fixed order; sorting keeps the output and each edge's example
    // include stable.
    std::sort(files.begin(), files.end());

    // The backslash before the last quote keeps the parenthesis and quote from ending the raw
    // string early. Angle-bracket includes and lines that begin with // do not match.
    static const std::regex includeLine(R"(^\s*#\s*include\s*"([^"]+)\")");
    std::vector<Include> includes;
    for (const fs::path& file : files) {
        std::ifstream in(file);
        std::string text;
        for (int line = 1; std::getline(in, text); ++line) {
            std::smatch match;
            if (!std::regex_search(text, match, includeLine)) continue;
            if (auto included = resolve(root, file, match[1].str())) {
                includes.push_back({fs::relative(file, root).string(), line, std::move(*included)});
            }
        }
    }
    return includes;
}

std::vector<std::string> layerViolations(const std::vector<Include>& includes) {
    std::vector<std::string> problems;
    for (const Include& include : includes) {
        const auto from = layerRank(include.file);
        const auto to = layerRank(include.included);
        if (!from || !to) continue;
        // Tested before the ranks, because host lies below game and the rank test alone would let
        // a concrete host through.
        if (kLayers[*from] == kGameLayer && isConcreteHost(include.included)) {
            problems.push_back(fmt::format("{}: game may include of host only its interface, {}", describe(include),
                                           fmt::join(kHostInterface, ", ")));
            continue;
        }
        // For host including game, 2 is above 1, and the message lists the first two layers,
        // engine and host.
        if (*to <= *from) continue;
        problems.push_back(fmt::format("{}: {} may include only {}", describe(include), kLayers[*from],
                                       fmt::join(kLayers.begin(), kLayers.begin() + *from + 1, ", ")));
    }
    return problems;
}

std::vector<std::string> folderCycles(const std::vector<Include>& includes) {
    const FolderGraph graph = gameFolderGraph(includes);
    std::vector<std::string> problems;
    for (const auto& group : reachingGroups(graph)) {
        if (group.size() < 2) continue;
        const std::vector<std::string> cycle = shortestCycle(graph, group);
        std::vector<std::string> steps;
        // The cycle ends with its first folder again, so each neighbouring pair is an edge of the
        // graph.
        for (size_t i = 0; i + 1 < cycle.size(); ++i) steps.push_back(describe(graph.at(cycle[i]).at(cycle[i + 1])));
        problems.push_back(fmt::format("include cycle among game's folders {{{}}}: {} ({})", fmt::join(group, ", "),
                                       fmt::join(cycle, " -> "), fmt::join(steps, "; ")));
    }
    std::sort(problems.begin(), problems.end());
    return problems;
}

std::vector<std::vector<std::string>> folderLevels(const std::vector<Include>& includes) {
    // levelOf would recurse without end on a cycle.
    if (!folderCycles(includes).empty()) return {};
    const FolderGraph graph = gameFolderGraph(includes);
    std::map<std::string, size_t> level;
    std::function<size_t(const std::string&)> levelOf = [&](const std::string& folder) -> size_t {
        if (const auto known = level.find(folder); known != level.end()) return known->second;
        size_t own = 0;
        for (const auto& target : graph.at(folder)) own = std::max(own, levelOf(target.first) + 1);
        return level[folder] = own;
    };
    std::vector<std::vector<std::string>> levels;
    for (const auto& node : graph) {
        const size_t own = levelOf(node.first);
        // Folders come in name order, so a high level may be needed before a lower one. The gap is
        // filled later, since a folder at level 2 includes one at level 1.
        if (levels.size() <= own) levels.resize(own + 1);
        levels[own].push_back(node.first);
    }
    return levels;
}

int runIncludeCheck(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
    if (argc != 2) {
        err << "usage: include_check SOURCE_ROOT\n";
        return 2;
    }
    const fs::path root = argv[1];
    if (!fs::is_directory(root)) {
        err << "include_check: " << root.string() << " is not a folder\n";
        return 2;
    }
    const std::vector<Include> includes = readIncludes(root);
    std::vector<std::string> problems = layerViolations(includes);
    const std::vector<std::string> cycles = folderCycles(includes);
    problems.insert(problems.end(), cycles.begin(), cycles.end());
    for (const std::string& problem : problems) err << problem << "\n";
    if (!problems.empty()) return 1;

    out << "no include against the layers, no include cycle among game's folders; the folders, lowest first:\n";
    const auto levels = folderLevels(includes);
    for (size_t i = 0; i < levels.size(); ++i) out << fmt::format("  {}: {}\n", i, fmt::join(levels[i], " "));
    return 0;
}

}  // namespace vornik::tools
