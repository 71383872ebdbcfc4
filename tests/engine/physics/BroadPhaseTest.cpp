/*
 * Compares the trigger events and overlap count of the physics world with a brute-force check of
 * every collider pair. A seeded random scene is moved, switched on and off, and stepped one frame
 * at a time. During the frame each object's PairLog writes what it hears into the Heard that
 * g_heard points to; afterwards the test works out the overlaps itself and, with the previous
 * step's set, which pairs should have entered or left. Nothing in the frame moves an object, so
 * shapes read after it are those the step saw.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"

namespace rh {
namespace {

using Pair = std::pair<int, int>;   // (lower id, higher id)

// Both sides of a pair insert the same entry, so the sets alone cannot show a missing or doubled
// call; the count of deliveries can.
struct Heard {
    std::set<Pair> enter, stay, exit;
    int deliveries = 0;   // every call; each pair event must reach both sides exactly once
};
// Points at a local of the current step and is set only around engine.Frame. The handlers use it
// unchecked, so no event may arrive outside that call.
Heard* g_heard = nullptr;

class PairLog : public Component {
public:
    // Equals the object's index in the test's vectors, which lets reported pairs be compared with
    // the (i, j) pairs of the brute-force loop.
    int id = 0;
    void OnTriggerEnter(Collider& o) override { Note(g_heard->enter, o); }
    void OnTriggerStay(Collider& o) override { Note(g_heard->stay, o); }
    void OnTriggerExit(Collider& o) override { Note(g_heard->exit, o); }

private:
    // Ordering the two ids makes both sides' reports the same entry and matches i < j in the
    // expected set. The other collider's object must carry a PairLog too.
    void Note(std::set<Pair>& into, Collider& o) {
        int other = o.GetComponent<PairLog>()->id;
        into.insert({std::min(id, other), std::max(id, other)});
        ++g_heard->deliveries;
    }
};

bool Finite(const Bounds& b) {
    return std::isfinite(b.center.x) && std::isfinite(b.center.y) && std::isfinite(b.center.z);
}

// The broad phase (grids, wide colliders, coarse cells for far-flung layers, the layer matrix,
// slot reuse) against a brute-force check of every pair, over random moves and (de)activations.
TEST(BroadPhase, FindsExactlyThePairsThatBruteForceFinds) {
    for (float cell : {0.25f, 1.0f, 4.0f}) {   // 0.25: most colliders are wider, cells must grow
        SCOPED_TRACE(cell);
        Engine engine;
        PhysicsWorld::Get().SetCellSize(cell);
        Physics::IgnoreLayerCollision(1, 2);
        Physics::IgnoreLayerCollision(3, 3);
        // The same seed for each cell size gives the same scene and moves, so only the grid
        // differs between the runs.
        std::mt19937 rng(1234);
        auto uni = [&](float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng); };
        auto place = [&](GameObject* go) {
            float roll = uni(0, 1);   // a few far away, many in a crowd
            // About 5 % of placements spread over ±5000, 45 % over ±20 and the rest over ±6, so
            // sparse and crowded regions occur together.
            float spread = roll < 0.05f ? 5000.0f : roll < 0.5f ? 20.0f : 6.0f;
            go->transform()->SetPosition({uni(-spread, spread), uni(-1, 1), uni(-spread, spread)});
        };

        constexpr int kCount = 400;
        std::vector<GameObject*> objects;
        std::vector<Collider*> colliders;
        for (int i = 0; i < kCount; ++i) {
            GameObject* go = GameObject::Create("c");
            go->layer = static_cast<int>(rng() % 4);
            place(go);
            Collider* c;
            if (i % 3 == 0) {
                auto* box = go->AddComponent<BoxCollider>();
                box->SetSize({uni(0.1f, 4), uni(0.1f, 2), uni(0.1f, 4)});
                go->transform()->SetRotation(Quaternion::Euler(0, uni(0, 360), 0));
                c = box;
            } else {
                auto* sphere = go->AddComponent<SphereCollider>();
                sphere->SetRadius(uni(0, 1) < 0.1f ? uni(2, 8) : uni(0.05f, 0.5f));   // some wider than a cell
                c = sphere;
            }
            // About 70 % are triggers, which leaves some solid pairs that must be passed over.
            c->SetIsTrigger(uni(0, 1) < 0.7f);
            go->AddComponent<PairLog>()->id = i;
            objects.push_back(go);
            colliders.push_back(c);
        }
        // A later random move may give this object a finite place, after which it pairs like the
        // others; that is why the check below tests the bounds anew in each step.
        objects[7]->transform()->SetPosition({NAN, 0, 0});   // never pairs, never breaks the grid

        std::set<Pair> previous;
        for (int step = 0; step < 30; ++step) {
            // Taken before the random toggles. An object toggled twice ends with the same
            // activeSelf, and only this count tells that it left and came back.
            std::vector<uint32_t> deactivations;
            for (GameObject* go : objects) deactivations.push_back(go->deactivationCount());
            for (int k = 0; k < 40; ++k) place(objects[rng() % kCount]);
            for (int k = 0; k < 8; ++k) {
                GameObject* go = objects[rng() % kCount];
                go->SetActive(!go->activeSelf());
            }
            if (step == 10) {   // a layer change counts once the world is told
                objects[3]->layer = 3;
                // The brute-force check reads the layer from the object itself, so the world has
                // to be told before the frame or the two would disagree.
                Physics::SyncLayers();
            }

            Heard heard;
            g_heard = &heard;
            engine.Frame(0.02f);
            g_heard = nullptr;

            std::set<Pair> expected;
            for (int i = 0; i < kCount; ++i)
                for (int j = i + 1; j < kCount; ++j) {
                    Collider* a = colliders[i];
                    Collider* b = colliders[j];
                    if (!a->isActiveAndEnabled() || !b->isActiveAndEnabled()) continue;
                    // Two solid colliders send no trigger events, so at least one side must be a
                    // trigger.
                    if (!a->isTrigger() && !b->isTrigger()) continue;
                    if (Physics::GetIgnoreLayerCollision(objects[i]->layer, objects[j]->layer)) continue;
                    if (!Finite(a->bounds()) || !Finite(b->bounds())) continue;
                    if (ShapesOverlap(a->WorldShape(), b->WorldShape())) expected.insert({i, j});
                }
            // Stay covers every current overlap, including pairs that entered in this same step.
            EXPECT_EQ(heard.stay, expected) << "step " << step;
            EXPECT_EQ(PhysicsWorld::Get().overlapCount(), expected.size());

            // An object switched off and on again since the last step joined anew: its pairs
            // enter again, and its old ones ended silently.
            auto rejoined = [&](int i) { return objects[i]->deactivationCount() != deactivations[i]; };
            std::set<Pair> entered, left;
            for (const Pair& p : expected)
                if (!previous.count(p) || rejoined(p.first) || rejoined(p.second)) entered.insert(p);
            // An exit needs both colliders still active and neither rejoined; a pair that ended by
            // deactivation is silent and must not be expected here.
            for (const Pair& p : previous)
                if (!expected.count(p) && colliders[p.first]->isActiveAndEnabled() &&
                    colliders[p.second]->isActiveAndEnabled() && !rejoined(p.first) && !rejoined(p.second))
                    left.insert(p);
            EXPECT_EQ(heard.enter, entered) << "step " << step;
            EXPECT_EQ(heard.exit, left) << "step " << step;
            // Each event is told to both sides: 3 enters, 5 stays and 1 exit make 18 calls.
            EXPECT_EQ(heard.deliveries, 2 * static_cast<int>(heard.enter.size() + heard.stay.size() + heard.exit.size()));
            previous = expected;
        }
    }
}

}  // namespace
}  // namespace rh
