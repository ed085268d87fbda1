#pragma once
// Base of every scene component that keeps one record of type T in a file of its own (the café, payment
// points, rooms, workstations). The base derives a stable file key, registers with the save scheduler, loads
// the record (or creates a default one), keeps the dirty flag, saves with retries, and saves once more when
// the component is destroyed. Subclasses convert between their live state and `data()`, and call MarkDirty()
// after every change of what SerializeData() writes.
//
// Life: the creation step (HandleCreated, from Awake) derives the key and registers (which starts the load);
// a subclass that replaces it runs the base step first and then awaits LoadAsync() itself. The record is
// loaded once: a second LoadAsync() waits for the first and applies nothing again. The destruction step
// (HandleDestroyed, from OnDestroy) starts one last asynchronous save when dirty; that save runs on after the
// component is gone, on the record and key it held, and the scheduler keeps the item.
//
// The record and flags live in a state object shared with the scheduler (`std::shared_ptr<ISaveable>`), so
// the scheduler's item stays callable after the component is destroyed. A change marked while a save is in
// flight keeps the item dirty after that save succeeds. Nothing is saved before the record has loaded.
#include "SaveUtility/RecordBytes.h"
#include "SaveUtility/SaveableComponentBase.h"

#include <functional>
#include <memory>
#include <optional>

namespace Ostrel::SaveUtility {

template <class T> class SaveableComponent : public SaveableComponentBase {
protected:
    SaveableComponent() : SaveableComponentBase(std::make_unique<TypedRecord>()) {}

    // The record; absent until the first load has ended.
    std::optional<T>& data() { return static_cast<TypedRecord&>(Record()).value; }
    const std::optional<T>& data() const { return static_cast<const TypedRecord&>(Record()).value; }

    virtual T CreateDefaultData() = 0;

private:
    struct TypedRecord final : StoredRecord {
        std::optional<T> value;
        Bytes Encode() const override { return RecordBytes::Encode(value); }
        std::function<Bytes()> EncoderOfCopy() const override {
            return [copy = value] { return RecordBytes::Encode(copy); };
        }
        bool Decode(const Bytes& bytes) override { return RecordBytes::DecodeInto(bytes, value); }
        bool HasValue() const override { return value.has_value(); }
    };

    void ResetToDefaultRecord() final { data() = CreateDefaultData(); }
};

} // namespace Ostrel::SaveUtility
