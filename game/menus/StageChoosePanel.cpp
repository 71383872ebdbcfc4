/*
 * Builds the stage map from the stage table and the player's progress, then takes a chosen node
 * through a confirmation into its stage. Start collects the nodes into smallStageTrans, and a
 * node's position there is its index into smallStages and the stage table alike. BeginChallenge
 * turns the node into that index and stores it as nowLv; SureBeginChallenge reads it back from the
 * record, so the choice must come first. The tutorial coroutine runs alongside and moves its
 * pointer once the dialog is open.
 */
#include "game/menus/StageChoosePanel.h"

#include <algorithm>

#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "game/battle/BattleFx.h"
#include "game/core/GameDate.h"
#include "game/core/Messages.h"
#include "game/core/SceneFlow.h"
#include "game/core/cmessage_center.h"
#include "game/menus/MenuRecord.h"

namespace rh {

namespace {

// A missing child gives an empty Ref, which the callers test before use; `node` itself must not be
// null.
template <class T>
Ref<T> ChildComponent(Transform* node, std::string_view child) {
    Transform* t = node->Find(child);
    return t ? Ref<T>(t->gameObject()->GetComponent<T>()) : Ref<T>();
}

Ref<GameObject> ChildObject(Transform* node, std::string_view child) {
    Transform* t = node->Find(child);
    return t ? Ref<GameObject>(t->gameObject()) : Ref<GameObject>();
}

}  // namespace

void StageChoosePanel::Start() {
    InforLoad();
    TeacherTest();
}

// Expects smallStageTrans to be empty, since the nodes are appended to it.
void StageChoosePanel::InforLoad() {
    const GameDate& game = GameDate::Instance();
    const std::vector<Stage>& stages = game.stages.stageArray;
    const SpriteAtlas* atlas = Resources::LoadAtlas(spriteAtlas);
    auto picture = [&](const std::string& name) { return atlas ? atlas->GetSprite(name) : SpriteRef(); };

    // 1. Chapter pictures, and the nodes in stage order.
    for (size_t page = 0; page < bigStages.size(); ++page) {
        Transform* p = bigStages[page];
        if (!p) continue;
        // The page's picture is named by its first stage: page 2 starts at stage 20.
        const size_t first = page * kStagesPerPage;
        if (Image* image = ChildComponent<Image>(p, "bigStageImage").get(); image && first < stages.size())
            image->sprite = picture(stages[first].chapterId);
        // Places are counted over the nodes found, so each page needs all ten. On page 1,
        // "smallStagefan2" is 10 + 2 * 2 + 1 = stage 15.
        for (int k = 0; k < kPairsPerPage; ++k)
            for (const char* side : {"smallStage", "smallStagefan"})
                if (Transform* node = p->Find(side + std::to_string(k))) smallStageTrans.emplace_back(node);
    }
    // 2. Their parts.
    smallStages.clear();
    for (const Ref<Transform>& node : smallStageTrans)
        smallStages.push_back({ChildComponent<Image>(node, "samllImage"), ChildComponent<Button>(node, "bigbg"),
                               ChildObject(node, "restar"), ChildObject(node, "mask")});
    if (smallStages.size() > stages.size())
        Log::Error("Configs/Stages: stageArray: {} rows for {} stage nodes; the nodes past the table stay locked",
                   stages.size(), smallStages.size());
    // 3. Pictures, markers and locks by the furthest unlocked stage.
    const int maxLv = menus::StageIndex(game.date.maxLv);
    // With maxLv 3, nodes 0 to 2 get the replay marker and lose their lock, node 3 only loses its
    // lock, and node 4 onward keep the lock the layout gave them.
    for (size_t s = 0; s < smallStages.size() && s < stages.size(); ++s) {
        SmallStage& node = smallStages[s];
        if (Image* image = node.samllImage) image->sprite = picture(stages[s].stagePic);
        const int index = static_cast<int>(s);
        if (GameObject* restar = node.restar) restar->SetActive(index < maxLv);
        if (index <= maxLv)
            if (GameObject* mask = node.mask) mask->SetActive(false);
    }
}

std::string StageChoosePanel::Question(int s, int language) {
    // Players count from 1: index 4 asks about level 5. Any language but 1 gets the English
    // question.
    const std::string number = std::to_string(s + 1);
    if (language == 1) return "你确定开始挑战第" + number + "关吗？";
    return "Do you decide to challenge Level" + number + "?";
}

void StageChoosePanel::BeginChallenge(Transform* node) {
    auto it = std::find_if(smallStageTrans.begin(), smallStageTrans.end(), [node](const Ref<Transform>& t) { return t.get() == node; });
    // A node that is not in the list counts as stage 0.
    const int s = it == smallStageTrans.end() ? 0 : static_cast<int>(it - smallStageTrans.begin());
    GameDate& game = GameDate::Instance();
    // A locked stage is refused here too, not only by its lock overlay.
    if (s > game.date.maxLv || s >= static_cast<int>(game.stages.stageArray.size())) return;
    if (Text* t = challegePanelText) t->text = Question(s, game.date.language);
    // Saved before the dialog opens, because confirming takes the stage from the record and not
    // from the dialog.
    game.date.nowLv = s;
    game.SaveInfor();
    if (GameObject* dialog = beginChallegePanel) dialog->SetActive(true);
    // Time 0 restarts the animation, so it plays in full each time the dialog is opened.
    if (Animator* anim = challengePanelAnim) anim->Play("move", -1, 0.0f);
    battle::ClickSound();
}

void StageChoosePanel::SureBeginChallenge() {
    flow::OpenStage(GameDate::Instance().date.nowLv);
    battle::ClickSound();
}

void StageChoosePanel::CancleChallenge() {
    // nowLv keeps the cancelled choice until another stage is chosen.
    if (GameObject* dialog = beginChallegePanel) dialog->SetActive(false);
    battle::ClickSound();
}

void StageChoosePanel::PanelClose() {
    gameObject()->SetActive(false);
    battle::ClickSound();
    cmessage_center::Post(msg::kBackToHome);
}

void StageChoosePanel::TeacherButton() {
    GameDate& game = GameDate::Instance();
    // The next step is saved before the stage opens, so this lesson does not start again on the
    // next visit.
    game.date.newHandTeacherNum = kNextStep;
    game.SaveInfor();
    SureBeginChallenge();
}

void StageChoosePanel::TeacherTest() {
    if (GameDate::Instance().date.newHandTeacherNum != kTutorialStep) return;
    if (!teacherPanel.empty())
        if (GameObject* pointer = teacherPanel[0]) pointer->SetActive(true);
    StartCoroutine(TeacherWaitForDialog());
}

Co StageChoosePanel::TeacherWaitForDialog() {
    // The dialog is looked up anew at each check, and a missing one just keeps the wait going.
    co_await WaitUntil([this] {
        const GameObject* dialog = beginChallegePanel;
        return dialog && dialog->activeSelf();
    });
    if (!teacherPanel.empty())
        if (GameObject* pointer = teacherPanel[0]) pointer->SetActive(false);
    if (teacherPanel.size() > 1)
        if (GameObject* pointer = teacherPanel[1]) pointer->SetActive(true);
}

}  // namespace rh
