// An author's edit is seen without a restart: with --watch the game reads its file:// document
// again when it is saved, opens the same screen on it, and keeps playing on the last good one
// while the saved text has errors.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "e2e/E2eFixture.h"

namespace e2e {
namespace {

constexpr const char* kQuestion = "みどりのりんごの中に、ひとつだけ赤いりんごがあるよ。赤いりんごはどこ？";

class WatchTest : public E2eTest {
protected:
    void save(const std::string& text) {
        std::filesystem::create_directories(document_.parent_path());
        // Written in place, as an editor's plain save does.
        std::ofstream(document_, std::ios::binary | std::ios::trunc) << text;
    }
    static std::string replaced(std::string text, const std::string& from, const std::string& to) {
        text.replace(text.find(from), from.size(), to);
        return text;
    }

    // The player's progress: the status of every section.
    std::string progress() {
        std::istringstream lines(settings());
        std::string statuses;
        for (std::string line; std::getline(lines, line);) {
            if (line.rfind("StageStatus", 0) == 0) statuses += line + "\n";
        }
        return statuses;
    }

    std::filesystem::path document_;
};

TEST_F(WatchTest, ASavedDocumentIsSeenOnTheSameScreenAndABrokenOneIsShownNotTaken) {
    document_ = dir_ / "served" / "quilo" / "vornik_demo.json";
    configUrl_ = "file://" + (dir_ / "served").string() + "/";
    const std::string demo = demoDocument();
    save(demo);
    launch({"--watch", "--start", "2:1"});
    waitForScene("Play");
    EXPECT_NE(dump().find(kQuestion), std::string::npos);
    const std::string progressBefore = progress();

    const std::string changed = replaced(demo, kQuestion, "あおいりんごはどこ？");
    save(changed);
    run("wait 1.2");
    std::string shown = dump();
    EXPECT_EQ(mainClass(), "Play");
    EXPECT_NE(shown.find("あおいりんごはどこ？"), std::string::npos) << shown;
    EXPECT_EQ(shown.find(kQuestion), std::string::npos);

    // A trailing comma: the game plays on with the last good document and says why.
    std::string broken = changed;
    broken.insert(broken.find("\"stageId\": 3,") + 13, "\n    }");
    save(broken);
    run("wait 1.2");
    shown = dump();
    EXPECT_EQ(mainClass(), "Play");
    EXPECT_NE(shown.find("あおいりんごはどこ？"), std::string::npos);
    EXPECT_NE(shown.find("name=\"notice\""), std::string::npos) << shown;
    EXPECT_NE(shown.find("The document was not reloaded:\\n" + document_.string() + ":"), std::string::npos) << shown;
    EXPECT_NE(shown.find("syntax error: trailing comma"), std::string::npos) << shown;

    save(replaced(demo, kQuestion, "きいろいりんごはどこ？"));
    run("wait 1.2");
    shown = dump();
    EXPECT_EQ(mainClass(), "Play");
    EXPECT_NE(shown.find("きいろいりんごはどこ？"), std::string::npos) << shown;
    EXPECT_NE(shown.find("text=\"Reloaded vornik_demo.json\""), std::string::npos) << shown;
    EXPECT_EQ(progress(), progressBefore);
    run("quit");
    EXPECT_EQ(vornik_->finish(), 0);
}

// --document plays a file wherever it lies, named as the author named it.
TEST_F(WatchTest, ADocumentFileIsPlayedAsTheContent) {
    document_ = dir_ / "work" / "my draft.json";
    save(replaced(demoDocument(), kQuestion, "あおいりんごはどこ？"));
    vornik_ = std::make_unique<VornikProcess>(std::vector<std::string>{
        "--headless", "--assets", assetsDir(), "--data-dir", (dir_ / "data").string(), "--lang", "jp", "--document",
        document_.string(), "--start", "2:1"});
    waitForScene("Play");
    EXPECT_NE(dump().find("あおいりんごはどこ？"), std::string::npos);
    run("quit");
    EXPECT_EQ(vornik_->finish(), 0);
}

}  // namespace
}  // namespace e2e
