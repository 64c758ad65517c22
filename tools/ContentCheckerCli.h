// The content_checker command: reads a document, runs every check, prints the problems in
// the form editors and CI read, and draws the document when asked.
//
//   content_checker [--assets DIR] [--lang CODE] [--art FILE] [--draw OUT] [--format text|json|sarif]
//                   DOCUMENT... (- reads standard input)
#pragma once

#include <iosfwd>
#include <string>
#include <string_view>

namespace vornik::tools {

/// Exit statuses: a clean document, one with problems, and a run that could not check it
/// (unreadable file, bad option, a syntax error that stops reading).
inline constexpr int kExitClean = 0;
inline constexpr int kExitProblems = 1;
inline constexpr int kExitCannotCheck = 2;

/// Runs the command with its arguments, reading a document named "-" from `in`; problems and
/// the summary go to `out`, reasons the run cannot go on to `err`. The status is the worst of
/// the documents'.
int runContentChecker(int argc, const char* const* argv, std::istream& in, std::ostream& out, std::ostream& err);
/// What the checker finds in a document's text, without assets or art: the checker's lines
/// ("NAME:LINE:COLUMN: error|warning: POINTER: message", one a line) and whether one is an
/// error (the game refuses the document, or reads it wrong).
struct TextCheck {
    std::string lines;
    bool errors = false;
};
[[nodiscard]] TextCheck checkText(const std::string& name, std::string_view text);

/// The same with nothing on standard input.
int runContentChecker(int argc, const char* const* argv, std::ostream& out, std::ostream& err);

}  // namespace vornik::tools
