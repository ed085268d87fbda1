/*
 * Registers InGameUI and its one field by name for scene wiring.
 */
#include "UI/InGameUI.h"

#include "UI/UIElement.h"

#include "engine/content/TypeRegistry.h"

namespace {
const auto g_registration =
    Engine::TypeRegistry::Component<InGameUI>("InGameUI").Field("SettingsPanel", &InGameUI::SettingsPanel);
}
