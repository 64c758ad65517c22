/*
 * Passes a request for a network check on to the host.
 */
#include "game/platform/ReachabilityManager.h"

#include "host/HostInterface.h"

namespace game {

void ReachabilityManager::checkNetwork() { host::callHost(host::methods::checkNetwork); }

}  // namespace game
