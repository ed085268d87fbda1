#pragma once
// The save system and a currency manager, a local clock the test sets, and helpers that report a date the
// way the game manager does, so each daily feature can be driven day by day and across relaunches.
#include "economy/CafeWorld.h"
#include "support/EngineFixture.h"

#include "GameShell/GameManager.h"

#include "engine/core/DateTime.h"
#include "engine/core/Time.h"

namespace DailyTests {

class DailyFixture : public TestSupport::EngineFixture, public EconomyTests::CafeWorld {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        OpenCafe(*this);
        Engine::Time::SetLocalClock([this] { return now; });
        StartCurrencies();
    }
    void TearDown() override {
        CloseCafe();
        EngineFixture::TearDown();
        Engine::Time::SetLocalClock({});
    }
    void StartCurrencies() {
        currencies =
            CreateObject("Currency Manager")->AddComponent<Ostrel::CurrencySystem::CurrencyManager>();
    }
    // Quits, starts again on the same data folder, with the currencies back.
    void Relaunch() {
        Restart();
        Engine::Time::SetLocalClock([this] { return now; }); // the runtime's reset forgot it
        StartCurrencies();
        Frame();
    }
    // The game manager's report, as raised once per launch.
    static void ReportDate(bool isNewDay, const Engine::DateTime& last) {
        Ostrel::GameManager::OnDateUpdated().Raise(isNewDay, last);
    }
    static Engine::DateTime At(int year, int month, int day, int hour = 12, int minute = 0) {
        return Engine::DateTime{year, month, day, hour, minute, 0, 0};
    }

    Engine::DateTime now = At(2026, 3, 10);
    Ostrel::CurrencySystem::CurrencyManager* currencies = nullptr;
};

} // namespace DailyTests
