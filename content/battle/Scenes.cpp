#include "content/battle/Scenes.h"

#include <cmath>
#include <map>
#include <set>

#include <fmt/format.h>

#include "content/battle/BattleUi.h"
#include "content/battle/Effects.h"
#include "content/battle/Enemies.h"
#include "content/battle/Layers.h"
#include "content/battle/Partners.h"
#include "content/battle/Parts.h"
#include "content/battle/Presentation.h"
#include "content/core/CoreContent.h"
#include "content/skills/SkillContent.h"
#include "content/style/Palette.h"
#include "content/ui/Widgets.h"
#include "engine/assets/Resources.h"
#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Visual.h"
#include "game/battle/TableTemplates.h"
#include "game/battle/EnemyBorn.h"
#include "game/battle/FightManager.h"
#include "game/core/ConfigTables.h"
#include "game/core/GameDate.h"
#include "game/skills/SkillTableChecks.h"

namespace rh::content {

using style::Palette;

namespace {

constexpr float kFieldRadius = 22.0f;    // the round battlefield (the spawn ring reaches 18)

enum class Terrain { City, Wood, Snow, Lava };

struct BattleLook {
    Terrain terrain;
    Color sky, ground, groundDeep, rim;
};

// The battle maps there are, by the stageMap that names them. A stage row naming another map is
// refused at start-up (CheckBattleContent).
const std::map<std::string, BattleLook, std::less<>>& BattleMaps() {
    static const std::map<std::string, BattleLook, std::less<>> maps = {
        {"cityBattle", {Terrain::City, Color::Hex(0x27304A), Color::Hex(0x7B8394), Color::Hex(0x5E6678), Palette::Gold}},
        {"woodBattle", {Terrain::Wood, Color::Hex(0x1C3328), Palette::Ground, Palette::GroundDeep, Color::Hex(0x8A6A3E)}},
        {"snowBattle", {Terrain::Snow, Color::Hex(0x2C3E5C), Color::Hex(0xE4EEF5), Color::Hex(0xB9CFDF), Palette::Cyan}},
        {"lavaBattle", {Terrain::Lava, Color::Hex(0x2A1416), Color::Hex(0x4A3A3A), Color::Hex(0x33292A), Palette::Orange}},
    };
    return maps;
}

// A piece of scenery; everything standing casts a shadow on the ground.
GameObject* Prop(const std::string& name, Transform* parent, VisualShape shape, Vector3 size, Vector3 at, Color color,
                 Color outline = Palette::Ink) {
    GameObject* go = Part(name, parent, shape, size, at, color, outline);
    go->GetComponent<Visual>()->castShadow = shape != VisualShape::Disc;
    return go;
}

// The scenery around the field, by terrain: buildings and cars, trees, snow mounds and pines,
// rocks and lava pools. Placed on rings beyond the spawn ring so nothing hides an enemy.
void BuildScenery(Transform* parent, const BattleLook& look) {
    constexpr int kProps = 14;
    for (int i = 0; i < kProps; ++i) {
        const float a = (static_cast<float>(i) + 0.35f * static_cast<float>(i % 3)) * 2.0f * Mathf::PI / kProps;
        const float r = 27.0f + 4.0f * static_cast<float>(i % 3);
        const Vector3 at(std::cos(a) * r, 0, std::sin(a) * r);
        const std::string n = "prop" + std::to_string(i);
        switch (look.terrain) {
            case Terrain::City: {
                const float h = 4.0f + 3.0f * static_cast<float>(i % 4);
                Prop(n, parent, VisualShape::Box, {5, h, 5}, at + Vector3(0, h * 0.5f, 0), i % 2 ? Palette::PanelLight : Palette::Grey);
                break;
            }
            case Terrain::Wood:
                Prop(n + "trunk", parent, VisualShape::Box, {0.8f, 3, 0.8f}, at + Vector3(0, 1.5f, 0), Color::Hex(0x7A5230));
                Prop(n, parent, VisualShape::Ball, {4.5f, 4.5f, 4.5f}, at + Vector3(0, 4.5f, 0), i % 2 ? Palette::Green : Palette::GreenDeep);
                break;
            case Terrain::Snow:
                if (i % 2) Prop(n, parent, VisualShape::Ball, {5, 2.5f, 5}, at + Vector3(0, 0.6f, 0), Palette::White);
                else Prop(n, parent, VisualShape::Capsule, {2.5f, 6, 2.5f}, at + Vector3(0, 3, 0), Color::Hex(0x2F6B55));
                break;
            case Terrain::Lava:
                if (i % 2) Prop(n, parent, VisualShape::Ball, {4, 3, 4}, at + Vector3(0, 1.2f, 0), Color::Hex(0x2A2224));
                else Prop(n, parent, VisualShape::Disc, {5, 0, 3.5f}, at + Vector3(0, 0.03f, 0), Palette::Orange, Palette::OrangeDeep);
                break;
        }
    }
}

// The round field: a disc of ground, a rim, a few patches; its box collider (tagged
// "skillManager") is what skills aim at on the ground.
void BuildGround(const BattleLook& look) {
    GameObject* ground = GameObject::Create("Ground");
    ground->tag = "skillManager";
    ground->layer = kGroundLayer;
    BoxCollider* box = ground->AddComponent<BoxCollider>();
    box->SetSize({120, 0.2f, 120});
    box->SetCenter({0, -0.1f, 0});
    Transform* g = ground->transform();
    Prop("field", g, VisualShape::Disc, {kFieldRadius * 2, 0, kFieldRadius * 2}, {0, 0.01f, 0}, look.ground, Color::clear());
    GameObject* rim = Prop("rim", g, VisualShape::Ring, {kFieldRadius * 2, 0, kFieldRadius * 2}, {0, 0.02f, 0}, look.rim, Color::clear());
    rim->GetComponent<Visual>()->thickness = 0.6f;
    for (int i = 0; i < 6; ++i) {
        const float a = static_cast<float>(i) * 1.1f + 0.4f;
        const float r = 6.0f + 2.3f * static_cast<float>(i);
        Prop("patch" + std::to_string(i), g, VisualShape::Disc, {3.5f, 0, 2.4f}, {std::cos(a) * r, 0.015f, std::sin(a) * r},
             look.groundDeep, Color::clear());
    }
    BuildScenery(g, look);
}

// Beyond the field the camera sees only ground: its clear colour paints it. (A ground shape
// that large, projected far past the screen, costs the software renderer a frame's budget.)
void BuildField(const BattleLook& look) {
    MakeBattleCamera(look.groundDeep);
    BuildGround(look);
}

void BuildBattleScene(const BattleLook& look) {
    IgnoreBattleLayerPairs();

    AddFrameworkObjects();
    BuildField(look);
    GameObject::Create("EnemyBorn")->AddComponent<EnemyBorn>();
    AddSkillFightManager();

    // The game-over hero stands where the hero stood.
    GameObject* mount = GameObject::Create("heroModelFather");

    GameObject* canvas = ui::MakeScreenCanvas("Canvas");
    GameObject* controller = GameObject::CreateUI("FightManager", canvas->transform());
    static_cast<RectTransform*>(controller->transform())->Stretch();
    FightManager* fight = controller->AddComponent<FightManager>();
    fight->heroModelFather = {mount->transform()};
    BuildBattleUi(canvas->transform(), *fight);
    // Payouts of the game-over panel fly to the gold counter.
    AddCoinFly(GameObject::Create("CoinFly"), {nullptr, canvas->transform()->Find("gold/coin"), nullptr});
    controller->transform()->SetAsLastSibling();   // notices open above everything

    // One partner per partner of the table (the controller has loaded the tables by now); those
    // the player does not own hide themselves.
    AddPartners(GameDate::Instance().partners.partnerCount());
}

// The battle scenes registered with the running engine.
struct BattleSceneSet {
    std::set<std::string> names;
};
std::set<std::string>& BattleSceneNames() { return Engine::Get().Service<BattleSceneSet>().names; }

// "cityBattle, lavaBattle, ...", for messages.
std::string MapNames() {
    std::string names;
    for (const auto& [name, look] : BattleMaps()) names += (names.empty() ? "" : ", ") + name;
    return names;
}

}  // namespace

void IgnoreBattleLayerPairs() {
    for (int layer = 0; layer < 32; ++layer) Physics::IgnoreLayerCollision(kGroundLayer, layer, true);
    Physics::IgnoreLayerCollision(kBulletLayer, kBulletLayer, true);
    Physics::IgnoreLayerCollision(kBulletLayer, kPartnerLayer, true);
    Physics::IgnoreLayerCollision(kPartnerLayer, kPartnerLayer, true);
}

bool IsBattleScene(const std::string& name) { return BattleSceneNames().count(name) > 0; }

void BuildBattlefield(std::string_view map) {
    const auto look = BattleMaps().find(map);
    BuildField(look != BattleMaps().end() ? look->second : BattleMaps().begin()->second);
}

void RegisterBattleScenes() {
    std::vector<std::string> problems;
    std::optional<Stages> stages = LoadTable<Stages>(problems);
    if (!stages) return;
    for (const Stage& s : stages->stageArray) {
        // A name that is no battle map (the framework's own scenes among them) gets no battle
        // scene: CheckBattleContent reports the row.
        const auto map = BattleMaps().find(s.stageMap);
        if (map == BattleMaps().end() || !BattleSceneNames().insert(s.stageMap).second) continue;
        const BattleLook look = map->second;
        SceneManager::Register(s.stageMap, -1, [look](Scene&) { BuildBattleScene(look); });
    }
}

std::vector<std::string> CheckBattleContent(const ConfigTables& tables) {
    std::vector<std::string> problems;
    const auto& stages = tables.stages.stageArray;
    for (size_t i = 0; i < stages.size(); ++i)
        if (!IsBattleScene(stages[i].stageMap))
            problems.push_back(fmt::format("{}: stageArray[{}].stageMap: no battle scene \"{}\" (the maps are {})", Stages::kAssetPath, i,
                                           stages[i].stageMap, MapNames()));
    for (std::string& p : CheckTableTemplates(tables)) problems.push_back(std::move(p));
    for (std::string& p : CheckSkillTable(tables)) problems.push_back(std::move(p));
    return problems;
}

void RegisterBattleFlow() {
    RegisterEnemies();
    RegisterBattleEffects();
    RegisterGameOverPanel();
    RegisterBattleScenes();
}

}  // namespace rh::content
