// Placeholder so the suite is never empty while the engine tests are written.
#include <gtest/gtest.h>

#include "engine/core/time.hpp"

TEST(Time, seconds_convert_to_whole_ticks) { EXPECT_EQ(engine::seconds_to_ticks(0.05), 50000); }
