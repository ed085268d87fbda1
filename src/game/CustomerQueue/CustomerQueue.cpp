/*
 * Keeps the list of waiting customers and each customer's own link to its line in step, and turns
 * list order into positions in the world. Adding sets the customer's link first and then lists it;
 * removing clears the link and then drops the entry. Both end in RepositionCustomersInQueue, which
 * sorts the list and gives out the slots. Derived classes supply the front point through
 * QueuePosition.
 */
#include "CustomerQueue/CustomerQueue.h"

#include "Customer/Customer.h"
#include "Customer/CustomerMovement.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"

#include <algorithm>

namespace Ostrel {

// References to destroyed customers can stay listed until the next repositioning, so they are
// skipped here. CustomerCount still counts them until then.
Customer* CustomerQueue::GetFirstCustomerInQueue() const {
    for (const auto& customer : CustomersInQueue)
        if (Customer* c = customer.Get()) return c;
    return nullptr;
}

bool CustomerQueue::Contains(const Customer* customer) const {
    if (!customer) return false;
    return std::any_of(CustomersInQueue.begin(), CustomersInQueue.end(),
                       [customer](const Engine::Ref<Customer>& c) { return c == customer; });
}

bool CustomerQueue::AddCustomerToQueue(Customer* customer, bool isOnStart) {
    if (!customer || IsQueueFull() || Contains(customer)) return false;
    // A customer already standing in another line stays there.
    if (!customer->SetCustomerTargetQueue(this)) return false;
    // Reached only once the customer has accepted this line, so a refused one is never listed.
    // Appending does not settle its place; the sort that follows does.
    CustomersInQueue.emplace_back(customer);
    RepositionCustomersInQueue(isOnStart);
    return true;
}

bool CustomerQueue::RemoveCustomerFromQueue(Customer* customer) {
    if (!customer || !Contains(customer)) return false;
    // The link is cleared only if it still points here; a customer linked to another line keeps
    // that link.
    if (customer->TargetCustomerQueue == this) customer->RemoveCustomerFromQueue();
    std::erase_if(CustomersInQueue, [customer](const Engine::Ref<Customer>& c) { return c == customer; });
    RepositionCustomersInQueue(false);
    return true;
}

// Empty references must go first, because the sort and the loop below dereference each entry
// unchecked.
void CustomerQueue::RepositionCustomersInQueue(bool isOnStart) {
    // Customers destroyed with their scene drop out of the line.
    std::erase_if(CustomersInQueue, [](const Engine::Ref<Customer>& c) { return !c; });
    Engine::Transform* front = QueuePosition();
    const Engine::Vector3 frontPosition = front ? front->position() : transform()->position();
    // Distances are measured where customers stand now, not at their slots: a newcomer 2 units
    // from the front passes a listed customer still walking 5 units away. Equal distances keep
    // their present order.
    std::stable_sort(CustomersInQueue.begin(), CustomersInQueue.end(),
                     [frontPosition](const Engine::Ref<Customer>& a, const Engine::Ref<Customer>& b) {
                         return Engine::Vector3::Distance(frontPosition, a->transform()->position()) <
                                Engine::Vector3::Distance(frontPosition, b->transform()->position());
                     });
    for (size_t i = 0; i < CustomersInQueue.size(); ++i) {
        CustomerMovement* movement = CustomersInQueue[i]->CustomerMovement();
        if (!movement) continue;
        // With the front at z = 10 and an offset of 1.2 in z, the slots lie at z = 10, 8.8 and
        // 7.6.
        const Engine::Vector3 slot = frontPosition - positionOffset * static_cast<float>(i);
        if (isOnStart)
            movement->SetPositionInstantly(slot);
        else
            movement->MoveTo(slot);
    }
}

namespace {
// Registered as abstract because QueuePosition is pure virtual; the concrete lines name this type
// in their own registration to take over its fields.
const auto g_registration = Engine::TypeRegistry::Abstract<CustomerQueue>("CustomerQueue")
                                .Field("positionOffset", &CustomerQueue::positionOffset)
                                .Field("QueueCustomerLimit", &CustomerQueue::QueueCustomerLimit)
                                .Field("CustomerFacingRotations", &CustomerQueue::CustomerFacingRotations)
                                .Field("QueuePositions", &CustomerQueue::QueuePositions);
}

} // namespace Ostrel
