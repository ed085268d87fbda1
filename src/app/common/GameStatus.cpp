/*
 * Takes a snapshot of balances, level and zones from the live game objects at each Read(), while
 * the customer count builds up between reads through an event callback that adds to served_.
 */
#include "common/GameStatus.h"

#include "Currency/CurrencyManager.h"
#include "Customer/Customer.h"
#include "Level/LevelManager.h"
#include "Zone/Zone.h"
#include "engine/core/Runtime.h"

#include <cstdio>

namespace App {

std::string GameStatus::ToString() const {
    char line[200];
    // At their longest the six ints (11 characters each) and the long (20) add 86 characters to 71
    // of fixed text, so the line fits.
    std::snprintf(line, sizeof line, "soft %d, hard %d, level %d (experience %d), zones %d/%d unlocked, %ld customers served",
                  softBalance, hardBalance, level, experience, zonesUnlocked, zones, customersServed);
    return line;
}

GameStatusReader::GameStatusReader() {
    subscription_ = Ostrel::Customer::OnCustomerLeave.Subscribe([this](Ostrel::Customer*) { ++served_; });
}

// The callback holds `this`, so it must be unsubscribed before served_ is gone.
GameStatusReader::~GameStatusReader() { Ostrel::Customer::OnCustomerLeave.Unsubscribe(subscription_); }

GameStatus GameStatusReader::Read() const {
    GameStatus s;
    // Without a manager its fields keep their zeros.
    if (auto* currency = Ostrel::CurrencySystem::CurrencyManager::Instance()) {
        s.softBalance = currency->GetSoftCurrencyBalance();
        s.hardBalance = currency->GetHardCurrencyBalance();
    }
    if (auto* levels = Ostrel::LevelSystem::LevelManager::Instance()) {
        s.level = levels->GetCurrentLevel();
        s.experience = levels->GetTotalExperience();
    }
    for (Ostrel::Zone* zone : Engine::FindObjectsByType<Ostrel::Zone>(true)) {
        ++s.zones;
        if (zone->State() == Ostrel::ZoneState::Unlocked) ++s.zonesUnlocked;
    }
    s.customersServed = served_;
    return s;
}

} // namespace App
