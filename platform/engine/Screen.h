#pragma once

namespace engine {

// The size of the device's screen in pixels. Headless runs have 1920 x 1080 unless a test or the
// window back end sets another.
class Screen {
public:
    static int width() { return width_; }
    static int height() { return height_; }
    // Sizes below 1 read as 1.
    static void SetResolution(int width, int height) {
        width_ = width < 1 ? 1 : width;
        height_ = height < 1 ? 1 : height;
    }

private:
    static inline int width_ = 1920;
    static inline int height_ = 1080;
};

}  // namespace engine
