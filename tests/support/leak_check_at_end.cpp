// In the sanitizer build every test binary checks for leaks once its last test has finished,
// while the threads of SDL, Mesa and the game's workers are quiet. The usual check at process
// exit races their teardown, and the checker's stop of threads then crashed now and then
// (a test that passed, reported as failed).

#include <gtest/gtest.h>

#ifdef __SANITIZE_ADDRESS__
#include <sanitizer/lsan_interface.h>

namespace {

class LeakCheckAtEnd : public ::testing::Environment {
 public:
  void TearDown() override { __lsan_do_leak_check(); }
};

// Registered before main() runs the tests; gtest owns and deletes it.
[[maybe_unused]] ::testing::Environment* const kLeakCheck =
    ::testing::AddGlobalTestEnvironment(new LeakCheckAtEnd);

}  // namespace
#endif
