/*
 * Writes node trees as indented text by walking them depth first, parent before children.
 * dumpTrees starts dumpNode at depth 0 for each root, describe builds the text of one node, and
 * all lines collect in a single string that is closed by the end marker.
 */
#include "engine/scene/TreeDump.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/scene/Node.h"

namespace engine {

namespace {

std::string escaped(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '"': out += "\\\""; break;
        case '\n': out += "\\n"; break;
        default: out += c;
        }
    }
    return out;
}

// An empty value leaves out the key as well, so a missing name and an empty one look the same in
// the dump.
void appendQuoted(std::string& line, const char* key, const std::string& value) {
    if (!value.empty()) {
        line += fmt::format(" {}=\"{}\"", key, escaped(value));
    }
}

std::string describe(const Node& node) {
    // Each of the four numbers is rounded on its own, halves away from zero: 10.5 becomes 11 and
    // -10.5 becomes -11.
    Rect box = node.getWorldBoundingBox();
    std::string line = fmt::format("{} box={},{},{},{} visible={}", node.getClassName(), std::lround(box.origin.x),
                                   std::lround(box.origin.y), std::lround(box.size.width),
                                   std::lround(box.size.height), node.isVisibleInTree() ? 1 : 0);
    appendQuoted(line, "name", node.getName());
    appendQuoted(line, "image", node.getDescriptionImage());
    appendQuoted(line, "text", node.getDescriptionText());
    return line;
}

void dumpNode(const Node& node, int depth, std::string& out) {
    // A node that is left out hands its own depth to its children, so they are indented as if they
    // were its siblings.
    int childDepth = depth;
    if (node.isDumped()) {
        out.append(static_cast<size_t>(depth) * 2, ' ');
        out += describe(node);
        out += '\n';
        childDepth = depth + 1;
    }
    for (const Node* child : node.getChildren()) {
        dumpNode(*child, childDepth, out);
    }
}

}  // namespace

std::string dumpTree(Node* root) { return dumpTrees({root}); }

std::string dumpTrees(const std::vector<Node*>& roots) {
    std::string out;
    for (const Node* root : roots) {
        if (root) {
            dumpNode(*root, 0, out);
        }
    }
    out += "end\n";
    return out;
}

}  // namespace engine
