// The game's analytics door and facade, and the start-up of the social, push and attribution services.
#include "AdsFixture.h"

#include "Analytics/AnalyticsService.h"
#include "Analytics/GameAnalytics.h"
#include "Analytics/SdkAnalyticsProvider.h"
#include "SDK/AttributionInitializer.h"
#include "SDK/PushNotificationInitializer.h"
#include "SDK/SDKConfigurations.h"
#include "SDK/SocialSdkInitializer.h"

#include "economy/EconomyFixture.h"
#include "engine/async/WorkerPool.h"
#include "engine/services/Attribution.h"
#include "engine/services/PushNotifications.h"
#include "engine/services/SocialAppEvents.h"

#include <memory>
#include <thread>

namespace AdsTests {
namespace {

using Engine::AnalyticsEvent;
using Engine::GAProgressionStatus;
using Ostrel::Analytics::AnalyticsParameters;
using Ostrel::Analytics::GameAnalytics;
using Ostrel::Analytics::ProgressionStatus;

class AnalyticsFacadeTest : public EconomyTests::EconomyFixture {
protected:
    // The SDK and the facade keep static state, so events or a queue from an earlier test would
    // otherwise show up in this one.
    void SetUp() override {
        EconomyFixture::SetUp();
        Engine::Analytics::ResetForTests(); // not started, as in a fresh process
        GameAnalytics::ResetForTests();
    }
    // Keeps the progression events in the order sent, with their name parts alone. Status and
    // score are dropped, so tests that need those read the events themselves.
    static std::vector<std::vector<std::string>> SentParts() {
        std::vector<std::vector<std::string>> out;
        for (const AnalyticsEvent& e : Engine::Analytics::Events())
            if (e.kind == Engine::AnalyticsEventKind::Progression) out.push_back(e.parts);
        return out;
    }
    // The SDK's event list also holds events it refused, and SentParts does not leave them out. A
    // test that must know they were accepted checks that this list is empty.
    static std::vector<AnalyticsEvent> Rejected() {
        std::vector<AnalyticsEvent> out;
        for (const AnalyticsEvent& e : Engine::Analytics::Events())
            if (!e.Accepted()) out.push_back(e);
        return out;
    }
};

TEST_F(AnalyticsFacadeTest, EventsSentBeforeTheSdkStartsAreDeliveredInOrderOnceItHas) {
    GameAnalytics::AddProgressionEvent(GAProgressionStatus::Complete, "game_ready");
    GameAnalytics::AddProgressionEvent(GAProgressionStatus::Complete, "player_snapshot", "balance_sc", 40);
    // Sends one event from another thread to show that the queue takes those too. The join before
    // the count fixes its place as third.
    std::thread worker([] {
        GameAnalytics::AddProgressionEvent(GAProgressionStatus::Complete, "Cafe", "payment_completed",
                                           "unlock_x");
    });
    worker.join();
    EXPECT_EQ(GameAnalytics::QueuedCount(), 3u);
    EXPECT_TRUE(Engine::Analytics::Events().empty()) << "nothing reaches the SDK before it has started";

    GameAnalytics::Start();
    // Sent after the start, so it must come behind the three queued events and leave nothing in
    // the queue.
    GameAnalytics::AddProgressionEvent(GAProgressionStatus::Complete, "app_initialization");
    EXPECT_EQ(GameAnalytics::QueuedCount(), 0u);
    EXPECT_EQ(SentParts(), (std::vector<std::vector<std::string>>{{"game_ready"},
                                                                  {"player_snapshot", "balance_sc"},
                                                                  {"Cafe", "payment_completed", "unlock_x"},
                                                                  {"app_initialization"}}));
    EXPECT_TRUE(Rejected().empty());
    const auto events = Engine::Analytics::Events();
    // The SDK's own start is the first entry and moves the progression events up by one:
    // "game_ready" is at 1 and "player_snapshot", with its score of 40, at 2.
    EXPECT_EQ(events[0].kind, Engine::AnalyticsEventKind::Initialize);
    EXPECT_EQ(events[2].score, 40) << "the call form is kept";
}

// Here the SDK is started behind the facade's back, without GameAnalytics::Start. By the time
// "late" has been sent, the queued "early" must have gone out ahead of it.
TEST_F(AnalyticsFacadeTest, AnSdkStartedElsewhereTakesTheQueuedEventsFirst) {
    GameAnalytics::AddProgressionEvent(GAProgressionStatus::Complete, "early");
    Engine::Analytics::Initialize();
    GameAnalytics::AddProgressionEvent(GAProgressionStatus::Complete, "late");
    EXPECT_EQ(SentParts(), (std::vector<std::vector<std::string>>{{"early"}, {"late"}}));
}

TEST_F(AnalyticsFacadeTest, TheFacadeSendsAScoreAsAValueAndOtherwiseThreeParts) {
    // The test adds no service itself; asking for the instance is enough to get one that is
    // already initialised and has started the SDK.
    auto* service = Ostrel::Analytics::AnalyticsService::Instance();
    ASSERT_NE(service, nullptr);
    EXPECT_EQ(service->gameObject()->name, "[AnalyticsService]");
    EXPECT_TRUE(service->IsInitialized());
    EXPECT_EQ(Engine::Analytics::Build(), Engine::Application::Version())
        << "the build is set before the start";
    EXPECT_TRUE(Engine::Analytics::IsInitialized());
    // Drops what the start itself recorded, so the indexes below count from the first tracked
    // event.
    Engine::Analytics::Clear();

    // A whole-number score wins over the name parts: the event goes out as "a" with the value 5,
    // and progression02 is left out.
    const AnalyticsParameters scored{{"score", 5}, {"progression02", std::string("b")}};
    const AnalyticsParameters parts{{"progression02", std::string("b")}, {"progression03", std::string("c")}};
    // Has neither a score nor progression03, so no event is sent and the absent part is logged.
    const AnalyticsParameters missing{{"progression02", std::string("b")}};
    // The score 2.5 counts as 0, which is treated like no score, so the event goes out with its
    // three parts.
    const AnalyticsParameters notAnInteger{
        {"score", 2.5}, {"progression02", std::string("b")}, {"progression03", std::string("c")}};
    service->TrackProgressionEvent(ProgressionStatus::Complete, "a", &scored);
    service->TrackProgressionEvent(ProgressionStatus::Start, "a", &parts);
    service->TrackProgressionEvent(ProgressionStatus::Fail, "a", &missing);
    // Without parameters there is neither a score nor parts, and nothing is sent.
    service->TrackProgressionEvent(ProgressionStatus::Complete, "a", nullptr);
    service->TrackProgressionEvent(ProgressionStatus::Complete, "d", &notAnInteger);
    service->TrackEvent("design_a", &scored);
    service->TrackResourceEvent(Ostrel::Analytics::ResourceFlowType::Sink, "gems", 3, "shop", "offer");
    service->TrackError(Ostrel::Analytics::ErrorSeverity::Critical, "broken");
    service->SetUserProperty("tier", "gold");

    const auto events = Engine::Analytics::Events();
    // Nine calls give six events. The one with a missing part, the one without parameters and the
    // user property send nothing.
    ASSERT_EQ(events.size(), 6u);
    EXPECT_EQ(events[0].parts, std::vector<std::string>{"a"});
    EXPECT_EQ(events[0].score, 5);
    EXPECT_EQ(events[0].status, GAProgressionStatus::Complete);
    EXPECT_EQ(events[1].parts, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_FALSE(events[1].score.has_value());
    EXPECT_EQ(events[1].status, GAProgressionStatus::Start);
    EXPECT_EQ(events[2].parts, (std::vector<std::string>{"d", "b", "c"}))
        << "a score that is not an integer is 0";
    EXPECT_EQ(events[3].eventId, "design_a");
    // For a design event the score of 5 is passed on as the event's value.
    EXPECT_EQ(events[3].value, 5.0);
    EXPECT_EQ(events[4].flowType, Engine::GAResourceFlowType::Sink);
    EXPECT_EQ(events[4].itemId, "offer");
    EXPECT_EQ(events[5].severity, Engine::GAErrorSeverity::Critical);
    EXPECT_TRUE(LogContains("\"progression03\"")) << "the missing part is logged";
    EXPECT_TRUE(LogContains("no user properties"));
}

TEST_F(AnalyticsFacadeTest,
       ALaterProviderIsStoredWithoutBeingInitializedAgainAndASecondServiceRemovesItself) {
    // Counts calls through pointers to the test's own variables, because the service takes
    // ownership of the provider and the test keeps no handle to it.
    struct Recording : Ostrel::Analytics::IAnalyticsProvider {
        int* initialized;
        int* events;
        Recording(int* i, int* e) : initialized(i), events(e) {}
        void Initialize() override { ++*initialized; }
        void TrackEvent(std::string_view, const AnalyticsParameters*) override { ++*events; }
        void TrackProgressionEvent(ProgressionStatus, std::string_view, const AnalyticsParameters*) override {
        }
        void TrackResourceEvent(Ostrel::Analytics::ResourceFlowType, std::string_view, float,
                                std::string_view, std::string_view) override {}
        void TrackError(Ostrel::Analytics::ErrorSeverity, std::string_view) override {}
        void SetUserProperty(std::string_view, std::string_view) override {}
    };
    auto* service = Ostrel::Analytics::AnalyticsService::Instance();
    int initialized = 0, events = 0;
    // SetProvider does not call Initialize, so a provider that needs it must be initialised before
    // it is handed over. Events go to the new provider from the next call on.
    service->SetProvider(std::make_unique<Recording>(&initialized, &events));
    service->TrackEvent("x", nullptr);
    EXPECT_EQ(initialized, 0);
    EXPECT_EQ(events, 1);

    Engine::GameObject* second = Engine::GameObject::Create("Second");
    // The second service takes its whole object with it, which is why the object is looked up by
    // name after a frame. The first stays the instance.
    second->AddComponent<Ostrel::Analytics::AnalyticsService>();
    Frame();
    EXPECT_EQ(Engine::GameObject::Find("Second"), nullptr);
    EXPECT_EQ(Ostrel::Analytics::AnalyticsService::Instance(), service);
}

class ServiceStartUpTest : public EconomyTests::EconomyFixture {
protected:
    // The three services keep static state, so each is reset to a fresh process before the test.
    // The configuration is filled in here but reaches a component only where a test assigns it.
    void SetUp() override {
        EconomyFixture::SetUp();
        Engine::SocialAppEvents::ResetForTests();
        Engine::PushNotifications::ResetForTests();
        Engine::Attribution::ResetForTests();
        configurations = std::make_unique<Ostrel::SDK::SDKConfigurations>();
        configurations->PushAppId = "push-app";
        configurations->AttributionAndroidKey = "android-key";
    }
    // Adds 1 for a call that has the given name and was accepted; a refused call of the same name
    // is not counted.
    static int Count(const std::vector<Engine::ServiceCall>& calls, const std::string& name) {
        int n = 0;
        for (const auto& c : calls)
            n += c.call == name && c.Accepted();
        return n;
    }
    // Owned by the fixture, since the components are given references to it.
    std::unique_ptr<Ostrel::SDK::SDKConfigurations> configurations;
};

// Activation happens as the component is added, without a frame.
TEST_F(ServiceStartUpTest, TheSocialSdkActivatesTheAppAtStartAndOnResumeAndASecondStarterRemovesItself) {
    Engine::GameObject* first = CreateObject("Social");
    first->AddComponent<Ostrel::SDK::SocialSdkInitializer>();
    EXPECT_TRUE(Engine::SocialAppEvents::IsInitialized());
    EXPECT_EQ(Count(Engine::SocialAppEvents::Calls(), "ActivateApp"), 1);

    Engine::GameObject* second = CreateObject("Social Again");
    second->AddComponent<Ostrel::SDK::SocialSdkInitializer>();
    Frame();
    // The second starter removes its whole object and must not have activated the app on the way,
    // so the count stays at 1.
    EXPECT_EQ(Engine::GameObject::Find("Social Again"), nullptr);
    EXPECT_EQ(Count(Engine::SocialAppEvents::Calls(), "ActivateApp"), 1);

    // The pause and resume together add one activation, from 1 to 2. A second starter still
    // answering the resume would make it 3.
    Engine::Runtime::Get().SendApplicationPause(true);
    Engine::Runtime::Get().SendApplicationPause(false);
    EXPECT_EQ(Count(Engine::SocialAppEvents::Calls(), "ActivateApp"), 2)
        << "once per resume, by the first one";
    EXPECT_EQ(Count(Engine::SocialAppEvents::Calls(), "Initialize"), 1);
}

TEST_F(ServiceStartUpTest, AttributionConnectsAtStartAndOnEveryResumeAndPushStartsWithItsAppId) {
    Engine::GameObject* go = CreateObject("Services");
    // Held inactive until both components have their configuration, so neither starts without it.
    go->SetActive(false);
    go->AddComponent<Ostrel::SDK::AttributionInitializer>()->sdkConfigurations =
        Engine::Ref<Ostrel::SDK::SDKConfigurations>(configurations.get());
    go->AddComponent<Ostrel::SDK::PushNotificationInitializer>()->sdkConfigurations =
        Engine::Ref<Ostrel::SDK::SDKConfigurations>(configurations.get());
    go->SetActive(true);
    // Activating the object does not create the attribution instance; that comes with the first
    // frame.
    EXPECT_EQ(Ostrel::SDK::AttributionInitializer::AttributionInstance(), nullptr)
        << "before its first frame";
    Frame();
    ASSERT_NE(Ostrel::SDK::AttributionInitializer::AttributionInstance(), nullptr);
    EXPECT_EQ(Ostrel::SDK::AttributionInitializer::AttributionInstance()->Key(), "android-key");
    EXPECT_TRUE(Ostrel::SDK::AttributionInitializer::AttributionInstance()->IsConnected());
    EXPECT_EQ(Count(Engine::Attribution::Calls(), "Connect"), 1);
    // Connecting is repeated for the resume, so one pause and resume takes the count from 1 to 2.
    Engine::Runtime::Get().SendApplicationPause(true);
    Engine::Runtime::Get().SendApplicationPause(false);
    EXPECT_EQ(Count(Engine::Attribution::Calls(), "Connect"), 2);
    EXPECT_EQ(Engine::PushNotifications::AppId(), "push-app");
}

TEST_F(ServiceStartUpTest, WithoutConfigurationsNothingConnectsAndTheReasonIsLogged) {
    // The object is active from the start because there is nothing to assign first. The frame
    // gives attribution, which starts in its first frame, the chance to run and stop at the
    // missing configuration.
    Engine::GameObject* go = CreateObject("Services");
    go->AddComponent<Ostrel::SDK::AttributionInitializer>();
    go->AddComponent<Ostrel::SDK::PushNotificationInitializer>();
    Frame();
    EXPECT_EQ(Ostrel::SDK::AttributionInitializer::AttributionInstance(), nullptr);
    EXPECT_FALSE(Engine::PushNotifications::IsInitialized());
    EXPECT_TRUE(LogContains("no SDK configurations are assigned"));
}

} // namespace
} // namespace AdsTests
