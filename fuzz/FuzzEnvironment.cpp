/*
 * Gives the fuzz targets one throwaway folder tree per process and points the engine's file layer
 * at it. The first get() creates the folders, then sets the writable path, the resource root and
 * the search paths, so a target calls it before the code under test looks for a file. A target
 * then writes each input over the one before, at the path the game reads. When require() fails it
 * aborts, which runs no destructors, so the temporary tree stays on disk.
 */
#include "FuzzEnvironment.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/platform/FileUtils.h"

namespace fuzz {

namespace {

// The search paths the launch hook sets, in its order.
constexpr const char* kGameSearchPaths[] = {"sound", "data", "particle", "localizable"};

std::string makeTemporaryDirectory() {
    std::string pattern = (std::filesystem::temp_directory_path() / "vornik-fuzz-XXXXXX").string();
    // mkdtemp replaces the X characters inside this buffer, so pattern holds the real folder name
    // afterwards.
    if (mkdtemp(pattern.data()) == nullptr) {
        std::perror("vornik fuzz: cannot create a temporary directory");
        std::abort();
    }
    return pattern + "/";
}

void writeFile(const std::filesystem::path& path, std::string_view bytes) {
    std::filesystem::create_directories(path.parent_path());
    // Inputs reuse the same path, so the old content has to go: a short input must not keep the
    // tail of a longer one.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    require(out.good(), "the input could not be written where the game reads it");
}

}  // namespace

FuzzEnvironment& FuzzEnvironment::get() {
    static FuzzEnvironment environment;
    return environment;
}

FuzzEnvironment::FuzzEnvironment()
    : root_(makeTemporaryDirectory()), dataDir_(root_ + "data/"), resourceDir_(root_ + "resources/") {
    std::filesystem::create_directories(dataDir_);
    std::filesystem::create_directories(resourceDir_);
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->setWritablePath(dataDir_);
    files->setResourceRoot(resourceDir_);
    files->clearSearchPaths();
    for (const char* path : kGameSearchPaths) files->addSearchPath(path);
}

FuzzEnvironment::~FuzzEnvironment() {
    // With an error code remove_all reports a failed removal instead of throwing, which would
    // terminate the process from a destructor.
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
}

void FuzzEnvironment::writeResource(const std::string& relativePath, std::string_view bytes) const {
    writeFile(std::filesystem::path(resourceDir_) / relativePath, bytes);
}

void FuzzEnvironment::writeData(const std::string& relativePath, std::string_view bytes) const {
    writeFile(std::filesystem::path(dataDir_) / relativePath, bytes);
}

std::string FuzzEnvironment::readData(const std::string& relativePath) const {
    std::ifstream in(std::filesystem::path(dataDir_) / relativePath, std::ios::binary);
    std::ostringstream text;
    // A file that did not open inserts no characters and only sets the stream's fail bit, so the
    // result is "".
    text << in.rdbuf();
    return text.str();
}

void require(bool holds, const char* what) {
    if (holds) return;
    std::fprintf(stderr, "vornik fuzz: broken promise: %s\n", what);
    std::abort();
}

}  // namespace fuzz
