#pragma once
// Facts about the running program and its platform, set by the front end at start.
#include <string>

namespace rh {

struct Application {
    static inline int targetFrameRate = -1;
    // The device language by the engine's usual names: "ChineseSimplified", "ChineseTraditional",
    // "Chinese", "English", ... Front ends set it from the locale or a --lang flag.
    static inline std::string systemLanguage = "English";
    static inline std::string platform = "LinuxPlayer";
    static inline std::string version = "0.1.0";
    static inline std::string streamingAssetsPath;   // folder of files shipped beside the data
    static inline std::string persistentDataPath;    // the player's data folder ("" = in memory)
    static inline int backgroundLoadingPriority = 0;

    static bool isPlaying();
    // Asks the engine to quit: OnApplicationQuit reaches every live component, then the front
    // end ends its loop.
    static void Quit();
    // The front end's window lost or regained the player's focus: OnApplicationFocus reaches
    // every live component.
    static void SetFocus(bool hasFocus);
};

// Maps a POSIX locale name ("zh_CN.UTF-8", "zh_TW", "en_US") or a short code ("zh", "en") to a
// system-language name as above; unknown ones give "English".
std::string SystemLanguageFromLocale(const std::string& locale);

}  // namespace rh
