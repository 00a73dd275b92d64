// The player's numbers and a hero's power as the server sends them, reaching the screens that do
// arithmetic on them: the player notice (through the player store) and the two player answers
// reach the player info screen, its level strip and the level tip; a hero notice's power reaches
// the level-up pop-up. Every sum and difference on these numbers must stay defined.
//
// Input: one byte choosing the message, then one byte per integer field of that message in field
// order (0 to 7 replace the field with an extreme: the lowest, the highest, one above the lowest,
// one below the highest, -1, 0, 1, 2; anything else keeps it), then the message's protobuf bytes.
// The pick bytes make sure the ends of every field are met, not only what mutation finds.
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>

#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>
#include <google/protobuf/reflection.h>

#include "app/state/MessageSender.h"
#include "app/state/PlayerInfoInstance.h"
#include "app/tables/MemoryTableSource.h"
#include "app/tables/TableManager.h"
#include "core/EventManager.h"
#include "core/GameEventID.h"
#include "core/MyEventAction.h"
#include "features/heroes/TroopInstance.h"
#include "features/heroes/UIHeroInfo.h"
#include "features/heroes/ui/UIHeroLevelUp.h"
#include "features/profile/ClanLevelTip.h"
#include "features/profile/ExpandLevelScrollView.h"
#include "features/profile/UIClanInfo.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzScreen.h"
#include "platform/engine/Debug.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/runtime/ArrayList.h"
#include "platform/runtime/StateRegistry.h"
#include "protocol/MsgCode.h"
#include "protocol/MsgFactory.h"
#include "protocol/player.pb.h"
#include "protocol/troop.pb.h"
#include "tables/city/Player_level.pb.h"

namespace {

using msg::MsgCode;
using google::protobuf::FieldDescriptor;

constexpr std::int32_t kCodes[] = {MsgCode::Msg_Player_PlayerBasicNtf, MsgCode::Msg_Player_ReceiveLevelRewardAck,
                                   MsgCode::Msg_Player_PlayerLevelUpAck, MsgCode::Msg_Troop_HeroNtf};

template <class T>
T Extreme(std::uint8_t pick) {
    using L = std::numeric_limits<T>;
    const T values[] = {L::min(), L::max(), static_cast<T>(L::min() + 1), static_cast<T>(L::max() - 1), -1, 0, 1, 2};
    return values[pick];
}

// Replaces the integer fields of `m` (and of its sub-messages, one level down) as the pick bytes say.
void PutExtremes(google::protobuf::Message& m, const std::uint8_t*& data, std::size_t& size, int depth = 0) {
    const auto* d = m.GetDescriptor();
    const auto* r = m.GetReflection();
    for (int i = 0; i < d->field_count(); ++i) {
        const FieldDescriptor* f = d->field(i);
        if (f->is_repeated()) continue;
        if (f->cpp_type() == FieldDescriptor::CPPTYPE_MESSAGE) {
            if (depth < 1) PutExtremes(*r->MutableMessage(&m, f), data, size, depth + 1);
            continue;
        }
        if (f->cpp_type() != FieldDescriptor::CPPTYPE_INT32 && f->cpp_type() != FieldDescriptor::CPPTYPE_INT64) continue;
        if (size == 0) return;
        const std::uint8_t pick = *data++;
        --size;
        if (pick >= 8) continue;
        if (f->cpp_type() == FieldDescriptor::CPPTYPE_INT32) {
            r->SetInt32(&m, f, Extreme<std::int32_t>(pick));
        } else {
            r->SetInt64(&m, f, Extreme<std::int64_t>(pick));
        }
    }
}

using fuzzsupport::OpenScreen;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const std::int32_t code = kCodes[data[0] % (sizeof kCodes / sizeof kCodes[0])];
    ++data;
    --size;
    std::shared_ptr<google::protobuf::Message> message = msg::MsgFactory::Instance().CreateShared(code);
    if (!message) return 0;
    const std::uint8_t* picks = data;
    std::size_t pickSize = size;
    // The protobuf bytes follow the pick bytes; parse them first, then put the extremes in.
    std::size_t used = 0;
    {
        const std::uint8_t* p = picks;
        std::size_t n = pickSize;
        auto probe = std::shared_ptr<google::protobuf::Message>(message->New());
        PutExtremes(*probe, p, n);
        used = pickSize - n;
    }
    if (!message->ParseFromArray(data + used, static_cast<int>(size - used))) return 0;
    PutExtremes(*message, picks, pickSize);

    platform::StateRegistry::ResetAll();
    engine::LogCapture quiet;
    auto tables = std::make_shared<app::MemoryTableSource>();
    for (const char* texts : {"Table_Localzh", "Table_Localen"}) tables->assets[texts] = std::string();
    ExcelToProtobuf::Table_Player_level levels;
    for (std::int32_t l = 1; l <= 5; ++l) {
        auto& row = (*levels.mutable_data())[l];
        row.set_id(l);
        row.set_exp(100 * (l - 1));
    }
    tables->assets["Table_Player_level"] = levels.SerializeAsString();
    app::TableManager::Instance().SetAssetSource(tables);
    app::MessageSender::SetHook([](std::int32_t, std::shared_ptr<const google::protobuf::Message>, app::NetworkType) {});
    app::PlayerInfoInstance::Instance().Init();  // the store takes the player notice
    auto& troops = features::heroes::TroopInstance::Instance();
    // A player of level 3 meets the notice, so that the level tip compares the two.
    app::PlayerInfoInstance::Instance().FamilyLevel = 3;
    app::PlayerInfoInstance::Instance().FamilyExp = 250;
    auto info = OpenScreen<features::profile::UIClanInfo>("UIClanInfo");
    auto strip = OpenScreen<features::profile::ExpandLevelScrollView>("ExpandLevelScrollView");
    // The tip's hidden panel, with the canvas group its template gives it.
    auto tipGo = engine::GameObject::Create("ClanLevelTip");
    auto panel = engine::GameObject::Create("mType2");
    panel->transform()->SetParent(tipGo->transform(), false);
    panel->AddComponent<engine::CanvasGroup>();
    auto tip = tipGo->AddComponent<features::profile::ClanLevelTip>();
    tip->OnStart();
    // The tip waits for the HUD, which is not here: the gain the store publishes is played at once.
    struct Gain {
        std::int32_t lo = 0, ln = 0;
        std::int64_t eo = 0, en = 0;
        bool seen = false;
    } gain;
    core::EventManager::Instance().Subscribe(
        core::GetClanExpTip, core::MyEventAction<std::int32_t, std::int32_t, std::int64_t, std::int64_t>::FromClosure(
                                 [&gain](std::int32_t lo, std::int32_t ln, std::int64_t eo, std::int64_t en) {
                                     gain = {lo, ln, eo, en, true};
                                 },
                                 &gain));

    core::EventManager::Instance().Publish<std::shared_ptr<google::protobuf::Message>>(code, message);
    if (gain.seen) tip->ShowExp(gain.lo, gain.ln, gain.eo, gain.en);
    if (code == MsgCode::Msg_Player_PlayerBasicNtf) {
        const auto& ntf = static_cast<const msg::player::PlayerBasicNtf&>(*message);
        FUZZ_CHECK(app::PlayerInfoInstance::Instance().FamilyExp == ntf.exp());
    }
    info->OnShow(app::UIComponent::NoData());
    strip->OnShow(app::UIComponent::NoData());
    info->OnButtonClick_mConfimBtn();

    if (code == MsgCode::Msg_Troop_HeroNtf) {
        const auto& ntf = static_cast<const msg::troop::HeroNtf&>(*message);
        auto pop = OpenScreen<features::heroes::ui::UIHeroLevelUp>("UIHeroLevelUp");
        auto before = std::make_shared<features::heroes::UIHeroInfo>();
        auto after = std::make_shared<features::heroes::UIHeroInfo>();
        before->CfgId = after->CfgId = ntf.hero().cfgid();
        before->Level = ntf.hero().level();
        after->Level = before->Level == std::numeric_limits<std::int32_t>::max() ? 1 : before->Level + 1;
        after->HeroSkillCfgId = ntf.hero().starlevel();
        auto list = std::make_shared<platform::ArrayList>();
        list->Add(before);
        list->Add(after);
        pop->OnShow(core::BoxedValue::FromObject(list));
        engine::EngineObject::Destroy(pop->gameObject());
    }
    (void)troops;
    engine::FrameLoop::Instance().StepSeconds(8.0f, 0.25f);
    for (auto* go : {info->gameObject().get(), strip->gameObject().get(), tip->gameObject().get()}) {
        engine::EngineObject::Destroy(go->shared());
    }
    app::MessageSender::SetHook(nullptr);
    platform::StateRegistry::ResetAll();
    return 0;
}
