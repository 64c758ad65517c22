// Checks that the source tree's includes keep the layers and the game's folders in order.
// See IncludeLayers.h.

#include "IncludeLayers.h"

#include <iostream>

int main(int argc, char** argv) { return vornik::tools::runIncludeCheck(argc, argv, std::cout, std::cerr); }
