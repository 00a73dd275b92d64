/*
 * Fetches the text for a key from TableManager on every call; nothing is cached here.
 */
#include "features/heroes/ui/HeroUiParts.h"

#include "app/tables/TableManager.h"

namespace features::heroes::ui {

std::string HeroUiParts::Local(std::string_view key) { return app::TableManager::Instance().GetLocalString(key); }

}  // namespace features::heroes::ui
