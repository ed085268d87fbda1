/*
 * Fake machines that keep their whole state in public fields and contain no behaviour of their
 * own. Tests write the fields directly, while employees reach the same fields through the
 * interface's getters and setters. A subscription therefore reads the callback, extends it and
 * stores it back, and a test raises it by invoking the field. Changing a number raises nothing, so
 * a test that wants a reaction to an event must invoke the callback as well.
 */
#pragma once
// Work places reduced to what an employee sees: an id, a work position, the numbers the employees read and
// the callback properties they subscribe to, raised by the test.
#include "WorkPlaces/ICleanable.h"
#include "WorkPlaces/IRepairable.h"
#include "WorkPlaces/IUseGame.h"
#include "WorkPlaces/IUseStock.h"

#include "engine/core/Component.h"

namespace EmployeeTests {

// Being a component lets a fake sit on a scene object, which gives it a position and lets it be
// destroyed like a real place. The work interfaces are added by the derived fakes.
class FakePlace : public Engine::Component {
public:
    // Decides which workers and lookups the place belongs to. Tests that need another id set it
    // before registering the place.
    int id = 0;
    Engine::GameObject* Object() const { return gameObject(); }
};

class FakeStockMachine : public FakePlace, public IUseStock {
public:
    // Nothing here lowers or refills it; a delivery changes the amount only if the test writes it.
    int stock = 5;
    Ostrel::Callback<IUseStock*> outOfStock;
    Ostrel::Callback<IUseStock*, bool> stockDelivered;
    Engine::Ref<ICarrier> deliverer;

    int ID() const override { return id; }
    Engine::GameObject* WorkObject() const override { return gameObject(); }
    // The place's own transform is the work position, so a worker's destination is where the test
    // put the object: a machine at {6, 0, 0} is approached at {6, 0, 0}.
    Engine::Transform* WorkPosition() const override { return transform(); }
    // Returned by value, so adding a handler to the result changes only a copy until it is stored
    // through the setter.
    Ostrel::Callback<IUseStock*> OnOutOfStock() const override { return outOfStock; }
    void SetOnOutOfStock(Ostrel::Callback<IUseStock*> c) override { outOfStock = c; }
    Ostrel::Callback<IUseStock*, bool> OnStockDelivered() const override { return stockDelivered; }
    void SetOnStockDelivered(Ostrel::Callback<IUseStock*, bool> c) override { stockDelivered = c; }
    ICarrier* StockDeliverer() const override { return deliverer.Get(); }
    void SetStockDeliverer(ICarrier* c) override { deliverer = c; }
    int StocksAmount() const override { return stock; }
};

class FakeCleanable : public FakePlace, public ICleanable {
public:
    // Starts at 1 and is independent of the callbacks below: writing 0 here invokes neither
    // changed nor depleted.
    float cleanliness = 1;
    Ostrel::Callback<> started;
    Ostrel::Callback<float> changed;
    Ostrel::Callback<ICleanable*> depleted;
    Ostrel::Callback<ICleanable*, bool> completed;
    // Written by the worker through SetCleaner or by the test directly, so a test can make the
    // place look taken.
    Engine::Ref<ICleaner> cleaner;

    int ID() const override { return id; }
    Engine::GameObject* WorkObject() const override { return gameObject(); }
    Engine::Transform* WorkPosition() const override { return transform(); }
    Ostrel::Callback<> OnCleaningStarted() const override { return started; }
    void SetOnCleaningStarted(Ostrel::Callback<> c) override { started = c; }
    Ostrel::Callback<float> OnCleanlinessChanged() const override { return changed; }
    void SetOnCleanlinessChanged(Ostrel::Callback<float> c) override { changed = c; }
    Ostrel::Callback<ICleanable*> OnCleanlinessDepleted() const override { return depleted; }
    void SetOnCleanlinessDepleted(Ostrel::Callback<ICleanable*> c) override { depleted = c; }
    Ostrel::Callback<ICleanable*, bool> OnCleaningCompleted() const override { return completed; }
    void SetOnCleaningCompleted(Ostrel::Callback<ICleanable*, bool> c) override { completed = c; }
    float Cleanliness() const override { return cleanliness; }
    ICleaner* Cleaner() const override { return cleaner.Get(); }
    void SetCleaner(ICleaner* c) override { cleaner = c; }
};

class FakeRepairable : public FakePlace, public IRepairable {
public:
    // At the default of 1 a machine is not queued when a repairer starts, so tests that want work
    // lower it first.
    float maintenance = 1;
    Ostrel::Callback<IRepairable*> repairNeed;
    // The flag travels with the machine: the repairer keeps a machine queued on false and drops it
    // on true once maintenance is back at 1.
    Ostrel::Callback<IRepairable*, bool> repaired;
    // Putting another repairer here makes an employee leave the machine, even when it was its
    // current target.
    Engine::Ref<IRepairer> repairer;

    int ID() const override { return id; }
    Engine::GameObject* WorkObject() const override { return gameObject(); }
    Engine::Transform* WorkPosition() const override { return transform(); }
    Ostrel::Callback<IRepairable*> OnRepairNeed() const override { return repairNeed; }
    void SetOnRepairNeed(Ostrel::Callback<IRepairable*> c) override { repairNeed = c; }
    Ostrel::Callback<IRepairable*, bool> OnRepaired() const override { return repaired; }
    void SetOnRepaired(Ostrel::Callback<IRepairable*, bool> c) override { repaired = c; }
    IRepairer* Repairer() const override { return repairer.Get(); }
    // Overwrites whoever was there without a check, so the fake does not settle who may take the
    // machine.
    void SetRepairer(IRepairer* r) override { repairer = r; }
    float Maintenance() const override { return maintenance; }
};

class FakeGameStation : public FakePlace, public IUseGame {
public:
    // The number says nothing by itself about whether an order exists; that is the separate flag
    // below. Neither follows the other, so a test sets both.
    int orderedGame = 0;
    bool ordered = false;
    // The int is passed by whoever invokes the callback and is not read from orderedGame, so the
    // test has to keep the two in step.
    Ostrel::Callback<IUseGame*, int> gameOrdered;
    Ostrel::Callback<IUseGame*> gameDelivered;
    Engine::Ref<ICdDeliverer> deliverer;

    int ID() const override { return id; }
    Engine::GameObject* WorkObject() const override { return gameObject(); }
    Engine::Transform* WorkPosition() const override { return transform(); }
    Ostrel::Callback<IUseGame*, int> OnGameOrdered() const override { return gameOrdered; }
    void SetOnGameOrdered(Ostrel::Callback<IUseGame*, int> c) override { gameOrdered = c; }
    Ostrel::Callback<IUseGame*> OnGameDelivered() const override { return gameDelivered; }
    void SetOnGameDelivered(Ostrel::Callback<IUseGame*> c) override { gameDelivered = c; }
    ICdDeliverer* CdDeliverer() const override { return deliverer.Get(); }
    void SetCdDeliverer(ICdDeliverer* d) override { deliverer = d; }
    int OrderedGame() const override { return orderedGame; }
    bool IsGameOrdered() const override { return ordered; }
};

} // namespace EmployeeTests
