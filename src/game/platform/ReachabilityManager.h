#pragma once
// The host's reachability class: asks the host to check the network, which answers through
// the host callbacks.

namespace game {

class ReachabilityManager {
public:
    ReachabilityManager() = delete;
    static void checkNetwork();
};

}  // namespace game
