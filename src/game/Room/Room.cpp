/*
 * Brings a room from its saved record to a finished look. Creation loads the record, waits for the
 * zone to load, and initialises at once if the zone is unlocked, otherwise on its unlock event.
 * Initialising, choosing a style and upgrading all pass through StylizeRoom, which reads roomLevel
 * and roomStyleIndex, so both must be set before it runs. An index of -1 means the choice is open;
 * the style panel closes it through SetStyleIndex.
 */
#include "Room/Room.h"

#include "Room/IStyleSelectionQueue.h"
#include "Utils/Logger.h"

#include "engine/async/Async.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/tweens/Tweens.h"

#include <stdexcept>

namespace Ostrel::RoomSystem {

void Room::HandleCreated() {
    SaveableComponent::HandleCreated();
    roomBuilder = GetComponent<RoomBuilder>();
    CreateRoom().Forget();
}

Engine::Task<void> Room::CreateRoom() {
    co_await LoadAsync();
    if (!dependentZone) co_return;
    // The lambda holds its own copy of the reference, and a zone that disappears also ends the
    // wait, hence the second null check below.
    co_await Engine::Async::WaitUntil([zone = dependentZone] { return !zone || zone->IsZoneLoaded(); });
    Zone* zone = dependentZone.Get();
    if (!zone) co_return;
    if (zone->State() == ZoneState::Unlocked) {
        Initialize();
        co_return;
    }
    // Every later unlock event initialises again (a running initialisation is not started twice).
    unlockSubscription_ = zone->OnZoneSwitchedToUnlocked.Subscribe(this, [this] { Initialize(); });
    subscribedEvents = true;
}

void Room::HandleDestroyed() {
    SaveableComponent::HandleDestroyed();
    if (subscribedEvents)
        if (Zone* zone = dependentZone.Get()) zone->OnZoneSwitchedToUnlocked.Unsubscribe(unlockSubscription_);
}

void Room::Initialize() {
    if (!isInitializing) InitializeAsync().Forget();
}

Engine::Task<void> Room::InitializeAsync() {
    if (isInitializing) co_return;
    // The wait is bounded: once the time is up, the room goes on with whatever level and index its
    // fields hold.
    const double giveUpAt = Engine::Time::GameTimeAsDouble() + kRecordWaitSeconds;
    while (!IsDataLoaded() && Engine::Time::GameTimeAsDouble() < giveUpAt)
        co_await Engine::Async::NextFrame();
    isInitializing = true;
    // StylizeRoom throws when a choice is needed and there is no panel. OnRoomInitialized is then
    // not raised and IsFullyInitialized is not set, but the flag below is still cleared, so a
    // later Initialize can try again.
    try {
        StylizeRoom();
        OnRoomInitialized.Raise();
        IsFullyInitialized = true;
    } catch (const std::exception& error) {
        Log(std::string("Failed to initialize room: ") + error.what(), Logging::LogLevel::Critical);
    }
    isInitializing = false;
}

std::vector<Styles::RoomStyle*> Room::GetRoomStylesForLevel(int level) const {
    std::vector<Styles::RoomStyle*> options;
    // Keeps the order of roomStyles, and the saved index counts within this filtered list. With
    // RoomLevels 0, 1, 0, 0, index 1 at level 0 means the third entry, so reordering roomStyles
    // changes what a saved index selects.
    for (const auto& style : roomStyles)
        if (Styles::RoomStyle* s = style.Get(); s && s->RoomLevel == level) options.push_back(s);
    return options;
}

std::vector<Styles::StyleSO*> Room::GetStyleOptions() const {
    std::vector<Styles::StyleSO*> options;
    for (Styles::RoomStyle* style : GetRoomStylesForLevel(roomLevel))
        options.push_back(style);
    return options;
}

int Room::GetExperienceBenefitForStyle(int optionIndex, int level) const {
    auto options = GetRoomStylesForLevel(level);
    if (optionIndex < 0 || optionIndex >= static_cast<int>(options.size())) return 0;
    return options[static_cast<size_t>(optionIndex)]->ExpBenefit;
}

void Room::StylizeRoom() {
    auto options = GetRoomStylesForLevel(roomLevel);
    // A saved choice that the level does not offer (the room's content changed) counts as no choice.
    if (roomStyleIndex >= static_cast<int>(options.size())) {
        Engine::Log::Warning("Saved room style " + std::to_string(roomStyleIndex) +
                                 " is not offered at level " + std::to_string(roomLevel) +
                                 "; choosing again.",
                             this);
        roomStyleIndex = -1;
        MarkDirty();
    }
    if (roomStyleIndex < 0) {
        if (options.empty()) {
            Engine::Log::Error("Couldn't initialize room, as there is no applicable style found.", this);
            return;
        }
        ApplyStyleToRoom(*options[0]);
        if (static_cast<int>(options.size()) < kOptionsForPlayerChoice) {
            roomStyleIndex = 0;
            MarkDirty();
        } else {
            IStyleSelectionQueue* panel = IStyleSelectionQueue::Instance();
            if (!panel) throw std::runtime_error("The style selection panel does not exist.");
            panel->RegisterStylizeableToQueue(this);
        }
    } else {
        ApplyStyleToRoom(*options[static_cast<size_t>(roomStyleIndex)]);
        PopIn();
    }
    OnRoomStylized.Raise();
}

void Room::PreviewStyle(int styleIndex) {
    auto options = GetRoomStylesForLevel(roomLevel);
    if (styleIndex < 0 || styleIndex >= static_cast<int>(options.size())) {
        Engine::Log::Warning("Invalid style index or roomStyle is null.", this);
        return;
    }
    // Only the look changes: roomStyleIndex stays as it was and nothing is marked for saving.
    ApplyStyleToRoom(*options[static_cast<size_t>(styleIndex)]);
    PopIn();
}

void Room::SetStyleIndex(int index) {
    if (index < 0 || index >= static_cast<int>(GetRoomStylesForLevel(roomLevel).size())) return;
    roomStyleIndex = index;
    MarkDirty();
    StylizeRoom();
}

void Room::UpgradeRoom(int newLevel) {
    // Checked before any field changes, so a refused upgrade leaves level, style and record as
    // they were.
    if (GetRoomStylesForLevel(newLevel).empty()) {
        Engine::Log::Error("Can't upgrade room as there is no room style found for level " +
                               std::to_string(newLevel) + ".",
                           this);
        return;
    }
    roomLevel = newLevel;
    // The old index counted among the old level's options. Kept, a 1 from level 0 would silently
    // pick the second style of level 1 instead of opening a new choice.
    roomStyleIndex = -1;
    MarkDirty();
    StylizeRoom();
    OnRoomUpgraded.Raise();
}

void Room::ApplyStyleToRoom(const Styles::RoomStyle& style) {
    if (RoomBuilder* builder = roomBuilder.Get()) builder->ApplyStyle(style);
}

void Room::PopIn() {
    Engine::Transform* t = transform();
    // Must come before the height is read: a running pop-in has y somewhere between 0 and full,
    // and that fraction would become the new target height.
    Engine::Tweens::Kill(t, true);
    const float height = t->localScale.y;
    t->localScale.y = 0;
    t->MarkChanged();
    t->MarkChanged();
    Engine::Tweens::ScaleY(t, height, kPopInSeconds);
}

void Room::DeserializeData() {
    if (!data()) return;
    roomLevel = data()->RoomLevel;
    roomStyleIndex = data()->RoomStyleIndex;
}

void Room::SerializeData() {
    // A room without a record gets one here, so the two writes below have a target.
    if (!data()) data().emplace();
    data()->RoomLevel = roomLevel;
    data()->RoomStyleIndex = roomStyleIndex;
}

namespace {
const auto g_registration = Engine::TypeRegistry::Component<Room>("Room")
                                .Field("dependentZone", &Room::dependentZone)
                                .Field("roomStyles", &Room::roomStyles)
                                .Field("roomLevel", &Room::roomLevel)
                                .Field("roomStyleIndex", &Room::roomStyleIndex);
}

} // namespace Ostrel::RoomSystem
