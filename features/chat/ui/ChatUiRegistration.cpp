/*
 * Ties twelve chat view types to the name strings they are looked up by. The two full screens take
 * their names from their own kName, so openers and the registry share one constant.
 */
#include "features/chat/ui/ChatUiRegistration.h"

#include "app/ui/UIClassRegistry.h"
#include "features/chat/ui/ChatPreview.h"
#include "features/chat/ui/ChatViews.h"
#include "features/chat/ui/UIChat.h"

namespace features::chat {

void ChatUiRegistration::RegisterAll() {
    app::RegisterUIClassAndComponent<UIChat>(UIChat::kName);
    app::RegisterUIClassAndComponent<ChatScrollView>("ChatScrollView");
    app::RegisterUIClassAndComponent<ChatItem>("ChatItem");
    // ChatBubble has no entry of its own: its two sides are registered separately, each under its
    // own name, though both run the base's code.
    app::RegisterUIClassAndComponent<ChatItemLeft>("ChatItemLeft");
    app::RegisterUIClassAndComponent<ChatItemRight>("ChatItemRight");
    app::RegisterUIClassAndComponent<ChatNode>("ChatNode");
    app::RegisterUIClassAndComponent<ChatChannelScrollView>("ChatChannelScrollView");
    app::RegisterUIClassAndComponent<ChatTabNode>("ChatTabNode");
    app::RegisterUIClassAndComponent<ChatShrunk>("ChatShrunk");
    app::RegisterUIClassAndComponent<UIChatShrunk>(UIChatShrunk::kName);
    app::RegisterUIClassAndComponent<ChatShrunkScrollView>("ChatShrunkScrollView");
    app::RegisterUIClassAndComponent<ChatShrunkItemNode>("ChatShrunkItemNode");
}

}  // namespace features::chat
