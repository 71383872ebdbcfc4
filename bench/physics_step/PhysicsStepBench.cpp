// One fixed physics step of a battle-like field on flat ground, in our engine and (when Box2D is
// installed) in Box2D set up the same way, so that the report shows both side by side.
//
// The field: E enemies (trigger spheres of radius 0.5) on a ring of radius 20 to 30 walk inward
// at 1 unit/s, moved by their rigid bodies, and step back out by 10 units when they reach radius
// 20; B bullets (trigger spheres of radius 0.1) fly outward from the centre at 30 units/s, moved
// by setting their positions, and start over at the centre beyond radius 35. Only enemy-bullet
// pairs are considered. The field looks the same at every step, so both engines are timed on
// like steps however many iterations each one gets. A timed step covers moving the bullets and
// the enemies that step back, integrating the enemies, finding the overlaps and delivering the
// Enter/Stay/Exit events to a small counting component.
//
// BM_OnePass is the floor of a step: the same moves into a flat array, read back once.
//
// Counters: allocs/step (heap allocations inside our timed steps after warm-up; the goal is 0),
// pairs (overlapping pairs per step), enters/step.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <new>
#include <random>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

#ifdef RINGHOLD_HAVE_BOX2D
#include <box2d/box2d.h>
#endif

// ---- heap allocation counting (this program replaces the global operator new) ----

namespace {
bool g_countAllocs = false;
size_t g_allocs = 0;
}  // namespace

// GCC takes free() on what operator new returned for a mismatch; here both sides are malloc's.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

void* operator new(std::size_t n) {
    if (g_countAllocs) ++g_allocs;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace rh {
namespace {

constexpr float kStep = 0.02f;
constexpr float kEnemyRadius = 0.5f, kBulletRadius = 0.1f;
constexpr float kEnemySpeed = 1.0f, kBulletSpeed = 30.0f, kBulletRange = 35.0f;
constexpr float kRingInner = 20.0f, kRingOuter = 30.0f;
constexpr int kWarmUpSteps = 50;
constexpr int kBulletLayer = 8, kEnemyLayer = 9;

// The field, identical for both engines.
struct Field {
    struct Walker { float dx, dz, r; };   // unit direction from the centre and distance along it
    struct Shot { float dx, dz, r; };   // unit direction from the centre and distance along it
    std::vector<Walker> enemies;
    std::vector<Shot> bullets;

    Field(int e, int b) {
        std::mt19937 rng(20240611u);
        std::uniform_real_distribution<float> angle(0.0f, 6.2831853f), ring(kRingInner, kRingOuter),
            range(0.0f, kBulletRange);
        for (int i = 0; i < e; ++i) {
            float a = angle(rng);
            enemies.push_back({std::cos(a), std::sin(a), ring(rng)});
        }
        for (int i = 0; i < b; ++i) {
            float a = angle(rng);
            bullets.push_back({std::cos(a), std::sin(a), range(rng)});
        }
    }
    // Where enemy i walks with its body over one step; true when it has reached the inner edge
    // and steps back out, to the position answered.
    bool Walk(size_t i, float& x, float& z) {
        Walker& w = enemies[i];
        w.r -= kEnemySpeed * kStep;
        if (w.r >= kRingInner) return false;
        w.r += kRingOuter - kRingInner;
        x = w.dx * w.r;
        z = w.dz * w.r;
        return true;
    }
    // Advances bullet i by one step and answers its new position.
    void Fly(size_t i, float& x, float& z) {
        Shot& s = bullets[i];
        s.r += kBulletSpeed * kStep;
        if (s.r > kBulletRange) s.r -= kBulletRange;
        x = s.dx * s.r;
        z = s.dz * s.r;
    }
};

struct Tally {
    static inline size_t enters = 0, stays = 0, exits = 0;
};

// The tiny handler on every enemy.
class HitCounter : public Component {
public:
    void OnTriggerEnter(Collider&) override { ++Tally::enters; }
    void OnTriggerStay(Collider&) override { ++Tally::stays; }
    void OnTriggerExit(Collider&) override { ++Tally::exits; }
};

void ReportCounts(benchmark::State& state, size_t steps, size_t enters, size_t stays) {
    state.counters["pairs"] = benchmark::Counter(double(stays) / double(steps));
    state.counters["enters/step"] = benchmark::Counter(double(enters) / double(steps));
}

// ---- our engine ----

void RunOurs(benchmark::State& state, float cellSize) {
    const int e = static_cast<int>(state.range(0)), b = static_cast<int>(state.range(1));
    Field field(e, b);
    Engine engine;
    PhysicsWorld& world = PhysicsWorld::Get();
    world.SetCellSize(cellSize);
    Physics::IgnoreLayerCollision(kBulletLayer, kBulletLayer);
    Physics::IgnoreLayerCollision(kEnemyLayer, kEnemyLayer);

    std::vector<Transform*> enemyT, bulletT;
    for (const Field::Walker& w : field.enemies) {
        GameObject* go = GameObject::Create("enemy");
        go->layer = kEnemyLayer;
        go->transform()->SetPosition({w.dx * w.r, 0, w.dz * w.r});
        auto* c = go->AddComponent<SphereCollider>();
        c->SetRadius(kEnemyRadius);
        c->SetIsTrigger(true);
        auto* body = go->AddComponent<Rigidbody>();
        body->velocity = {-w.dx * kEnemySpeed, 0, -w.dz * kEnemySpeed};
        go->AddComponent<HitCounter>();
        enemyT.push_back(go->transform());
    }
    for (size_t i = 0; i < field.bullets.size(); ++i) {
        GameObject* go = GameObject::Create("bullet");
        go->layer = kBulletLayer;
        const Field::Shot& s = field.bullets[i];
        go->transform()->SetPosition({s.dx * s.r, 0, s.dz * s.r});
        auto* c = go->AddComponent<SphereCollider>();
        c->SetRadius(kBulletRadius);
        c->SetIsTrigger(true);
        bulletT.push_back(go->transform());
    }

    auto step = [&] {
        for (size_t i = 0; i < enemyT.size(); ++i) {
            float x, z;
            if (field.Walk(i, x, z)) enemyT[i]->SetPosition({x, 0, z});
        }
        for (size_t i = 0; i < bulletT.size(); ++i) {
            float x, z;
            field.Fly(i, x, z);
            bulletT[i]->SetPosition({x, 0, z});
        }
        engine.Frame(kStep);   // exactly one fixed step: bodies, shapes, pairs, events
    };
    for (int i = 0; i < kWarmUpSteps; ++i) step();   // every buffer reaches its size

    Tally::enters = Tally::stays = Tally::exits = 0;
    g_allocs = 0;
    size_t steps = 0;
    for (auto _ : state) {
        g_countAllocs = true;
        step();
        g_countAllocs = false;
        ++steps;
    }
    state.counters["allocs/step"] = benchmark::Counter(double(g_allocs) / double(steps));
    ReportCounts(state, steps, Tally::enters, Tally::stays);
}

void BM_PhysicsStep(benchmark::State& state) { RunOurs(state, 1.0f); }

// The same field at other broad-phase cell sizes (third argument: hundredths of a unit).
void BM_PhysicsStepCellSize(benchmark::State& state) { RunOurs(state, float(state.range(2)) / 100.0f); }

// ---- the floor: one pass over the colliders' data ----

// What no physics step can do without: the field moves every collider, each one's centre and
// radius land in one flat record, and one pass reads every record back (here to count those on
// the battlefield). The step's time divided by this one says how much a step costs beyond
// taking in its colliders.
void BM_OnePass(benchmark::State& state) {
    const int e = static_cast<int>(state.range(0)), b = static_cast<int>(state.range(1));
    Field field(e, b);
    struct Record { float x, y, z, r; };
    std::vector<Record> records;
    for (const Field::Walker& w : field.enemies) records.push_back({w.dx * w.r, 0.0f, w.dz * w.r, kEnemyRadius});
    for (const Field::Shot& s : field.bullets) records.push_back({s.dx * s.r, 0.0f, s.dz * s.r, kBulletRadius});
    auto step = [&] {
        for (size_t i = 0; i < field.enemies.size(); ++i) {
            float x, z;
            Record& r = records[i];
            if (field.Walk(i, x, z)) {
                r.x = x;
                r.z = z;
            } else {   // what the enemies' bodies do: one step of their velocity
                r.x -= field.enemies[i].dx * kEnemySpeed * kStep;
                r.z -= field.enemies[i].dz * kEnemySpeed * kStep;
            }
        }
        for (size_t i = 0; i < field.bullets.size(); ++i) {
            Record& r = records[field.enemies.size() + i];
            field.Fly(i, r.x, r.z);
        }
        size_t inside = 0;
        for (const Record& r : records) inside += r.x * r.x + r.z * r.z <= (kBulletRange + r.r) * (kBulletRange + r.r);
        benchmark::DoNotOptimize(inside);
    };
    for (int i = 0; i < kWarmUpSteps; ++i) step();
    for (auto _ : state) step();
}

// ---- Box2D ----

#ifdef RINGHOLD_HAVE_BOX2D
class Box2DListener : public b2ContactListener {
public:
    size_t begins = 0, ends = 0;
    void BeginContact(b2Contact*) override { ++begins; }
    void EndContact(b2Contact*) override { ++ends; }
};

// Enemies are dynamic bodies (Box2D integrates their velocity), bullets kinematic bodies moved by
// SetTransform; every fixture is a sensor; category and mask bits keep only enemy-bullet pairs.
// Stays are the touching contacts, counted after each step.
void BM_Box2DStep(benchmark::State& state) {
    const int e = static_cast<int>(state.range(0)), b = static_cast<int>(state.range(1));
    Field field(e, b);
    b2World world(b2Vec2(0.0f, 0.0f));
    Box2DListener listener;
    world.SetContactListener(&listener);
    constexpr uint16 kEnemyBit = 0x0001, kBulletBit = 0x0002;

    std::vector<b2Body*> enemies, bullets;
    b2CircleShape enemyShape, bulletShape;
    enemyShape.m_radius = kEnemyRadius;
    bulletShape.m_radius = kBulletRadius;
    for (const Field::Walker& w : field.enemies) {
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.position.Set(w.dx * w.r, w.dz * w.r);
        def.linearVelocity.Set(-w.dx * kEnemySpeed, -w.dz * kEnemySpeed);
        def.fixedRotation = true;
        b2Body* body = world.CreateBody(&def);
        b2FixtureDef fd;
        fd.shape = &enemyShape;
        fd.isSensor = true;
        fd.density = 1.0f;
        fd.filter.categoryBits = kEnemyBit;
        fd.filter.maskBits = kBulletBit;
        body->CreateFixture(&fd);
        enemies.push_back(body);
    }
    for (const Field::Shot& s : field.bullets) {
        b2BodyDef def;
        def.type = b2_kinematicBody;
        def.position.Set(s.dx * s.r, s.dz * s.r);
        b2Body* body = world.CreateBody(&def);
        b2FixtureDef fd;
        fd.shape = &bulletShape;
        fd.isSensor = true;
        fd.filter.categoryBits = kBulletBit;
        fd.filter.maskBits = kEnemyBit;
        body->CreateFixture(&fd);
        bullets.push_back(body);
    }

    size_t stays = 0;
    auto step = [&] {
        for (size_t i = 0; i < enemies.size(); ++i) {
            float x, z;
            if (field.Walk(i, x, z)) enemies[i]->SetTransform(b2Vec2(x, z), 0.0f);
        }
        for (size_t i = 0; i < bullets.size(); ++i) {
            float x, z;
            field.Fly(i, x, z);
            bullets[i]->SetTransform(b2Vec2(x, z), 0.0f);
        }
        world.Step(kStep, 8, 3);
        for (b2Contact* c = world.GetContactList(); c; c = c->GetNext())
            if (c->IsTouching()) ++stays;
    };
    for (int i = 0; i < kWarmUpSteps; ++i) step();

    listener.begins = listener.ends = 0;
    stays = 0;
    size_t steps = 0;
    for (auto _ : state) {
        step();
        ++steps;
    }
    ReportCounts(state, steps, listener.begins, stays);
}
#endif

void Sizes(benchmark::internal::Benchmark* b) {
    b->Args({200, 800})->Args({2000, 8000})->Args({10000, 40000})->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_PhysicsStep)->Apply(Sizes);
BENCHMARK(BM_OnePass)->Apply(Sizes);
#ifdef RINGHOLD_HAVE_BOX2D
BENCHMARK(BM_Box2DStep)->Apply(Sizes);
#endif
void CellSizes(benchmark::internal::Benchmark* b) {
    for (int e : {2000, 10000})
        for (int cell : {50, 75, 100, 150, 200, 400}) b->Args({e, 4 * e, cell});
    b->Unit(benchmark::kMillisecond);
}
BENCHMARK(BM_PhysicsStepCellSize)->Apply(CellSizes);

}  // namespace
}  // namespace rh
