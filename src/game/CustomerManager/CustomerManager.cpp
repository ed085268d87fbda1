/*
 * Brings customers into counter lines and pairs the front ones with targets. Customers enter
 * through GenerateRandomCustomer, which takes one from the pool and puts it in the shortest line
 * with room. SetCountersCustomerTarget later links a counter, a free target and the customer at
 * the front, taking the counters in turn through checkoutIndex. Both draw on the lists that
 * counters and targets fill by registering. Update does nothing until Initialize has succeeded, so
 * enough of them must have registered by then.
 */
#include "CustomerManager/CustomerManager.h"

#include "Counter/Counter.h"
#include "Customer/Customer.h"
#include "CustomerQueue/CounterCustomerQueue.h"
#include "Employee/CashierEmployee.h"
#include "GameShell/GameManager.h"
#include "Utils/Extensions.h"
#include "Utils/Logger.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

#include <algorithm>

namespace Ostrel {

namespace {
constexpr float kInitializationDelay = 3.0f;

CounterCustomerQueue* LineOf(const Counter* counter) {
    return counter ? counter->GetCounterCustomerQueue() : nullptr;
}
// True also means that the counter has a line, so callers may use LineOf without a null check
// afterwards.
bool HasRoom(const Counter* counter) {
    const CounterCustomerQueue* line = LineOf(counter);
    return line && !line->IsQueueFull();
}
} // namespace

void CustomerManager::Awake() {
    // A duplicate that fails to claim the instance leaves here and so never schedules a fill of
    // the lines.
    if (!instance_.Claim(this)) return;
    RegisterInvokable("InitializationCheck", [this] { InitializationCheck(); });
    Invoke("InitializationCheck", kInitializationDelay);
}

void CustomerManager::OnDestroy() {
    instance_.Release(this);
}

void CustomerManager::InitializationCheck() {
    if (!isInitialized) Initialize();
}

void CustomerManager::Initialize() {
    if (isInitialized) return;
    // isInitialized stays false and the delayed check is not armed again, so only another call to
    // Initialize could start the spawning.
    if (counters.empty() || customerTargets.empty()) {
        Logging::Logger::Log("No counter or no customer target has registered; no customers will come.",
                             Logging::LogLevel::Warning, this);
        return;
    }
    // With empty lines of limits 4 and 6 the total is 10. The spawns alternate until both lines
    // hold 4, and the last two go to the second line.
    int total = 0;
    for (const auto& counter : counters)
        if (const CounterCustomerQueue* line = LineOf(counter.Get())) total += line->QueueCustomerLimit;
    for (int i = 0; i < total; ++i)
        GenerateRandomCustomer(true);
    isInitialized = true;
}

void CustomerManager::Update() {
    if (!isInitialized) return;
    // Without a game manager the check is skipped and customers keep coming.
    if (GameManager* game = GameManager::Instance();
        game && game->GameState() != GameManager::GameStates::Started)
        return;
    // Reservation runs before spawning, so a customer spawned in this frame is considered in the
    // next one at the earliest.
    if (!counters.empty()) SetCountersCustomerTarget();
    const float now = Engine::Time::GameTime();
    if (now - lastCustomerSpawnedTime >= generateCustomerPeriod) {
        GenerateRandomCustomer(false);
        // The wait restarts even if no customer could be spawned. It restarts from now, so a frame
        // of 1 s with a period of 0.25 s makes one attempt and not four.
        lastCustomerSpawnedTime = now;
    }
}

Counter* CustomerManager::GetAvailableCounter() const {
    Counter* best = nullptr;
    int fewest = 0;
    for (const auto& entry : counters) {
        Counter* counter = entry.Get();
        if (!HasRoom(counter)) continue;
        const int count = LineOf(counter)->CustomerCount();
        // The strict comparison keeps the earlier counter on a tie: counts of 3, 1 and 1 choose
        // the second. The first counter with room is taken whatever its count, so the initial 0 in
        // fewest is never compared.
        if (!best || count < fewest) {
            best = counter;
            fewest = count;
        }
    }
    return best;
}

Customer* CustomerManager::GenerateRandomCustomer(bool isOnStart) {
    // The counter is found first, so that no customer leaves the pool without a line to join.
    Counter* counter = GetAvailableCounter();
    if (!counter) return nullptr;
    CustomerPool* pool = customerPool.Get();
    if (!pool) {
        // Spawning is tried again every period, so the missing pool is logged only once.
        if (poolMissingReported_) return nullptr;
        poolMissingReported_ = true;
        Logging::Logger::Log("Customer pool is not assigned; no customer can be spawned.",
                             Logging::LogLevel::Error, this);
        return nullptr;
    }
    Customer* customer =
        pool->SpawnCustomer(transform()->position(), Engine::Quaternion::Identity(), isOnStart);
    if (!customer) return nullptr;
    // Joining the line comes before TargetCounter is set, so code run by the queue here cannot
    // rely on that field naming this counter yet.
    LineOf(counter)->AddCustomerToQueue(customer, isOnStart);
    customer->TargetCounter = counter;
    return customer;
}

void CustomerManager::SetCountersCustomerTarget() {
    if (counters.empty()) return;
    // Counters may have been removed since the last step: an index of 2 with two counters left
    // wraps to 0.
    checkoutIndex %= static_cast<int>(counters.size());
    Counter* counter = counters[static_cast<size_t>(checkoutIndex)].Get();
    // A counter that already has a target, has no cashier or has nobody in line passes its turn to
    // the next.
    if (counter && !counter->CustomerTarget() && counter->CurrentCashier()) {
        CounterCustomerQueue* line = LineOf(counter);
        if (Customer* front = line ? line->GetFirstCustomerInQueue() : nullptr) {
            ICustomerTarget* target = GetRandomAvailableCustomerTarget(nullptr);
            // Nothing to offer: the same counter keeps its turn.
            if (!target) return;
            // Both links are needed: the counter remembers its target, and the target's assigned
            // customer is what GetRandomAvailableCustomerTarget searches for when it is given a
            // customer.
            counter->SetCustomerTarget(target);
            target->SetAssignedCustomer(front);
        }
    }
    checkoutIndex = (checkoutIndex + 1) % static_cast<int>(counters.size());
}

// Chooses in two steps, first a kind and then a target of that kind. The scratch lists are
// members, so a caller must not expect their contents to survive the next call.
ICustomerTarget* CustomerManager::GetRandomAvailableCustomerTarget(const Customer* customer) {
    // A reserved target is returned without the availability and toilet checks that apply to a
    // fresh choice.
    if (customer)
        for (const auto& entry : customerTargets)
            if (ICustomerTarget* target = entry.Get(); target && target->AssignedCustomer() == customer)
                return target;

    candidates_.clear();
    candidateTypes_.clear();
    for (const auto& entry : customerTargets) {
        ICustomerTarget* target = entry.Get();
        if (!target || !target->IsTargetAvailable() ||
            target->CustomerTargetType() == CustomerTargetType::Toilet)
            continue;
        candidates_.push_back(target);
        // One entry per candidate, so a kind with three free targets appears three times in the
        // list given to the settings.
        candidateTypes_.push_back(target->CustomerTargetType());
    }
    if (candidates_.empty()) return nullptr;

    // Without settings, the kind of the earliest registered candidate is used.
    CustomerTargetType kind = candidateTypes_.front();
    if (CustomerTargetingSettings* settings = customerTargetingSettings.Get())
        kind = settings->GetRandomCustomerTargetType(candidateTypes_);

    candidatesOfKind_.clear();
    for (ICustomerTarget* target : candidates_)
        if (target->CustomerTargetType() == kind) candidatesOfKind_.push_back(target);
    // Covers settings that return a kind none of the candidates has.
    if (candidatesOfKind_.empty()) return nullptr;
    return Extensions::GetRandom(candidatesOfKind_);
}

std::vector<ICustomerTarget*>
CustomerManager::GetCustomerTargetsByType(const std::vector<CustomerTargetType>& types) const {
    std::vector<ICustomerTarget*> result;
    // A kind listed twice yields its targets twice. Toilets are included here when asked for.
    for (CustomerTargetType type : types)
        for (const auto& entry : customerTargets)
            if (ICustomerTarget* target = entry.Get();
                target && target->CustomerTargetType() == type && target->IsTargetAvailable())
                result.push_back(target);
    return result;
}

Counter* CustomerManager::GetRandomCounterForCustomer() const {
    std::vector<Counter*> withRoom;
    for (const auto& entry : counters)
        if (HasRoom(entry.Get())) withRoom.push_back(entry.Get());
    if (withRoom.empty()) return nullptr;
    return Extensions::GetRandom(withRoom);
}

bool CustomerManager::GetAvailableCounterForCashier(Counter*& counter) const {
    for (const auto& entry : counters)
        if (Counter* c = entry.Get(); c && !c->CurrentCashier()) {
            counter = c;
            return true;
        }
    // The output is written on both paths, so the caller's old pointer does not survive a failed
    // search.
    counter = nullptr;
    return false;
}

Engine::Vector3 CustomerManager::CustomerExitPoint() const {
    return transform()->position();
}

void CustomerManager::RegisterCustomerTarget(ICustomerTarget* target) {
    if (target) customerTargets.emplace_back(target);
}

void CustomerManager::RegisterCounter(Counter* counter) {
    if (!counter) return;
    counters.emplace_back(counter);
    for (const auto& entry : counters)
        if (Counter* c = entry.Get()) c->HandleCounterUnlocked();
}

void CustomerManager::UnregisterCounter(Counter* counter) {
    auto it = std::find_if(counters.begin(), counters.end(),
                           [counter](const Engine::Ref<Counter>& c) { return c == counter; });
    if (it == counters.end()) return;
    // The counter must be gone before the cashiers reset, or one of them could pick it again. Only
    // the first entry of a counter registered twice is removed.
    counters.erase(it);
    for (const auto& entry : cashiers)
        if (CashierEmployee* cashier = entry.Get()) cashier->ResetCounter();
}

void CustomerManager::RegisterCashier(CashierEmployee* cashier) {
    if (cashier) cashiers.emplace_back(cashier);
}

namespace {
const auto g_registration =
    Engine::TypeRegistry::Component<CustomerManager>("CustomerManager")
        .Inherits<ManagerBase>()
        .Field("customerPool", &CustomerManager::customerPool)
        .Field("generateCustomerPeriod", &CustomerManager::generateCustomerPeriod)
        .Field("customerTargetingSettings", &CustomerManager::customerTargetingSettings);
}

} // namespace Ostrel
