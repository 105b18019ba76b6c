// Object pool costs: building the 100000 records, and the per-frame passes over a full level.
#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>

#include <benchmark/benchmark.h>

#include "objects/ObjectPool.h"
#include "objects/Transform.h"

namespace {
std::atomic<size_t> allocatedBytes{0};
}

// Counting replacements of the global allocator; GCC cannot see that both halves use malloc.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size)
{
    allocatedBytes += size;
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

// A fresh pool the size of the game's: every record with its map, Name and Transform.
void BM_PoolConstruction(benchmark::State& state)
{
    size_t bytes = 0;
    for (auto _ : state) {
        const size_t before = allocatedBytes;
        auto pool = std::make_unique<ObjectPool>();
        bytes = allocatedBytes - before;
        benchmark::DoNotOptimize(pool.get());
        state.PauseTiming();
        pool.reset();
        state.ResumeTiming();
    }
    state.counters["MiB"] = static_cast<double>(bytes) / (1024.0 * 1024.0);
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
