#pragma once
// The stage map ("UI/StageChoosePanel"), opened by the main menu's stage button: every stage is a
// node on a chapter page; stages before the furthest unlocked one carry a replay marker, the
// furthest one is open, later ones stay under their lock. Choosing an open stage asks for a
// confirmation; confirming plays it. It also carries the tutorial's stage-map lesson (step 7).
//
// Stage order: page 0 first; on a page the nodes are taken in pairs for k = 0..4, "smallStage" + k
// then "smallStagefan" + k. A node's place in that order is its stage index.
//
// Leaving for a battle empties the object pool and the shared enemy parent first, as every change
// of scene out of the menu does (the idle view's zombies must not walk into the battle). Unlike
// the start button it reports no game start.
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/co/Co.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace rh {

// One stage node's parts.
struct SmallStage {
    Ref<Image> samllImage;      // the stage picture
    Ref<Button> bigbg;          // the node's button (BeginChallenge with the node)
    Ref<GameObject> restar;     // replay marker
    Ref<GameObject> mask;       // lock overlay, shown in the layout until the node is open
};

class StageChoosePanel : public Component {
public:
    static constexpr int kStagesPerPage = 10;
    static constexpr int kPairsPerPage = 5;
    static constexpr float kTutorialStep = 7.0f;   // Date::newHandTeacherNum of the stage-map lesson
    static constexpr float kNextStep = 8.0f;

    // ---- panel layout ----
    std::vector<Ref<Transform>> bigStages;          // chapter pages, each with "bigStageImage" and ten nodes
    Ref<GameObject> beginChallegePanel;             // the confirmation dialog
    Ref<Animator> challengePanelAnim;               // its animation, state "move"
    Ref<Text> challegePanelText;                    // its question
    std::string spriteAtlas;                        // atlas of the chapter and stage pictures
    std::vector<Ref<GameObject>> teacherPanel;      // lesson pointers: [0] at a stage, [1] at the dialog

    void Start() override;                          // InforLoad, then the lesson

    // ---- bound to the panel's buttons ----
    void BeginChallenge(Transform* node);           // a stage node: ask about its stage
    void SureBeginChallenge();                      // play the chosen stage
    void CancleChallenge();                         // close the dialog
    void PanelClose();                              // back to the menu's home tab
    void TeacherButton();                           // the lesson's pointer on the dialog

    // The question for stage index `s` (0-based) in `language` (Date::language; 1 Chinese).
    static std::string Question(int s, int language);
    // The stage nodes in stage order (a node's place is its stage index).
    const std::vector<Ref<Transform>>& smallStageNodes() const { return smallStageTrans; }

private:
    void InforLoad();
    void TeacherTest();
    Co TeacherWaitForDialog();

    std::vector<Ref<Transform>> smallStageTrans;    // nodes in stage order
    std::vector<SmallStage> smallStages;            // one per node
};

}  // namespace rh
