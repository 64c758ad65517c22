// Pictures given by server addresses, played through vornik against a loopback server: the
// illustration of a riddle and the answer picture of its next popup, with replies at once,
// during the play scene's entering fade, after it, failing, refused as too large, and named by
// an address of another scheme. A picture that comes is shown and the section can be answered;
// one that does not leaves its place empty while the header and the popup's buttons work.

#include <chrono>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <sstream>

#include "e2e/PlayDriver.h"
#include "support/TestPng.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

// The demo's stage 2, section 2: the blue bird near the top of the picture.
constexpr float kBirdX = 260;
constexpr float kBirdY = 109;

std::string assetBytes(const std::string& image) {
    std::ifstream file(fs::path(assetsDir()) / "image" / image, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

/// The width (at 16) or height (at 20) a PNG's header declares.
float pngSide(const std::string& png, size_t at) {
    uint32_t value = 0;
    for (size_t i = at; i < at + 4; ++i) value = value << 8 | static_cast<unsigned char>(png[i]);
    return static_cast<float>(value);
}

/// Width and height of a node box line of the dump ("Sprite box=X,Y,W,H ...").
bool lineBox(const std::string& line, NodeBox& box) {
    return std::sscanf(line.c_str(), "%*[ ]Sprite box=%f,%f,%f,%f", &box.x, &box.y, &box.w, &box.h) == 4;
}

class RemotePictureFlowTest : public PlayDriverTest {
protected:
    /// One riddle stage whose illustration and answer picture are the given addresses.
    void serveRiddle(const std::string& illust, const std::string& answerImage) {
        serveDocument(tailoredDocument([&](rapidjson::Document& document) {
            auto& allocator = document.GetAllocator();
            rapidjson::Value stage = stageRecord(document, "data_quilo", 2, 1);
            rapidjson::Value bird(stage["section"][1], allocator);
            bird["sectionId"] = 1;
            bird["answer_image"].SetString(answerImage.c_str(), allocator);
            stage["section"].SetArray().PushBack(bird, allocator);
            stage["illust"].SetString(illust.c_str(), allocator);
            rapidjson::Value stages(rapidjson::kArrayType);
            stages.PushBack(stage, allocator);
            rapidjson::Value stories(rapidjson::kArrayType);
            stories.PushBack(stageRecord(document, "data", 2, 1), allocator);
            stories.PushBack(stageRecord(document, "data", 5, 2), allocator);
            document["data"] = stories;
            for (const char* list : {"data_quilo", "data_moji", "data_date"}) document[list].SetArray();
            document["data_quilo"] = stages;
        }));
    }

    /// From the title into the play scene (a fresh stage), then past its story overlay and
    /// its question.
    void enterRiddle() {
        launch();
        run("until scene Top 20");
        run("wait 0.6");
        run("tap 320 315");
        run("until scene Play");
        run("wait 1");
        readOverlay();
        closeQuestion();
    }

    /// The box of the illustration: the sprite that fills the viewport's width.
    bool illustrationBox(NodeBox& box) {
        std::istringstream dump(run("dump"));
        bool inView = false;
        for (std::string line; std::getline(dump, line);) {
            if (line.find("QuiloScrollView ") != std::string::npos) inView = true;
            if (inView && lineBox(line, box) && box.w == 600) return true;
        }
        return false;
    }

    /// The next popup's answer picture: a sprite of the picture's size one point right of
    /// the popup's centre line.
    bool answerPictureShown(float width, float height) {
        std::istringstream dump(run("dump"));
        NodeBox box;
        for (std::string line; std::getline(dump, line);) {
            if (lineBox(line, box) && box.w == width && box.h == height && std::fabs(box.x + box.w / 2 - 321) <= 1.0f) {
                return true;
            }
        }
        return false;
    }

    void answerTheBird(const NodeBox& picture) {
        const float scale = picture.w / 720;
        run("tap " + std::to_string(picture.x + kBirdX * scale) + " " +
            std::to_string(picture.y + picture.h - kBirdY * scale));
        run("wait 1.6");
        ASSERT_TRUE(tapImage("result/clear/btn_close.png"));
        run("wait 0.5");
    }

    /// The header works with an empty viewport: Back leads to stage selection.
    void leaveByTheHeader() {
        ASSERT_TRUE(tapImage("play/btn_back.png"));
        waitForScene("StageSelect");
    }

    int peakResidentMiB() const {
        std::ifstream status("/proc/" + std::to_string(vornik_->pid()) + "/status");
        for (std::string line; std::getline(status, line);) {
            if (line.rfind("VmHWM:", 0) == 0) return std::stoi(line.substr(6)) / 1024;
        }
        return -1;
    }
};

TEST_F(RemotePictureFlowTest, PicturesAreShownWhenTheyComeAtOnceDuringTheFadeOrAfterIt) {
    const std::string illust = assetBytes("illust/stage_02.png");
    const std::string answer = assetBytes("answer/stage_02_2.png");
    const float answerWidth = pngSide(answer, 16);
    const float answerHeight = pngSide(answer, 20);
    struct Case {
        const char* what;
        int latencyMs;
    };
    for (const Case& c : {Case{"at once", 0}, Case{"during the entering fade", 250}, Case{"after the fade", 1500}}) {
        SCOPED_TRACE(c.what);
        const std::string riddle = "/pictures/" + std::to_string(c.latencyMs) + "/riddle.png";
        const std::string answerPicture = "/pictures/" + std::to_string(c.latencyMs) + "/answer.png";
        server_->serveSlow(riddle, std::chrono::milliseconds(c.latencyMs), illust);
        server_->serveSlow(answerPicture, std::chrono::milliseconds(c.latencyMs), answer);
        serveRiddle(server_->url(riddle), server_->url(answerPicture));
        enterRiddle();
        run("wait 2");
        NodeBox picture;
        ASSERT_TRUE(illustrationBox(picture));
        EXPECT_FLOAT_EQ(picture.h, 600.0f * 1080 / 720);
        answerTheBird(picture);
        run("wait 2");
        EXPECT_TRUE(answerPictureShown(answerWidth, answerHeight));
        EXPECT_EQ(server_->requestCount(riddle), 1);
        EXPECT_EQ(server_->requestCount(answerPicture), 1);
        EXPECT_EQ(setting("StageStatus1-1"), "2");
        vornik_->finish();
        fs::remove_all(dir_ / "data");
    }
}

TEST_F(RemotePictureFlowTest, AFailedAnswerPictureLeavesThePopupWorking) {
    server_->serve("/pictures/riddle.png", assetBytes("illust/stage_02.png"), 200, "image/png");
    serveRiddle(server_->url("/pictures/riddle.png"), server_->url("/pictures/missing.png"));
    enterRiddle();
    NodeBox picture;
    ASSERT_TRUE(illustrationBox(picture));
    answerTheBird(picture);
    run("wait 1");
    EXPECT_EQ(server_->requestCount("/pictures/missing.png"), 1);
    ASSERT_TRUE(tapImage("result/next/btn_next.png"));
    run("until scene TextScene");
}

TEST_F(RemotePictureFlowTest, AMissingBrokenOrOversizedIllustrationLeavesAnEmptyViewportAndAWorkingHeader) {
    const fs::path elsewhere = dir_ / "http" / "riddle.png";
    fs::create_directories(elsewhere.parent_path());
    std::ofstream(elsewhere, std::ios::binary) << assetBytes("illust/stage_02.png");
    server_->serve("/pictures/broken.png", "not a picture", 200, "image/png");
    server_->serve("/pictures/bomb.png", vornik::test::makePngDeclaring(20000, 20000), 200, "image/png");
    struct Case {
        const char* what;
        std::string illust;
    };
    const Case cases[] = {
        {"a server that answers 404", server_->url("/pictures/missing.png")},
        {"bytes that are no picture", server_->url("/pictures/broken.png")},
        {"a picture bomb declaring 20000 x 20000", server_->url("/pictures/bomb.png")},
        {"a file address that mentions http", "file://" + elsewhere.string()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        serveRiddle(c.illust, server_->url("/pictures/answer.png"));
        enterRiddle();
        run("wait 2");
        NodeBox picture;
        EXPECT_FALSE(illustrationBox(picture));
        EXPECT_EQ(countVisible("QuiloScrollView "), 0);
        EXPECT_LT(peakResidentMiB(), 200);
        leaveByTheHeader();
        vornik_->finish();
        fs::remove_all(dir_ / "data");
    }
    EXPECT_EQ(server_->requestCount("/pictures/answer.png"), 0);
}

}  // namespace
}  // namespace e2e
