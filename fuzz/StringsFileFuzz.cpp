// The strings file of the display language: any bytes as Localizable.strings, then every key
// the game reads, and the values it fills as formats with the arguments the game passes.

#include <string>

#include "FuzzEnvironment.h"
#include "game/app/GameState.h"
#include "game/text/Localize.h"
#include "game/text/UtilString.h"

using namespace game;

namespace {

// The keys the game looks up, beside those it fills as formats below.
constexpr const char* kPlainKeys[] = {"app_key", "app_name", "five_app_id_android", "five_rectangle_id_android",
                                      "font", "hint", "hint_confirm", "line_url", "movie_answer", "no",
                                      "review_fivestar_normal", "section_file", "setting", "yes"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::FuzzEnvironment& environment = fuzz::FuzzEnvironment::get();
    environment.writeResource("localizable/Localizable.strings", fuzz::asText(data, size));
    GameState game;
    Localize& strings = game.localize();

    for (const char* key : kPlainKeys) (void)strings.getString(key);
    const std::string stageName = "stage";
    const std::string sectionName = "section";
    (void)UtilString::format(strings.getString("stage_file"), 12);
    (void)UtilString::format(strings.getString("share_text_clear"), stageName, sectionName);
    (void)UtilString::format(strings.getString("share_text_miss"), stageName, std::string());
    (void)UtilString::format(strings.getString("share_text_config"), stageName);
    environment.clearHostCalls();
    return 0;
}
