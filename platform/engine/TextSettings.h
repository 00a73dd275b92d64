#pragma once

#include <memory>
#include <string>

#include "platform/engine/EngineObject.h"

namespace engine {

// The text renderer's settings asset: which font text uses when it names none.
//   { "defaultFont": "HYWenHei_SDF" }
// One settings asset is installed as the global one; text drawn afterwards follows it.
class TextSettings : public EngineObject {
public:
    explicit TextSettings(std::string name) : EngineObject(std::move(name)) {}

    const std::string& defaultFontName() const { return defaultFontName_; }
    void SetDefaultFontName(std::string n) { defaultFontName_ = std::move(n); }

    static std::shared_ptr<TextSettings> FromDescriptor(const std::string& name, const std::string& text);

    static void InstallGlobal(std::shared_ptr<TextSettings> settings);
    static std::shared_ptr<TextSettings> Global();

private:
    std::string defaultFontName_;
};

}  // namespace engine
