#pragma once
// A plain-text picture of a node tree, for scripts and tests.

#include <string>
#include <vector>

namespace engine {

class Node;

/// One line per node in draw order, indented two spaces per depth, then "end":
/// `Class box=X,Y,W,H visible=0|1[ name="..."][ image="..."][ text="..."]`.
/// The box is the world bounding box in whole design points; quoted values escape
/// backslashes, quotes and line breaks. Nodes that are not dumped are left out, their
/// children take their place. A null root gives just "end".
std::string dumpTree(Node* root);
/// The trees one after another in the same format (null roots left out), then one "end".
std::string dumpTrees(const std::vector<Node*>& roots);

}  // namespace engine
