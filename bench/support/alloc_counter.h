#pragma once
// Every benchmark program replaces global operator new with a counting one (alloc_counter.cpp
// is linked into each), so a benchmark can report the heap allocations of what it measures.

#include <cstddef>

namespace gt::bench {

/// Allocations through operator new since the program started. Any thread.
std::size_t allocations();
/// Those of them made on the thread that started the program (the game's frames), not on a
/// worker (the solver behind the hint and the dead-end warning allocates its search tables).
std::size_t main_thread_allocations();

}  // namespace gt::bench
