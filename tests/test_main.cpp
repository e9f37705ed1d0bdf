// Test entry point: every case starts from a fresh process state, as a new process would.
#include <gtest/gtest.h>

#include "engine/core/process_state.hpp"

namespace {

class FreshProcessState : public testing::EmptyTestEventListener {
  void OnTestStart(const testing::TestInfo&) override {
    engine::ProcessState::instance().reset_all();
  }
};

}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  testing::UnitTest::GetInstance()->listeners().Append(new FreshProcessState);
  return RUN_ALL_TESTS();
}
