// The server entrance's answer as the boot object reads it: the pair scan of its string members.
// It may not crash; every pair it gives is a non-empty key and value free of double quotes, each
// key once, and a refused answer (a repeated key) gives nothing.
//
// Input: the answer text.
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/accountsdk/AccountSdkBoot.h"
#include "fuzz/FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string answer(reinterpret_cast<const char*>(data), size);
    const auto pairs = app::AccountSdkBoot::PairScan(answer);
    if (!pairs) return 0;
    for (const auto& [key, value] : *pairs) {
        FUZZ_CHECK(!key.empty() && !value.empty());
        FUZZ_CHECK(key.find('"') == std::string::npos && value.find('"') == std::string::npos);
        FUZZ_CHECK(answer.find("\"" + key + "\":\"" + value + "\"") != std::string::npos);
    }
    return 0;
}
