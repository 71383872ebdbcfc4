// The tutorial's content against what its lessons need: the scene "teacher" holds every panel
// with its button named after the operation it runs, the skill lesson's button lies on the skill
// bar's own, the training dummy is an enemy that stands still, and a crowd holds the fourteen
// runners that bring lesson 3 to its end at 66 kills; the stage rows whose awards it pays.
#include <gtest/gtest.h>

#include <string>

#include "content/skills/SkillContent.h"
#include "content/tutorial/TutorialContent.h"
#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiQuery.h"
#include "game/battle/EnemyMove.h"
#include "game/battle/SpecialEnemy.h"
#include "game/menus/TeacherButtonShow.h"
#include "game/tutorial/FightTeacher.h"
#include "tests/harness/Harness.h"

namespace rh {
namespace {

class TutorialContent : public ::testing::Test {
protected:
    TutorialContent() {
        h.Boot();
        EXPECT_TRUE(h.RunUntilScene("teacher", 10));
        h.Step(2);
    }
    // A copy of a template under a hidden holder, so that its behaviour does not run.
    static GameObject* Copy(const char* path) {
        GameObject* holder = GameObject::Create("holder");
        holder->SetActive(false);
        const Prefab* prefab = Resources::Load(path);
        return prefab ? Instantiate(*prefab, holder->transform()) : nullptr;
    }

    Harness h;   // a new player's first launch: the lesson battle
};

TEST_F(TutorialContent, EveryLessonButtonIsNamedAfterItsOperationAndAppearsLate) {
    std::vector<const char*> buttons(content::kTeacherPanelClose.begin(), content::kTeacherPanelClose.end());
    for (const char* b : {content::kRedTeacherButton, content::kRedGunTeacherThreeButton, content::kSkillClickButton,
                          content::kGameOverPanelButton})
        buttons.push_back(b);
    for (const char* path : buttons) {
        SCOPED_TRACE(path);
        GameObject* go = h.Find(path, true);
        ASSERT_NE(go, nullptr);
        EXPECT_NE(go->GetComponent<Button>(), nullptr);
        EXPECT_NE(go->GetComponent<TeacherButtonShow>(), nullptr);
        const std::string p(path);
        EXPECT_EQ(go->name, p.substr(p.rfind('/') + 1));
    }
    for (const char* panel : {content::kTeacherPanels[1], content::kTeacherPanels[2], content::kTeacherPanels[3], content::kSkillTeacher,
                              content::kTeacherGameOver, content::kRedTeacherMask, content::kTeacherGauge, content::kTeacherHand})
        EXPECT_NE(h.Find(panel, true), nullptr) << panel;
}

TEST_F(TutorialContent, TheSkillLessonsButtonLiesOnTheSoldiersButtonOfTheBar) {
    h.RunSeconds(7);   // the bar has come up from below the screen
    GameObject* lesson = h.Find(content::kSkillTeacher, true);
    ASSERT_NE(lesson, nullptr);
    lesson->SetActive(true);
    const Vector2 bar = WidgetScreenCenter(h.Find(content::kSkillButtons[1]));
    const Vector2 mine = WidgetScreenCenter(h.Find(content::kSkillClickButton));
    EXPECT_LT(Vector2::Distance(bar, mine), 4.0f) << "bar " << bar.x << "," << bar.y << " lesson " << mine.x << "," << mine.y;
}

TEST_F(TutorialContent, TheDummyIsAnEnemyStakedToTheGround) {
    GameObject* dummy = Copy("little/enemy_bazi");
    ASSERT_NE(dummy, nullptr);
    EXPECT_EQ(dummy->name, "enemy_bazi(Clone)");
    EXPECT_EQ(dummy->tag, "enemy");
    EnemyMove* move = dummy->GetComponent<EnemyMove>();
    ASSERT_NE(move, nullptr);
    EXPECT_EQ(move->enemyName, "enemy_bazi");
    EXPECT_EQ(move->enemySpeed, 0.0f);
    EXPECT_FALSE(move->beColl);
    ASSERT_NE(move->enemyAnim.get(), nullptr);
    for (const char* state : {"m_weapon_idle_A", "ZombieA_walk", "ZombieA_hited"}) EXPECT_TRUE(move->enemyAnim->HasState(0, state)) << state;
}

TEST_F(TutorialContent, TwoCrowdsBringLessonThreeFrom38To66) {
    GameObject* crowd = Copy("little/enemy102");
    ASSERT_NE(crowd, nullptr);
    const SpecialEnemy* members = crowd->GetComponent<SpecialEnemy>();
    ASSERT_NE(members, nullptr);
    const int n = static_cast<int>(members->enemyMoves.size());
    EXPECT_EQ(n, 14);
    EXPECT_EQ(FightTeacher::KillStep(3, 38 + 2 * n), FightTeacher::Step::LessonWon) << "with another size the lesson never ends";
}

TEST(TutorialData, AStageTableWithoutTheLessonsRowsIsNamed) {
    ConfigTables tables;
    for (size_t rows : {0u, 1u, 2u, 3u, 80u}) {
        SCOPED_TRACE(rows);
        tables.stages.stageArray.resize(rows);
        const std::vector<std::string> problems = content::CheckTutorialContent(tables);
        if (rows >= 3) {
            EXPECT_TRUE(problems.empty());
        } else {
            ASSERT_EQ(problems.size(), 1u);
            EXPECT_EQ(problems[0], "Configs/Stages: stageArray: the tutorial's lessons pay the awards of rows 0 to 2; the table has " +
                                       std::to_string(rows) + (rows == 1 ? " row" : " rows"));
        }
    }
}

}  // namespace
}  // namespace rh
