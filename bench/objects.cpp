// Object pool costs: building the 100000 records, and the per-frame passes over a full level.
#include <memory>

#include <benchmark/benchmark.h>

#include "counting_allocator.h"
#include "objects/ObjectPool.h"
#include "objects/Transform.h"

namespace {

// A fresh pool the size of the game's. Each record's map with its Name and Transform is made when the record
// is first looked at: beside the fresh pool, the same pool once every record has been (what building it held
// when the maps were made at once).
void BM_PoolConstruction(benchmark::State& state)
{
    size_t bytes = 0, reached = 0;
    for (auto _ : state) {
        const size_t before = bench::allocatedBytes;
        auto pool = std::make_unique<ObjectPool>();
        bytes = bench::allocatedBytes - before;
        benchmark::DoNotOptimize(pool.get());
        state.PauseTiming();
        for (const GameObject& record : pool->records)
            benchmark::DoNotOptimize(record.components->size());
        reached = bench::allocatedBytes - before;
        pool.reset();
        state.ResumeTiming();
    }
    state.counters["MiB"] = static_cast<double>(bytes) / (1024.0 * 1024.0);
    state.counters["every_record_reached_MiB"] = static_cast<double>(reached) / (1024.0 * 1024.0);
}
BENCHMARK(BM_PoolConstruction)->Unit(benchmark::kMillisecond)->Iterations(5);

void FillPool(int count)
{
    ClearAllObjects();
    for (int i = 0; i < count; ++i) {
        GameObject* object = AllocateObject();
        object->GetComponent(ComponentType::Name);
        object->Get<Transform>()->position.x = static_cast<float>(i);
    }
}

void BM_UpdateAllObjects(benchmark::State& state)
{
    FillPool(static_cast<int>(state.range(0)));
    for (auto _ : state)
        UpdateAllObjects();
    state.SetItemsProcessed(state.iterations() * state.range(0));
    ClearAllObjects();
}
BENCHMARK(BM_UpdateAllObjects)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Taking one record when 10000 are live and the only free one is the last: the worst linear scan.
void BM_AllocateObjectFullScan(benchmark::State& state)
{
    FillPool(static_cast<int>(state.range(0)));
    GameObject* last = &Pool.records[state.range(0) - 1];
    for (auto _ : state) {
        last->typeId = -1;
        benchmark::DoNotOptimize(AllocateObject());
    }
    ClearAllObjects();
}
BENCHMARK(BM_AllocateObjectFullScan)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
