#pragma once
// PreferenceMigrator: once per installation, moves integers of the engine's preference store from old keys
// to new keys. The flag key's presence means the move has run; after that nothing changes any more.
#include "engine/content/FieldCodec.h"
#include "engine/core/Component.h"

#include <string>
#include <string_view>
#include <vector>

class PreferenceMigrator : public Engine::Component {
public:
    class MigrationEntry {
    public:
        std::string oldKey;
        std::string newKey;
    };

    // Editor-set, moved in list order.
    std::vector<MigrationEntry> migrationEntries;

    static constexpr std::string_view MigrationFlagKey = "PlayerPrefsMigrationCompleted-v115";

    // Runs the move unless the flag is set.
    void Start() override;

    // The move, with the entries of the first active migrator in the loaded scenes. An error while moving
    // stops before the flag is set, so the next start moves the rest.
    static void MigratePreferenceData();
};

// An entry reads { "oldKey": "...", "newKey": "..." }.
template <> struct Engine::FieldCodec<PreferenceMigrator::MigrationEntry> {
    static const char* Kind() { return "migration entry"; }
    static void Read(const ContentValue& j, PreferenceMigrator::MigrationEntry& out, const LoadContext& ctx);
    static void Copy(const PreferenceMigrator::MigrationEntry& s, PreferenceMigrator::MigrationEntry& d,
                     const CloneContext&) {
        d = s;
    }
};
