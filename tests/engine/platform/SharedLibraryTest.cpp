/*
 * Checks that loading a shared library fills in the requested function pointers, and that it fails
 * as a whole if one function or the library itself is absent, with zlib as the example.
 */
#include "engine/platform/SharedLibrary.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <string>

namespace vornik::test {
namespace {

using engine::libraryFunction;
using engine::loadLibrary;

TEST(SharedLibraryTest, FunctionsAreFoundOnlyWhenTheLibraryHasEveryOneOfThem) {
    decltype(&zlibVersion) version = nullptr;
    decltype(&crc32) checksum = nullptr;
    ASSERT_TRUE(loadLibrary("libz.so.1", libraryFunction("zlibVersion", version), libraryFunction("crc32", checksum)));
    EXPECT_EQ(std::string(version()), std::string(ZLIB_VERSION));
    const Bytef letters[] = {'a', 'b', 'c'};
    // The known CRC-32 of "abc", which proves that the pointer found really leads to crc32.
    EXPECT_EQ(checksum(0, letters, 3), 0x352441c2u);

    decltype(&zlibVersion) missing = nullptr;
    EXPECT_FALSE(loadLibrary("libz.so.1", libraryFunction("zlibVersion", version),
                             libraryFunction("no_such_function_in_zlib", missing)));
    EXPECT_EQ(missing, nullptr);
    EXPECT_FALSE(loadLibrary("libvornik-no-such-library.so.0", libraryFunction("zlibVersion", missing)));
}

}  // namespace
}  // namespace vornik::test
