/*
 * Keeps the player's preferences in the browser's localStorage, each under a prefixed key as
 * "type:value". OpenBrowserStore reads the existing items into rows and hands them to a PrefStore
 * together with a LocalStorage backing, whose Put and Erase write single items. The JavaScript
 * helpers answer with malloc'ed text, which Take turns into a std::string.
 */
#include "app/web/BrowserStore.h"

#include <emscripten.h>

#include <cstdlib>
#include <vector>

#include <nlohmann/json.hpp>

namespace rh::web {
namespace {

// Each answers a malloc'ed UTF-8 text the caller frees: "" on success, otherwise the reason.
EM_JS(char*, JsStorageProblem, (), {
    let why = "";
    try {
        // Merely reading window.localStorage can throw when storage is blocked, so it stands
        // inside the try; the trial write also finds a full quota.
        const s = window.localStorage;
        const probe = "ringhold/probe";
        s.setItem(probe, "1");
        s.removeItem(probe);
    } catch (e) {
        why = String((e && e.message) || e);
    }
    return allocateUTF8(why);
});

EM_JS(char*, JsPut, (const char* key, const char* item), {
    try {
        // The prefix keeps these keys apart from others of the same origin.
        window.localStorage.setItem("ringhold/prefs/" + UTF8ToString(key), UTF8ToString(item));
        return allocateUTF8("");
    } catch (e) {
        return allocateUTF8(String((e && e.name) || e) + ": " + String((e && e.message) || ""));
    }
});

EM_JS(char*, JsErase, (const char* key), {
    try {
        window.localStorage.removeItem("ringhold/prefs/" + UTF8ToString(key));
        return allocateUTF8("");
    } catch (e) {
        return allocateUTF8(String((e && e.message) || e));
    }
});

// Every item of ours as a JSON object {key: item}.
EM_JS(char*, JsAll, (), {
    const s = window.localStorage;
    const items = {};
    for (let i = 0; i < s.length; ++i) {
        const k = s.key(i);
        // 15 is the length of "ringhold/prefs/" and has to change with it.
        if (k.startsWith("ringhold/prefs/")) items[k.substring(15)] = s.getItem(k);
    }
    return allocateUTF8(JSON.stringify(items));
});

// Takes ownership of text, copying before it frees; null reads as "".
std::string Take(char* text) {
    std::string s = text ? text : "";
    std::free(text);
    return s;
}

class LocalStorage final : public PrefStore::Backing {
public:
    std::string Put(const PrefStore::Row& row) override {
        return Take(JsPut(row.key.c_str(), (row.type + ":" + row.value).c_str()));
    }
    std::string Erase(std::string_view key) override { return Take(JsErase(std::string(key).c_str())); }
};

}  // namespace

std::string BrowserStorageProblem() { return Take(JsStorageProblem()); }

std::unique_ptr<PrefStore> OpenBrowserStore(PrefStore::Report report) {
    std::vector<PrefStore::Row> rows;
    const nlohmann::json items = nlohmann::json::parse(Take(JsAll()));
    for (const auto& [key, value] : items.items()) {
        // "type:value"; an item without the colon reads as an unknown type and is reported.
        const std::string item = value.get<std::string>();
        // Only the first colon separates, so a value may hold more: "t:a:b" gives type "t" and
        // value "a:b".
        const size_t colon = item.find(':');
        if (colon == std::string::npos) rows.push_back({key, item, ""});
        else rows.push_back({key, item.substr(0, colon), item.substr(colon + 1)});
    }
    return PrefStore::OverBacking(std::make_unique<LocalStorage>(), rows, "the browser's storage", std::move(report));
}

}  // namespace rh::web
