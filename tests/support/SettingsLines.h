#pragma once
// The `settings` script command's answer, read back by the tests that restart the game.

#include <map>
#include <sstream>
#include <string>

namespace vornik::test {

using Settings = std::map<std::string, std::string>;

/// `settings` output ("key=value" lines) as a map of key to value.
inline Settings parseSettings(const std::string& lines) {
    Settings settings;
    std::istringstream in(lines);
    for (std::string line; std::getline(in, line);) {
        const auto equals = line.find('=');
        if (equals != std::string::npos) settings[line.substr(0, equals)] = line.substr(equals + 1);
    }
    return settings;
}

}  // namespace vornik::test
