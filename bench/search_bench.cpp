// The target search's worst case counted one yen at a time and found by the fast search, and
// the maturity calculation. After the runs it prints how many times faster the search is.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

#include "arithmetic/installment.h"
#include "arithmetic/maturity.h"
#include "arithmetic/plan.h"
#include "support/counting_search.h"

namespace {

using namespace tavimo;

PlanTerms accepted(const PlanInputs& inputs, PlanKind kind) {
  const auto terms = checkPlanInputs(inputs, kind);
  if (!terms) throw std::logic_error("benchmark plan rejected");
  return *terms;
}

const PlanTerms kWorstCase = accepted({"23,275,000", "", "12", "0"}, PlanKind::Target);
const PlanTerms kLargestPlan = accepted({"100,000", "7", "", "50"}, PlanKind::FixedInstallment);

void countingLoopWorstCase(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(testing::countRequiredInstallment(kWorstCase));
}
BENCHMARK(countingLoopWorstCase)->Unit(benchmark::kMillisecond);

void findRequiredInstallmentWorstCase(benchmark::State& state) {
  PlanTerms terms = kWorstCase;
  for (auto _ : state) {
    benchmark::DoNotOptimize(terms);
    benchmark::DoNotOptimize(findRequiredInstallment(terms));
  }
}
BENCHMARK(findRequiredInstallmentWorstCase);

void computeMaturityAmountLargestPlan(benchmark::State& state) {
  PlanTerms terms = kLargestPlan;
  for (auto _ : state) {
    benchmark::DoNotOptimize(terms);
    benchmark::DoNotOptimize(computeMaturityAmount(terms));
  }
}
BENCHMARK(computeMaturityAmountLargestPlan);

class RecordingReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type == Run::RT_Iteration) {
        nanoseconds_[run.run_name.function_name] =
            run.GetAdjustedRealTime() * 1e9 / benchmark::GetTimeUnitMultiplier(run.time_unit);
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }
  double nanoseconds(const std::string& name) const { return nanoseconds_.at(name); }

 private:
  std::map<std::string, double> nanoseconds_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  const Money counted = testing::countRequiredInstallment(kWorstCase);
  const Money found = findRequiredInstallment(kWorstCase);
  if (counted != found) {
    std::fprintf(stderr, "the searches disagree\n");
    return 1;
  }
  RecordingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  try {
    const double ratio = reporter.nanoseconds("countingLoopWorstCase") /
                         reporter.nanoseconds("findRequiredInstallmentWorstCase");
    std::printf("\nworst case: both searches give k = %lld; the fast search is %.0f times faster\n",
                static_cast<long long>(found.raw() / Money::kScale), ratio);
  } catch (const std::out_of_range&) {
    // A --benchmark_filter left one of the two searches out.
  }
  benchmark::Shutdown();
  return 0;
}
