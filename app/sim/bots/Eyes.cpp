/*
 * Turns widget paths into what a player could see and do: looks up objects, reads the texts and
 * amounts they show, and feeds presses and drags to Input as one finger. A Spot remembers the
 * object it found and searches the scene again at intervals. Fingers builds on that, refusing a
 * new gesture until the pause after the last one is over. A drag is spread over frames, so it
 * advances and ends through Frame, which has to be called once per frame. The suffix table behind
 * ReadAmount is shared by all callers and rebuilt when the current engine changes.
 */
#include "app/sim/bots/Eyes.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <map>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/assets/Resources.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/ui/Input.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiQuery.h"

namespace rh::sim {

// A hidden object of a pooled spot counts as not found, since another object at the same path may
// be the shown one. The wait counts calls, not frames; until it runs out the old result is
// returned, which may be null or hidden.
GameObject* Spot::Get() {
    GameObject* go = cached_;
    if (go && !(pooled_ && !go->activeInHierarchy())) return go;
    if (--wait_ > 0) return go;
    wait_ = lookAgain_;
    cached_ = FindWidget(path_, true);
    return cached_.get();
}

bool Spot::Visible() {
    GameObject* go = Get();
    return go && go->activeInHierarchy();
}

bool Spot::Pressable() {
    if (!Visible()) return false;
    const Selectable* s = Get()->GetComponent<Selectable>();
    // A widget without a Selectable has nothing that could disable it, so being shown is enough.
    return !s || s->IsInteractable();
}

// Skips the pause and the interactable test that Fingers::Press applies.
bool Spot::Press() {
    if (!Visible()) return false;
    PressWidget(path_, {}, kButtonFinger);
    return true;
}

std::string Spot::Text() { return Visible() ? ShownText(Get()) : std::string(); }

// Depth first. An empty text on a child does not end the search: the next shown sibling is tried.
std::string ShownText(const GameObject* go) {
    if (!go) return {};
    if (const rh::Text* t = go->GetComponent<rh::Text>()) return t->shownText();
    for (const Transform* c : go->transform()->children())
        if (c->gameObject()->activeSelf())
            if (std::string s = ShownText(c->gameObject()); !s.empty()) return s;
    return {};
}

GameObject* FindBelow(GameObject* go, std::string_view name) {
    if (!go) return nullptr;
    if (go->name == name) return go;
    for (Transform* c : go->transform()->children())
        if (GameObject* hit = FindBelow(c->gameObject(), name)) return hit;
    return nullptr;
}

namespace {

// Suffix -> number of digit groups it stands for, from the number table, read once per engine
// (a player learns them by seeing them).
const std::map<std::string, int, std::less<>>& Suffixes() {
    struct Table {
        const Engine* engine = nullptr;
        std::map<std::string, int, std::less<>> groups;
    };
    static Table table;
    // The engine is noted before loading, so a missing or malformed table leaves the map empty and
    // is not read again for this engine.
    if (table.engine != Engine::Current()) {
        table.engine = Engine::Current();
        table.groups.clear();
        if (std::optional<std::string> text = Resources::LoadText("Configs/Numstrs")) {
            const nlohmann::json j = nlohmann::json::parse(*text, nullptr, false);
            if (j.is_object() && j.contains("numStrArray") && j["numStrArray"].is_array()) {
                int k = 0;
                for (const nlohmann::json& row : j["numStrArray"]) {
                    // Row 0 stands for no digit group and is skipped. The index also moves past
                    // malformed rows, so later suffixes keep their power of 1000; of duplicates
                    // the first wins.
                    if (row.is_object() && row.contains("numString") && row["numString"].is_string() && k > 0)
                        table.groups.emplace(row["numString"].get<std::string>(), k);
                    ++k;
                }
            }
        }
    }
    return table.groups;
}

}  // namespace

// With "K" in row 1, "12.3K" gives 12, then 12.3, then 12.3 * 1000 = 12300. In "3/4" the slash
// ends the number, giving 3.
std::optional<double> ReadAmount(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && !std::isdigit(static_cast<unsigned char>(text[i]))) ++i;
    if (i == text.size()) return std::nullopt;
    double value = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) value = value * 10 + (text[i] - '0');
    // A dot counts as a decimal point only with a digit after it.
    if (i + 1 < text.size() && text[i] == '.' && std::isdigit(static_cast<unsigned char>(text[i + 1]))) {
        double scale = 0.1;
        for (++i; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i, scale /= 10) value += (text[i] - '0') * scale;
    }
    size_t end = i;
    while (end < text.size() && std::isalpha(static_cast<unsigned char>(text[end]))) ++end;
    if (end > i) {
        const auto& suffixes = Suffixes();
        // The whole run of letters must match a suffix, case included; otherwise the number stands
        // unscaled.
        if (auto it = suffixes.find(text.substr(i, end - i)); it != suffixes.end()) value *= std::pow(1000.0, it->second);
    }
    // Rounding to tenths comes after scaling, so it removes floating-point residue without losing
    // digits of a shortened amount.
    return std::round(value * 10) / 10;
}

// Ready is tested first, so a waiting hand costs no widget lookup.
bool Fingers::Press(Spot& spot) { return Ready() && spot.Pressable() && Press(spot.Get()); }

namespace {
// RINGHOLD_BOT_TRACE=1: every press and drag of a bot's fingers on standard error.
bool Tracing() {
    static const bool on = [] {
        const char* v = std::getenv("RINGHOLD_BOT_TRACE");
        return v && *v && std::string_view(v) != "0";
    }();
    return on;
}
}  // namespace

bool Fingers::Press(const GameObject* go) {
    if (!Ready() || !go || !go->activeInHierarchy()) return false;
    lastPressed_ = WidgetPath(go);
    if (Tracing()) std::cerr << fmt::format("bot {:8.2f} s: press {}\n", frame_ / 60.0, lastPressed_);
    PressWidget(lastPressed_, {}, kButtonFinger);
    // Starts the pause: a press at frame 100 makes the hands ready again at frame 124.
    last_ = frame_;
    return true;
}

bool Fingers::Drag(Vector2 from, Vector2 to) {
    if (!Ready()) return false;
    from_ = from;
    to_ = to;
    dragging_ = true;
    dragStep_ = 0;
    Input::FeedPointer(kButtonFinger, PointerPhase::Down, from_);
    last_ = frame_;
    lastPressed_ = fmt::format("a drag from ({:.0f}, {:.0f}) to ({:.0f}, {:.0f})", from.x, from.y, to.x, to.y);
    if (Tracing()) std::cerr << fmt::format("bot {:8.2f} s: {}\n", frame_ / 60.0, lastPressed_);
    return true;
}

// After a Down at frame 100, nine Moves follow and the Up comes at frame 110, exactly on the
// target.
void Fingers::Frame() {
    ++frame_;
    if (!dragging_) return;
    ++dragStep_;
    const float t = static_cast<float>(dragStep_) / kDragSteps;
    const Vector2 at = from_ + (to_ - from_) * std::min(t, 1.0f);
    Input::FeedPointer(kButtonFinger, dragStep_ >= kDragSteps ? PointerPhase::Up : PointerPhase::Move, at);
    if (dragStep_ >= kDragSteps) dragging_ = false;
    // Renewed at each step, so the pause runs from the release: an Up at frame 110 means ready at
    // 134.
    last_ = frame_;
}

namespace {

// Holders whose shown children are panels; their own names are not panels.
constexpr std::string_view kHolders[] = {"BeginUI", "beginUIParent", "uiParent"};

bool NamedAsPanel(std::string_view n) {
    // "anel" matches both "Panel" and "panel".
    for (std::string_view part : {"anel", "(Clone)", "Card", "teacher", "Mask"})
        if (n.find(part) != std::string_view::npos) return true;
    return false;
}

// Holders are tested before names and searched in turn. A panel is listed without looking inside
// it, so nested panels do not appear; any other object is passed over with its children.
void CollectPanels(const Transform* t, std::vector<std::string>& out) {
    for (const Transform* c : t->children()) {
        const GameObject* go = c->gameObject();
        if (!go->activeInHierarchy()) continue;
        bool holder = false;
        for (std::string_view h : kHolders) holder = holder || go->name == h;
        if (holder) CollectPanels(c, out);
        else if (NamedAsPanel(go->name)) out.push_back(WidgetPath(go));
    }
}

}  // namespace

std::vector<std::string> OpenPanels() {
    std::vector<std::string> out;
    if (!Engine::Current()) return out;
    for (GameObject* root : SceneManager::GetActiveScene().GetRootGameObjects())
        if (root->activeInHierarchy() && root->name == "Canvas") CollectPanels(root->transform(), out);
    return out;
}

}  // namespace rh::sim
