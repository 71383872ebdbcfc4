#pragma once
// The battle scenes: one per distinct `stageMap` of the stage table that names one of the battle
// maps ("cityBattle", "woodBattle", "snowBattle", "lavaBattle"), each a round battlefield with that
// map's ground and scenery, the battle camera, the framework objects, the spawner, the battle
// controller and the battle interface.
#include <string>
#include <string_view>
#include <vector>

#include "game/core/ConfigTables.h"

namespace rh::content {

// Everything of the battle flow's half: enemies, effects, the game-over panel and the scenes.
// Call once per engine, after the core's placeholder scenes (the battle scenes replace them).
void RegisterBattleFlow();

// Registers a battle scene for each distinct stageMap of Configs/Stages that names a battle map
// (read without touching the player's store); a table that cannot be read registers none (the
// start-up check reports it).
void RegisterBattleScenes();

// What the battle needs from the data that only content can answer: every stage row's stageMap
// names a battle scene registered here, and every template a table row names exists
// (CheckTableTemplates). One line per problem, naming the row and the name, e.g.
//     Configs/Stages: stageArray[7].stageMap: no battle scene "moonBattle" (the maps are cityBattle, ...)
std::vector<std::string> CheckBattleContent(const ConfigTables& tables);

// Whether `name` is one of the battle scenes registered by RegisterBattleScenes.
bool IsBattleScene(const std::string& name);

// The battle camera and the round field of battle map `map` ("cityBattle", ...; another name
// gets the first map) in the active scene, for scenes that fight on a battlefield of their own.
void BuildBattlefield(std::string_view map);

}  // namespace rh::content
