/*
 * Wires the developer buttons to actions on the player. Start subscribes whichever buttons are
 * assigned and hides the panel, and each handler looks the player up at the moment of the click,
 * so the panel may start before the player exists.
 */
#include "DevPanel/AdminPanel.h"

#include "Money/Money.h"
#include "Player/Player.h"
#include "Utils/Logger.h"

#include "engine/content/Instantiate.h"
#include "engine/content/Prefab.h"
#include "engine/content/TypeRegistry.h"
#include "engine/ui/Button.h"

namespace Ostrel {

void AdminPanel::Start() {
    if (Engine::Button* button = HoverboardButton.Get())
        button->onClick.Subscribe(this, [this] { OnHoverboardButton(); });
    if (Engine::Button* button = MoneySpawnerButton.Get())
        button->onClick.Subscribe(this, [this] { OnMoneySpawnerButton(); });
    if (Engine::Button* button = ShowPanelButton.Get())
        button->onClick.Subscribe(this, [this] { OnShowPanelButton(); });
    // The show button has to sit outside PanelRoot, because deactivating the root hides everything
    // under it.
    if (Engine::GameObject* panel = PanelRoot.Get()) panel->SetActive(false);
}

void AdminPanel::OnShowPanelButton() {
    // Toggles from the object's own active flag, so there is no separate state to keep in step.
    if (Engine::GameObject* panel = PanelRoot.Get()) panel->SetActive(!panel->activeSelf());
}

void AdminPanel::OnMoneySpawnerButton() {
    Player* player = Player::Instance();
    Engine::Prefab* prefab = moneyTemplate.Get();
    if (!player || !prefab) {
        Logging::Logger::Log("No player or no bill template to spawn money with.", Logging::LogLevel::Warning,
                             this);
        return;
    }
    // The bill is created as a child of the player, which is why a zero local position below puts
    // it right on the player.
    Engine::GameObject* spawned = Engine::Instantiate(*prefab, player->transform());
    Money* bill = spawned ? spawned->GetComponent<Money>() : nullptr;
    // Without the component there is nothing to give a value to, so the spawned object is removed
    // instead of being left on the player.
    if (!bill) {
        Logging::Logger::Log("The bill template has no Money component.", Logging::LogLevel::Error, this);
        Engine::Object::Destroy(spawned);
        return;
    }
    spawned->transform()->localPosition = Engine::Vector3::Zero();
    spawned->transform()->MarkChanged();
    spawned->transform()->MarkChanged();
    // The amount set in the editor is given to this spawned bill; the template is not touched.
    bill->SetValue(MoneyAmountToSpawn);
}

void AdminPanel::OnHoverboardButton() {
    // Requests the opposite of the player's present state, so repeated clicks alternate.
    if (Player* player = Player::Instance()) player->SetVehicleState(!player->IsVehicleActive);
}

namespace {
const auto g_registration = Engine::TypeRegistry::Component<AdminPanel>("AdminPanel")
                                .Field("moneyTemplate", &AdminPanel::moneyTemplate)
                                .Field("HoverboardButton", &AdminPanel::HoverboardButton)
                                .Field("MoneySpawnerButton", &AdminPanel::MoneySpawnerButton)
                                .Field("MoneyAmountToSpawn", &AdminPanel::MoneyAmountToSpawn)
                                .Field("PanelRoot", &AdminPanel::PanelRoot)
                                .Field("ShowPanelButton", &AdminPanel::ShowPanelButton);
}

} // namespace Ostrel
