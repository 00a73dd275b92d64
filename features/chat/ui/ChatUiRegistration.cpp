#include "features/chat/ui/ChatUiRegistration.h"

#include "app/ui/UIClassRegistry.h"
#include "features/chat/ui/ChatPreview.h"
#include "features/chat/ui/ChatViews.h"
#include "features/chat/ui/UIChat.h"
#include "platform/engine/ComponentRegistry.h"

namespace features::chat {
namespace {

template <class T>
void Both(const char* name) {
    app::UIClassRegistry::Instance().Register<T>(name);
    engine::ComponentRegistry::Instance().Register<T>(name);
}

}  // namespace

void ChatUiRegistration::RegisterAll() {
    Both<UIChat>(UIChat::kName);
    Both<ChatScrollView>("ChatScrollView");
    Both<ChatItem>("ChatItem");
    Both<ChatItemLeft>("ChatItemLeft");
    Both<ChatItemRight>("ChatItemRight");
    Both<ChatNode>("ChatNode");
    Both<ChatChannelScrollView>("ChatChannelScrollView");
    Both<ChatTabNode>("ChatTabNode");
    Both<ChatShrunk>("ChatShrunk");
    Both<UIChatShrunk>(UIChatShrunk::kName);
    Both<ChatShrunkScrollView>("ChatShrunkScrollView");
    Both<ChatShrunkItemNode>("ChatShrunkItemNode");
}

}  // namespace features::chat
