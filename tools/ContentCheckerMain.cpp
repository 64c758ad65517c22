// Checks a content document (and optionally the generator's art description) before it is
// published: prints every problem and exits 1 when there is any.
//
//   content_checker <document.json> [art.json]

#include "ContentChecker.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include <cstdio>
#include <fstream>
#include <sstream>

namespace {

bool load(const char* path, rapidjson::Document& out) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    if (!in) {
        std::fprintf(stderr, "content_checker: cannot read %s\n", path);
        return false;
    }
    out.Parse(text.str().c_str());
    if (out.HasParseError()) {
        std::fprintf(stderr, "content_checker: %s: %s at offset %zu\n", path, rapidjson::GetParseError_En(out.GetParseError()),
                     out.GetErrorOffset());
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: content_checker <document.json> [art.json]\n");
        return 2;
    }
    rapidjson::Document document;
    rapidjson::Document art;
    if (!load(argv[1], document) || (argc == 3 && !load(argv[2], art))) return 1;
    const auto problems = vornik::tools::ContentChecker::check(document, argc == 3 ? &art : nullptr);
    for (const auto& problem : problems) std::printf("%s\n", problem.c_str());
    return problems.empty() ? 0 : 1;
}
