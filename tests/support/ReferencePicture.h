#pragma once
// Frames held against reference pictures kept in the repository (tests/reference/<area>/<name>.png),
// which pin how a screen or popup looks. The renderer is the engine's software renderer, so a
// frame matches its reference nearly exactly; the small tolerance absorbs the odd edge pixel of a
// glyph. VORNIK_UPDATE_REFERENCES=1 writes this run's frames as the references instead, for a
// change of look made on purpose (look at the pictures before committing them).

#include <string>

#include <gtest/gtest.h>

namespace engine {
class RenderContext;
}  // namespace engine

namespace vornik::test {

/// How far a frame may stray from its reference: a pixel differs when one of its channels is
/// more than channelTolerance apart, and the frame fails when more than maxDifferingPixels do.
struct PictureTolerance {
    int channelTolerance = 8;
    int maxDifferingPixels = 40;
};

/// Draws the director's frame into the context, saves it beside the build
/// (screenshots/<area>/<name>.png) and compares it with the reference picture. On a mismatch
/// the failure names the number and the box of the differing pixels and writes a difference
/// picture (<name>.diff.png: the reference greyed, differing pixels red) next to the frame.
/// With VORNIK_UPDATE_REFERENCES=1 the frame becomes the reference and the check passes.
::testing::AssertionResult matchesReference(const engine::RenderContext& context, const std::string& area,
                                            const std::string& name, PictureTolerance tolerance = {});

}  // namespace vornik::test
