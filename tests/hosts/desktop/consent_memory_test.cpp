// The desktop's consent memory: an answer written is read back by the next launch; a missing
// file is no answer; a damaged or foreign file is an error that names it, and is replaced whole
// by the next answer.
#include "hosts/desktop/consent_memory.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;
using platform::ConsentStatus;

class ConsentMemory : public ::testing::Test {
 protected:
  ConsentMemory() {
    folder_ = fs::temp_directory_path() / ("consent-memory-" + std::to_string(::getpid()));
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  ~ConsentMemory() override { fs::remove_all(folder_); }
  void write_raw(const std::string& text) {
    fs::create_directories((folder_ / desktop::kConsentMemoryFile).parent_path());
    std::ofstream(folder_ / desktop::kConsentMemoryFile, std::ios::binary) << text;
  }
  fs::path folder_;
};

TEST_F(ConsentMemory, keeps_the_answer_for_the_next_launch) {
  const auto none = desktop::read_consent_memory(folder_.string());
  ASSERT_TRUE(none);
  EXPECT_FALSE(none.value());
  for (const auto status : {ConsentStatus::Personalized, ConsentStatus::NonPersonalized,
                            ConsentStatus::PartlyPersonalized}) {
    ASSERT_TRUE(desktop::write_consent_memory(folder_.string(), status));
    const auto read = desktop::read_consent_memory(folder_.string());
    ASSERT_TRUE(read);
    EXPECT_EQ(read.value(), status);
  }
  for (const auto& entry : fs::recursive_directory_iterator(folder_)) {
    EXPECT_EQ(entry.path().filename().string().find(".partial"), std::string::npos);
  }
}

TEST_F(ConsentMemory, says_which_file_is_damaged_and_is_mended_by_the_next_answer) {
  for (const char* damaged : {"", "status=", "status=MAYBE\n", "PERSONALIZED\n", "\x01\x02"}) {
    SCOPED_TRACE(damaged);
    write_raw(damaged);
    const auto read = desktop::read_consent_memory(folder_.string());
    ASSERT_FALSE(read);
    EXPECT_NE(read.error().message.find(desktop::kConsentMemoryFile), std::string::npos);
  }
  ASSERT_TRUE(desktop::write_consent_memory(folder_.string(), ConsentStatus::Personalized));
  EXPECT_EQ(desktop::read_consent_memory(folder_.string()).value(), ConsentStatus::Personalized);
  // A line ending written by another editor is still the same answer.
  write_raw("status=NON_PERSONALIZED\r\n");
  EXPECT_EQ(desktop::read_consent_memory(folder_.string()).value(), ConsentStatus::NonPersonalized);
}

}  // namespace
