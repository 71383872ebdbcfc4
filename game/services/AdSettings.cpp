/*
 * Turns a JSON settings file into an AdSettings value, starting from the struct's defaults and
 * overwriting a field only after its JSON type has been checked. LoadAdSettings opens and parses
 * the text, then passes the known keys to Read, including those inside the nested object. Problems
 * are logged rather than returned, so the caller gets a filled-in value in either case.
 */
#include "game/services/AdSettings.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/core/Log.h"

namespace rh {

namespace {

using nlohmann::json;

// Copies obj[key] into `out` when it has the expected type; reports it otherwise.
template <class T>
void Read(const json& obj, const char* key, const std::string& where, T& out) {
    auto it = obj.find(key);
    if (it == obj.end()) return;
    bool ok;
    // The test is chosen at compile time from the type of the target field. The last branch serves
    // the float fields and also refuses negative numbers, so -1 is logged and the default stays.
    if constexpr (std::is_same_v<T, std::string>) ok = it->is_string();
    else if constexpr (std::is_same_v<T, bool>) ok = it->is_boolean();
    else ok = it->is_number() && it->template get<double>() >= 0.0;
    if (!ok) {
        const char* expected = std::is_same_v<T, std::string> ? "a text"
                               : std::is_same_v<T, bool>      ? "true or false"
                                                              : "a number >= 0";
        Log::Error("{}{}: expected {}, found {}", where, key, expected, it->dump());
        return;
    }
    out = it->template get<T>();
}

}  // namespace

std::filesystem::path AdSettingsPath() {
    return std::filesystem::path(Application::streamingAssetsPath) / "ads.json";
}

AdSettings LoadAdSettings(const std::filesystem::path& file) {
    AdSettings s;
    std::ifstream in(file);
    if (!in) {
        Log::Warning("{}: not found; advertisements stay off", file.string());
        return s;
    }
    std::stringstream text;
    text << in.rdbuf();
    // The false argument turns exceptions off: malformed or empty text yields a discarded value,
    // which the next test catches.
    json doc = json::parse(text.str(), nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        Log::Error("{}: expected a JSON object; advertisements stay off", file.string());
        return s;
    }
    const std::string where = file.filename().string() + ": ";
    Read(doc, "serviceKey", where, s.serviceKey);
    Read(doc, "interstitialAdUnitId", where, s.interstitialAdUnitId);
    Read(doc, "rewardedAdUnitId", where, s.rewardedAdUnitId);
    if (auto it = doc.find("localService"); it != doc.end()) {
        if (!it->is_object()) {
            Log::Error("{}localService: expected an object, found {}", where, it->dump());
        } else {
            // The prefix grows with the nesting, so a bad value is logged as "ads.json:
            // localService.startSeconds: expected a number >= 0, found -1".
            const std::string inner = where + "localService.";
            Read(*it, "startSeconds", inner, s.startSeconds);
            Read(*it, "loadSeconds", inner, s.loadSeconds);
            Read(*it, "fill", inner, s.fill);
        }
    }
    return s;
}

}  // namespace rh
