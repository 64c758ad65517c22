// The questionnaire file: any bytes as data/qa.json, read as the game reads it after the
// configuration has arrived.

#include "FuzzEnvironment.h"
#include "game/app/GameState.h"
#include "game/config/AppInfo.h"

using namespace game;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::FuzzEnvironment& environment = fuzz::FuzzEnvironment::get();
    environment.writeResource("data/qa.json", fuzz::asText(data, size));

    GameState game;
    game.appInfo().initQaData();
    environment.clearHostCalls();
    return 0;
}
