// The portrait renderer, the hero tile and the model turning, on small fixtures: models that are
// a root and two parts, raw images under a canvas, and a camera renderer that records what each
// render saw on the camera's layer.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/assets/Resources.h"
#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/render/CameraRender.h"
#include "engine/render/Visual.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Input.h"
#include "engine/ui/Toggle.h"
#include "game/core/Messages.h"
#include "game/core/Sys.h"
#include "game/core/cmessage_center.h"
#include "game/roster/AllModelRenderControl.h"
#include "game/roster/HeroGrid.h"
#include "game/roster/VelmorSmoothUi3DCamera.h"
#include "tests/game/core/CoreFixture.h"

namespace rh::test {
namespace {

// A model: a root with a body and a head, each drawn.
GameObject* BuildModel(const std::string& name, Transform* parent) {
    GameObject* root = GameObject::Create(name, parent);
    // Only the parts carry a Visual, not the root, so the renderer has to reach the children to
    // put a model on its layer.
    for (const char* part : {"body", "head"}) GameObject::Create(part, root->transform())->AddComponent<Visual>();
    return root;
}

class Portraits : public CoreTest {
protected:
    Portraits() {
        // The prefab's function runs later, when a model is first needed, so it captures the name
        // by value; the loop's string is gone by then.
        for (int i = 1; i <= 3; ++i) {
            const std::string name = "hero" + std::to_string(i);
            Resources::Register("HeroModel/" + name, Prefab{name, [name](Transform* p) { return BuildModel(name, p); }});
        }
        canvas = GameObject::CreateUI("Canvas");
        canvas->AddComponent<Canvas>();
        // What each render saw: the texture it drew into and the objects on the camera's layer.
        SetCameraRenderer([this](Camera& cam) {
            std::set<std::string> seen;
            // The layers have to be read during the render, because the parts are put back on
            // their own layers afterwards. rendererObject is looked up at the time of the call, so
            // installing this before the object exists is fine as long as nothing renders in
            // between.
            for (GameObject* root : {rendererObject})
                for (Visual* v : root->GetComponentsInChildren<Visual>())
                    if (v->gameObject()->layer == AllModelRenderControl::kRenderLayer)
                        seen.insert(v->transform()->parent()->gameObject()->name + "/" + v->gameObject()->name);
            // The texture pointer serves only as an identity to compare with the images' textures.
            renders.push_back({cam.targetTexture.get(), seen});
        });
        rendererObject = GameObject::Create("AllModelRenderControl");
        GameObject* eye = GameObject::Create("camera", rendererObject->transform());
        Camera* cam = eye->AddComponent<Camera>();
        renderer = rendererObject->AddComponent<AllModelRenderControl>();
        // The camera and the texture are set before the first Step, because the renderer prepares
        // its camera during that step and finds none while it is being added.
        renderer->m_camera = cam;
        // The images' own textures take their size from this one, hence the width of 64 expected
        // below.
        renderer->rt = std::make_unique<RenderTexture>(64, 64);
        Step();
    }
    // Instance is static and outlives the test. The first renderer stays published, so a leftover
    // value would keep the next test's renderer from taking its place.
    ~Portraits() override { AllModelRenderControl::Instance = nullptr; }

    RawImage* Image(const std::string& name) {
        GameObject* go = GameObject::CreateUI(name, canvas->transform());
        return go->AddComponent<RawImage>();
    }
    static std::string P(int n) { return "HeroModel/hero" + std::to_string(n); }
    size_t Pooled(const std::string& path) const {
        // Uses find because operator[] would add an empty entry to the pool just by asking.
        auto it = Sys::Instance().recyclePool.find(path);
        return it == Sys::Instance().recyclePool.end() ? 0 : it->second.size();
    }

    struct RenderSeen {
        RenderTexture* texture;
        std::set<std::string> onLayer;
    };
    // Grows through the whole test and is not cleared between steps; the tests compare its size
    // before and after.
    std::vector<RenderSeen> renders;
    GameObject* canvas = nullptr;
    GameObject* rendererObject = nullptr;
    AllModelRenderControl* renderer = nullptr;
};

TEST_F(Portraits, OneModelPerPathSharedByItsImagesAndPooledWhenNoneShowsIt) {
    RawImage* a = Image("a");
    RawImage* b = Image("b");
    renderer->RequestRender(a, P(1));
    renderer->RequestRender(b, P(1));
    ASSERT_EQ(renderer->rendModel.size(), 1u);
    Transform* model = renderer->ModelFor(P(1));
    ASSERT_NE(model, nullptr);
    EXPECT_TRUE(model->gameObject()->activeSelf());
    // True before the first frame is drawn. After that, images of one model show a single shared
    // texture, as ImagesOfOneModelShowOnePicture checks.
    EXPECT_NE(a->texture.get(), b->texture.get()) << "each image has its own texture";
    EXPECT_EQ(a->texture->width, 64);

    // Selling one keeps the model for the other; selling both returns it to the pool.
    renderer->RemoveRener(a);
    EXPECT_EQ(a->texture.get(), nullptr);
    EXPECT_EQ(renderer->ModelFor(P(1)), model);
    EXPECT_EQ(Pooled(P(1)), 0u);
    // The last image to go takes the model with it: its path is forgotten, and the model is
    // switched off and put in the pool.
    renderer->RemoveRener(b);
    EXPECT_EQ(renderer->ModelFor(P(1)), nullptr);
    EXPECT_EQ(Pooled(P(1)), 1u);
    EXPECT_FALSE(model->gameObject()->activeSelf());
    // A second removal must not pool the model again; a count of 2 here would mean one model could
    // be handed out twice.
    renderer->RemoveRener(b);   // no longer registered: nothing happens
    EXPECT_EQ(Pooled(P(1)), 1u);
}

TEST_F(Portraits, RepointingAnImageReturnsTheOldModelOnlyWhenNoOtherImageShowsIt) {
    RawImage* a = Image("a");
    RawImage* b = Image("b");
    renderer->RequestRender(a, P(1));
    renderer->RequestRender(b, P(1));
    RenderTexture* own = a->texture.get();
    // The request replaces the image's path and leaves its texture alone. hero1 stays out of the
    // pool because b is still registered for it.
    renderer->RequestRender(a, P(2));
    EXPECT_EQ(a->texture.get(), own) << "the image keeps its texture";
    EXPECT_NE(renderer->ModelFor(P(1)), nullptr) << "b still shows it";
    EXPECT_NE(renderer->ModelFor(P(2)), nullptr);
    // b was the last image showing hero1, so that model is pooled. hero2 for a and hero3 for b
    // remain, which makes the two entries checked below.
    renderer->RequestRender(b, P(3));
    EXPECT_EQ(renderer->ModelFor(P(1)), nullptr);
    EXPECT_EQ(Pooled(P(1)), 1u);
    EXPECT_EQ(renderer->rendModel.size(), 2u);
}

TEST_F(Portraits, OnlyTheModelBeingDrawnIsOnTheCamerasLayer) {
    RawImage* a = Image("a");
    RawImage* b = Image("b");
    renderer->RequestRender(a, P(1));
    renderer->RequestRender(b, P(2));
    Step();
    // Standing in the same spot, the models would overlap in every picture if the layer did not
    // separate them.
    ASSERT_EQ(renderer->ModelFor(P(1))->position(), renderer->ModelFor(P(2))->position()) << "all models stand at one place";
    ASSERT_EQ(renders.size(), 2u);
    // Keyed by texture so that the test does not depend on which of the two models is drawn first.
    std::map<RenderTexture*, std::set<std::string>> byTexture;
    for (const RenderSeen& r : renders) byTexture[r.texture] = r.onLayer;
    // Instances get "(Clone)" after the prefab's name. Both parts must be there: a model moved to
    // the layer only in part would lose its body or head in the picture.
    EXPECT_EQ(byTexture[a->texture.get()], (std::set<std::string>{"hero1(Clone)/body", "hero1(Clone)/head"}));
    EXPECT_EQ(byTexture[b->texture.get()], (std::set<std::string>{"hero2(Clone)/body", "hero2(Clone)/head"}));
    // Between renders every part is back on its own layer.
    for (Visual* v : rendererObject->GetComponentsInChildren<Visual>()) EXPECT_NE(v->gameObject()->layer, AllModelRenderControl::kRenderLayer);
}

TEST_F(Portraits, ImagesOfOneModelShowOnePicture) {
    RawImage* a = Image("a");
    RawImage* b = Image("b");
    renderer->RequestRender(a, P(1));
    renderer->RequestRender(b, P(1));
    Step();
    ASSERT_EQ(renders.size(), 1u) << "one model, one render";
    // Both images now point at one texture, so the second costs no render of its own.
    EXPECT_EQ(b->texture.get(), a->texture.get());
    // Its lead hidden, the other image leads: its own texture is drawn at once.
    const bool aLeads = renderer->rendRawImage.at(a->instanceId()).texture.get() == renders[0].texture;
    // Which image leads is the renderer's choice, so the test finds out by comparing the texture
    // drawn into with the one a is registered with. rendRawImage keeps an image's own texture even
    // while the image shows another's.
    RawImage* lead = aLeads ? a : b;
    RawImage* other = aLeads ? b : a;
    lead->gameObject()->SetActive(false);
    Step();
    ASSERT_EQ(renders.size(), 2u);
    EXPECT_EQ(renders.back().texture, other->texture.get());
    // The remaining image must go back to its own texture; the one it borrowed belongs to the
    // hidden lead.
    EXPECT_EQ(other->texture.get(), renderer->rendRawImage.at(other->instanceId()).texture.get());
}

TEST_F(Portraits, AnUnchangedOrHiddenPortraitIsNotDrawnAgain) {
    RawImage* a = Image("a");
    RawImage* b = Image("b");
    renderer->RequestRender(a, P(1));
    renderer->RequestRender(b, P(2));
    Step();
    ASSERT_EQ(renders.size(), 2u);
    Step(5);
    EXPECT_EQ(renders.size(), 2u) << "nothing moved";
    // Moves a child and leaves the root where it is, so comparing only the root's position would
    // miss the change.
    renderer->ModelFor(P(1))->Find("head")->SetLocalPosition({0, 0.1f, 0});
    Step();
    ASSERT_EQ(renders.size(), 3u) << "a moved part is drawn again";
    EXPECT_EQ(renders.back().texture, a->texture.get());
    b->gameObject()->SetActive(false);
    // The model moves while nothing shows it. The move must not be forgotten: the picture is out
    // of date and is drawn once the image is visible again.
    renderer->ModelFor(P(2))->SetLocalPosition({0, 0, 0.5f});
    Step();
    EXPECT_EQ(renders.size(), 3u) << "a hidden portrait waits";
    b->gameObject()->SetActive(true);
    Step();
    EXPECT_EQ(renders.size(), 4u);
    // The new model has not moved, so the change of path alone has to make the picture out of
    // date.
    renderer->RequestRender(b, P(3));
    Step();
    EXPECT_EQ(renders.size(), 5u) << "another model is drawn at once";
}

TEST_F(Portraits, MovingModelsAreDrawnInTurnAFewAFrame) {
    // The fixture registers only hero1 to hero3; this test needs more models than the limit per
    // frame.
    for (int i = 4; i <= 9; ++i) {
        const std::string name = "hero" + std::to_string(i);
        Resources::Register("HeroModel/" + name, Prefab{name, [name](Transform* p) { return BuildModel(name, p); }});
    }
    renderer->maxRendersPerFrame = 4;
    std::vector<RawImage*> images;
    for (int i = 4; i <= 9; ++i) {
        images.push_back(Image("i" + std::to_string(i)));
        renderer->RequestRender(images.back(), P(i));
    }
    Step();
    // The limit of 4 does not apply to first pictures, or two of the six images would show an
    // empty texture for a frame.
    ASSERT_EQ(renders.size(), 6u) << "pictures never drawn are drawn at once";
    // All six move every frame: four are drawn a frame, each in its turn.
    std::map<RenderTexture*, int> times;
    // Three frames of four renders make 12, two for each of the six models. Starting from the same
    // model every frame would draw the first four three times and the last two not at all.
    for (int frame = 0; frame < 3; ++frame) {
        // The height differs in each frame, 0.01, 0.02 and then 0.03, so every model counts as
        // moved every time.
        for (int i = 4; i <= 9; ++i) renderer->ModelFor(P(i))->SetLocalPosition({0, 0.01f * static_cast<float>(frame + 1), 0});
        const size_t before = renders.size();
        Step();
        EXPECT_EQ(renders.size() - before, 4u);
        // Each image here has a model of its own, so counting by texture counts by model.
        for (size_t r = before; r < renders.size(); ++r) ++times[renders[r].texture];
    }
    EXPECT_EQ(times.size(), 6u);
    for (const auto& [texture, n] : times) EXPECT_EQ(n, 2) << "every model twice in three frames";
}

TEST_F(Portraits, ALaterRendererTakesOverWhenThePublishedOneIsDestroyed) {
    EXPECT_EQ(AllModelRenderControl::Instance.get(), renderer);
    GameObject* second = GameObject::Create("second");
    second->AddComponent<AllModelRenderControl>();
    Step();
    EXPECT_EQ(AllModelRenderControl::Instance.get(), renderer) << "the first copy stays published";
    Destroy(rendererObject);
    // Destroy takes effect during the step, so the published renderer is gone only after it. From
    // here on the fixture's renderer and rendererObject must not be used.
    Step();
    GameObject* third = GameObject::Create("third");
    AllModelRenderControl* later = third->AddComponent<AllModelRenderControl>();
    // The new renderer publishes itself while being added, with no step needed. The second one,
    // still alive, does not step in for the destroyed one by itself.
    EXPECT_EQ(AllModelRenderControl::Instance.get(), later);
}

TEST_F(Portraits, TheCameraIsSetUpForPortraits) {
    Camera* cam = renderer->m_camera;
    EXPECT_FALSE(cam->enabled()) << "it renders only when asked";
    // A mask with a single bit: the camera sees layer 5 and nothing else, which is what keeps
    // other models out of a portrait.
    EXPECT_EQ(cam->cullingMask, 1 << 5);
    EXPECT_FLOAT_EQ(cam->fieldOfView, 35.0f);
    EXPECT_FLOAT_EQ(cam->farClipPlane, 100.0f);
    // A clear background leaves the area around the model transparent in the texture.
    EXPECT_FLOAT_EQ(cam->backgroundColor.a, 0.0f);
    EXPECT_FALSE(cam->orthographic);
}

// ---- the tile ----

class Tiles : public Portraits {
protected:
    // A cell as the board has one: a toggle with two fixed children, the second the anchor.
    Transform* Cell(const std::string& name) {
        GameObject* cell = GameObject::CreateUI(name, canvas->transform());
        // The order of the children matters: GridBorn takes child 1 as the tile's anchor, and a
        // tile added later comes after both.
        GameObject::CreateUI("look", cell->transform());
        GameObject::CreateUI("anchor", cell->transform());
        cell->AddComponent<Toggle>();
        return cell->transform();
    }
    HeroGrid* Tile(Transform* cell) {
        GameObject* go = GameObject::CreateUI("heroGrid", cell);
        go->tag = "heroGrid";
        // The text and image are assigned only after the component has been added, so whatever
        // HeroGrid does while being added has to manage without them.
        HeroGrid* t = go->AddComponent<HeroGrid>();
        t->fishText = GameObject::CreateUI("fishText", go->transform())->AddComponent<Text>();
        t->heroRawImage = GameObject::CreateUI("heroRawImage", go->transform())->AddComponent<RawImage>();
        return t;
    }
    std::vector<std::string> Heard() {
        std::vector<std::string> out;
        for (const auto& m : posted) out.push_back(m);
        // Emptied on each call, so every check covers only the messages heard since the last one.
        posted.clear();
        return out;
    }
    void Listen() {
        auto* r = GameObject::Create("listener")->AddComponent<Recorder>();
        r->onMessage = [this](const s_message& m) {
            // Keeps just the press and release messages, in order of arrival; others, such as the
            // forced release, are left out of the lists compared.
            if (m.m_type == msg::kGridButtonDown || m.m_type == msg::kGridButtonUp) posted.push_back(m.m_type);
        };
        cmessage_center::instance()->add_handle(r);
    }
    std::vector<std::string> posted;
};

TEST_F(Tiles, ATileStaysOutOfTheAutomaticMergeForThreeSecondsAfterEachShowing) {
    Transform* cell = Cell("cell");
    HeroGrid* tile = Tile(cell);
    EXPECT_EQ(tile->gameObject()->layer, HeroGrid::kNewLayer);
    // At 60 frames a second this is 174 frames. The 12 that follow make 186, or 3.1 s, so the
    // change of layer has to fall between 2.9 and 3.1 s.
    Step(static_cast<int>(2.9f * 60));
    EXPECT_EQ(tile->gameObject()->layer, HeroGrid::kNewLayer);
    Step(12);
    EXPECT_EQ(tile->gameObject()->layer, HeroGrid::kUiLayer);
    // Hiding and showing starts the wait again, so a tile reused from the pool is not merged the
    // moment it appears.
    tile->gameObject()->SetActive(false);
    tile->gameObject()->SetActive(true);
    EXPECT_EQ(tile->gameObject()->layer, HeroGrid::kNewLayer);
}

TEST_F(Tiles, GridBornComposeAndAShowingFromThePool) {
    Transform* cell = Cell("cell");
    HeroGrid* tile = Tile(cell);
    // The level counts from 0 while the text and the model count from 1: level 4 shows "5" and
    // asks for hero5. The name is the string passed in.
    tile->GridBorn("4", 4, cell, false);
    EXPECT_EQ(tile->lv, 4);
    EXPECT_EQ(tile->fishText->text, "5");
    EXPECT_EQ(tile->gameObject()->name, "4");
    EXPECT_EQ(tile->targetFather.get(), cell->GetChild(1));
    EXPECT_EQ(tile->HomeCell(), cell);
    // A missing model must not stop the tile: its level, text, name and cell are all set above
    // without a portrait.
    EXPECT_EQ(renderer->ModelFor(P(5)), nullptr) << "no hero5 model in this fixture";

    // A merge: the level at once, the text and name 0.3 s in.
    tile->GridBorn("1", 1, cell, false);
    ASSERT_NE(renderer->ModelFor(P(2)), nullptr);
    tile->Compose("2", 2);
    EXPECT_EQ(tile->lv, 2);
    // Still the text of level 1, although the level is already 2.
    EXPECT_EQ(tile->fishText->text, "2");
    // 15 frames, or 0.25 s, is just before the change; the next 6 bring it to 0.35 s, just after.
    Step(static_cast<int>(0.25f * 60));
    EXPECT_EQ(tile->gameObject()->name, "1");
    Step(6);
    EXPECT_EQ(tile->fishText->text, "3");
    EXPECT_EQ(tile->gameObject()->name, "2");
    EXPECT_NE(renderer->ModelFor(P(3)), nullptr);
    EXPECT_EQ(renderer->ModelFor(P(2)), nullptr) << "no image shows hero2 any more";

    // Shown again with a stale text (as a pooled tile would be): the text follows the level.
    tile->gameObject()->SetActive(false);
    // Only the text is spoiled, not the level, so the right "3" can come back only from working
    // the text out again when the tile is shown.
    tile->fishText->text = "9";
    tile->gameObject()->SetActive(true);
    EXPECT_EQ(tile->fishText->text, "3");
}

TEST_F(Tiles, PressReleaseAndTheForcedRelease) {
    // Before the first press, so that no message is missed.
    Listen();
    Transform* home = Cell("home");
    Transform* away = Cell("away");
    HeroGrid* tile = Tile(home);
    tile->GridBorn("0", 0, home, false);
    Step();
    Toggle* light = home->gameObject()->GetComponent<Toggle>();

    // Pressing marks the tile in three places: the shared handMove flag, the tag and the toggle of
    // its cell. Releasing must undo the flag and the tag, or the game would go on treating the
    // tile as held.
    tile->HandDown();
    EXPECT_TRUE(Sys::Instance().handMove);
    EXPECT_EQ(tile->gameObject()->tag, "fishGrid");
    EXPECT_TRUE(light->isOn());
    tile->HandUp();
    EXPECT_FALSE(Sys::Instance().handMove);
    EXPECT_EQ(tile->gameObject()->tag, "heroGrid");
    // Posted messages reach the listener during a step, so the list is read only after one.
    Step();
    EXPECT_EQ(Heard(), (std::vector<std::string>{"gridButtonDown", "gridButtonUp"}));

    // The automatic merge presses without the finger and gives up without a message.
    tile->ButtonDown();
    EXPECT_FALSE(Sys::Instance().handMove);
    tile->AutoComposeCancel();
    EXPECT_EQ(tile->gameObject()->tag, "heroGrid");
    Step();
    EXPECT_EQ(Heard(), (std::vector<std::string>{"gridButtonDown"}));

    // "来抬手吧": the tile lets go and, 0.1 s later, goes home.
    tile->transform()->SetParent(away, true);
    tile->HandDown();
    cmessage_center::Post(msg::kReleaseAllTiles);
    // Two frames, about 0.03 s, are enough to let go but not to go home. Six more make about 0.13
    // s, past the 0.1 s wait.
    Step(2);
    EXPECT_FALSE(Sys::Instance().handMove);
    EXPECT_EQ(tile->transform()->parent(), away);
    Step(6);
    EXPECT_EQ(tile->transform()->parent(), home);
    EXPECT_EQ(tile->transform()->localPosition(), Vector3::zero());
    EXPECT_FALSE(light->isOn());
}

TEST_F(Tiles, ADestroyedTileStopsItsPortrait) {
    Transform* cell = Cell("cell");
    HeroGrid* tile = Tile(cell);
    tile->GridBorn("0", 0, cell, false);
    ASSERT_NE(renderer->ModelFor(P(1)), nullptr);
    // Nobody calls RemoveRener here; the tile has to do it on its way out, or the renderer would
    // keep an entry for an image that no longer exists.
    Destroy(tile->gameObject());
    Step();
    EXPECT_EQ(renderer->ModelFor(P(1)), nullptr);
    EXPECT_TRUE(renderer->rendRawImage.empty());
}

// ---- turning a displayed model ----

TEST_F(Portraits, AViewTurnsItsModelWithTheFingerAndIgnoresTheOtherViewsMessages) {
    struct Case {
        const char* name;
        bool isHero;
        std::string_view begin, end;
        // 100 units to the right give -20 degrees, so 0.2 degrees for each unit, against the
        // finger's direction. 0 means the view did not react.
        float yaw;   // after the finger travels 100 canvas units to the right
    };
    const Case cases[] = {
        {"hero view, hero messages", true, msg::kBeginShowModel, msg::kEndShowModel, -20.0f},
        {"hero view, partner messages", true, msg::kBeginShowFriendModel, msg::kEndShowFriendModel, 0.0f},
        {"partner view, partner messages", false, msg::kBeginShowFriendModel, msg::kEndShowFriendModel, -20.0f},
        {"partner view, hero messages", false, msg::kBeginShowModel, msg::kEndShowModel, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* model = GameObject::Create("model");
        VelmorSmoothUi3DCamera* view = GameObject::Create("view")->AddComponent<VelmorSmoothUi3DCamera>();
        view->player = model->transform();
        view->isHero = c.isHero;
        // The finger is already down when the begin message arrives, so the turn has to start from
        // where it then is, not from a new press.
        Input::FeedPointer(0, PointerPhase::Down, {500, 900});
        Step();
        cmessage_center::Post(c.begin);
        // Gives the message time to arrive before the finger moves; movement ahead of it would not
        // turn the model.
        Step(2);
        Input::FeedPointer(0, PointerPhase::Move, {600, 900});
        Step(3);
        // Euler angles may come back as 340 instead of -20; DeltaAngle brings them into the range
        // from -180 to 180 before the comparison.
        const float yaw = Mathf::DeltaAngle(0.0f, model->transform()->eulerAngles().y);
        EXPECT_NEAR(yaw, c.yaw, 0.01f);
        cmessage_center::Post(c.end);
        Step(2);
        // Another 100 units with the finger still down: a view that missed the end message would
        // reach -40.
        Input::FeedPointer(0, PointerPhase::Move, {700, 900});
        Step(3);
        EXPECT_NEAR(Mathf::DeltaAngle(0.0f, model->transform()->eulerAngles().y), c.yaw, 0.01f) << "the end message stops it";
        // The finger is lifted and both objects are destroyed before the next case, as a view left
        // alive would hear that case's messages too.
        Input::FeedPointer(0, PointerPhase::Up, {700, 900});
        Step();
        Destroy(model);
        Destroy(view->gameObject());
        Step();
    }
}

}  // namespace
}  // namespace rh::test
