#pragma once

#include <memory>

#include "app/ui/UIComponent.h"
#include "protocol/kingdom.pb.h"

namespace engine {
class Button;
class Image;
class Text;
class Transform;
}  // namespace engine

namespace features::legion {

// The invitation into a legion: the inviting leader's name and portrait and a countdown; agree or
// refuse answers once and closes, and the countdown's end refuses. A new invitation on the open
// screen replaces the shown one and restarts the countdown. Without a countdown length in the
// tables (row 65) no countdown runs and only the buttons answer. Main thread.
class UnionInvite : public app::UIComponent {
public:
    static constexpr const char* kName = "UnionInvite";
    // The open invitation screen, or none.
    static std::weak_ptr<UnionInvite>& inst();

    UnionInvite() = default;
    UnionInvite(const UnionInvite&) = default;

    void OnStart() override;
    // The data is the inviting legion's LegionSimpleInfo.
    void OnShow(const core::BoxedValue& data) override;
    void OnHide() override;
    void Result(bool agree);
    void OnButtonClick_mAgreeBtn() { Result(true); }
    void OnButtonClick_mRefuseBtn() { Result(false); }

    std::shared_ptr<msg::kingdom::LegionSimpleInfo> Info;
    std::shared_ptr<engine::Text> mText1;
    std::shared_ptr<engine::Image> mImg;
    std::shared_ptr<engine::Image> mFilled;
    std::shared_ptr<engine::Transform> mUnionInvite;
    std::shared_ptr<engine::Button> mAgreeBtn, mRefuseBtn;

protected:
    void OnDestroy() override;

private:
    bool answered_ = false;
};

}  // namespace features::legion
