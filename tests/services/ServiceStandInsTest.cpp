/*
 * Drives three static service classes and checks that their calls are recorded twice: in a list in
 * memory and as JSON lines in one file per service. A refused call is recorded as well, with the
 * reason in its "rejected" field. The local clock is fixed, so whole lines can be compared, and
 * one expected list serves for both the memory and the file. Because the recorded calls are static
 * state, the fixture resets all three services before and after each test.
 */
#include "engine/core/Time.h"
#include "engine/services/Attribution.h"
#include "engine/services/PushNotifications.h"
#include "engine/services/SocialAppEvents.h"
#include "io/TempDataFolder.h"

#include <gtest/gtest.h>

namespace {

using Engine::Attribution;
using Engine::PushNotifications;
using Engine::ServiceCall;
using Engine::SocialAppEvents;
using TestSupport::ReadLines;

// Ends in a comma with the object still open, so each expected line adds its own fields and the
// closing brace. The time must match the clock set in the fixture's constructor, where the last
// value, 250, becomes ".250".
const std::string kStamp = R"({"time":"2024-05-01T09:30:15.250",)";

// Keeps the order of the calls, so a comparison also checks the sequence.
std::vector<std::string> Summaries(const std::vector<ServiceCall>& calls) {
    std::vector<std::string> lines;
    for (const auto& call : calls)
        lines.push_back(call.ToJsonLine());
    return lines;
}

// The folder and the log capture are members, so they exist before the constructor body runs and
// go only after the destructor body. Both resets therefore happen while they are in place.
class ServiceStandInsTest : public ::testing::Test {
protected:
    ServiceStandInsTest() {
        ResetAll();
        Engine::Time::SetLocalClock([] { return Engine::DateTime{2024, 5, 1, 9, 30, 15, 250}; });
    }
    ~ServiceStandInsTest() override {
        ResetAll();
        // The empty function takes the fixed clock away again, so that it does not carry over into
        // later tests in the same process.
        Engine::Time::SetLocalClock({});
    }
    static void ResetAll() {
        Attribution::ResetForTests();
        PushNotifications::ResetForTests();
        SocialAppEvents::ResetForTests();
    }

    TestSupport::TempDataFolder folder;
    TestSupport::CapturedLog log;
};

TEST_F(ServiceStandInsTest, AttributionConnectsAndSendsEvents) {
    auto instance = Attribution::GetInstance("android-key");
    // Looking up an existing key is recorded like the first lookup, which is why the expected list
    // opens with two identical lines.
    EXPECT_EQ(Attribution::GetInstance("android-key"), instance) << "one instance per key";
    EXPECT_EQ(instance->Key(), "android-key");
    EXPECT_FALSE(instance->IsConnected());

    // An event sent before Connect is dropped, not held back: the lines after Connect show no
    // second "early". It is also the source of the single warning checked at the end.
    instance->SendEvent("early", "1");
    instance->Connect();
    instance->Connect(); // again on resume
    instance->SendEvent("banner_ad_revenue_USD", "0.0012");
    EXPECT_TRUE(instance->IsConnected());

    const std::vector<std::string> expected = {
        kStamp + R"("call":"GetInstance","key":"android-key"})",
        kStamp + R"("call":"GetInstance","key":"android-key"})",
        kStamp +
            R"("call":"SendEvent","key":"android-key","name":"early","value":"1","rejected":"not connected"})",
        kStamp + R"("call":"Connect","key":"android-key"})",
        kStamp + R"("call":"Connect","key":"android-key"})",
        kStamp + R"("call":"SendEvent","key":"android-key","name":"banner_ad_revenue_USD","value":"0.0012"})",
    };
    EXPECT_EQ(Summaries(Attribution::Calls()), expected);
    EXPECT_EQ(ReadLines(folder / "attribution.jsonl"), expected);
    // Index 5 is the sixth call, after two lookups, the early event and two connects. It shows
    // that an argument can be read by name without parsing the line.
    EXPECT_EQ(Attribution::Calls()[5].Arg("value"), "0.0012");
    EXPECT_EQ(log.Warnings(),
              std::vector<std::string>{"Attribution dropped a SendEvent call: not connected"});
}

TEST_F(ServiceStandInsTest, AttributionWithAnEmptyKeyDoesNotConnect) {
    auto instance = Attribution::GetInstance("");
    instance->Connect();
    EXPECT_FALSE(instance->IsConnected());
    // Connect returns nothing that is checked here, so the refusal is read from the last recorded
    // call.
    EXPECT_EQ(Attribution::Calls().back().rejected, "empty key");
}

TEST_F(ServiceStandInsTest, AttributionInstancesHandedOutOutliveAReset) {
    auto instance = Attribution::GetInstance("k");
    instance->Connect();
    // The reset forgets which instance belongs to the key but leaves the held instance connected.
    // Code that keeps an instance across a reset therefore works with a different one from code
    // that asks again.
    Attribution::ResetForTests();
    EXPECT_TRUE(instance->IsConnected());
    auto fresh = Attribution::GetInstance("k");
    EXPECT_NE(fresh, instance);
    EXPECT_FALSE(fresh->IsConnected());
}

TEST_F(ServiceStandInsTest, PushNotificationsInitializeWithTheAppId) {
    // A refused empty id leaves the service uninitialized and does not block the valid attempt
    // that follows.
    PushNotifications::Initialize("");
    EXPECT_FALSE(PushNotifications::IsInitialized());
    PushNotifications::Initialize("app-id-1");
    EXPECT_TRUE(PushNotifications::IsInitialized());
    EXPECT_EQ(PushNotifications::AppId(), "app-id-1");

    const std::vector<std::string> expected = {
        kStamp + R"("call":"Initialize","appId":"","rejected":"empty app id"})",
        kStamp + R"("call":"Initialize","appId":"app-id-1"})",
    };
    EXPECT_EQ(Summaries(PushNotifications::Calls()), expected);
    EXPECT_EQ(ReadLines(folder / "push-notifications.jsonl"), expected);
}

TEST_F(ServiceStandInsTest, SocialAppEventsActivateOnlyOnceInitialized) {
    SocialAppEvents::ActivateApp();
    EXPECT_FALSE(SocialAppEvents::IsInitialized());
    // The callback activates the app from inside the initialization. Its call is listed after
    // Initialize and without a rejection, so the service must already count as initialized when
    // the callback runs.
    SocialAppEvents::Initialize([] { SocialAppEvents::ActivateApp(); });
    EXPECT_TRUE(SocialAppEvents::IsInitialized());

    const std::vector<std::string> expected = {
        kStamp + R"("call":"ActivateApp","rejected":"not initialized"})",
        kStamp + R"("call":"Initialize"})",
        kStamp + R"("call":"ActivateApp"})",
    };
    EXPECT_EQ(Summaries(SocialAppEvents::Calls()), expected);
    EXPECT_EQ(ReadLines(folder / "social-app-events.jsonl"), expected);

    SocialAppEvents::Clear();
    EXPECT_TRUE(SocialAppEvents::Calls().empty());
    // Clear empties only the list in memory; the three lines already written stay in the file.
    EXPECT_EQ(ReadLines(folder / "social-app-events.jsonl").size(), 3u);
}

// An unwritable data folder loses the file lines but not the calls, and warns once rather than on every call.
TEST_F(ServiceStandInsTest, AnUnwritableFolderWarnsOnce) {
    // "blocked" is a regular file, so nothing can be created beneath it once it is set as the data
    // folder.
    TestSupport::WriteText(folder / "blocked", "");
    Engine::Application::SetPersistentDataPath(folder / "blocked");
    SocialAppEvents::Initialize();
    SocialAppEvents::ActivateApp();
    EXPECT_EQ(SocialAppEvents::Calls().size(), 2u);
    // Stops the test here if there is no warning, since the next check reads the first element.
    ASSERT_EQ(log.Warnings().size(), 1u);
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test that leaves the rest of the message open.
    EXPECT_EQ(log.Warnings()[0].rfind("Service calls are not being written to social-app-events.jsonl: ", 0),
              0u)
        << log.Warnings()[0];

    Engine::Application::SetPersistentDataPath(folder.Path());
    SocialAppEvents::ActivateApp();
    // Only the third call reaches the file. The two made while the folder was blocked are not
    // written later, although they stayed in memory.
    EXPECT_EQ(ReadLines(folder / "social-app-events.jsonl").size(), 1u);
}

} // namespace
