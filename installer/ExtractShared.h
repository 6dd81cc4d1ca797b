#pragma once
// The values the extraction worker shares with the progress window and the
// main flow. Each is atomic: the window's thread sets the abort flag while
// the worker reads it between codes.
#include <atomic>
#include <cstdint>

struct ExtractShared
{
    static constexpr int kRunning = 0;
    static constexpr int kCancelled = 100; // by the user
    static constexpr int kError = -1;

    std::atomic<int> abortFlag{kRunning};
    std::atomic<bool> noQuestions{false}; // replace existing files without asking
    std::atomic<bool> newerOnly{false};   // replace only files older than the entry
    std::atomic<uint64_t> progressTotal{0}; // bytes written since the start

    bool aborted() const { return abortFlag.load(std::memory_order_relaxed) != kRunning; }
    // Sets the flag unless it is already set (the first reason stays).
    void abort(int reason)
    {
        int expected = kRunning;
        abortFlag.compare_exchange_strong(expected, reason);
    }
};
