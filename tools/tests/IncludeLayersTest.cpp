/*
 * Tests the include checker by writing tiny source trees to disk and comparing what it reads and
 * reports with exact expected results. Most tests fill a SourceTree with add(), then pass
 * includes() to layerViolations, folderCycles or folderLevels. Some also run the whole command
 * through check(), which captures its exit status and both output streams. Files must be added
 * before includes() or check() is called, since both work from what is on disk at that moment.
 */
#include "IncludeLayers.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using namespace vornik::tools;
namespace fs = std::filesystem;

namespace {

// A small source tree in a temporary folder: each file holds the given include lines.
class SourceTree {
public:
    SourceTree() {
        std::string pattern = (fs::temp_directory_path() / "include-layers-XXXXXX").string();
        // mkdtemp overwrites the XXXXXX in place with a unique suffix, so it needs a writable
        // buffer rather than a literal.
        root_ = mkdtemp(pattern.data());
    }
    ~SourceTree() { fs::remove_all(root_); }
    // A copy would share the folder, and whichever object died first would delete it under the
    // other.
    SourceTree(const SourceTree&) = delete;
    SourceTree& operator=(const SourceTree&) = delete;

    // Each entry carries its own quotes or angle brackets, so a test chooses the include form. The
    // stream closes on return, so the text is on disk before the tree is read.
    void add(const std::string& path, const std::vector<std::string>& includes) {
        fs::create_directories((root_ / path).parent_path());
        std::ofstream out(root_ / path);
        out << "#pragma once\n";
        for (const std::string& include : includes) out << "#include " << include << "\n";
    }
    const fs::path& root() const { return root_; }
    std::vector<Include> includes() const { return readIncludes(root_); }

private:
    fs::path root_;
};

struct CheckRun {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs the command as if given one argument, the root. rootText is a named local because argv
// keeps only a pointer into it.
CheckRun check(const fs::path& root) {
    const std::string rootText = root.string();
    const char* argv[] = {"include_check", rootText.c_str()};
    std::ostringstream out, err;
    const int status = runIncludeCheck(2, argv, out, err);
    return {status, out.str(), err.str()};
}

TEST(IncludeLayersTest, ReadsQuotedIncludesFromTheRootOrBesideTheFileAndSkipsOthers) {
    SourceTree tree;
    // Two of these four count: the path from the root and Local.h, found beside Play.cpp. The
    // angle-bracket include is skipped, and so is the rapidjson one, which names no file in the
    // tree.
    tree.add("game/play/Play.cpp", {"\"game/menus/Menu.h\"", "<vector>", "\"Local.h\"", "\"rapidjson/document.h\""});
    tree.add("game/play/Local.h", {});
    // The path is relative to game/menus, and must come back normalised as game/play/Local.h.
    tree.add("game/menus/Menu.h", {"\"../play/Local.h\""});

    const std::vector<Include> includes = tree.includes();
    ASSERT_EQ(includes.size(), 3u);
    // Results are ordered by file path, not by creation: Menu.h comes first although Play.cpp was
    // added before it. Within a file they keep line order.
    EXPECT_EQ(includes[0].file, "game/menus/Menu.h");
    EXPECT_EQ(includes[0].included, "game/play/Local.h");
    EXPECT_EQ(includes[0].line, 2);
    EXPECT_EQ(includes[1].included, "game/menus/Menu.h");
    EXPECT_EQ(includes[2].included, "game/play/Local.h");
}

TEST(IncludeLayersTest, ALayerIncludingOneAboveItIsNamedAndDownwardIncludesPass) {
    SourceTree tree;
    tree.add("engine/core/Log.h", {"\"engine/core/Ref.h\""});
    tree.add("engine/core/Ref.h", {"\"game/app/Top.h\""});
    tree.add("engine/scene/Node.cpp", {"\"host/HostInterface.h\"", "\"desktop/Main.h\""});
    // Only the second include is an offence: host may use engine, but not game.
    tree.add("host/HostInterface.h", {"\"engine/core/Log.h\"", "\"game/app/Top.h\""});
    tree.add("game/app/Top.h", {"\"engine/core/Log.h\"", "\"host/HostInterface.h\"", "\"desktop/Main.h\""});
    tree.add("desktop/Main.h", {"\"game/app/Top.h\"", "\"host/HostInterface.h\"", "\"engine/core/Log.h\""});

    // Comparing the whole list also proves that the permitted includes, and everything desktop
    // includes, raise nothing.
    EXPECT_EQ(layerViolations(tree.includes()),
              (std::vector<std::string>{
                  "engine/core/Ref.h:2 includes game/app/Top.h: engine may include only engine",
                  "engine/scene/Node.cpp:2 includes host/HostInterface.h: engine may include only engine",
                  "engine/scene/Node.cpp:3 includes desktop/Main.h: engine may include only engine",
                  "game/app/Top.h:4 includes desktop/Main.h: game may include only engine, host, game",
                  "host/HostInterface.h:3 includes game/app/Top.h: host may include only engine, host",
              }));
}

TEST(IncludeLayersTest, TheGameIncludingAConcreteHostOrTheFiveStandInIsNamed) {
    SourceTree tree;
    tree.add("host/HostInterface.h", {"\"host/HostMethods.h\""});
    tree.add("host/HostMethods.h", {});
    tree.add("host/FivePlugin.h", {});
    tree.add("host/DesktopHost.h", {"\"host/HostInterface.h\""});
    tree.add("host/RecordingHost.h", {"\"host/HostInterface.h\""});
    tree.add("host/five/FiveAd.h", {"\"host/FivePlugin.h\""});
    tree.add("game/platform/Native.cpp", {"\"host/HostInterface.h\"", "\"host/HostMethods.h\""});
    tree.add("game/ads/Five.cpp", {"\"host/FivePlugin.h\"", "\"host/five/FiveAd.h\""});
    tree.add("game/app/Start.cpp", {"\"host/DesktopHost.h\"", "\"host/RecordingHost.h\""});
    // The same concrete headers pass here, because the narrower rule binds game and not desktop.
    tree.add("desktop/Session.cpp", {"\"host/DesktopHost.h\"", "\"host/five/FiveAd.h\""});

    const std::string rule =
        ": game may include of host only its interface, host/HostInterface.h, host/HostMethods.h, host/FivePlugin.h";
    EXPECT_EQ(layerViolations(tree.includes()), (std::vector<std::string>{
                                                    "game/ads/Five.cpp:3 includes host/five/FiveAd.h" + rule,
                                                    "game/app/Start.cpp:2 includes host/DesktopHost.h" + rule,
                                                    "game/app/Start.cpp:3 includes host/RecordingHost.h" + rule,
                                                }));
    const CheckRun run = check(tree.root());
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("game/app/Start.cpp:2 includes host/DesktopHost.h"), std::string::npos) << run.err;
}

TEST(IncludeLayersTest, ACycleAmongGameFoldersIsNamedWithTheIncludesThatCloseIt) {
    SourceTree tree;
    // app -> menus -> story -> app is a cycle; text is below all of them.
    tree.add("game/app/Top.cpp", {"\"game/menus/StageSelect.h\"", "\"game/text/Localize.h\""});
    // The loop exists only between folders: the .cpp files include headers that themselves include
    // nothing, so no file reaches itself.
    tree.add("game/menus/StageSelect.cpp", {"\"game/story/TextScene.h\""});
    tree.add("game/story/TextScene.cpp", {"\"game/app/Top.h\"", "\"game/text/Localize.h\""});
    tree.add("game/app/Top.h", {});
    tree.add("game/menus/StageSelect.h", {});
    tree.add("game/story/TextScene.h", {});
    tree.add("game/text/Localize.h", {});
    // A second, separate cycle of two folders.
    tree.add("game/ads/Pacing.h", {"\"game/config/AppInfo.h\""});
    tree.add("game/config/AppInfo.h", {"\"game/ads/Pacing.h\""});

    // Each cycle starts from its alphabetically first folder and quotes one include per step. text
    // is missing from the braces because it includes nothing back.
    EXPECT_EQ(folderCycles(tree.includes()),
              (std::vector<std::string>{
                  "include cycle among game's folders {ads, config}: ads -> config -> ads "
                  "(game/ads/Pacing.h:2 includes game/config/AppInfo.h; "
                  "game/config/AppInfo.h:2 includes game/ads/Pacing.h)",
                  "include cycle among game's folders {app, menus, story}: app -> menus -> story -> app "
                  "(game/app/Top.cpp:2 includes game/menus/StageSelect.h; "
                  "game/menus/StageSelect.cpp:2 includes game/story/TextScene.h; "
                  "game/story/TextScene.cpp:2 includes game/app/Top.h)",
              }));
    // One cycle anywhere empties the whole result, even though text could still be given a level.
    EXPECT_TRUE(folderLevels(tree.includes()).empty());

    const CheckRun run = check(tree.root());
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("app -> menus -> story -> app"), std::string::npos) << run.err;
    // The level listing is not printed when the check fails.
    EXPECT_EQ(run.out, "");
}

TEST(IncludeLayersTest, FoldersWithoutACycleAreListedByLevelLowestFirst) {
    SourceTree tree;
    tree.add("game/platform/Native.h", {});
    tree.add("game/text/Localize.cpp", {"\"game/platform/Native.h\""});
    tree.add("game/content/Stages.cpp", {"\"game/text/Localize.h\"", "\"game/platform/Native.h\""});
    // The headers must exist even though they are empty, or the includes naming them would not
    // resolve and the folders would lose their links.
    tree.add("game/text/Localize.h", {});
    tree.add("game/ui/Popup.cpp", {"\"game/text/Localize.h\""});
    // The last include stays inside app, and must not count as a cycle of one folder.
    tree.add("game/app/Top.cpp", {"\"game/content/Stages.h\"", "\"game/ui/Popup.h\"", "\"game/app/Top.h\""});
    tree.add("game/content/Stages.h", {});
    tree.add("game/ui/Popup.h", {});
    tree.add("game/app/Top.h", {});

    // A folder sits one above the highest folder it includes. content uses platform (0) and text
    // (1), so it is at 2, level with ui, and app lands at 3.
    EXPECT_EQ(folderLevels(tree.includes()),
              (std::vector<std::vector<std::string>>{{"platform"}, {"text"}, {"content", "ui"}, {"app"}}));
    const CheckRun run = check(tree.root());
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    // Printed levels count from zero, and folders sharing one are listed on the same line.
    EXPECT_NE(run.out.find("  2: content ui\n"), std::string::npos) << run.out;
}

// Status 2 means the check could not run, distinct from 1 for offences found and 0 for none.
TEST(IncludeLayersTest, TheCommandRefusesAMissingRootOrExtraArguments) {
    EXPECT_EQ(check("/nonexistent/include-layers").status, 2);
    // The count of 3 includes the program name, so this is one argument too many.
    const char* argv[] = {"include_check", "a", "b"};
    std::ostringstream out, err;
    EXPECT_EQ(runIncludeCheck(3, argv, out, err), 2);
    EXPECT_NE(err.str().find("usage"), std::string::npos);
}

}  // namespace
