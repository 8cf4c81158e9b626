#pragma once
// The console table, then headline lines computed from one figure per
// benchmark. Under --benchmark_repetitions the figure is the median of the
// repetitions (the other aggregates, the mean, the deviation and the
// coefficient of variation, are not figures of the same kind); otherwise it is
// the one run's. Each headline says which of the two it is.
#include <functional>
#include <map>
#include <string>
#include <vector>
#include <benchmark/benchmark.h>

class HeadlineReporter : public benchmark::ConsoleReporter {
public:
    // What a run measures for the headlines, e.g. its time per iteration.
    using Figure = std::function<double(const Run&)>;

    explicit HeadlineReporter(Figure figure) : m_Figure(std::move(figure)) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) Keep(run);
        ConsoleReporter::ReportRuns(runs);
    }

    // False when the benchmark did not run (filtered out or failed).
    bool Find(const std::string& name, double* pFigure) const {
        const auto found = m_Kept.find(name);
        if (found == m_Kept.end()) return false;
        *pFigure = found->second.figure;
        return true;
    }

    // "median of 5 runs" or "one run", for the figure of that benchmark.
    std::string Statistic(const std::string& name) const {
        const auto found = m_Kept.find(name);
        if (found == m_Kept.end() || found->second.repetitions <= 1) return "one run";
        return "median of " + std::to_string(found->second.repetitions) + " runs";
    }

private:
    struct Kept {
        double figure;
        int64_t repetitions;
    };

    void Keep(const Run& run) {
        if (run.error_occurred) return;
        const std::string name = run.run_name.function_name;
        if (run.run_type == Run::RT_Aggregate) {
            if (run.aggregate_name == "median") m_Kept[name] = Kept{m_Figure(run), run.repetitions};
            return;
        }
        // A repetition stands in only until its median arrives.
        if (run.repetitions <= 1) m_Kept[name] = Kept{m_Figure(run), 1};
    }

    Figure m_Figure;
    std::map<std::string, Kept> m_Kept;
};
