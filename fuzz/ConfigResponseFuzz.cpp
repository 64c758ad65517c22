// The configuration response: any bytes as the body of a 200 answer, handled as the launch
// handles it. A body that is no readable document, or one that lists no stages, never
// replaces the earlier content file, and no switch can make the ad draws exhaust memory.

#include <string>

#include "FuzzEnvironment.h"
#include "engine/platform/HttpClient.h"
#include "game/app/GameState.h"
#include "game/app/GameWiring.h"
#include "game/config/AppInfo.h"
#include "game/content/JsonDocument.h"
#include "game/content/StageManager.h"

using namespace game;

namespace {

constexpr const char* kEarlierDocument = R"({"data_quilo":[{"stageId":1,"stageName":"earlier"}]})";
bool isNetworkOrNone(int id) { return id == AppInfo::kNoNetwork || (id >= 0 && id <= 2); }

bool replacesContent(std::string_view body) {
    std::string text(JsonDocument::untilFirstZero(body));
    rapidjson::Document document;
    return JsonDocument::parseInPlace(text, document) && StageManager::holdsStages(document);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::FuzzEnvironment& environment = fuzz::FuzzEnvironment::get();
    GameState game;
    wireGame(game);  // an applied configuration prepares the rectangle ads, as at launch
    environment.writeData(StageManager::kContentFileName, kEarlierDocument);

    engine::HttpResponse response;
    response.succeeded = true;
    response.statusCode = 200;
    response.body.assign(data, data + size);
    AppInfo* info = &game.appInfo();
    info->onResponse(response);

    if (!replacesContent(fuzz::asText(data, size))) {
        fuzz::require(environment.readData(StageManager::kContentFileName) == kEarlierDocument,
                      "an unreadable or stageless body keeps the earlier content file");
    }
    fuzz::require(isNetworkOrNone(info->getUseAdId()) && isNetworkOrNone(info->getUseTrapId()),
                  "every ratio draws one of the three networks, or none");
    (void)info->getTrapTiming(1.0f);
    environment.clearHostCalls();
    return 0;
}
