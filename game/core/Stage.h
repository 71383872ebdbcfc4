#pragma once
// One row per stage; the row index is the stage index Date::nowLv / Date::maxLv. Table
// "Configs/Stages", held in GameDate::stages (the current row in GameDate::stage).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace rh {

struct Stage {
    int32_t id = 0;
    std::string stageName;              // not read
    std::string stageNameEng;           // not read
    std::string stageMap;               // battle scene of the stage; first 3 characters pick the idle backdrop
    std::string chapterId;              // chapter picture in the stage atlas
    std::string stagePic;               // small picture on the stage map
    int32_t enemyId = 0;                // not read
    int32_t enemyHp = 0;                // total hit points of the ordinary enemies
    int32_t enemyNum = 0;               // ordinary enemies, >= 2 x enemyWave
    int32_t enemyWave = 0;              // waves, >= 1
    int32_t minHp = 0;                  // lower bound of one enemy's hit points in the share-out
    float enemyAppear = 0.0f;           // ms between waves
    float flashAppear = 0.0f;           // not read
    std::vector<int32_t> specialId;     // special groups (group kinds, EnemyKinds.h) in order of appearance
    std::vector<int32_t> specialAppear; // kill percentage at which each appears
    std::vector<int32_t> specialHp;     // hit points of each group's members
    int32_t bossId = 0;                 // 0 none, else a boss kind (EnemyKinds.h)
    int32_t bossAppear = 0;             // kill percentage the boss waits for
    int32_t bossHp = 0;
    int32_t awardsSum = 0;              // gold for clearing the stage
    float awardsRate = 0.0f;            // not read
    int32_t backGroundNum = 0;          // menu background while this is the furthest stage
    std::string bornEffect;             // pool key of the effect where enemies appear ("little/" + it)
};

template <class V>
void VisitFields(Stage& r, V& v) {
    v.Field("id", r.id);
    v.Unread("stageName", r.stageName);
    v.Unread("stageNameEng", r.stageNameEng);
    v.Field("stageMap", r.stageMap);
    v.Field("chapterId", r.chapterId);
    v.Field("stagePic", r.stagePic);
    v.Unread("enemyId", r.enemyId);
    v.Field("enemyHp", r.enemyHp);
    v.Field("enemyNum", r.enemyNum);
    v.Field("enemyWave", r.enemyWave);
    v.Field("minHp", r.minHp);
    v.Field("enemyAppear", r.enemyAppear);
    v.Unread("flashAppear", r.flashAppear);
    v.Field("specialId", r.specialId);
    v.Field("specialAppear", r.specialAppear);
    v.Field("specialHp", r.specialHp);
    v.Field("bossId", r.bossId);
    v.Field("bossAppear", r.bossAppear);
    v.Field("bossHp", r.bossHp);
    v.Field("awardsSum", r.awardsSum);
    v.Unread("awardsRate", r.awardsRate);
    v.Field("backGroundNum", r.backGroundNum);
    v.Field("bornEffect", r.bornEffect);
}

struct Stages {
    static constexpr std::string_view kAssetPath = "Configs/Stages";
    static constexpr std::string_view kArrayField = "stageArray";
    using Record = Stage;
    std::vector<Stage> stageArray;
    std::vector<Stage>& rows() { return stageArray; }
    const std::vector<Stage>& rows() const { return stageArray; }
};

}  // namespace rh
