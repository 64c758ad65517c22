// Bytes of the content document that are not UTF-8 reach the screen as U+FFFD, drawn from the
// fallback font the assets carry, and the log says where they are.

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "e2e/E2eFixture.h"

namespace e2e {
namespace {

class TextBytesTest : public E2eTest {
protected:
    // Stage 2's first question, as the demo has it.
    static constexpr const char* kQuestion = "赤いりんごはどこ？";

    /// Opens stage 2 with `middle` put into its first question after "赤いりんごは"; returns the
    /// dump and writes the frame to `shot`.
    std::string openQuestionWith(const std::string& middle, const std::string& shot) {
        std::string document = demoDocument();
        const std::size_t at = document.find(kQuestion);
        EXPECT_NE(at, std::string::npos);
        document.insert(at + std::string("赤いりんごは").size(), middle);
        serveDocument(document);
        launch({"--start", "2"});
        run("until scene Top 20");
        waitForScene("Play");
        readOverlay();
        run("wait 1");
        const std::string tree = dump();
        run("shot " + shot);
        run("quit");
        EXPECT_EQ(vornik_->finish(), 0);
        return tree;
    }

    /// Number of pixels that differ between two shots inside the box (design points).
    static int differingPixels(const Picture& a, const Picture& b, const NodeBox& box) {
        int count = 0;
        for (int y = 1136 - static_cast<int>(box.y + box.h); y < 1136 - static_cast<int>(box.y); ++y) {
            for (int x = static_cast<int>(box.x); x < static_cast<int>(box.x + box.w); ++x) {
                const auto* pa = static_cast<const Uint8*>(a->pixels) + y * a->pitch + x * 4;
                const auto* pb = static_cast<const Uint8*>(b->pixels) + y * b->pitch + x * 4;
                count += (pa[0] != pb[0] || pa[1] != pb[1] || pa[2] != pb[2]) ? 1 : 0;
            }
        }
        return count;
    }
};

TEST_F(TextBytesTest, AStrayByteInAQuestionIsLoggedAndShownAsTheReplacementCharacter) {
    const std::string strayShot = std::string(VORNIK_E2E_OUTPUT_DIR) + "/stray-byte-question.png";
    const std::string tree = openQuestionWith("\xFF", strayShot);
    const std::string shown = std::string("赤いりんごは\xEF\xBF\xBDどこ？");
    EXPECT_NE(tree.find(shown), std::string::npos) << tree;
    EXPECT_NE(vornik_->errors().find("bytes that are not UTF-8"), std::string::npos) << vornik_->errors();
    const std::vector<NodeBox> labels = visibleBoxes(tree, shown);
    ASSERT_EQ(labels.size(), 1u) << tree;

    // The same question with a character no font has, which shows the label font's box: the
    // question with the stray byte must look different where its text is.
    const std::string boxShot = std::string(VORNIK_E2E_OUTPUT_DIR) + "/missing-glyph-question.png";
    openQuestionWith("\xF4\x8F\xBF\xBD", boxShot);
    const Picture stray = readPicture(strayShot);
    const Picture box = readPicture(boxShot);
    ASSERT_TRUE(stray && box);
    EXPECT_GT(differingPixels(stray, box, labels.front()), 100);
}

}  // namespace
}  // namespace e2e
