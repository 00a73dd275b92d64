#pragma once

// Where a test finds what the build produced. ctest runs every test program with CLIENT_BUILD_DIR
// set to the build tree, and the build assembles the pack "asset_base" there. Header-only and
// free of the client's libraries, so that any test program may use it.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

namespace testsupport {

// The build tree; none when the program runs outside ctest.
inline std::optional<std::filesystem::path> BuildDir() {
    const char* build = std::getenv("CLIENT_BUILD_DIR");
    if (build == nullptr) return std::nullopt;
    return std::filesystem::path(build);
}

// The folder of the built pack: <build>/asset_base.
inline std::optional<std::filesystem::path> BuiltPackDir() {
    auto build = BuildDir();
    if (!build) return std::nullopt;
    return *build / "asset_base";
}

// The whole of one file of the built pack, by its path inside the pack ("tables/Table_Tips.bytes");
// none when the build tree is unknown or the file cannot be read.
inline std::optional<std::string> ReadBuiltPackFile(const std::filesystem::path& inPack) {
    auto pack = BuiltPackDir();
    if (!pack) return std::nullopt;
    std::ifstream file(*pack / inPack, std::ios::binary);
    if (!file.good()) return std::nullopt;
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

}  // namespace testsupport
