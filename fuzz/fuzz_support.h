// What every fuzzer shares: the engine booted as the tests boot it, on a simulated clock with an empty data folder, and
// the checks that end a run at a fault that the engine caught, or at an input that held the processor too long.
//
//   extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
//       const FuzzInput input(data, size);
//       ... read input.Text() as the program reads what comes from outside ...
//       return 0;
//   }
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class FuzzInput {
public:
    // Boots the engine the first time.
    FuzzInput(const uint8_t* data, std::size_t size);
    // Aborts, which the fuzzer reports as a crash with its input, when the engine caught a fault meanwhile, or when
    // the input, or one of its frames, took more processor time than a frame may, and does so again when it is run a
    // second time: the first use of a part of the game loads what later uses find loaded.
    ~FuzzInput();
    FuzzInput(const FuzzInput&) = delete;
    FuzzInput& operator=(const FuzzInput&) = delete;

    std::string_view Text() const { return m_text; }
    // Takes the first byte off for a choice among `count`; 0 when there is none.
    int Choose(int count);
    // The rest as datagrams, each two bytes of length (least significant first) and as many bytes as there are of it.
    std::vector<std::string_view> Datagrams() const;
    // Starts the game as the client does, the first time, and stops before its first scene: the persistent managers
    // and the UI camera are there, as the game tests have them.
    static void BootGame();
    // Steps frames of the engine, each of which may take as long as the input's own work.
    void Step(int frames = 1);

private:
    const uint8_t* m_data;
    std::size_t m_size;
    std::string_view m_text;
    int64_t m_startNanoseconds;
    int64_t m_steppedNanoseconds = 0;
    int64_t m_longestFrameNanoseconds = 0;
};

// Ends the run as a crash of the input, saying why where the fuzzer reports, which is not the program's own error
// output when -close_fd_mask=2 closed that.
[[noreturn]] void FuzzStop(const std::string& why);

// Processor time that one input may take, as a frame of the game may, in milliseconds. FUZZ_STALL_MS changes it.
int64_t FuzzStallMilliseconds();
