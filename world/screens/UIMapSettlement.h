#pragma once

#include <memory>

#include "app/ui/UIComponent.h"
#include "platform/engine/Transform.h"

namespace engine {
class CanvasGroup;
class Image;
class Material;
class Text;
}  // namespace engine

namespace world {

// The result of a world battle ("UIMapSettlement"): a win closes the screen at once; a defeat
// reveals its texts letter by letter over a blurred background and closes the screen itself.
// Every tween is tied to the element it animates, so closing the screen stops them all.
class UIMapSettlement : public app::UIComponent {
public:
    void OnStart() override;
    void OnShow(const core::BoxedValue& data) override;
    void OnHide() override {}

    void ShowDefeat();

    std::shared_ptr<engine::Material> material;

    std::shared_ptr<engine::Transform> mWin;
    std::shared_ptr<engine::Text> mWinText1;
    std::shared_ptr<engine::Text> mWinText2;
    std::shared_ptr<engine::Transform> mDefeat;
    std::shared_ptr<engine::Image> mBG_1;
    std::shared_ptr<engine::Image> mVague;
    std::shared_ptr<engine::CanvasGroup> mDefeat0;
    std::shared_ptr<engine::Image> mBG_2, mBG_3, mBG_4, mBG_5;
    std::shared_ptr<engine::Text> mDefeatText1, mDefeatText2, mDefeatText3, mDefeatText4;

    static constexpr const char* kName = "UIMapSettlement";
    static constexpr const char* kBlurShader = "Unlit/UI_BGBlur";

protected:
    void Update() override;
    void OnDestroy() override { OnHide(); }

private:
    void FadeOut();
};

}  // namespace world
