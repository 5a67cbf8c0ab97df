// The saved plans' file at its largest: 1,000 plans. One change is the whole of what a save does
// (take the lock, read the file again, apply the change, write and replace the file, let the lock
// go); the load reads and checks every entry. Each stops with an error when the store fails.
#include <benchmark/benchmark.h>

#include <string>

#include <QCoreApplication>

#include "storage/saved_plans_store.h"
#include "support/saved_plans_file.h"

namespace {

using namespace tavimo;
using saved::SavedPlan;

std::vector<SavedPlan> thousandPlans() {
  std::vector<SavedPlan> plans;
  for (int i = 0; i < 1000; ++i) {
    plans.push_back(SavedPlan{"plan-" + std::to_string(i),
                              "月3万・ボーナス10万・5年・0.45% その" + std::to_string(i), 30'000,
                              100'000, kJuneAndDecember, CalendarMonth(2027, 4), 60, "0.45"});
  }
  return plans;
}

void SaveOneChangeWithAThousandPlans(benchmark::State& state) {
  bench::SavedPlansFile file;
  if (!file.write(thousandPlans())) return state.SkipWithError("cannot write the file");
  storage::SavedPlansStore store(file.path);
  if (store.plans().size() != 1000) return state.SkipWithError("the plans did not load");
  std::int64_t round = 0;
  for (auto _ : state) {
    // A new name each time, so that every round writes the file.
    const auto outcome =
        store.apply(saved::RenamePlan{"plan-0", "名前 " + std::to_string(++round)});
    if (!outcome) return state.SkipWithError(outcome.message.toStdString().c_str());
  }
}
BENCHMARK(SaveOneChangeWithAThousandPlans)->Unit(benchmark::kMillisecond)->UseRealTime();

// Two programs taking turns: each save finds the file changed by the other and parses it again.
void SaveOneChangeAfterAnotherProgramsChange(benchmark::State& state) {
  bench::SavedPlansFile file;
  if (!file.write(thousandPlans())) return state.SkipWithError("cannot write the file");
  storage::SavedPlansStore one(file.path);
  storage::SavedPlansStore other(file.path);
  if (one.plans().size() != 1000 || other.plans().size() != 1000) {
    return state.SkipWithError("the plans did not load");
  }
  std::int64_t round = 0;
  for (auto _ : state) {
    storage::SavedPlansStore& store = round % 2 == 0 ? one : other;
    const auto outcome =
        store.apply(saved::RenamePlan{"plan-0", "名前 " + std::to_string(++round)});
    if (!outcome) return state.SkipWithError(outcome.message.toStdString().c_str());
  }
}
BENCHMARK(SaveOneChangeAfterAnotherProgramsChange)->Unit(benchmark::kMillisecond)->UseRealTime();

void LoadAThousandPlans(benchmark::State& state) {
  bench::SavedPlansFile file;
  if (!file.write(thousandPlans())) return state.SkipWithError("cannot write the file");
  for (auto _ : state) {
    storage::SavedPlansStore store(file.path);
    if (store.plans().size() != 1000) return state.SkipWithError("the plans did not load");
    benchmark::DoNotOptimize(store.plans().data());
  }
}
BENCHMARK(LoadAThousandPlans)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
