// The tests' main: every test runs in a process of its own, whoever starts the program.
//
// Game state is process-wide and the game starts only once in a process, so a test that ran after another in the
// same process would see what the first left behind. ctest already starts one process a test; this main does the same
// when the program is asked for several at once (`test_all --gtest_filter='EnemyRoad.*'`), and prints one summary in
// GoogleTest's own form. QUILLMERE_ONE_PROCESS=1 runs them all in this process, as GoogleTest alone would, to look for
// what a test leaves behind.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr const char* kOneProcess = "QUILLMERE_ONE_PROCESS";

struct Outcome {
    std::string name;
    enum Kind { Passed, Failed, Skipped } kind = Failed;
};

// A test that sets the time zone, so that its dates read the same anywhere, sets it for itself: after each test the
// process reads dates in the zone it started with again.
class ZoneKeeper : public ::testing::EmptyTestEventListener {
public:
    ZoneKeeper() {
        if (const char* zone = std::getenv("TZ")) m_zone = zone;
    }
    void OnTestEnd(const ::testing::TestInfo&) override {
        if (m_zone) {
            setenv("TZ", m_zone->c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }

private:
    std::optional<std::string> m_zone;
};

// Starts this program again with these flags and the variable that keeps it in one process; gives what it prints.
pid_t StartAgain(std::vector<std::string> flags, FILE*& output) {
    int ends[2];
    if (pipe(ends) != 0) return -1;
    const pid_t child = fork();
    if (child == 0) {
        dup2(ends[1], STDOUT_FILENO);
        close(ends[0]);
        close(ends[1]);
        setenv(kOneProcess, "1", 1);
        std::vector<char*> argv{const_cast<char*>("/proc/self/exe")};
        for (std::string& flag : flags) argv.push_back(flag.data());
        argv.push_back(nullptr);
        execv("/proc/self/exe", argv.data());
        _exit(127);
    }
    close(ends[1]);
    if (child < 0) {
        close(ends[0]);
        return -1;
    }
    output = fdopen(ends[0], "r");
    return child;
}

// Calls `take` with each line that the process prints, then waits for it to end; false unless it ended well.
template <class Take>
bool Follow(pid_t child, FILE* output, Take take) {
    char* line = nullptr;
    size_t capacity = 0;
    while (getline(&line, &capacity, output) > 0) take(std::string(line));
    std::free(line);
    std::fclose(output);
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The tests that the flags select, as GoogleTest lists them: it already honours the filter.
std::vector<std::string> SelectedTests(const std::string& filter, bool disabledToo) {
    std::vector<std::string> names;
    std::vector<std::string> flags{"--gtest_list_tests", "--gtest_filter=" + filter};
    if (disabledToo) flags.push_back("--gtest_also_run_disabled_tests");
    FILE* output = nullptr;
    const pid_t child = StartAgain(flags, output);
    if (child < 0) return names;
    std::string suite;
    Follow(child, output, [&](std::string line) {
        line = line.substr(0, line.find_first_of("#\n"));
        while (!line.empty() && line.back() == ' ') line.pop_back();
        if (line.empty()) return;
        if (line.starts_with("  ")) {
            names.push_back(suite + line.substr(2));
        } else if (line.back() == '.') {
            suite = line;
        }
    });
    return names;
}

// GoogleTest's shuffle, with its seed, so that a shuffled run still comes in a repeatable order.
void Shuffle(std::vector<std::string>& names, int seed) {
    uint32_t state = seed == 0 ? static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count())
                               : static_cast<uint32_t>(seed);
    for (size_t i = names.size(); i > 1; --i) {
        state = state * 1664525u + 1013904223u;
        std::swap(names[i - 1], names[state % i]);
    }
}

// Runs one test in a new process of this program and passes on what it prints of that test, without its own summary.
Outcome RunApart(const std::string& name, std::vector<std::string> flags) {
    Outcome outcome{name};
    flags.push_back("--gtest_filter=" + name);
    flags.push_back("--gtest_also_run_disabled_tests");
    FILE* output = nullptr;
    const pid_t child = StartAgain(flags, output);
    if (child < 0) return outcome;
    bool inside = false;
    const bool ended = Follow(child, output, [&](const std::string& line) {
        if (line.starts_with("[ RUN      ]")) inside = true;
        if (!inside) return;
        std::fputs(line.c_str(), stdout);
        for (const auto& [mark, kind] :
             {std::pair{"[       OK ]", Outcome::Passed}, std::pair{"[  FAILED  ]", Outcome::Failed},
              std::pair{"[  SKIPPED ]", Outcome::Skipped}})
            if (line.starts_with(mark)) {
                outcome.kind = kind;
                inside = false;
            }
    });
    std::fflush(stdout);
    // A test that passed but whose process then failed (a leak found at exit, a crash in a destructor) failed.
    if (!ended && outcome.kind != Outcome::Failed) {
        std::printf("[  FAILED  ] %s: its process did not end well\n", name.c_str());
        outcome.kind = Outcome::Failed;
    }
    std::fflush(stdout);
    return outcome;
}

int RunEachApart(std::vector<std::string> names, const std::vector<std::string>& passedOn) {
    const auto start = std::chrono::steady_clock::now();
    const int repeat = std::max(1, static_cast<int>(GTEST_FLAG_GET(repeat)));
    std::vector<Outcome> outcomes;
    for (int round = 0; round < repeat; ++round) {
        if (GTEST_FLAG_GET(shuffle)) Shuffle(names, GTEST_FLAG_GET(random_seed) + round);
        std::printf("[==========] Running %zu tests, each in a process of its own.\n", names.size());
        std::fflush(stdout);
        for (const std::string& name : names) outcomes.push_back(RunApart(name, passedOn));
    }
    const auto milliseconds =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    const auto count = [&](Outcome::Kind kind) {
        return std::ranges::count_if(outcomes, [&](const Outcome& outcome) { return outcome.kind == kind; });
    };
    const auto list = [&](Outcome::Kind kind, const char* mark) {
        for (const Outcome& outcome : outcomes)
            if (outcome.kind == kind) std::printf("%s %s\n", mark, outcome.name.c_str());
    };
    std::printf("[==========] %zu tests ran. (%lld ms total)\n", outcomes.size(), static_cast<long long>(milliseconds));
    std::printf("[  PASSED  ] %td test%s.\n", count(Outcome::Passed), count(Outcome::Passed) == 1 ? "" : "s");
    if (count(Outcome::Skipped) > 0) {
        std::printf("[  SKIPPED ] %td tests, listed below:\n", count(Outcome::Skipped));
        list(Outcome::Skipped, "[  SKIPPED ]");
    }
    if (count(Outcome::Failed) > 0) {
        std::printf("[  FAILED  ] %td tests, listed below:\n", count(Outcome::Failed));
        list(Outcome::Failed, "[  FAILED  ]");
        std::printf("\n %td FAILED TESTS\n", count(Outcome::Failed));
    }
    return count(Outcome::Failed) > 0 ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    // The flags that the children take as they are: all but those that choose the tests and their order.
    std::vector<std::string> passedOn;
    for (int i = 1; i < argc; ++i) {
        const std::string flag = argv[i];
        const auto chooses = [&](const char* chooser) { return flag.starts_with(chooser); };
        if (!std::ranges::any_of(
                std::initializer_list<const char*>{"--gtest_filter", "--gtest_shuffle", "--gtest_random_seed",
                                                   "--gtest_repeat", "--gtest_also_run_disabled_tests",
                                                   "--gtest_output"},
                chooses))
            passedOn.push_back(flag);
    }
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new ZoneKeeper);
    const char* oneProcess = std::getenv(kOneProcess);
    if (GTEST_FLAG_GET(list_tests) || (oneProcess && std::strcmp(oneProcess, "0") != 0)) return RUN_ALL_TESTS();
    std::vector<std::string> names = SelectedTests(GTEST_FLAG_GET(filter), GTEST_FLAG_GET(also_run_disabled_tests));
    if (names.size() <= 1 && GTEST_FLAG_GET(repeat) <= 1) return RUN_ALL_TESTS();
    return RunEachApart(std::move(names), passedOn);
}
