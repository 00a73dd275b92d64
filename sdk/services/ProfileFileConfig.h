#pragma once

#include <cstdint>
#include <string>

namespace sdk {

enum class CompressType : std::int32_t { NoCompress = 0, Compress = 1 };
enum class FileUploadType : std::int32_t { NoUpload = 0, Upload = 1 };

// How a picked profile image is treated: compressed or not, uploaded or not, and its MIME type.
struct ProfileFileConfig {
    CompressType compressType = CompressType::Compress;
    FileUploadType uploadType = FileUploadType::Upload;
    std::string mime = "image/jpeg";
};

}  // namespace sdk
