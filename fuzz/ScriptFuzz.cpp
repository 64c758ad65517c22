// The script language: any bytes as a script, run against a game that does nothing and ends
// after a bounded number of frames, so waits of any length finish.

#include <sstream>
#include <string>

#include "FuzzEnvironment.h"
#include "desktop/ScriptRunner.h"

namespace {

// Frames one script may run before the stand-in game ends (a minute of game time).
constexpr int kFrameBudget = 60 * 60;

class IdleGame : public desktop::ScriptTarget {
public:
    void runFrame() override { ++frames_; }
    bool isRunning() const override { return frames_ < kFrameBudget; }
    void tap(float, float) override {}
    void drag(float, float, float, float, float) override {}
    void pinch(float, float, float) override {}
    bool type(const std::string& text) override { return !text.empty(); }
    bool key(const std::string& name) override { return name == "Escape"; }
    void wheel(float, float, float) override {}
    std::string mainNodeClass() const override { return "Top"; }
    bool hasVisibleNode(const std::string& className) const override { return className == "Button"; }
    bool hostConfirm(bool) override { return true; }
    bool hostVideo(bool) override { return false; }
    bool shot(const std::string&) override { return false; }
    std::string dump() const override { return "Scene\nend\n"; }
    std::string settings() const override { return "FirstBoot=false\n"; }

private:
    int frames_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    IdleGame game;
    std::ostringstream out;
    std::ostringstream err;
    desktop::ScriptRunner runner(game, out, err);
    std::istringstream script{std::string(fuzz::asText(data, size))};
    const int status = runner.run(script, "fuzz.vks");
    fuzz::require(status == 0 || status == desktop::kExitScriptFailed, "a script ends with 0 or the failure status");
    fuzz::require((status == 0) == err.str().empty(), "a failed script says why, a passing one says nothing");
    return 0;
}
