// Checks a content document before it is published. See ContentCheckerCli.h.

#include "ContentCheckerCli.h"

#include <iostream>

int main(int argc, char** argv) { return vornik::tools::runContentChecker(argc, argv, std::cin, std::cout, std::cerr); }
