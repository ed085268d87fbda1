#pragma once
// A machine whose stock is refilled with a carried box (vending machines). The notifications are callback
// properties: read, add a handler, write back.
#include "WorkPlaces/Callback.h"
#include "WorkPlaces/IWork.h"

class ICarrier;

class IUseStock : public IWork {
public:
    // Raised at every stock update that leaves the stock at 0.
    virtual Ostrel::Callback<IUseStock*> OnOutOfStock() const = 0;
    virtual void SetOnOutOfStock(Ostrel::Callback<IUseStock*> callback) = 0;
    // The player has restocked the machine; `full` when the stock is at its maximum.
    virtual Ostrel::Callback<IUseStock*, bool> OnStockDelivered() const = 0;
    virtual void SetOnStockDelivered(Ostrel::Callback<IUseStock*, bool> callback) = 0;
    // The carrier during a restock; null otherwise.
    virtual ICarrier* StockDeliverer() const = 0;
    virtual void SetStockDeliverer(ICarrier* carrier) = 0;
    virtual int StocksAmount() const = 0;
};
