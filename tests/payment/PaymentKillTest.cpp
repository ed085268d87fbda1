// Kills timed around a payment: a café whose player pays for a zone (price, experience, a level-up) is
// killed with SIGKILL at random moments from the first payment step to well after the completion. What the
// next launch loads must never be torn: a point recorded as paid has its experience and level in the café
// record and its whole price gone from the balance, and the café never holds the experience of a point that
// is not paid.
//
// The saving run is this test binary started again with GAMECAFE_PAYMENT_SAVER_DIR set; it then runs the
// saver below instead of the tests. GAMECAFE_PAYMENT_KILLS sets the number of kills (default 30).
#include "money/StationsFixture.h"
#include "persistence/SaverProcess.h"

#include "Cafe/CafeConfiguration.h"
#include "Cafe/CafeManager.h"
#include "Currency/CostConfig.h"
#include "Level/LevelManager.h"
#include "PaymentHandler/PaymentHandlerManager.h"
#include "PaymentHandler/ZonePaymentHandler.h"
#include "SaveUtility/CafeData.h"
#include "SaveUtility/PaymentHandlerData.h"
#include "SaveUtility/SaveData.h"
#include "SaveUtility/SaveLoad.h"
#include "Zone/PaidUnlockableZone.h"

#include "engine/physics/SphereCollider.h"
#include "engine/visuals/Animator.h"

#include <random>
#include <sstream>
#include <thread>

namespace StationsTests {
namespace {

using Clock = std::chrono::steady_clock;
using KillTests::Say;
using Ostrel::SaveUtility::SaveLoad;

constexpr const char* kSaverEnv = "GAMECAFE_PAYMENT_SAVER_DIR";
constexpr int kStartBalance = 1000;
constexpr int kPrice = 600;
constexpr int kExperience = 50; // above the first threshold: the completion also levels the café up

// The saving run: a café, a zone with its payment point, a player standing on it.
class PaymentSaver : public StationsFixture {
public:
    void TestBody() override {}

    [[noreturn]] void Run(const std::filesystem::path& folder) {
        SetUp();
        const std::filesystem::path privateFolder = dataDir;
        dataDir = folder;
        RestartWorld();
        std::filesystem::remove_all(privateFolder);

        currency->AddSoftCurrency(kStartBalance);
        // The starting balance is on disk before the first payment.
        while (store->IsDirty() || !SaveLoad::FileExists("global-simple-save"))
            Tick();
        Say("keys " + point->GetSaveKey() + " " + cafeManager->GetSaveKey());
        Say("paying");
        const auto paying = Clock::now();
        player->transform()->SetPosition(point->transform()->position());
        bool completed = false;
        for (;;) {
            Tick();
            const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - paying);
            if (!completed && point->GetRemainingPrice() == 0) {
                completed = true;
                Say("completed " + std::to_string(elapsed.count()));
            }
            if (elapsed > std::chrono::seconds(30)) std::_Exit(3); // never outlive a lost parent
        }
    }

protected:
    void BuildWorld() override {
        StationsFixture::BuildWorld();
        StartMoneyManager();
        CreateObject("Payment Handler Manager")->AddComponent<Ostrel::PaymentHandlerManager>();
        Engine::GameObject* cafeObject = CreateObject("Cafe", {1, 0, 2});
        cafeObject->SetActive(false);
        cafeConfig = std::make_unique<Ostrel::CafeSystem::CafeConfiguration>();
        cafeConfig->CafeName = "Kill Cafe";
        cafeConfig->CafeLevelExpThresholds = {0, 40, 1000};
        cafeConfig->CafeLevelUpPrizes = {150};
        cafeManager = cafeObject->AddComponent<Ostrel::CafeSystem::CafeManager>();
        cafeManager->cafeConfig = cafeConfig.get();
        cafeObject->AddComponent<Ostrel::LevelSystem::LevelManager>();
        cafeObject->SetActive(true);
        CreatePlayer({30, 0, 0});
        player->gameObject()->AddComponent<Engine::SphereCollider>()->SetRadius(0.3f);
        player->animator = player->gameObject()->AddComponent<Engine::Animator>();

        costs.Costs = {{Ostrel::CurrencySystem::CostType::SoftCurrency, kPrice}};
        auto* zone = CreateObject("Console Room")->AddComponent<Ostrel::PaidUnlockableZone>();
        Engine::GameObject* go = CreateVolumeObject("Payment Point", {0, 0, 0});
        point = go->AddComponent<Ostrel::ZonePaymentHandler>();
        point->visualsParent = Engine::GameObject::Create("Visuals", go->transform());
        point->costConfig = &costs;
        point->dependentZone = zone;
        point->expBenefits = kExperience;
        go->SetActive(true);
        while (!point->IsDataLoaded() || !cafeManager->IsDataLoaded() || !store->IsDataLoaded())
            Tick();
    }

private:
    // One frame of 20 ms game time, without waiting for the disk: the file work runs beside the game.
    void Tick() {
        TestSupport::EngineFixture::Frame(0.02);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    std::unique_ptr<Ostrel::CafeSystem::CafeConfiguration> cafeConfig;
    Ostrel::CurrencySystem::CostConfig costs;
    Ostrel::CafeSystem::CafeManager* cafeManager = nullptr;
    Ostrel::ZonePaymentHandler* point = nullptr;
};

class SaverMode : public testing::Environment {
public:
    void SetUp() override {
        if (const char* folder = std::getenv(kSaverEnv)) (new PaymentSaver)->Run(folder);
    }
};
[[maybe_unused]] testing::Environment* const g_saverMode = testing::AddGlobalTestEnvironment(new SaverMode);

// What the next launch reads from a killed run's folder, through the file layer (backups and an interrupted
// group included).
struct OnDisk {
    int balance = 0;
    int paid = 0, required = 0;
    int level = 0, experience = 0;
};

OnDisk Read(const std::filesystem::path& folder, const std::string& pointKey, const std::string& cafeKey) {
    Engine::Application::SetPersistentDataPath(folder);
    OnDisk disk;
    if (auto bytes = SaveLoad::LoadDataSync<std::vector<uint8_t>>("global-simple-save")) {
        const auto options = Engine::MessagePackSerializer::DefaultOptions().WithCompression(
            Engine::MessagePackCompression::Lz4Block);
        auto data =
            Engine::MessagePackSerializer::Deserialize<Ostrel::SaveUtility::SaveData>(*bytes, options);
        if (auto balance = data.Storage.Get("soft_currency"))
            disk.balance = Engine::MessagePackSerializer::Deserialize<int>(*balance, options);
    }
    if (auto record = SaveLoad::LoadDataSync<Ostrel::PaymentHandlerData>(pointKey)) {
        disk.paid = record->PaidCost;
        disk.required = record->RequiredCost;
    }
    if (auto record = SaveLoad::LoadDataSync<Ostrel::CafeSystem::CafeData>(cafeKey)) {
        disk.level = record->CafeLevel;
        disk.experience = record->CafeExperience;
    }
    return disk;
}

TEST(PaymentKillTest, NoKillAroundAPaymentLeavesATornUnlock) {
    Ostrel::SaveUtility::MessagePackInitializer::Initialize();
    const int kills =
        std::getenv("GAMECAFE_PAYMENT_KILLS") ? std::atoi(std::getenv("GAMECAFE_PAYMENT_KILLS")) : 30;
    const unsigned seed = std::random_device{}();
    std::mt19937 random(seed);
    SCOPED_TRACE("seed " + std::to_string(seed));
    const std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("gamecafe-payment-kill-" + std::to_string(::getpid()));
    std::filesystem::remove_all(root);

    int completionMs = 0; // how long a payment takes, learnt from the launches that get there
    int torn = 0, afterCompletion = 0, paidOnDisk = 0;
    for (int run = 0; run < kills; ++run) {
        SCOPED_TRACE("launch " + std::to_string(run));
        const std::filesystem::path folder = root / std::to_string(run);
        std::string pointKey, cafeKey;
        bool completed = false;
        {
            KillTests::SaverProcess saver(kSaverEnv, folder);
            std::optional<std::string> line;
            while ((line = saver.ReadLine(30)) && line->rfind("paying", 0) != 0) {
                std::istringstream words(*line);
                std::string word;
                words >> word;
                if (word == "keys")
                    words >> pointKey >> cafeKey;
                else
                    ADD_FAILURE() << *line;
            }
            ASSERT_TRUE(line.has_value()) << "the launch did not start paying";
            ASSERT_FALSE(pointKey.empty());
            // From the first payment step to several save intervals after the completion.
            const auto killAt = Clock::now() + std::chrono::milliseconds(std::uniform_int_distribution<int>(
                                                   0, completionMs > 0 ? completionMs * 3 : 600)(random));
            while (Clock::now() < killAt) {
                const double left = std::chrono::duration<double>(killAt - Clock::now()).count();
                if (std::optional<std::string> next = saver.ReadLine(std::max(0.0, left))) {
                    if (next->rfind("completed ", 0) == 0) {
                        completed = true;
                        completionMs = std::max(completionMs, std::stoi(next->substr(10)));
                    } else {
                        ADD_FAILURE() << *next;
                    }
                }
            }
            saver.Kill();
        }
        afterCompletion += completed;
        const OnDisk disk = Read(folder, pointKey, cafeKey);
        const bool paid = disk.required == kPrice && disk.paid == kPrice;
        paidOnDisk += paid;
        const bool experienced = disk.level > 0 || disk.experience > 0;
        const bool wholeUnlock = paid && experienced && disk.level == 1 && disk.experience == kExperience &&
                                 disk.balance == kStartBalance - kPrice;
        if ((paid && !wholeUnlock) || (!paid && experienced) || disk.balance < 0 ||
            disk.balance > kStartBalance) {
            ++torn;
            ADD_FAILURE() << "torn state: balance " << disk.balance << ", paid " << disk.paid << " of "
                          << disk.required << ", level " << disk.level << ", experience " << disk.experience;
        }
    }
    std::printf(
        "[payment kill test] %d kills (%d after the completion), %d left the unlock on disk, %d torn; "
        "a payment took up to %d ms\n",
        kills, afterCompletion, paidOnDisk, torn, completionMs);
    EXPECT_EQ(torn, 0);
    std::filesystem::remove_all(root);
}

} // namespace
} // namespace StationsTests
