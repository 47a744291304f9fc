// Google Benchmark figures of the console side: a long fight played from a script with the
// shipped random draws, its output flushed line by line to a file as the game does; the bare
// cost of such a flushed line; and each of the two draws. Ends with the fight's goal.
#include "combat.hpp"
#include "ennemy.hpp"
#include "player.hpp"
#include "utilities.hpp"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <iostream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Standard output and input pointed at files for one benchmark, through the same stdio streams
// the game's std::cout and std::cin use, and put back afterwards so that the report shows.
class Console {
public:
    explicit Console(const std::string& script) {
        const std::filesystem::path dir = std::filesystem::temp_directory_path();
        sink_path_ = (dir / "arena_fight_bench.out").string();
        script_path_ = (dir / "arena_fight_bench.in").string();
        std::FILE* file = std::fopen(script_path_.c_str(), "w");
        if (file == nullptr || std::fputs(script.c_str(), file) < 0 || std::fclose(file) != 0) {
            std::perror("fight_bench: cannot write the script");
            std::exit(1);
        }
        std::fflush(stdout);
        saved_out_ = dup(STDOUT_FILENO);
        saved_in_ = dup(STDIN_FILENO);
        sink_ = open(sink_path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int in = open(script_path_.c_str(), O_RDONLY);
        if (sink_ < 0 || in < 0 || dup2(sink_, STDOUT_FILENO) < 0 || dup2(in, STDIN_FILENO) < 0) {
            std::perror("fight_bench: cannot redirect the console");
            std::exit(1);
        }
        close(in);
    }
    Console(const Console&) = delete;
    Console& operator=(const Console&) = delete;

    ~Console() {
        std::fflush(stdout);
        dup2(saved_out_, STDOUT_FILENO);
        dup2(saved_in_, STDIN_FILENO);
        close(saved_out_);
        close(saved_in_);
        close(sink_);
        std::fseek(stdin, 0, SEEK_SET);
        std::cin.clear();
        std::remove(sink_path_.c_str());
        std::remove(script_path_.c_str());
    }

    // Empties the sink and starts the script again; fseek also drops what stdin had buffered.
    void rewind() {
        std::fflush(stdout);
        if (ftruncate(sink_, 0) != 0 || lseek(sink_, 0, SEEK_SET) != 0 ||
            std::fseek(stdin, 0, SEEK_SET) != 0) {
            std::perror("fight_bench: cannot rewind the console");
            std::exit(1);
        }
        std::cin.clear();
    }

    // Lines written to the sink since the last rewind.
    long lines() const {
        std::fflush(stdout);
        std::FILE* file = std::fopen(sink_path_.c_str(), "r");
        long count = 0;
        if (file != nullptr) {
            for (int c = std::getc(file); c != EOF; c = std::getc(file)) {
                count += c == '\n' ? 1 : 0;
            }
            std::fclose(file);
        }
        return count;
    }

private:
    std::string sink_path_;
    std::string script_path_;
    int sink_ = -1;
    int saved_out_ = -1;
    int saved_in_ = -1;
};

// The hero reads the spell book every turn, the longest screen of a turn, and the enemies cast
// at random; the hero's health is such that nobody dies, so the fight ends with the script.
void BM_Fight(benchmark::State& state) {
    const auto turns = static_cast<int>(state.range(0));
    std::string script;
    for (int turn = 0; turn < turns; ++turn) {
        script += "1\n";
    }
    Console console(script);
    long lines = 0;
    for (auto _ : state) { // NOLINT(clang-analyzer-deadcode.DeadStores)
        state.PauseTiming();
        console.rewind();
        Player hero;
        init_default_mage(hero);
        hero.max_health = hero.health = 1'000'000'000;
        std::vector<Ennemy> roster;
        create_ennemies(roster);
        std::vector<Ennemy> party = make_party(roster);
        state.ResumeTiming();

        combat(hero, party);

        state.PauseTiming();
        lines += console.lines();
        state.ResumeTiming();
    }
    state.counters["lines"] =
        benchmark::Counter(static_cast<double>(lines), benchmark::Counter::kIsRate);
    state.counters["lines_per_fight"] =
        benchmark::Counter(static_cast<double>(lines), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_Fight)->Arg(5000)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

// What the output alone allows: one line of typical length, flushed like every line of a fight.
void BM_FlushedLine(benchmark::State& state) {
    Console console("");
    for (auto _ : state) { // NOLINT(clang-analyzer-deadcode.DeadStores)
        std::cout << "Arzkalin casts Lightning, for 20 damage" << std::endl;
    }
    state.counters["lines"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FlushedLine)->MinTime(1.0)->UseRealTime();

void BM_RandomSuccess(benchmark::State& state) {
    for (auto _ : state) { // NOLINT(clang-analyzer-deadcode.DeadStores)
        benchmark::DoNotOptimize(random_success(0.5f));
    }
}
BENCHMARK(BM_RandomSuccess)->Unit(benchmark::kMicrosecond);

void BM_RandomChoice(benchmark::State& state) {
    const std::vector<int> slots(3, 0); // an enemy's three spells
    for (auto _ : state) {              // NOLINT(clang-analyzer-deadcode.DeadStores)
        benchmark::DoNotOptimize(random_choice(slots));
    }
}
BENCHMARK(BM_RandomChoice)->Unit(benchmark::kMicrosecond);

// The console report, then the fight's figure beside its goal.
class GoalReporter : public benchmark::ConsoleReporter {
public:
    GoalReporter() : ConsoleReporter(isatty(STDOUT_FILENO) != 0 ? OO_ColorTabular : OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            const auto lines = run.counters.find("lines");
            if (lines == run.counters.end()) {
                continue;
            }
            const std::string name = run.benchmark_name();
            (name.rfind("BM_Fight", 0) == 0 ? fight_lines : flushed_lines) = lines->second.value;
        }
        ConsoleReporter::ReportRuns(runs);
    }
    double fight_lines = -1.0;
    double flushed_lines = -1.0;
};

} // namespace

int main(int argc, char** argv) {
    constexpr double GOAL_LINES_PER_SECOND = 300'000.0;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    GoalReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    if (reporter.fight_lines >= 0.0) {
        std::printf("\nfight: %.0f lines/s to a file, %.0f %% of bare flushed lines (%.0f/s); goal "
                    ">= %.0f: %s\n",
                    reporter.fight_lines, 100.0 * reporter.fight_lines / reporter.flushed_lines,
                    reporter.flushed_lines, GOAL_LINES_PER_SECOND,
                    reporter.fight_lines >= GOAL_LINES_PER_SECOND ? "ok" : "MISSED");
    }
    return 0;
}
