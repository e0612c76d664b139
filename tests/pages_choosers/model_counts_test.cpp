/*
 * Checks how CountsOfModelInUse picks a controller's axis and port counts: the connected model if
 * the catalogue knows it, else the chosen one, else model 0 with 4 axes, 32 inputs, 48 outputs and
 * no analog inputs. Each test loads a freshly written catalogue file, removed again afterwards,
 * and walks a table of cases.
 */
#include "settings/model_counts.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "settings/catalogues.h"

namespace zel {
namespace {

// A catalogue of three models: 0x0102 small, 0x0203 analog, 0x0FFF damaged (counts beyond the suite).
class ControllerCountsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char name[] = "/tmp/zel_sd8_XXXXXX";
    // Only a unique name is needed, so the descriptor is closed at once and the ofstream below
    // rewrites the file.
    int fd = mkstemp(name);
    ASSERT_GE(fd, 0);
    close(fd);
    path_ = name;
    // Section ZEL0FFF holds 40 axes, 100 inputs and negative counts; the last case expects them
    // cut to 16, 32 and 0.
    std::ofstream(path_) << "[TYPEINFO]\r\nnum=1\r\nxilie0=t\r\n[T]\r\nnum=3\r\ntype0=102\r\ntype1=203\r\n"
                            "type2=fff\r\n"
                            "[ZEL0102]\r\nnaxis=2\r\nin=16\r\nout=8\r\n"
                            "[ZEL0203]\r\nnaxis=6\r\nin=24\r\nout=40\r\nad=8\r\nda=4\r\npwm=4\r\n"
                            "[ZEL0FFF]\r\nnaxis=40\r\nin=100\r\nout=-3\r\nad=-1\r\n";
    ASSERT_TRUE(catalogue_.Load(path_));
  }
  void TearDown() override { unlink(path_.c_str()); }
  std::string path_;
  ModelCatalogue catalogue_;
};

TEST_F(ControllerCountsTest, ConnectedModelFirstThenChosenThenDefaults) {
  const struct {
    const char* what;
    uint32_t connected, chosen;
    uint32_t model;
    int axes, inputs, outputs, analog_inputs;
  } cases[] = {
      {"connected wins over chosen", 0x0102, 0x0203, 0x0102, 2, 16, 8, 0},
      {"chosen while not connected", 0, 0x0203, 0x0203, 6, 24, 40, 8},
      {"connected model unknown to the catalogue", 0x7777, 0x0203, 0x0203, 6, 24, 40, 8},
      {"neither known", 0x7777, 0x8888, 0, 4, 32, 48, 0},
      {"nothing connected or chosen", 0, 0, 0, 4, 32, 48, 0},
      {"damaged counts cut to what the suite addresses", 0x0FFF, 0, 0x0FFF, 16, 32, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ControllerCounts counts = CountsOfModelInUse(c.connected, c.chosen, catalogue_);
    EXPECT_EQ(counts.model, c.model);
    EXPECT_EQ(counts.axes, c.axes);
    EXPECT_EQ(counts.inputs, c.inputs);
    EXPECT_EQ(counts.outputs, c.outputs);
    EXPECT_EQ(counts.analogInputs, c.analog_inputs);
  }
  // Analog and PWM outputs have no column in the table, so one chosen-model lookup checks them
  // here.
  ControllerCounts analog = CountsOfModelInUse(0, 0x0203, catalogue_);
  EXPECT_EQ(analog.analogOutputs, 4);
  EXPECT_EQ(analog.pwmOutputs, 4);
}

}  // namespace
}  // namespace zel
