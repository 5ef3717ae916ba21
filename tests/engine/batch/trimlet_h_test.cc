// The C header and the engine agree: the engine's Trimify has the header's
// signature, and C and C++ read the same numbers and names.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <type_traits>

#include "batch/optimize_processor.h"
#include "trimlet.h"

extern "C" {
TrimletProgressCallback trimlet_h_c_progress(void);
TrimletBeforeProcessCallback trimlet_h_c_before(void);
TrimifyFunction trimlet_h_c_entry(void);
const char* trimlet_h_c_symbol(void);
int trimlet_h_c_state(int which);
std::size_t trimlet_h_c_buffer_size(void);
}

namespace {

static_assert(std::is_same_v<decltype(&Trimify), TrimifyFunction>);
static_assert(std::is_same_v<HTML::ProgressCallBack, TrimletProgressCallback>);
static_assert(std::is_same_v<HTML::BeforeProcessCallBack, TrimletBeforeProcessCallback>);

TEST(TrimletHeaderTest, CAndTheEngineAgree) {
  EXPECT_EQ(trimlet_h_c_entry(), &Trimify);
  EXPECT_STREQ(trimlet_h_c_symbol(), "Trimify");
  EXPECT_EQ(trimlet_h_c_state(0), TRIMLET_STATE_DONE);
  EXPECT_EQ(trimlet_h_c_state(1), TRIMLET_STATE_FAILED);
  EXPECT_EQ(trimlet_h_c_buffer_size(), std::size_t{TRIMIFY_ERROR_BUFFER_SIZE});
  // A C host's callbacks fit the engine's processor as they are.
  HTML::OptimizeProcessor processor;
  processor.setProgressCallBack(trimlet_h_c_progress());
  processor.setBeforeProcess(trimlet_h_c_before());
  EXPECT_EQ(processor.getProgressCallBack()(1, "a.html", 2, 2, TRIMLET_STATE_FAILED, ""), 1);
  EXPECT_EQ(processor.getBeforeProcess()("a.html"), 0);
}

TEST(TrimletHeaderTest, TheEntryPointRefusesAnEmptyDocumentThroughTheHeader) {
  char error[TRIMIFY_ERROR_BUFFER_SIZE];
  EXPECT_EQ(Trimify("", error, nullptr, nullptr), -1);
  EXPECT_GT(std::strlen(error), 0u);
}

}  // namespace
