/*
 * Keeps the game's shared helpers: an object pool, cached panels, notices, top-up requests, layout
 * stretching for narrow screens, table look-ups and number text. Objects enter the pool through
 * Recycle or Reload and leave through Get, which must use the same key; the prefab path matters
 * only when a copy is made. Pool and panel cache hold Refs that can outlive their objects, so each
 * is checked before use. Look-ups and offers read the tables and player record in GameDate.
 */
#include "game/core/Sys.h"

#include <cmath>
#include <vector>

#include <fmt/format.h>

#include "engine/assets/Resources.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Screen.h"
#include "engine/platform/GameClock.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/LayoutGroup.h"
#include "game/core/ConfigTables.h"
#include "game/core/GameDate.h"
#include "game/core/InforShow.h"
#include "game/core/KeepString.h"
#include "game/core/Messages.h"
#include "game/core/StrUtil.h"
#include "game/core/cmessage_center.h"

namespace rh {

namespace {
constexpr float kTallestAspect = 0.5625f;   // 9:16; narrower screens get stretched layouts
}

// If the table fails to load, numstrs stays empty and NumToString answers plain digits.
Sys::Sys() {
    std::vector<std::string> problems;
    if (std::optional<Numstrs> t = LoadTable<Numstrs>(problems)) numstrs = std::move(*t);
    for (const std::string& p : problems) Log::Error("{}", p);
}

Sys& Sys::Instance() { return Engine::Get().Service<Sys>(); }

// ---- object pool ----

GameObject* Sys::MakeCopy(std::string_view path, Transform* father) {
    const Prefab* prefab = Resources::Load(path);   // logs an unknown path
    return prefab ? Instantiate(*prefab, father) : nullptr;
}

// One entry is held back: with three queued, two calls reuse objects and the third makes a copy. A
// reused object is still inactive, so the caller must activate it.
GameObject* Sys::Get(std::string_view type, std::string_view strName, Transform* father) {
    auto it = recyclePool.find(type);
    if (it != recyclePool.end() && it->second.size() >= 2) {
        Ref<GameObject> pooled = it->second.front();
        it->second.pop_front();
        if (GameObject* go = pooled.get(); go && !go->destroyed()) {
            go->transform()->SetParent(father, false);
            return go;
        }
    }
    return MakeCopy(strName, father);
}

void Sys::Recycle(std::string_view name, GameObject* ins) {
    if (!ins) return;
    ins->SetActive(false);
    auto it = recyclePool.find(name);
    if (it == recyclePool.end()) it = recyclePool.emplace(std::string(name), std::deque<Ref<GameObject>>{}).first;
    // Queued twice, one object would later be handed to two users at once.
    for (const Ref<GameObject>& r : it->second)
        if (r.get() == ins) return;
    it->second.push_back(Ref<GameObject>(ins));
}

// Fills the pool ahead of need. As Get holds one entry back, an empty queue needs two of these
// before anything is reused.
void Sys::Reload(std::string_view type, std::string_view strName, Transform* father) {
    if (GameObject* go = MakeCopy(strName, father)) Recycle(type, go);
}

void Sys::PoolClear() {
    Scene* persistent = &Engine::Get().persistentScene();
    // Only objects in the persistent scene are destroyed here; entries living in other scenes are
    // just forgotten.
    for (auto& [key, queue] : recyclePool)
        for (const Ref<GameObject>& r : queue)
            if (GameObject* go = r.get(); go && go->scene() == persistent) Destroy(go);
    recyclePool.clear();
    insPrefbs.clear();
}

// ---- panels ----

namespace {
void HideChildren(Transform* father) {
    // Loops over a copy of the child list, so changes to the list while children are hidden cannot
    // upset the loop.
    for (Transform* child : std::vector<Transform*>(father->children())) child->gameObject()->SetActive(false);
}
}  // namespace

// Keeps one live panel per name: made on first request, shown again if hidden, returned untouched
// if already active. Under "beginUIParent" the siblings are hidden first, so the panel replaces
// them.
GameObject* Sys::CreatePanel(std::string_view name, Transform* father) {
    const bool container = father && father->gameObject()->name == "beginUIParent";
    auto it = insPrefbs.find(name);
    GameObject* panel = it != insPrefbs.end() ? it->second.get() : nullptr;
    if (panel && panel->destroyed()) panel = nullptr;
    if (!panel) {
        if (container) HideChildren(father);
        panel = MakeCopy("UI/" + std::string(name), father);
        if (panel) insPrefbs[std::string(name)] = Ref<GameObject>(panel);
        return panel;
    }
    if (panel->activeSelf()) return panel;
    if (container) HideChildren(father);
    panel->transform()->SetParent(father, false);
    panel->SetActive(true);
    panel->transform()->SetAsLastSibling();
    return panel;
}

// ---- notices and top-ups ----

void Sys::Tips(std::string_view infor) {
    showInforStr = StrUtil::GetText(infor);
    cmessage_center::Post(msg::kInforShow);
}

void Sys::NeedMoreGoldOrHandBoom(Transform* uiParent, int type) {
    needMoreType = type;
    if (type != 1 && type != 2) return;
    const Shops& shops = GameDate::Instance().shops;
    const size_t row = type == 1 ? Shops::kFreeGoldRow : Shops::kFreeGrenadeRow;
    if (row >= shops.shopArray.size()) {
        Log::Error("NeedMoreGoldOrHandBoom: the shop table has no row {}", row);
        return;
    }
    const std::string key = KeepString::DailyShopKey(GameClock::TodayText(), shops.shopArray[row].id);
    // The key holds the date and offer id, so counts start afresh each day. A count of 4 still
    // opens the panel; 5 gives the notice.
    if (PlayerPrefs::HasKey(key) && PlayerPrefs::GetInt(key) > 4) {
        // Five top-ups of this kind were taken today.
        showInforStr = StrUtil::GetText(type == 1 ? "金币不足！" : "手雷不足！");
        InforShow::ShowUnder(uiParent);
        return;
    }
    // A reused panel comes back hidden; the request is to show it.
    if (GameObject* panel = Get("needMoreAdPanel", "UI/needMoreAdPanel", uiParent)) panel->SetActive(true);
}

GameObject* Sys::LoadTimeDown(Transform* father) {
    GameObject* go = Get("skillTimeDown", "UI/skillTimeDown", father);
    if (go) go->transform()->SetLocalPosition({0.0f, 7.0f, 0.0f});
    return go;
}

// Amounts above 100 are granted as they stand. Smaller ones are multiplied by a factor that grows
// with maxHeroLv: 100000 at level 9, 121000 at 10, 400000 at 19 and the same from there on.
int Sys::ShopCount(int basicNum) const {
    if (basicNum > 100) return basicNum;
    const int L = GameDate::Instance().date.maxHeroLv;
    const float n = static_cast<float>(L + 1);
    if (L <= 9) return static_cast<int>(n * n * n) * 100 * basicNum;
    if (L <= 19) return static_cast<int>(n * n) * 1000 * basicNum;
    return 400000 * basicNum;
}

// ---- screen shape ----

void Sys::GridGroupChange(GridLayoutGroup* grid) const {
    const float aspect = Screen::aspect();
    if (!grid || aspect >= kTallestAspect) return;
    // At aspect 0.45, k is 1.25: a 100 by 100 cell becomes 125 by 135, and horizontal spacing
    // shrinks by k to the fourth, about 2.44. The grid is changed in place, so a second call
    // stretches it again.
    const float k = kTallestAspect / aspect;
    grid->cellSize = {k * grid->cellSize.x, k * grid->cellSize.y + 10.0f};
    grid->spacing = {grid->spacing.x / k / k / k / k, k * grid->spacing.y};
}

void Sys::HeighChange(RectTransform* ui) const {
    const float aspect = Screen::aspect();
    if (!ui || aspect >= kTallestAspect) return;
    ui->SetSizeWithCurrentAnchors(1, ui->rect().height * (kTallestAspect / aspect));
}

// ---- table look-ups ----

const Skill& Sys::GetSkillInfor(int skillId) const {
    static const Skill kNone{};
    const GameDate& g = GameDate::Instance();
    auto it = g.date.skillLevels.find(skillId);
    const int level = it != g.date.skillLevels.end() ? it->second : 0;
    for (const Skill& s : g.skills.skillArray)
        if (s.id == skillId && s.level == level) return s;
    // With no row for the stored level, the skill's level 0 row is taken by position: skill 3
    // starts at row 63.
    const size_t fallback = static_cast<size_t>(skillId) * Skills::kRowsPerSkill;
    if (skillId >= 0 && fallback < g.skills.skillArray.size()) return g.skills.skillArray[fallback];
    return kNone;
}

const Weapon& Sys::ReturnWeaponInfor(int id, int lv) const {
    static const Weapon kNone{};
    const auto& rows = GameDate::Instance().weapons.weapArray;
    for (const Weapon& w : rows)
        if (w.weaponID == id && w.level == lv) return w;
    // Without a match the first row is returned, so callers cannot take the result as proof that
    // the id and level exist.
    return rows.empty() ? kNone : rows.front();
}

const Equip& Sys::GetEquipInfor(int equipId, int lv) const {
    static const Equip kNone{};
    const auto& rows = GameDate::Instance().equips.euipArray;
    for (const Equip& e : rows)
        if (e.equipId == equipId && e.level == lv) return e;
    return rows.empty() ? kNone : rows.front();
}

// ---- text ----

std::string Sys::NumToString(std::string_view numStr) {
    // The sign is taken off first so that only digits count towards the length.
    if (!numStr.empty() && numStr.front() == '-') return "-" + NumToString(numStr.substr(1));
    const size_t L = numStr.size();
    numStrLenth = static_cast<int32_t>(L);
    if (L < 4) return std::string(numStr);
    // For "1234567", L is 7, k is 2 and n is 1, giving "1.2" and the suffix of row 2. Digits are
    // cut, not rounded: "1299" starts with "1.2".
    const size_t k = (L - 1) / 3;
    threeNum = static_cast<int32_t>(k);
    if (k >= numstrs.numStrArray.size()) return std::string(numStr);   // no suffix for it: all digits
    lastWord = numstrs.numStrArray[k].numString;
    const size_t n = L - 3 * k;   // 1..3 leading digits
    return std::string(numStr.substr(0, n)) + "." + numStr[n] + lastWord;
}

std::string Sys::WholeNumberText(double value) {
    if (!std::isfinite(value)) return "0";
    const double whole = std::trunc(value);
    // Catches negative zero too: -0.4 truncates to -0.0, which would otherwise print as "-0".
    if (whole == 0.0) return "0";
    return fmt::format("{:.0f}", whole);
}

// Overwrites the record's language with 1 for Chinese systems and 2 for all others, without saving
// the record.
void Sys::NationTest() {
    const std::string& lang = Application::systemLanguage;
    const bool chinese = lang == "ChineseSimplified" || lang == "ChineseTraditional" || lang == "Chinese";
    GameDate::Instance().date.language = chinese ? 1 : 2;
}

}  // namespace rh
