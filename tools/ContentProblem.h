// One problem the content checker found, named by the JSON pointer of the value it concerns.
#pragma once

#include "DocumentLocations.h"

#include <optional>
#include <string>
#include <vector>

namespace vornik::tools {

enum class Severity { Error, Warning };

struct Problem {
    Severity severity = Severity::Error;
    /// The value concerned, in the document (or in `file` when that is set).
    std::string pointer;
    std::string message;
    /// Place the problem at the member's key rather than its value (an unknown key).
    bool atKey = false;
    /// Another file than the document (a strings file, the art description); empty for the document.
    std::string file;
    /// Where in `file` the problem lies, when the file is not JSON (a strings file).
    TextPosition position;
    /// Where in the document the problem lies, when its pointer cannot say (a repeated key,
    /// bytes read before the parse).
    std::optional<TextPosition> at;
};

using Problems = std::vector<Problem>;

inline Problem problem(Severity severity, std::string pointer, std::string message) {
    Problem made;
    made.severity = severity;
    made.pointer = std::move(pointer);
    made.message = std::move(message);
    return made;
}
inline Problem error(std::string pointer, std::string message) {
    return problem(Severity::Error, std::move(pointer), std::move(message));
}
inline Problem warning(std::string pointer, std::string message) {
    return problem(Severity::Warning, std::move(pointer), std::move(message));
}

}  // namespace vornik::tools
