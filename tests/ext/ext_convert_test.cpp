// Info records into built-in records, kind by kind. Expected records are written field by field from
// the conversion table (offsets and widths as the table gives them), never from the converter.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "ext/ext_expand.h"
#include "platform/bytes.h"

namespace zel::test {
namespace {

// A little-endian byte image written at explicit offsets.
template <size_t N>
class Image {
 public:
  Image() { bytes_.fill(0); }
  Image& U16(size_t at, uint16_t v) { PutU16(&bytes_[at], v); return *this; }
  Image& U32(size_t at, uint32_t v) { PutU32(&bytes_[at], v); return *this; }
  Image& F64(size_t at, double v) { PutF64(&bytes_[at], v); return *this; }
  const std::array<uint8_t, N>& Bytes() const { return bytes_; }

 private:
  std::array<uint8_t, N> bytes_;
};
using Info = Image<244>;
using Rec = Image<256>;

Info InfoOf(int32_t kind) { return Info().U32(0, uint32_t(kind)); }
Rec RecOf(int type) { return Rec().U16(4, uint16_t(type)); }

DistanceFactors Factors() {
  DistanceFactors f;
  f.fill(1000.0);
  f[2] = 2.0;  // first arc axis
  f[3] = 4.0;  // second arc axis
  return f;
}

struct Case {
  const char* what;
  Info info;
  Rec expected;
};

TEST(ExtConvertTest, KindsWithoutGeometryFollowTheTable) {
  Info kind2 = InfoOf(2).U16(4, 0x000F).U16(6, 1).U32(8, 0x00010002).U32(12, 0x10000).U32(16, 7).F64(20, 12.5);
  Rec rec1 = RecOf(1).U16(12, 0x000F).U16(14, 1).U32(16, 0x00010002).U32(20, 1).U32(24, 7).F64(32, 12.5);
  for (int k = 0; k < 16; ++k) {
    kind2.F64(28 + 8 * size_t(k), k + 0.5);  // info 28 .. 155
    rec1.F64(40 + 8 * size_t(k), k + 0.5);   // rec 40 .. 167
  }
  const Case cases[] = {
      {"0 empty", InfoOf(0).U16(4, 0x1234), RecOf(0)},
      // flags: 5 -> 1 and 0x100 -> 1 (the whole word counts, not its low byte)
      {"1 point-to-point",
       InfoOf(1).U16(4, 3).U16(6, 5).U16(8, 0x100).U16(10, 9).F64(12, 1.5).F64(20, -2.25).F64(28, 3.125).F64(36, 4.5),
       RecOf(3).U16(12, 3).U16(14, 1).U16(16, 1).U16(18, 9).F64(32, 1.5).F64(40, -2.25).F64(48, 3.125).F64(72, 4.5)},
      {"2 linear", kind2, rec1},
      {"5 arc by centre",
       InfoOf(5).U16(4, 1).U16(6, 2).U16(8, 3).U16(10, 1).U16(12, 0).U32(16, 4).F64(20, 10).F64(28, 11).F64(36, 12)
           .F64(44, 13).F64(52, 14).F64(60, 15).F64(68, 16),
       RecOf(2).U16(12, 1).U16(14, 2).U16(16, 1).U16(18, 3).U16(20, 1).U16(26, 0).U32(28, 4).F64(32, 10).F64(40, 11)
           .F64(48, 12).F64(56, 13).F64(64, 14).F64(88, 15).F64(96, 16)},
      {"7 fixed-point move", InfoOf(7).U16(4, 3).U16(6, 1).U32(8, 5).U32(12, 0).U32(16, 2).F64(20, 100),
       RecOf(4).U16(12, 3).U16(14, 1).U32(20, 5).U32(24, 0).U32(28, 2).F64(32, 100)},
      // info 6 u16 0xFFFF widens to rec 16 u32 0x0000FFFF
      {"8 constant velocity", InfoOf(8).U16(4, 2).U16(6, 0xFFFF).U32(8, 2).U32(12, 1).F64(20, 7.5),
       RecOf(5).U16(12, 2).U32(16, 0x0000FFFF).U32(20, 1).U32(24, 1).F64(32, 7.5)},
      {"9 change position", InfoOf(9).U32(4, 2).F64(12, -3.5), RecOf(128).U32(12, 2).F64(24, -3.5)},
      {"10 digital output", InfoOf(10).U16(4, 7).U16(6, 1), RecOf(65).U16(12, 7).U16(14, 1)},
      {"11 digital input", InfoOf(11).U16(4, 5), RecOf(64)},
      {"12 electronic gear", InfoOf(12).U16(4, 0).U16(6, 1).U16(8, 1).F64(12, 0.5),
       RecOf(6).U16(12, 0).U16(14, 1).U16(16, 1).F64(24, 0.5)},
      {"13 jump", InfoOf(13).U32(4, 0x12345678), RecOf(86).U32(12, 0x12345678)},
      {"14 delay", InfoOf(14).F64(4, 0.25), RecOf(80).F64(16, 0.25)},
      {"15 loop", InfoOf(15).U32(4, 10).U32(8, 3), RecOf(82).U32(16, 10).U32(20, 3)},
      {"16 coordinate system", InfoOf(16).U32(4, 2), RecOf(129).U32(16, 2)},
  };
  for (const Case& c : cases) {
    InstructionRecord out;
    ASSERT_TRUE(ConvertInfoRecord(c.info.Bytes().data(), Factors(), out)) << c.what;
    EXPECT_EQ(out.Bytes(), c.expected.Bytes()) << c.what;
  }
}

struct ArcCase {
  const char* what;
  Info info;
  Rec expected;  // centre bytes left zero here, compared apart
  double centre_x, centre_y;
};

TEST(ExtConvertTest, ArcsScaleByTheAxisFactorsAroundTheGeometry) {
  // Axes 2 and 3 with factors 2 and 4. Start (2, 1) and end (0, 1) in user units are (4, 4) and (0, 4)
  // in pulses, a chord of 4 pulses.
  auto arc = [](int kind) {
    return InfoOf(kind).U16(4, 2).U16(6, 3).F64(20, 50).F64(28, 2).F64(36, 1).F64(44, 0).F64(52, 1);
  };
  auto rec = [] { return RecOf(2).U16(12, 2).U16(14, 3).U16(16, 1).F64(32, 50).F64(40, 2).F64(48, 1).F64(56, 0).F64(64, 1); };
  const ArcCase cases[] = {
      // Third point (1, 1.5) -> (2, 6): circle through (4,4), (0,4), (2,6) has centre (2, 4) pulses =
      // (1, 1) user units (unscaled points would give (1, 0.25)). Seen from the centre S is at 0 degrees,
      // T at 90 and E at 180: counter-clockwise, direction 1.
      {"3 three points, counter-clockwise", arc(3).U16(8, 1).U16(10, 6).U32(12, 5).F64(60, 1).F64(68, 1.5),
       rec().U16(18, 1).U16(20, 1).U16(26, 1).U32(28, 5).F64(72, 1).F64(80, 1.5), 1.0, 1.0},
      // Third point (1, 0.5) -> (2, 2): same circle, T at 270 degrees comes after E: clockwise, 0.
      {"3 three points, clockwise", arc(3).U16(10, 0).F64(60, 1).F64(68, 0.5),
       rec().U16(20, 0).U16(26, 0).F64(72, 1).F64(80, 0.5), 1.0, 1.0},
      // 90 degrees counter-clockwise from (4,4) to (0,4): centre (2, 2) pulses = (1, 0.5); the angle is
      // not copied (rec 72 and 80 stay 0).
      {"4 angle, counter-clockwise", arc(4).U16(8, 2).U16(10, 1).U16(12, 3).U32(16, 9).F64(60, 90),
       rec().U16(18, 2).U16(20, 1).U16(26, 1).U32(28, 9), 1.0, 0.5},
      // Clockwise: centre (2, 6) pulses = (1, 1.5).
      {"4 angle, clockwise", arc(4).U16(10, 0).F64(60, 90), rec().U16(20, 0), 1.0, 1.5},
      // Radius 1.25 scaled by the first axis's factor: 2.5 pulses over a half chord of 2, so the centre
      // lies 1.5 pulses from the chord's middle (2, 4): the arc of 180 degrees or less turning
      // counter-clockwise has its centre at (2, 2.5) pulses = (1, 0.625); the larger arc at (2, 5.5) =
      // (1, 1.375).
      {"6 radius, smaller arc", arc(6).U16(10, 1).U16(12, 1).U16(14, 4).U32(16, 3).F64(60, 1.25),
       rec().U16(20, 1).U16(24, 1).U16(26, 1).U32(28, 3), 1.0, 0.625},
      {"6 radius, larger arc", arc(6).U16(10, 1).U16(12, 0).F64(60, 1.25), rec().U16(20, 1).U16(24, 0), 1.0, 1.375},
  };
  for (const ArcCase& c : cases) {
    InstructionRecord out;
    ASSERT_TRUE(ConvertInfoRecord(c.info.Bytes().data(), Factors(), out)) << c.what;
    // The arc routines work with the controller's own value of pi (to 1e-7), hence the tolerance.
    EXPECT_NEAR(GetF64(out.Bytes().data() + 88), c.centre_x, 1e-6) << c.what;
    EXPECT_NEAR(GetF64(out.Bytes().data() + 96), c.centre_y, 1e-6) << c.what;
    std::fill(out.Bytes().begin() + 88, out.Bytes().begin() + 104, uint8_t(0));
    EXPECT_EQ(out.Bytes(), c.expected.Bytes()) << c.what;
  }
}

TEST(ExtConvertTest, RefusesKindsAndArcsWithoutAnAnswer) {
  auto arc = [](int kind) { return InfoOf(kind).U16(4, 2).U16(6, 3).F64(28, 2).F64(36, 1).F64(44, 0).F64(52, 1); };
  DistanceFactors zero_second = Factors();
  zero_second[3] = 0.0;
  struct Refusal {
    const char* what;
    Info info;
    DistanceFactors factors;
  };
  const Refusal cases[] = {
      {"kind 17", InfoOf(17), Factors()},
      {"kind -1", InfoOf(-1), Factors()},
      {"3 with collinear points", arc(3).F64(60, 1).F64(68, 1), Factors()},
      {"3 with start equal to end", arc(3).F64(44, 2).F64(52, 1).F64(60, 1).F64(68, 2), Factors()},
      {"6 radius below half the chord", arc(6).U16(12, 1).F64(60, 0.9), Factors()},
      {"4 without a turn", arc(4).F64(60, 0), Factors()},
      {"arc on axis 16", arc(3).U16(6, 16).F64(60, 1).F64(68, 1.5), Factors()},
      {"arc axis with factor 0", arc(3).F64(60, 1).F64(68, 1.5), zero_second},
  };
  for (const Refusal& c : cases) {
    InstructionRecord out(code::kDelay);
    EXPECT_FALSE(ConvertInfoRecord(c.info.Bytes().data(), c.factors, out)) << c.what;
    EXPECT_EQ(out.Type(), code::kDelay) << c.what;  // untouched
  }
}

}  // namespace
}  // namespace zel::test
