/*
 * Runs a small per-frame state machine over the goto store: Update hides everything when there is
 * no target or no own troop, otherwise it refreshes the badge, the picture, the position and the
 * distance, and then hands over to Far or NearSteps. Two kinds of state carry over between frames.
 * A scale of zero marks the locator or the badge as hidden, and leaving zero triggers the one-time
 * work of showing it. Near marks that the target was already looked up for this approach; Far and
 * the hidden state clear it again.
 */
#include "world/hud/GotoRoot.h"

#include <cmath>
#include <string>

#include "app/tables/TableManager.h"
#include "app/tables/TableRows.h"
#include "features/tasks/GotoInstance.h"
#include "features/tasks/GuideInstance.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Transform.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/tween/TweenEngine.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"
#include "platform/runtime/Numeric.h"
#include "tables/city/City.pb.h"
#include "tables/city/City_type.pb.h"
#include "tables/map/Target_priority.pb.h"
#include "tables/task/Chapter_task.pb.h"
#include "tables/task/Task_type.pb.h"
#include "ui/UIFind.h"
#include "world/objects/CharacterMovement.h"
#include "world/objects/CityData.h"
#include "world/objects/PlayerTroopData.h"
#include "world/objects/WorldObjects.h"

namespace world::hud {
namespace {

using engine::TweenEngine;
using engine::Vector3;

constexpr std::int32_t kCityTarget = 4;
constexpr float kPulseSeconds = 0.35f;
constexpr float kBadgeSeconds = 0.5f;
constexpr float kFollowSeconds = 0.1f;
constexpr float kTextOffset = 65.0f;
constexpr float kTargetLabelLift = 175.0f;
constexpr float kCityLabelLift = 120.0f;
constexpr float kCityLabelHeight = 11.0f;
constexpr float kDegrees = 57.29578f;

// Yields a transform only while the object's scene object is alive, so callers treat an object
// that has left the scene just like one that was not found.
std::shared_ptr<engine::Transform> Scene(const std::shared_ptr<app::WorldObject>& object) {
    if (!object || !engine::Alive(object->gameObject)) return nullptr;
    return object->gameObject->transform();
}

void SetScale(const std::shared_ptr<engine::Transform>& t, float s) {
    if (t) t->SetLocalScale(Vector3(s, s, s));
}

// The button chain a city target's task starts by its panel, none for other panels.
std::vector<std::int32_t> CityChain(std::int32_t panel) {
    // Each chain holds at most five ids; NearSteps pads it to the six arguments the guide takes.
    switch (panel) {
        case 6: return {2001, 14005};
        case 7: return {2001, 14011, 8001, 9001, 8002};
        case 8: return {2001, 14006, 11001};
        case 9: return {2001, 14002, 5002};
        case 10: return {2001, 14001, 13001};
        case 11: return {2001, 14004};
        default: return {};
    }
}

}  // namespace

void GotoRoot::OnStart() {
    using ui::UIFind;
    auto root = transform();
    mPoint = UIFind::Node(root, "mPoint");
    mArrow = UIFind::Node(root, "mPoint/mArrow");
    mPointText = UIFind::Node(root, "mPointText");
    mGotoText = UIFind::Get<engine::Text>(root, "mPointText/mGotoText");
    mLocator = UIFind::Node(root, "mPointText/mPoint0/mLocator");
    mPoint1 = UIFind::Node(root, "mPointText/mPoint0/mLocator/mPoint1");
    mLocatorText = UIFind::Get<engine::Text>(root, "mPointText/mPoint0/mLocator/mLocatorText");
    mLocatorTextBg = UIFind::Get<engine::Image>(root, "mPointText/mPoint0/mLocator/mLocatorTextBg");
    mLocatorChestImg = UIFind::Get<engine::Image>(root, "mPointText/mPoint0/mLocator/mLocatorChestImg");
    mInGoto = UIFind::Node(root, "mInGoto");
    mInGotoTitle = UIFind::Get<engine::Text>(root, "mInGoto/mInGotoTitle");
    const std::string empty = app::TableManager::Instance().GetLocalString("");
    for (const auto& text : {mGotoText, mLocatorText, mInGotoTitle}) {
        if (text) text->SetText(empty);
    }
    // Zero is the hidden mark, so the first Update with a target sees it and picks the picture.
    SetScale(root, 0.0f);
    SetScale(mInGoto, 0.0f);  // as without a goto, so that the first walk starts its pulse
    if (mLocator) {
        // The pulse runs from this scale to 1.2 and back without end, 0.35 seconds each way.
        SetScale(mLocator, 1.0f);
        TweenEngine::Scale(mLocator, 1.2f, kPulseSeconds)
            ->SetEase(engine::Ease::InOutCubic)
            ->SetLoops(-1, engine::Tween::LoopType::Yoyo);
    }
}

void GotoRoot::Update() {
    auto& go = features::GotoInstance::Instance();
    auto self = transform();
    auto own = WorldObjects::Own();
    // Clearing Near here lets the next goto look up its own target even if the troop is already
    // beside it.
    if (go.TargetSpriteId_Show == 0 || !own) {
        SetScale(self, 0.0f);
        if (mInGoto) {
            // The pulse has to be killed before the scale is zeroed, or its next step would make
            // the badge visible again.
            TweenEngine::Instance().Kill(*mInGoto);
            SetScale(mInGoto, 0.0f);
        }
        Near = false;
        return;
    }
    if (mInGoto) {
        if (!go.AutoGoing) {
            TweenEngine::Instance().Kill(*mInGoto);
            SetScale(mInGoto, 0.0f);
        } else if (mInGoto->localScale().x == 0.0f) {
            // Leaving zero at once keeps the next frame from starting a second pulse on top of
            // this one.
            SetScale(mInGoto, 1.0f);
            TweenEngine::Scale(mInGoto, 1.05f, kBadgeSeconds)
                ->SetEase(engine::Ease::InOutSine)
                ->SetLoops(-1, engine::Tween::LoopType::Yoyo);
        }
    }
    // Has to come before the scale is set to 1, since zero is what tells that the locator is just
    // appearing. The table lookups thus run once per appearance and not in each frame.
    if (self->localScale().x == 0.0f) ShowIcon();
    SetScale(self, 1.0f);
    auto troop = Scene(own);
    if (!troop) return;
    const Vector3 o = troop->position();
    // The stored position serves while the target is not in the scene; once it is, its live
    // position wins, so a moving target is followed.
    float tx = go.TargetPosX, tz = go.TargetPosZ;
    if (auto target = Scene(WorldObjects::Get(go.TargetSpriteId_Show))) {
        tx = target->position().x;
        tz = target->position().z;
    }
    auto camera = engine::Camera::main();
    // Scene(own) gave a transform, so own->gameObject is known to be alive here.
    auto move = own->gameObject->GetComponent<CharacterMovement>();
    if (camera && move && move->Arrows) {
        const Vector3 sp = camera->WorldToScreenPoint(move->Arrows->position());
        // Replaces the previous frame's follow move, so that moves with different ends do not pull
        // at the locator together. Screen points count from a corner and local ones from the
        // centre, hence the half screen: on 1920 by 1080 the point (1160, 740) becomes (200, 200).
        TweenEngine::Instance().Kill(*self);
        TweenEngine::LocalMove(self, Vector3(sp.x - engine::Screen::width() / 2.0f, sp.y - engine::Screen::height() / 2.0f, 0.0f),
                               kFollowSeconds);
    }
    // Distance on the ground plane, height left out. The label drops the fraction, so 37.9 reads
    // 37km. It is written before the branch because NearSteps blanks it once it marks a target.
    const float d = std::hypot(tx - o.x, tz - o.z);
    if (mLocatorText) mLocatorText->SetText(std::to_string(platform::Numeric::TruncateToInt32(d)) + "km");
    if (d <= kNearDistance) {
        NearSteps();
    } else {
        Far(o.x, o.z, tx, tz);
    }
}

// Finds the picture through the goto's task: a city target goes from city row to city type icon,
// any other kind takes the cursor of its Target_priority row. When a row is missing the image
// keeps the sprite it had.
void GotoRoot::ShowIcon() {
    if (!mLocatorChestImg) return;
    const auto& go = features::GotoInstance::Instance();
    const auto* task = app::TableRows::Find<ExcelToProtobuf::Table_Chapter_task>(go.GotoTaskId);
    if (task == nullptr) {
        engine::Debug::LogWarning("goto task " + std::to_string(go.GotoTaskId) + " has no Chapter_task row; no picture");
        return;
    }
    if (task->assist_target() != kCityTarget) {
        const auto* kind = app::TableRows::Find<ExcelToProtobuf::Table_Target_priority>(task->assist_target());
        if (kind == nullptr) {
            engine::Debug::LogWarning("goto target kind " + std::to_string(task->assist_target()) +
                                      " has no Target_priority row; no picture");
            return;
        }
        mLocatorChestImg->SetSprite(kind->cursor());
        return;
    }
    if (go.CityCfgId == 0) return;
    const auto* city = app::TableRows::Find<ExcelToProtobuf::Table_City>(go.CityCfgId);
    const auto* type = city ? app::TableRows::Find<ExcelToProtobuf::Table_City_type>(city->type()) : nullptr;
    if (type != nullptr) mLocatorChestImg->SetSprite(type->icon());
}

void GotoRoot::Far(float ox, float oz, float tx, float tz) {
    // Leaving the near range re-arms NearSteps, which looks the target up anew on the next
    // approach.
    Near = false;
    // A target straight along +x gives 0 degrees, along +z 90 and along -z -90.
    const float a = std::atan2(tz - oz, tx - ox) * kDegrees;
    if (mPoint) mPoint->SetLocalEulerAngles(Vector3(0.0f, 0.0f, a));
    // mArrow is a child of mPoint, so its position is right only after mPoint has been turned
    // above.
    if (mPointText && mArrow) mPointText->SetPosition(mArrow->position());
    if (!mPoint1) return;
    mPoint1->SetLocalEulerAngles(Vector3(0.0f, 0.0f, a));
    // Wraps the angle into 0..360, as fmod keeps the sign: -90 becomes 270, which puts the label
    // at +65, while 90 puts it at -65. The text thus sits on the side away from the target.
    const float back = std::fmod(std::fmod(a, 360.0f) + 360.0f, 360.0f);
    const float y = back > 180.0f ? kTextOffset : -kTextOffset;
    if (mLocatorText) mLocatorText->transform()->SetLocalPosition(Vector3(0.0f, y, 0.0f));
    if (mLocatorTextBg) {
        mLocatorTextBg->transform()->SetLocalPosition(Vector3(0.0f, y, 0.0f));
        // NearSteps switches the background off, so it has to be switched on again when the troop
        // moves away.
        mLocatorTextBg->gameObject()->SetActive(true);
    }
}

void GotoRoot::NearSteps() {
    auto& go = features::GotoInstance::Instance();
    if (!Near) {
        Near = true;
        TargetObject = nullptr;
        // Sought only in the frame the troop comes near.
        if (auto object = WorldObjects::Get(go.TargetSpriteId_Show)) {
            // A city counts even without a live scene object, because its marker is placed from
            // the stored target position; anything else needs a transform to be followed.
            if (std::dynamic_pointer_cast<CityData>(object) || Scene(object)) TargetObject = object;
        }
    }
    if (!TargetObject) return;
    auto camera = engine::Camera::main();
    const float W = static_cast<float>(engine::Screen::width()), H = static_cast<float>(engine::Screen::height());
    // Shared end of both marking branches: sets the pointer to a fixed angle and removes the
    // distance that Update wrote earlier in this frame.
    auto label = [this] {
        if (mPoint1) mPoint1->SetLocalEulerAngles(Vector3(0.0f, 0.0f, -90.0f));
        if (mLocatorText) mLocatorText->SetText("");
        if (mLocatorTextBg) mLocatorTextBg->gameObject()->SetActive(false);
    };
    if (!std::dynamic_pointer_cast<CityData>(TargetObject)) {
        auto scene = Scene(TargetObject);
        if (!scene) {
            // The target left the map: the goto ends, and the locator hides in the next frame.
            TargetObject = nullptr;
            go.TargetSpriteId = 0;
            go.TargetSpriteId_Show = 0;
            return;
        }
        if (camera && mPointText) {
            const Vector3 sp = camera->WorldToScreenPoint(scene->position());
            mPointText->SetLocalPosition(Vector3(sp.x - W / 2, sp.y - H / 2 + kTargetLabelLift, 0.0f));
        }
        label();
        return;
    }
    if (go.ReadyToGoto) {
        const auto* task = app::TableRows::Find<ExcelToProtobuf::Table_Chapter_task>(go.GotoTaskId);
        const auto* type = task ? app::TableRows::Find<ExcelToProtobuf::Table_Task_type>(task->type()) : nullptr;
        // A missing task or type row gives panel 0, which has no chain, so no guide starts. Panel
        // 9 yields 2001, 14002, 5002 and, after the padding, three zeros.
        auto chain = CityChain(type ? type->assist_panel() : 0);
        if (!chain.empty()) {
            chain.resize(6, 0);
            features::GuideInstance::Instance().ShowGuide_Btn(chain[0], chain[1], chain[2], chain[3], chain[4], chain[5]);
        }
    }
    if (go.CityCfgId == 0) return;
    if (camera && mPointText) {
        const Vector3 sp = camera->WorldToScreenPoint(Vector3(go.TargetPosX, kCityLabelHeight, go.TargetPosZ));
        // The marker is first put on the screen point, and the lift is then added in the parent's
        // local units, which need not equal screen pixels.
        mPointText->SetPosition(Vector3(sp.x, sp.y, 0.0f));
        Vector3 local = mPointText->localPosition();
        local.y += kCityLabelLift;
        mPointText->SetLocalPosition(local);
    }
    label();
}

}  // namespace world::hud
