// The stage map "UI/StageChoosePanel": one page per chapter (ten rows of the stage table), the
// pages one under another in a view the player drags; each page shows its chapter picture and
// its ten stages in five rows of two, along a winding path.
#include <algorithm>
#include <string>

#include "content/menu/MenuArt.h"
#include "content/menu/MenuBuild.h"
#include "content/menu/MenuContent.h"
#include "content/menu/MenuLooks.h"
#include "content/style/Palette.h"
#include "content/ui/DialogLooks.h"
#include "content/ui/Widgets.h"
#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/core/GameDate.h"
#include "game/core/StrUtil.h"
#include "game/menus/StageChoosePanel.h"

namespace rh::content {

using style::ButtonStyle;
using style::Icon;
using style::Palette;
using namespace ui;

namespace {

// This is the distance from one page to the next. The panel itself is drawn 40 lower than this,
// which leaves the gap between pages.
constexpr float kPageHeight = 1500.0f;    // canvas units
constexpr float kPageWidth = 1000.0f;
// Nodes are 190 tall, so a step of 195 leaves 5 units between rows; a smaller step makes them
// overlap.
constexpr float kRowStep = 195.0f;      // five rows under the chapter picture
constexpr float kColumnX = 230.0f;        // the two nodes of a row sit at -x and +x

// The place of node `k` of a row on its page: rows run down the page, and every other row is
// shifted so that the path winds.
Vector2 NodeAt(int row, bool second) {
    // Even rows put their nodes at x -290 and 170, odd rows at -170 and 290.
    const float shift = row % 2 ? 60.0f : -60.0f;
    // Measured from the page's centre: row 0 is at y 200 and row 4 at -580, where a node reaches
    // down to -675, still inside the panel's lower edge at -730.
    return {(second ? kColumnX : -kColumnX) + shift, 200.0f - kRowStep * static_cast<float>(row)};
}

// Builds one node, locked and without its star. `stage` counts from 0 and is used only for the
// printed number; a press hands the map the node's transform instead. Children added later lie on
// top, so the mask has to stay last to cover the button.
GameObject* StageNode(Transform* page, const std::string& name, Vector2 at, int stage, StageChoosePanel& map) {
    GameObject* node = Widget(name, page, {0.5f, 0.5f}, at, {190, 190});
    Pic(Widget("samllImage", node->transform(), {0.5f, 0.5f}, {0, 6}, {170, 170}), nullptr);
    GameObject* bigbg = Widget("bigbg", node->transform(), {0.5f, 0.5f}, {0, 0}, {190, 190});
    // The clear circle lets the picture beneath show through, yet still takes the press for the
    // button.
    Image* hit = Pic(bigbg, style::CircleSprite(Color::clear()), Color::white(), true);
    Button* button = bigbg->AddComponent<Button>();
    button->targetGraphic = hit;
    // Both references are tested when the press comes, and it is dropped if either is empty.
    Ref<StageChoosePanel> self(&map);
    Ref<Transform> me(node->transform());
    button->onClick.AddListener([self, me] {
        if (self && me) self->BeginChallenge(me);
    });
    GameObject* plate = Widget("number", node->transform(), {0.5f, 0}, {0, -8}, {120, 62});
    Pic(plate, style::RoundRectSprite(Palette::Paper, 0.5f, Palette::Ink));
    // Stage 0 reads "1". The outline is made clear for dark text on the light plate; Label must
    // have put an Outline on the text, since the result is used directly.
    Label("text", plate->transform(), {0.5f, 0.5f}, {0, 2}, {110, 54}, std::to_string(stage + 1), 44, Palette::TextDark, false)
        ->GetComponent<Outline>()
        ->effectColor = Color::clear();
    GameObject* restar = Widget("restar", node->transform(), {1, 1}, {-22, -22}, {70, 70});
    Pic(restar, style::IconSprite(Icon::Star));
    restar->SetActive(false);
    // The lock: shown until the map opens the node; it also keeps presses from the node.
    GameObject* mask = Widget("mask", node->transform(), {0.5f, 0.5f}, {0, 0}, {190, 190});
    Pic(mask, style::CircleSprite(Palette::PanelEdge.WithAlpha(0.72f)), Color::white(), true);
    IconAt("lock", mask->transform(), {0.5f, 0.5f}, {0, 8}, 90, Icon::Lock);
    return node;
}

GameObject* BuildPage(Transform* content, int page, StageChoosePanel& map) {
    // The anchor is the top of the content, so page 0 is centred at y -750, page 1 at -2250.
    // StageNodeButton spells out the same object names, so a rename here must be made there too.
    GameObject* p = Widget("bigStage" + std::to_string(page), content, {0.5f, 1}, {0, -kPageHeight * (0.5f + static_cast<float>(page))},
                           {kPageWidth, kPageHeight - 40});
    Pic(p, style::PanelSprite());
    // The picture ends 398 below the page's top, which is y 332 from the centre; the first row of
    // nodes starts at 295.
    GameObject* picture = Widget("bigStageImage", p->transform(), {0.5f, 1}, {0, -210}, {940, 376});
    Pic(picture, nullptr);
    GameObject* title = Widget("title", picture->transform(), {0.5f, 1}, {0, -10}, {460, 100});
    Pic(title, style::HeaderSprite(ButtonStyle::Accent));
    Text* t = Label("text", title->transform(), {0.5f, 0.55f}, {0, 0}, {400, 80}, "", 52, Palette::TextLight, false);
    // The '@' in the translated text marks the place of the number: page 2 gives "第3章". Without an
    // '@' the whole text is kept and the number goes at its end.
    const std::string chapter = StrUtil::GetText("第@章");
    t->text = chapter.substr(0, chapter.find('@')) + std::to_string(page + 1) +
              (chapter.find('@') == std::string::npos ? "" : chapter.substr(chapter.find('@') + 1));
    // The path: dots between consecutive nodes, drawn under them.
    for (int s = 0; s + 1 < StageChoosePanel::kStagesPerPage; ++s) {
        // An even s crosses its row from left to right; an odd s drops to the left node of the
        // next row. For s = 1 the path runs from (170, 200) to (-170, 5).
        const Vector2 a = NodeAt(s / 2, s % 2 == 1), b = NodeAt((s + 1) / 2, (s + 1) % 2 == 1);
        // The dots sit at a quarter, half and three quarters of the way, leaving the ends to the
        // nodes.
        for (int d = 1; d <= 3; ++d)
            Pic(Widget("path", p->transform(), {0.5f, 0.5f}, a + (b - a) * (static_cast<float>(d) / 4.0f), {22, 22}),
                style::CircleSprite(Palette::Paper.WithAlpha(0.6f)));
    }
    for (int k = 0; k < StageChoosePanel::kPairsPerPage; ++k) {
        // With ten stages to a page, page 2 and k = 3 give stages 26 and 27, shown as 27 and 28.
        const int first = page * StageChoosePanel::kStagesPerPage + 2 * k;
        StageNode(p->transform(), "smallStage" + std::to_string(k), NodeAt(k, false), first, map);
        StageNode(p->transform(), "smallStagefan" + std::to_string(k), NodeAt(k, true), first + 1, map);
    }
    return p;
}

GameObject* BuildStageMap(Transform* parent) {
    GameObject* root = Stretched("StageChoosePanel", parent);
    Pic(root, style::ShadeSprite(), Palette::Night, true);
    // Added before the children because the buttons built below capture it.
    StageChoosePanel* map = root->AddComponent<StageChoosePanel>();
    map->spriteAtlas = kStageAtlas;

    // As many chapter pages as the stage table fills.
    const GameDate& game = GameDate::Instance();
    const int stages = static_cast<int>(game.stages.stageArray.size());
    // Whole pages only: 47 stages make 4 pages, and the last 7 get no node.
    const int pages = stages / StageChoosePanel::kStagesPerPage;
    // Keeps the index on an existing node: with 4 pages a maxLv of 40 becomes 39. The inner max
    // keeps the upper bound from falling to -1 when there are no pages, as std::clamp needs bounds
    // in order.
    const int furthest = std::clamp(game.date.maxLv, 0, std::max(0, pages * StageChoosePanel::kStagesPerPage - 1));

    GameObject* view = Widget("view", root->transform(), {0.5f, 0.5f}, {0, -90}, {1040, 1640});
    // Invisible, but it takes presses, so a drag can also begin between the nodes.
    Pic(view, style::ShadeSprite(), Color::clear(), true);
    view->AddComponent<RectMask2D>();
    GameObject* content = Widget("content", view->transform(), {0.5f, 1}, {0, 0}, {kPageWidth, kPageHeight * static_cast<float>(pages)});
    // With pivot and anchor both at the top, y 0 shows the first page and a larger y moves the
    // content up to later ones.
    RectOf(content)->SetPivot({0.5f, 1});
    RectOf(content)->SetAnchoredPosition({0, 0});
    // Pages are added in order, so the index in bigStages is the page number, which the lesson's
    // hand below relies on.
    for (int page = 0; page < pages; ++page) map->bigStages.emplace_back(BuildPage(content->transform(), page, *map)->transform());
    ScrollRect* scroll = view->AddComponent<ScrollRect>();
    scroll->content = RectOf(content);
    scroll->horizontal = false;
    scroll->movementType = ScrollRect::MovementType::Clamped;
    PagesInView* culling = view->AddComponent<PagesInView>();
    culling->view = RectOf(view);
    culling->content = RectOf(content);
    // Opened on the page of the furthest stage.
    const float top = std::min(kPageHeight * static_cast<float>(furthest / StageChoosePanel::kStagesPerPage),
                               std::max(0.0f, kPageHeight * static_cast<float>(pages) - 1640.0f));
    // With 4 pages, stage 23 gives 3000, the top of page 2. Stage 39 would give 4500 but is held
    // to 4360, where the content's end meets the view's. The 1640 is the view's height and must
    // change with it.
    RectOf(content)->SetAnchoredPosition({0, top});

    Header(root->transform(), 1920 - 130, "选择关卡", ButtonStyle::Secondary);
    Ref<StageChoosePanel> self(map);
    Button* close = MakeButton("PanelClose", root->transform(), {1, 1}, {-90, -85}, {130, 130}, ButtonStyle::Danger, "",
                               [self] { if (self) self->PanelClose(); }, true);
    IconAt("icon", close->transform(), {0.5f, 0.55f}, {0, 0}, 80, Icon::Close);

    // The lesson's first hand points at the furthest stage.
    if (pages > 0) {
        const int k = furthest % StageChoosePanel::kStagesPerPage;
        Transform* page = map->bigStages[static_cast<size_t>(furthest / StageChoosePanel::kStagesPerPage)];
        // NodeAt counts from the page's centre, while the hand is placed from the lower left
        // corner, hence half the panel's size is added: k = 3 at (290, 5) becomes (790, 735).
        const Vector2 at = NodeAt(k / 2, k % 2 == 1) + Vector2(kPageWidth * 0.5f, (kPageHeight - 40) * 0.5f);
        // A child of the page, so the hand scrolls along with its node.
        GameObject* pointer = Stretched("teacherPanel0", page);
        LessonHand(pointer->transform(), at + Vector2(40, 170), {-0.2f, -1}, 200);
        pointer->SetActive(false);
        map->teacherPanel.emplace_back(pointer);
    }

    // The question.
    GameObject* dialog = Shade("beginChallegePanel", root->transform());
    GameObject* card = Card(dialog->transform(), {840, 620});
    PopIn(card);
    map->challengePanelAnim = dialog->AddComponent<Animator>(PulseController());
    Header(card->transform(), 620, "开始挑战", ButtonStyle::Primary);
    map->challegePanelText = Label("challegePanelText", card->transform(), {0.5f, 0.5f}, {0, 80}, {740, 180}, "", 54,
                                   Palette::TextLight, false);
    MakeButton("SureBeginChallenge", card->transform(), {0.5f, 0.5f}, {170, -150}, {330, 140}, ButtonStyle::Primary, "确定",
               [self] { if (self) self->SureBeginChallenge(); });
    MakeButton("CancleChallenge", card->transform(), {0.5f, 0.5f}, {-170, -150}, {330, 140}, ButtonStyle::Neutral, "取消",
               [self] { if (self) self->CancleChallenge(); });
    // The lesson's second hand: the lesson's own confirm button over the confirm.
    GameObject* second = Stretched("teacherPanel1", card->transform());
    // Takes presses across the card, so while the lesson shows, the ordinary confirm and cancel
    // buttons beneath are out of reach.
    Pic(second, style::ShadeSprite(), Palette::Shade.WithAlpha(0.35f), true);
    // Same place and size as SureBeginChallenge; move the two together.
    Button* teach = MakeButton("TeacherButton", second->transform(), {0.5f, 0.5f}, {170, -150}, {330, 140}, ButtonStyle::Primary, "确定",
                               [self] { if (self) self->TeacherButton(); });
    LessonButton(teach->gameObject());
    // Counted from the card's lower left corner: half of 840 by 620 is (420, 310), and the hand
    // sits 60 right of the button's centre and 140 above it.
    LessonHand(second->transform(), {420 + 230, 310 - 150 + 140}, {-0.3f, -1}, 0);
    second->SetActive(false);
    map->teacherPanel.emplace_back(second);
    dialog->SetActive(false);
    map->beginChallegePanel = dialog;
    return root;
}

}  // namespace

// The path to the button of stage `s`, counted from 0: 23 gives page 2 and k = 3, so it ends in
// "/bigStage2/smallStagefan1/bigbg". The range is not checked, so `s` must be a stage that has a
// node.
std::string StageNodeButton(int s) {
    const int page = s / StageChoosePanel::kStagesPerPage, k = s % StageChoosePanel::kStagesPerPage;
    return std::string(kStageMapPages) + "/bigStage" + std::to_string(page) + (k % 2 ? "/smallStagefan" : "/smallStage") +
           std::to_string(k / 2) + "/bigbg";
}

void RegisterStageMap() { Resources::Register("UI/StageChoosePanel", Prefab{"StageChoosePanel", BuildStageMap}); }

}  // namespace rh::content
