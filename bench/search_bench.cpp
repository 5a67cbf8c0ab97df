// The target searches' worst case, before and after tax, counted one yen at a time and found by
// the fast searches, and the maturity calculation. After the runs it prints how many times
// faster each search is than its count.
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
const PlanTerms kLargestTarget = accepted({"23,275,000", "7", "", "50"}, PlanKind::Target);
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

// No interest makes the installment largest, and so the count longest, after tax too.
void countingLoopAfterTaxWorstCase(benchmark::State& state) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(testing::countRequiredInstallmentAfterTax(kWorstCase));
  }
}
BENCHMARK(countingLoopAfterTaxWorstCase)->Unit(benchmark::kMillisecond);

void findRequiredInstallmentAfterTaxWorstCase(benchmark::State& state) {
  PlanTerms terms = kWorstCase;
  for (auto _ : state) {
    benchmark::DoNotOptimize(terms);
    benchmark::DoNotOptimize(findRequiredInstallmentAfterTax(terms));
  }
}
BENCHMARK(findRequiredInstallmentAfterTaxWorstCase);

// Where the taxes are largest: the target limit over 84 months at 50 %.
void findRequiredInstallmentAfterTaxLargestTarget(benchmark::State& state) {
  PlanTerms terms = kLargestTarget;
  for (auto _ : state) {
    benchmark::DoNotOptimize(terms);
    benchmark::DoNotOptimize(findRequiredInstallmentAfterTax(terms));
  }
}
BENCHMARK(findRequiredInstallmentAfterTaxLargestTarget);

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

// Prints the ratio of a count's time to its fast search's, when the filter ran both.
void printRatio(const RecordingReporter& reporter, const char* what, const std::string& counting,
                const std::string& fast, Money k) {
  try {
    const double ratio = reporter.nanoseconds(counting) / reporter.nanoseconds(fast);
    std::printf(
        "%s worst case: both searches give k = %lld; the fast search is %.0f times faster\n", what,
        static_cast<long long>(k.raw() / Money::kScale), ratio);
  } catch (const std::out_of_range&) {
    // A --benchmark_filter left one of the two out.
  }
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  const Money found = findRequiredInstallment(kWorstCase);
  const Money foundAfterTax = findRequiredInstallmentAfterTax(kWorstCase);
  if (testing::countRequiredInstallment(kWorstCase) != found ||
      testing::countRequiredInstallmentAfterTax(kWorstCase) != foundAfterTax) {
    std::fprintf(stderr, "a search disagrees with its count\n");
    return 1;
  }
  RecordingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\n");
  printRatio(reporter, "gross", "countingLoopWorstCase", "findRequiredInstallmentWorstCase", found);
  printRatio(reporter, "after-tax", "countingLoopAfterTaxWorstCase",
             "findRequiredInstallmentAfterTaxWorstCase", foundAfterTax);
  benchmark::Shutdown();
  return 0;
}
