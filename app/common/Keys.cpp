/*
 * Keeps the table of actions and their keys, reads a player's key file over it and passes keys on
 * to the game. The defaults are the base throughout: ReadKeys starts from a full default table and
 * replaces an action's keys only when a line passes every check, so the result has keys for each
 * action whatever the text holds. LoadKeyFile ties the steps together, from reading or creating
 * the file to InstallKeys, which hands the table to the key bindings. Problems are gathered as
 * text and do not stop the reading.
 */
#include "app/common/Keys.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <fstream>
#include <sstream>
#include <system_error>

#include <fmt/format.h>

#include "app/common/Files.h"
#include "engine/core/Log.h"
#include "engine/render/KeyBindings.h"
#include "engine/ui/Input.h"

namespace rh {
namespace {

// The order here is the order of KeyTable::keys, which ReadKeys relies on for its indexes.
// DefaultKeys splits the key lists without checking them, so they must be spelt as in kKeyNames.
constexpr std::array<KeyAction, 9> kActions{{
    {"fire", "space", "holds the fire pad"},
    {"bomb", "b", "throws the bomb"},
    {"skill1", "1", "the first skill: robots"},
    {"skill2", "2", "the second skill: support soldiers"},
    {"skill3", "3", "the third skill: the sound wave"},
    {"skill4", "4", "the fourth skill: the grenade barrage"},
    {"skill5", "5", "the fifth skill: the ice field"},
    {"pause", "escape", "pauses the battle, and goes on with it"},
    {"fullscreen", "f11", "switches full screen on and off"},
}};

// Names must be lower case, since IsKeyName lowers only its argument. The count must match the
// list: a larger one would leave empty entries at the end, and an empty key would then pass as
// known.
constexpr std::array<std::string_view, 63> kKeyNames{
    "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m", "n", "o", "p", "q", "r", "s", "t", "u", "v", "w", "x",
    "y", "z", "0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "f1", "f2", "f3", "f4", "f5", "f6", "f7", "f8", "f9", "f10",
    "f11", "f12", "space", "escape", "return", "backspace", "tab", "left", "right", "up", "down", "lshift", "rshift", "lctrl",
    "rctrl", "lalt", "ralt",
};

// The unsigned char step matters because std::tolower is undefined for negative values, which
// plain char can give for bytes beyond ASCII.
std::string Lower(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// Answers a view into the caller's text, so it must not outlive that text.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

// Empty items are kept so that ReadKeys can report them: "1,,q" gives "1", "" and "q", and an
// empty list gives one empty string.
std::vector<std::string> Split(std::string_view list) {
    std::vector<std::string> out;
    size_t start = 0;
    for (;;) {
        const size_t comma = list.find(',', start);
        out.push_back(Lower(Trim(list.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start))));
        if (comma == std::string_view::npos) return out;
        start = comma + 1;
    }
}

std::string Joined(const std::vector<std::string>& keys) {
    std::string out;
    for (const std::string& k : keys) out += (out.empty() ? "" : ", ") + k;
    return out;
}

}  // namespace

std::span<const KeyAction> KeyActions() { return kActions; }

std::span<const std::string_view> KeyNames() { return kKeyNames; }

bool IsKeyName(std::string_view name) {
    const std::string lower = Lower(name);
    const std::span<const std::string_view> names = KeyNames();
    return std::find(names.begin(), names.end(), lower) != names.end();
}

// Takes the name as it is, without lowering or checking it; Input gets it before the bindings do.
void FeedKey(std::string_view name, bool down) {
    Input::FeedKey(name, down);
    KeyBindings::Get().OnKey(name, down);
}

KeyTable DefaultKeys() {
    KeyTable t;
    for (const KeyAction& a : kActions) t.keys.emplace_back(std::string(a.name), Split(a.keys));
    return t;
}

KeyTable ReadKeys(std::string_view text) {
    KeyTable t = DefaultKeys();
    // Marks the actions whose keys a line has already set.
    std::vector<bool> given(t.keys.size(), false);
    std::istringstream in{std::string(text)};
    std::string raw;
    for (int number = 1; std::getline(in, raw); ++number) {
        // Lines ending in CR LF keep their CR after getline.
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        std::string_view line = raw;
        line = Trim(line.substr(0, line.find('#')));
        if (line.empty()) continue;
        // Quotes the raw line with its comment, so the player sees it as it stands in the file.
        auto problem = [&](const std::string& why) { t.problems.push_back(fmt::format("line {}: \"{}\": {}", number, Trim(raw), why)); };
        const size_t eq = line.find('=');
        if (eq == std::string_view::npos) {
            problem("expected \"action = key\"");
            continue;
        }
        const std::string action = Lower(Trim(line.substr(0, eq)));
        auto it = std::find_if(t.keys.begin(), t.keys.end(), [&](const auto& k) { return k.first == action; });
        if (it == t.keys.end()) {
            std::string names;
            for (const KeyAction& a : kActions) names += (names.empty() ? "" : ", ") + std::string(a.name);
            problem(fmt::format("the game has no action \"{}\" (its actions: {})", action, names));
            continue;
        }
        // One index serves t.keys, given and a fresh DefaultKeys(), as all three follow kActions.
        const size_t index = static_cast<size_t>(it - t.keys.begin());
        const std::string defaults = Joined(DefaultKeys().keys[index].second);
        if (given[index]) {
            problem(fmt::format("{} was given its keys above; this line is left out", action));
            continue;
        }
        std::vector<std::string> keys = Split(line.substr(eq + 1));
        // Nothing after the "=" arrives as a single empty key and gets its own message, apart from
        // a gap within a list.
        if (keys.size() == 1 && keys.front().empty()) {
            problem(fmt::format("no key; {} keeps {}", action, defaults));
            continue;
        }
        // One bad key refuses the whole line: "skill1 = 1, zz" leaves skill1 on its default.
        const auto bad = std::find_if(keys.begin(), keys.end(), [](const std::string& k) { return !IsKeyName(k); });
        if (bad != keys.end()) {
            problem(bad->empty() ? fmt::format("an empty key in the list; {} keeps {}", action, defaults)
                                 : fmt::format("\"{}\" is no key the game knows; {} keeps {}", *bad, action, defaults));
            continue;
        }
        // Set only once a line is accepted, so after a refused "fire = zz" a later "fire = f"
        // still counts.
        given[index] = true;
        it->second = std::move(keys);
    }
    return t;
}

// The text must read back through ReadKeys without problems, so everything but the action lines
// stands behind a "#".
std::string DefaultKeysText() {
    std::string out =
        "# Ringhold's keys: one action a line, \"action = key\"; an action may have several keys,\n"
        "# \"skill1 = 1, q\". A line the game cannot use keeps its action's default keys (the game\n"
        "# says which); delete this file to have every default back.\n";
    std::string line = "# Keys:";
    for (std::string_view n : KeyNames()) {
        // Wraps before a name would take the line past 92 characters: at 88, "f10" still fits (88
        // + 1 + 3 = 92) while "space" starts a new line.
        if (line.size() + 1 + n.size() > 92) out += line + "\n", line = "#      ";
        line += " " + std::string(n);
    }
    out += line + "\n\n";
    // The inner format makes one string to pad, so the comments line up: "fullscreen = f11" is 16
    // characters and gets 6 spaces.
    for (const KeyAction& a : kActions) out += fmt::format("{:<22}# {}\n", fmt::format("{} = {}", a.name, a.keys), a.what);
    return out;
}

void InstallKeys(const KeyTable& table) {
    KeyBindings& bindings = KeyBindings::Get();
    for (const auto& [action, keys] : table.keys) bindings.SetKeys(action, keys);
}

std::string LoadKeyFile(const std::filesystem::path& folder) {
    const std::filesystem::path file = folder / kKeysFile;
    std::error_code ec;
    std::string warning;
    if (!std::filesystem::exists(file, ec)) {
        // Installed before the file is written, so a failed write still leaves the game with keys.
        InstallKeys(DefaultKeys());
        // An error here is not looked at, because the write that follows then fails and gives the
        // reason.
        std::filesystem::create_directories(folder, ec);
        if (std::string why = WriteTextFile(file, DefaultKeysText()); !why.empty())
            warning = fmt::format("{}: cannot be written ({}); the default keys are used", file.string(), why);
    } else {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        // A file that could not be opened has its fail bit set without end of file. An empty file
        // passes and simply yields the defaults.
        if (!in && !in.eof()) {
            InstallKeys(DefaultKeys());
            warning = fmt::format("{}: cannot be read; the default keys are used", file.string());
        } else {
            // A file with bad lines is still installed, its good lines in force; the warning only
            // lists the rest.
            const KeyTable table = ReadKeys(text.str());
            InstallKeys(table);
            if (!table.problems.empty()) {
                warning = fmt::format("{}: {} that cannot be used, each action keeping its default keys:", file.string(),
                                      table.problems.size() == 1 ? "a line" : fmt::format("{} lines", table.problems.size()));
                for (const std::string& p : table.problems) warning += "\n  " + p;
            }
        }
    }
    if (!warning.empty()) Log::Warning("{}", warning);
    return warning;
}

}  // namespace rh
