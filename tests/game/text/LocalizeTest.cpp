/*
 * Checks how the entries of a strings file become lookups, and how the host's language code picks
 * the file and the image folder. The tests put a file in place through the fixture and then ask
 * the context's localize object for keys. A loaded table stays in use until it is reset, while the
 * image folder is worked out again on each call, so the two react differently to a change of
 * language.
 */
#include "game/text/Localize.h"

#include <gtest/gtest.h>

#include "support/GameFixture.h"

namespace vornik::test {
using namespace ::game;
namespace {

using LocalizeTest = GameTest;

TEST_F(LocalizeTest, StringsFileRules) {
    setStringsFile(
        "\"greeting\" = \"Hello\";\n"
        "\"greeting\" = \"Second\";\n"
        "\"two_lines\" = \"one\\ntwo\\n\";\n"
        "'single' = 'quoted' ;\n"
        "\"equation\" = \"a=b\";\n"
        "\"lonely\";\n"
        ";;\n"
        "\"blank\" = \"  \";\n"
        "\"last\" = \"no semicolon\"");
    const struct {
        const char* key;
        const char* value;
    } cases[] = {
        {"greeting", "Hello"},           // the first definition wins
        {"two_lines", "one\ntwo\n"},     // backslash-n is a line break
        {"single", "quoted"},            // single quotes are trimmed as well
        {"equation", "a"},               // a second "=" cuts the value
        {"lonely", ""},                  // an entry without "=" defines nothing
        {"blank", ""},                   // trimmed to nothing, still defined
        {"last", "no semicolon"},        // the text after the last ";" is an entry too
        {"missing", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(context().localize().getString(c.key), c.value) << c.key;
}

TEST_F(LocalizeTest, FileOfTheHostLanguage) {
    setStringsFile("\"app_name\" = \"Vornik EN\";", "en");
    EXPECT_EQ(context().localize().getString("app_name"), "Vornik EN");
    setStringsFile("\"app_name\" = \"Vornik JP\";", "jp");
    EXPECT_EQ(context().localize().getString("app_name"), "Vornik JP");
    // Only the language code changes here and nothing resets the table, so the lookup still
    // answers from the jp file.
    host.setLanguageCode("en");
    EXPECT_EQ(context().localize().getString("app_name"), "Vornik JP") << "the table is kept for the whole run";
}

TEST_F(LocalizeTest, MissingOrEmptyFileReadsEmptyAndIsTriedAgain) {
    setStringsFile("", "fr");
    EXPECT_EQ(context().localize().getString("app_name"), "");
    // This writes the file and resets nothing, so the next lookup succeeds only if a load that
    // found no entries is not kept as the final table.
    writeFile("test-resources/Localizable_fr.strings", "\"app_name\" = \"Vornik FR\";");
    EXPECT_EQ(context().localize().getString("app_name"), "Vornik FR");
    host.setLanguageCode("xx");
    // The fr table is loaded by now and would be kept, so without this reset the xx lookup would
    // still find Vornik FR.
    context().localize().reset();
    EXPECT_EQ(context().localize().getString("app_name"), "");
}

TEST_F(LocalizeTest, DemoStringsCarryTheAppKey) {
    useDemoStrings("jp");
    EXPECT_EQ(context().localize().getString("app_key"), "vornik_demo");
    EXPECT_FALSE(context().localize().getString("font").empty());
}

TEST_F(LocalizeTest, ImageFolderFollowsTheLanguageOnEveryCall) {
    const struct {
        const char* code;
        const char* path;
    } cases[] = {{"jp", "image/illust/a.png"}, {"en", "image_en/illust/a.png"}, {"", "image_/illust/a.png"}};
    // The code jp maps to the plain image folder; other codes are appended after an underscore, so
    // an empty code leaves "image_".
    for (const auto& c : cases) {
        host.setLanguageCode(c.code);
        EXPECT_EQ(context().localize().getImagePath("illust/a.png"), c.path) << c.code;
    }
}

TEST_F(LocalizeTest, NoHostReadsAsAnEmptyLanguageCode) {
    host::setCurrentHost(nullptr);
    EXPECT_EQ(context().localize().getImagePath("a.png"), "image_/a.png");
    host::setCurrentHost(&host);
}

}  // namespace
}  // namespace vornik::test
