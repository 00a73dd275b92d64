// The local user table as the SDK reads it: any file content either reads as entries or as no
// table; what reads is written back and reads the same.
//
// Input: the file's bytes.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include <unistd.h>

#include <tinyxml2.h>

#include "fuzz/FuzzCheck.h"
#include "platform/engine/Application.h"
#include "platform/runtime/StateRegistry.h"
#include "sdk/login/SdkUserTable.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    platform::StateRegistry::ResetAll();
    // The key store seals only with a key it can keep: one data folder for the whole run.
    static const std::filesystem::path folder = [] {
        auto f = std::filesystem::temp_directory_path() / ("fuzz_user_table_" + std::to_string(::getpid()));
        std::filesystem::create_directories(f);
        return f;
    }();
    engine::Application::SetPersistentDataPath(folder);
    const auto entries = sdk::SdkUserTable::ParseTable(text);
    if (!entries) return 0;
    // Every entry written again reads back with the same identity and profile.
    tinyxml2::XMLDocument document;
    auto* root = document.NewElement("root");
    document.InsertEndChild(root);
    for (const auto& e : *entries) {
        auto* element = document.NewElement("info");
        sdk::SdkUserTable::SetAuthElement(element, e);
        root->InsertEndChild(element);
    }
    tinyxml2::XMLPrinter printer;
    document.Print(&printer);
    const auto again = sdk::SdkUserTable::ParseTable(printer.CStr());
    FUZZ_CHECK(again && again->size() == entries->size());
    for (std::size_t i = 0; i < entries->size(); ++i) {
        FUZZ_CHECK((*again)[i].LoginType == (*entries)[i].LoginType);
        FUZZ_CHECK((*again)[i].LoginTimeStamp == (*entries)[i].LoginTimeStamp);
        FUZZ_CHECK((*again)[i].UserId == (*entries)[i].UserId);
        FUZZ_CHECK((*again)[i].Token == (*entries)[i].Token);
        FUZZ_CHECK((*again)[i].Email == (*entries)[i].Email);
    }
    return 0;
}
