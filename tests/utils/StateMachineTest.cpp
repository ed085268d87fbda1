/*
 * Drives a state machine for a small owner and checks the order of the calls it makes. The
 * recording states write their Enter, Update and Exit into one list on the owner, which shows the
 * sequence across states. States are handed over to the machine and looked up by their C++ type,
 * so ChangeState names a class and not an object.
 */
#include "StateMachine/StateMachine.h"

#include "UtilsFixture.h"

#include <memory>
#include <string>
#include <vector>

using Ostrel::StateMachine::State;
using Ostrel::StateMachine::StateMachine;

namespace {

struct Barista {
    std::vector<std::string> calls;
};

// Records the machine's calls on the owner, prefixed with the state's name.
class RecordingState : public State<Barista> {
public:
    RecordingState(Barista& barista, std::string stateName) : State(barista), name(std::move(stateName)) {}
    void Enter() override { owner.calls.push_back(name + ".Enter"); }
    void Update() override { owner.calls.push_back(name + ".Update"); }
    void Exit() override { owner.calls.push_back(name + ".Exit"); }
    void OnTriggerEnter(Engine::Collider&) override {}
    void OnTriggerStay(Engine::Collider&) override {}
    void OnTriggerExit(Engine::Collider&) override {}
    std::string Serialize() override { return name; }
    std::string name;
};

// The machine tells states apart by type, so each state needs its own. The optional name lets a
// test tell two Idle objects apart.
struct Idle : RecordingState {
    explicit Idle(Barista& b, std::string n = "Idle") : RecordingState(b, std::move(n)) {}
};
struct Brewing : RecordingState {
    explicit Brewing(Barista& b) : RecordingState(b, "Brewing") {}
};
struct Serving : RecordingState {
    explicit Serving(Barista& b) : RecordingState(b, "Serving") {}
};

class StateMachineTest : public UtilsFixture {
protected:
    // Declared before the machine, since members are destroyed in reverse order: the owner then
    // outlives the machine and the states that refer to it.
    Barista barista;
    StateMachine<Barista> machine{barista};
};

} // namespace

TEST_F(StateMachineTest, ChangeStateExitsTheOldEntersTheNewAndAnnouncesIt) {
    machine.AddState(std::make_unique<Idle>(barista));
    machine.AddState(std::make_unique<Brewing>(barista));
    std::vector<std::string> announced;
    machine.OnStateChanged.Subscribe([&](State<Barista>& s) { announced.push_back(s.Serialize()); });

    EXPECT_EQ(machine.GetCurrentState(), nullptr);
    machine.Update(); // no state yet: nothing to update
    machine.ChangeState<Idle>();
    machine.Update();
    machine.ChangeState<Brewing>();
    machine.Update();

    // The first change has no state to leave, so the list opens with Idle.Enter and no Exit before
    // it.
    EXPECT_EQ(barista.calls, (std::vector<std::string>{"Idle.Enter", "Idle.Update", "Idle.Exit",
                                                       "Brewing.Enter", "Brewing.Update"}));
    EXPECT_EQ(announced, (std::vector<std::string>{"Idle", "Brewing"}));
    ASSERT_NE(machine.GetCurrentState(), nullptr);
    EXPECT_EQ(machine.GetCurrentState()->Serialize(), "Brewing");
}

TEST_F(StateMachineTest, ChangeToAMissingStateExitsTheCurrentAndKeepsItCurrent) {
    machine.AddState(std::make_unique<Idle>(barista));
    machine.ChangeState<Idle>();
    int announcements = 0;
    machine.OnStateChanged.Subscribe([&](State<Barista>&) { ++announcements; });
    // Drops the Idle.Enter of the set-up, so the list shows the next change alone.
    barista.calls.clear();

    // Serving was never added. The current state gets its Exit before the missing one is reported,
    // and it is not entered again.
    machine.ChangeState<Serving>();

    EXPECT_EQ(barista.calls, std::vector<std::string>{"Idle.Exit"});
    EXPECT_EQ(announcements, 0);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].type, Engine::LogType::Error);
    EXPECT_EQ(lines[0].text, "State (anonymous namespace)::Serving not found in state machine.");
    ASSERT_NE(machine.GetCurrentState(), nullptr);
    EXPECT_EQ(machine.GetCurrentState()->Serialize(), "Idle");
}

TEST_F(StateMachineTest, ALaterStateOfTheSameTypeReplacesTheEarlier) {
    machine.AddState(std::make_unique<Idle>(barista, "first"));
    machine.ChangeState<Idle>();
    machine.AddState(std::make_unique<Idle>(barista, "second"));
    EXPECT_EQ(machine.GetCurrentState()->Serialize(),
              "first"); // the replaced state stays current until a change

    // A change to the type that is already current is not skipped: "first" exits, then "second",
    // now registered for that type, enters. The replaced state therefore has to stay alive until
    // this exit.
    machine.ChangeState<Idle>();

    EXPECT_EQ(barista.calls, (std::vector<std::string>{"first.Enter", "first.Exit", "second.Enter"}));
    EXPECT_EQ(machine.GetCurrentState()->Serialize(), "second");
}
