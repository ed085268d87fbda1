// The default café played from the start: the splash loads the game and the café, the start button starts
// it, the player walks behind the counter, and the customers who come are checked out and pay.
#include "CafeFixture.h"

#include "Customer/Customer.h"
#include "GameShell/GameManager.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace CafeTests {
namespace {

using DefaultCafeTest = CafeFixture;

TEST_F(DefaultCafeTest, CustomersAreCheckedOutWhileThePlayerStaffsTheCounter) {
    StartGame();
    ASSERT_NE(Ostrel::GameManager::Instance(), nullptr);
    EXPECT_EQ(Ostrel::GameManager::Instance()->GameState(), Ostrel::GameManager::GameStates::Started);
    EXPECT_EQ(currencies()->GetSoftCurrencyBalance(), 0);

    WalkToCounter();
    EXPECT_NEAR(player()->transform()->position().y, 0.0f, 0.05f) << "the player stands on the floor";

    long served = 0;
    auto subscription =
        Ostrel::Customer::OnCustomerLeave.Subscribe([&served](Ostrel::Customer*) { ++served; });
    RunSeconds(60, kFrame);
    Ostrel::Customer::OnCustomerLeave.Unsubscribe(subscription);

    // Checkouts pay bills of 10 onto the counter stack, which fly to the player standing by it.
    const int balance = currencies()->GetSoftCurrencyBalance();
    EXPECT_GE(balance, 50);
    EXPECT_EQ(balance % 10, 0) << "only checkout bills reach the player at the counter";
    EXPECT_GT(served, 0);
    for (const Engine::LogLine& line : logLines)
        EXPECT_NE(line.type, Engine::LogType::Error) << line.text;
    const std::filesystem::path critical = dataDir / "CriticalLogs.txt";
    if (std::filesystem::exists(critical)) {
        std::ifstream in(critical);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(text.find("rror"), std::string::npos) << text;
    }
}

} // namespace
} // namespace CafeTests
