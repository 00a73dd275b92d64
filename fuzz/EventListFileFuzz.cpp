// The event list file's reader: any bytes either read as no list or as a list that the writer
// writes back to a stream reading as the same list.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/FuzzCheck.h"
#include "sdk/services/EventListFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    auto list = sdk::EventListFile::Deserialize(bytes);
    if (!list) return 0;
    FUZZ_CHECK(list->size() <= sdk::EventListFile::kMaxRecords);
    for (const auto& record : *list) FUZZ_CHECK(record.size() <= sdk::EventListFile::kMaxEntries);
    auto again = sdk::EventListFile::Deserialize(sdk::EventListFile::Serialize(*list));
    FUZZ_CHECK(again.has_value());
    FUZZ_CHECK(again->size() == list->size());
    for (std::size_t i = 0; i < list->size(); ++i) {
        FUZZ_CHECK((*again)[i].size() == (*list)[i].size());
        auto a = (*again)[i].begin();
        for (auto b = (*list)[i].begin(); b != (*list)[i].end(); ++a, ++b) {
            FUZZ_CHECK(a->first == b->first && a->second == b->second);
        }
    }
    return 0;
}
