#pragma once
// Facts about the running application: version, platform, data folder, device identifier, quit request.
#include <filesystem>
#include <string>

namespace Engine {

class Application {
public:
    static std::string Version();
    static std::string Platform(); // "Linux" on this build
    static std::string Identifier() { return "com.ostrel.gamecafe"; }

    // The persistent data folder: the --data-dir setting, else $XDG_DATA_HOME/gamecafe, else
    // ~/.local/share/gamecafe. Created on first use.
    static std::filesystem::path PersistentDataPath();
    static void SetPersistentDataPath(std::filesystem::path path); // empty: the default again
    static std::filesystem::path DefaultPersistentDataPath();

    // A stable identifier of this device (kept in the data folder once made).
    static std::string DeviceUniqueIdentifier();
    static void SetDeviceUniqueIdentifier(std::string id);

    // Asks the host to quit; the host then runs the quit path.
    static void Quit() { s_quitRequested = true; }
    static bool IsQuitRequested() { return s_quitRequested; }
    static bool IsQuitting() { return s_quitting; }
    static void SetQuitting(bool quitting) { s_quitting = quitting; }
    static bool IsFocused() { return s_focused; }
    static void SetFocused(bool focused) { s_focused = focused; }

    static void Reset();

private:
    static inline bool s_quitRequested = false, s_quitting = false, s_focused = true;
};

} // namespace Engine
