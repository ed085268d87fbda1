/*
 * Moves integer preferences from old keys to new ones and sets a flag key once the whole list is
 * through. Start looks at the flag before calling MigratePreferenceData, which looks again because
 * it is static and can be called on its own. A run stopped by an exception leaves the flag unset,
 * and repeating it is harmless for entries already moved, since their old keys are gone.
 */
#include "Migration/PreferenceMigrator.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/io/PlayerPrefs.h"

#include <exception>

void PreferenceMigrator::Start() {
    if (!Engine::PlayerPrefs::HasKey(MigrationFlagKey)) MigratePreferenceData();
}

void PreferenceMigrator::MigratePreferenceData() {
    using Engine::PlayerPrefs;
    if (PlayerPrefs::HasKey(MigrationFlagKey)) {
        Engine::Log::Info("PlayerPrefs migration already completed.");
        return;
    }
    PreferenceMigrator* migrator = Engine::FindFirstObjectByType<PreferenceMigrator>();
    if (!migrator) {
        Engine::Log::Error("No PreferenceMigrator object found in the scene.");
        return;
    }
    try {
        // Each entry sees the result of those before it: with A = 5 and the entries A to B, then B
        // to C, the 5 ends under C.
        for (const MigrationEntry& entry : migrator->migrationEntries) {
            // Skipping an absent old key keeps the default 0 from overwriting a value already
            // under the new key.
            if (!PlayerPrefs::HasKey(entry.oldKey)) continue;
            PlayerPrefs::SetInt(entry.newKey, PlayerPrefs::GetInt(entry.oldKey, 0));
            // Deleted after the new key is written, so a failure in the write leaves the old value
            // to be moved later.
            PlayerPrefs::DeleteKey(entry.oldKey);
        }
    } catch (const std::exception& e) {
        Engine::Log::Error(std::string("PlayerPrefs migration stopped: ") + e.what(), migrator);
        return;
    }
    PlayerPrefs::SetInt(MigrationFlagKey, 1);
    PlayerPrefs::Save();
    Engine::Log::Info("PlayerPrefs migration completed.");
}

void Engine::FieldCodec<PreferenceMigrator::MigrationEntry>::Read(const ContentValue& j,
                                                                  PreferenceMigrator::MigrationEntry& out,
                                                                  const LoadContext& ctx) {
    if (!j.is_object())
        ctx.Fail("expected { \"oldKey\": \"...\", \"newKey\": \"...\" }, found " + JsonKind(j));
    for (auto& [member, value] : j.items()) {
        LoadContext sub = ctx;
        sub.field = ctx.field + "." + member;
        if (member == "oldKey")
            FieldCodec<std::string>::Read(value, out.oldKey, sub);
        else if (member == "newKey")
            FieldCodec<std::string>::Read(value, out.newKey, sub);
        else
            sub.Fail("unknown key \"" + member + "\" in a migration entry");
    }
}

namespace {
const auto g_registration = Engine::TypeRegistry::Component<PreferenceMigrator>("PreferenceMigrator")
                                .Field("migrationEntries", &PreferenceMigrator::migrationEntries);
}
