#include "e2e/IdleTour.h"

#include <unistd.h>

#include <fstream>
#include <iterator>
#include <sstream>

#include "e2e/VornikProcess.h"

namespace e2e {

namespace {

/// One screen of the tour: the commands that lead there from the screen before, in design
/// points of the demo's layout, and the screen's name in the figures.
struct Stop {
    const char* screen;
    std::vector<std::string> commands;
};

const std::vector<Stop>& tour() {
    static const std::vector<Stop> stops = {
        {"title", {"until scene Top 20", "wait 1"}},
        // Start: the opening story; its first page types itself out within three seconds.
        {"story page, typed", {"tap 320 315", "until scene TextScene", "wait 3"}},
        // Each tap completes or turns a page; past the last page the first riddle opens with
        // its story overlay, read the same way, and then its question.
        {"question popup",
         {"tap 320 568", "wait 0.5", "tap 320 568", "wait 0.5", "tap 320 568", "wait 0.5", "tap 320 568", "wait 0.5",
          "tap 320 568", "wait 0.5", "tap 320 568", "wait 1.5", "tap 320 568", "wait 0.5", "tap 320 568", "wait 0.5",
          "tap 320 568", "wait 0.5", "tap 320 568", "wait 0.5", "until node QuestionLayer", "wait 1"}},
        {"picture riddle", {"tap 320 128", "wait 1"}},
        {"settings popup", {"tap 590 1086", "until node ConfigLayer", "wait 1"}},
        // A tap far from the answer, after the settings are closed.
        {"miss popup", {"tap 320 773", "wait 1", "tap 500 800", "until node MissLayer", "wait 1"}},
        {"retry popup", {"tap 320 608", "until node RetryLayer", "wait 1"}},
        // Try again: the question again, then the answer of stage 2's first section.
        {"clear popup",
         {"tap 320 513", "until node QuestionLayer", "wait 1", "tap 320 128", "wait 1", "tap 209 233",
          "until node ClearLayer", "wait 1"}},
        {"next popup", {"tap 320 608", "until node NextLayer", "wait 1"}},
        // On to the next section, missed at once: the retry popup's list button leads to the list.
        {"stage list",
         {"tap 520 233", "until node QuestionLayer", "wait 1", "tap 320 128", "wait 1", "tap 500 800",
          "until node MissLayer", "wait 1", "tap 320 608", "until node RetryLayer", "wait 1", "tap 200 418",
          "until scene StageSelect", "wait 1"}},
        // A quick drag up and let go: the list springs back from its end and comes to rest.
        {"stage list after a fling", {"drag 320 300 320 1000 0.1", "wait 1"}},
    };
    return stops;
}

}  // namespace

double cpuSeconds(int pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    const std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const size_t name = text.rfind(')');
    if (name == std::string::npos) return 0.0;
    // The fields after the command name, which is in parentheses: utime and stime are the 14th
    // and 15th of the line, the 12th and 13th after the name.
    std::istringstream fields(text.substr(name + 2));
    std::string field;
    double ticks = 0;
    for (int i = 1; i <= 13 && fields >> field; ++i) {
        if (i >= 12) ticks += std::stod(field);
    }
    return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
}

std::vector<IdleFigure> walkIdleScreens(VornikProcess& game, double holdSeconds,
                                        const std::function<bool(const std::string&)>& send) {
    std::vector<IdleFigure> figures;
    for (const Stop& stop : tour()) {
        for (const std::string& command : stop.commands) {
            if (!send(command)) return figures;
        }
        const double before = cpuSeconds(game.pid());
        std::ostringstream hold;
        hold << "wait " << holdSeconds;
        if (!send(hold.str())) return figures;
        figures.push_back({stop.screen, (cpuSeconds(game.pid()) - before) / holdSeconds * 100.0});
    }
    return figures;
}

}  // namespace e2e
