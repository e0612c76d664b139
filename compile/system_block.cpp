/*
 * Builds the fixed-size system block. Duplicate controller-axis mappings are refused first, and
 * the block is zero-filled. Each factory-settings section is then written at its offset through
 * BlockWriter, with ScaleTable turning user units into pulses and 16.16 speeds. Per-axis fields
 * are written only for the first `axes` axes and the remaining axes stay 0. Coordinate systems and
 * work positions are written for every axis. The special-program IDs are taken as given from the
 * caller.
 */
#include "compile/system_block.h"

#include "compile/encoder_scaling.h"
#include "platform/bytes.h"
#include "settings/factory_settings.h"

namespace zel {

namespace {

using namespace system_block_offset;

// Equals what a stored binding of 0 becomes after PutBindings subtracts 1.
constexpr uint16_t kNotBound = 0xFFFF;

// Homing flag bits.
constexpr uint16_t kHomeStopModeBit = 0x100, kHomeDirBit = 0x80, kHomeDecBit = 0x08, kHomeIndexBit = 0x04,
                   kHomeEdgeDirBit = 0x02, kHomeEdgeBit = 0x01;
// The two-bit switch selection sits in bits 5 and 6, between the edge bits and the direction bit
// 0x80.
constexpr int kHomeSwitchShift = 5;

// The index is multiplied by the element size, so callers pass array indices, not byte offsets.
// Nothing is bounds-checked: every offset plus index must stay inside kSystemBlockSize.
class BlockWriter {
 public:
  // Holds block.data(), so the block must not be resized while the writer is in use; it is sized
  // before the writer is made.
  explicit BlockWriter(std::vector<uint8_t>& block) : p_(block.data()) {}
  void U16(size_t offset, int index, uint16_t v) { PutU16(p_ + offset + 2 * size_t(index), v); }
  void U32(size_t offset, int index, uint32_t v) { PutU32(p_ + offset + 4 * size_t(index), v); }
  void I32(size_t offset, int index, int32_t v) { PutI32(p_ + offset + 4 * size_t(index), v); }
  void F64(size_t offset, int index, double v) { PutF64(p_ + offset + 8 * size_t(index), v); }
  // Here the index is a plain byte index and is not scaled.
  void U8(size_t offset, size_t index, uint8_t v) { p_[offset + index] = v; }

 private:
  uint8_t* p_;
};

// Input bindings are stored counted from 1 (0 = not bound); the controller counts from 0.
template <size_t N>
void PutBindings(BlockWriter& w, size_t map_offset, size_t level_offset, const std::array<int16_t, N>& map,
                 const std::array<int16_t, N>& level) {
  for (size_t i = 0; i < N; ++i) {
    // Example: a stored 3 becomes controller input 2, and a stored 0 wraps to 0xFFFF.
    w.U16(map_offset, int(i), uint16_t(map[i] - 1));
    // Any non-zero level is written as 1.
    w.U16(level_offset, int(i), level[i] != 0 ? 1 : 0);
  }
}

// The list ends at the first entry without an input port.
void PutIoRelations(BlockWriter& w, size_t offset, const IoRelationSection& list) {
  // Each entry takes four bytes (in, inSt, out, outSt). Entries after the stop are left at 0 from
  // the zero fill.
  for (size_t i = 0; i < list.entry.size() && list.entry[i].in != 0; ++i) {
    const IoRelation& e = list.entry[i];
    w.U8(offset, 4 * i, e.in);
    w.U8(offset, 4 * i + 1, e.inSt);
    w.U8(offset, 4 * i + 2, e.out);
    w.U8(offset, 4 * i + 3, e.outSt);
  }
}

// Group count, then the outputs of each counted group up to its first empty place.
void PutOutputGroups(BlockWriter& w, size_t offset, const OutputGroupSection& groups) {
  // Clamped to 0..kOutputGroupCapacity: a negative count writes 0 groups, and a count above
  // capacity writes capacity groups.
  int count = groups.num < 0 ? 0 : groups.num > kOutputGroupCapacity ? kOutputGroupCapacity : groups.num;
  w.U32(offset, 0, uint32_t(count));
  for (size_t g = 0; g < size_t(count); ++g) {
    const auto& outs = groups.group[g].out;
    // Output bytes start four bytes after the count, with kOutputsPerGroup bytes reserved per
    // group.
    for (size_t i = 0; i < outs.size() && outs[i] != 0; ++i) w.U8(offset + 4, g * kOutputsPerGroup + i, outs[i]);
  }
}

uint16_t HomeFlags(const HomeAxis& h) {
  // Only the low two bits of homeSwitch are kept; for example, homeSwitch 2 gives 0x40.
  uint16_t flags = uint16_t((h.homeSwitch & 3) << kHomeSwitchShift);
  if (h.homeStopMode) flags |= kHomeStopModeBit;
  if (h.homeDir) flags |= kHomeDirBit;
  if (h.homeDec) flags |= kHomeDecBit;
  if (h.homeIndex) flags |= kHomeIndexBit;
  if (h.homeEdgeDir) flags |= kHomeEdgeDirBit;
  if (h.homeEdge) flags |= kHomeEdgeBit;
  return flags;
}

}  // namespace

int EncodeSystemBlock(const FactorySettings& fs, int axes, const SpecialProgramIds& special,
                      uint32_t build_time, std::vector<uint8_t>& block) {
  // Every pair among the first `axes` axes is compared. If two of them share an axisMap, 106 is
  // returned before `block` is touched.
  for (int k = 0; k < axes; ++k)
    for (int later = k + 1; later < axes; ++later)
      if (fs.usua.axis[size_t(k)].axisMap == fs.usua.axis[size_t(later)].axisMap) return 106;

  // The zero fill is what leaves unused axes, list entries and group places at 0.
  block.assign(kSystemBlockSize, 0);
  BlockWriter w(block);
  // Converts each axis's positions, speeds and accelerations using its distance and time factors.
  ScaleTable scale(fs);

  w.U32(kTag, 0, kSystemBlockTag);
  w.U32(kBlockSize, 0, uint32_t(kSystemBlockSize));
  w.U32(kBuildTime, 0, build_time);
  for (int i = 0; i < kTermPortCount; ++i) {
    w.U16(kSlaveAddr, i, uint16_t(fs.term.slaveAddr[size_t(i)]));
    w.U32(kBaudRates, i, uint32_t(BaudRateFromIndex(fs.term.slaveBaud[size_t(i)])));
  }
  w.U16(kMaster485, 0, uint16_t(fs.term.b485));

  PutBindings(w, kKeyMap, kKeyLevel, fs.keymap.keyMap, fs.keymap.keylat);
  PutBindings(w, kHandwheelMap, kHandwheelLevel, fs.keymap.hwMap, fs.keymap.hwLat);
  PutBindings(w, kJogMap, kJogLevel, fs.keymap.jogMap, fs.keymap.jogLat);
  // The three spare inputs are always written unbound.
  for (int i = 0; i < 3; ++i) w.U16(kSpareInputs, i, kNotBound);

  w.F64(kInterAccel, 0, fs.vel.interAccel);
  w.F64(kInterVel1, 0, fs.vel.interVel1);
  w.F64(kInterVel2, 0, fs.vel.interVel2);

  for (int k = 0; k < axes; ++k) {
    const size_t a = size_t(k);
    const UsuaAxis& usua = fs.usua.axis[a];
    const VelAxis& vel = fs.vel.axis[a];
    const HomeAxis& home = fs.home.axis[a];
    const CompenAxis& compen = fs.compen.axis[a];
    w.U16(kAxisMap, k, uint16_t(usua.axisMap));
    w.F64(kDistanceFactor, k, usua.distF);
    w.F64(kTimeFactor, k, usua.timeF);
    w.F64(kSpeedFactor, k, scale.Axis(k).kv);
    w.I32(kAxisAccel, k, scale.Accel(k, vel.accel));
    w.I32(kAxisVel1, k, scale.Speed(k, vel.axisvel1));
    w.I32(kAxisVel2, k, scale.Speed(k, vel.axisvel2));
    w.U16(kHomeAxis, k, uint16_t(home.homeAxis));
    w.U16(kHomeFlags, k, HomeFlags(home));
    // The width is masked to four bits and shifted up one bit, and the low bit carries errorClear;
    // for example, width 5 with errorClear set gives 11.
    w.U16(kHomeSrst, k, uint16_t((home.homeSrstWidth & 15) * 2 + (home.errorClear != 0 ? 1 : 0)));
    w.I32(kHomeOffset, k, scale.Pulses(k, home.homeOffset));
    w.I32(kHomeVelHigh, k, scale.Speed(k, vel.velhomeH));
    w.I32(kHomeVelLow, k, scale.Speed(k, vel.velhomeL));
    w.U16(kCompenEnable, k, uint16_t(compen.compenEna));
    w.I32(kCompenSize, k, scale.Pulses(k, compen.compenSize));
    w.I32(kCompenStartVel, k, scale.Speed(k, compen.fixStartVel));
    w.I32(kCompenEndVel, k, scale.Speed(k, compen.fixEndVel));
    w.I32(kCompenMaxVel, k, scale.Speed(k, compen.fixMaxVel));
    w.I32(kCompenAcc, k, scale.Speed(k, compen.fixAcc));
    w.I32(kCompenDec, k, scale.Speed(k, compen.fixDec));
    w.U16(kPosLimitStop, k, uint16_t(fs.aio.axis[a].plimstop));
    w.U16(kNegLimitStop, k, uint16_t(fs.aio.axis[a].nlimstop));
  }

  // Coordinate systems and work positions are sent for all 16 axes.
  for (int n = 0; n < kCoordSystemCount; ++n)
    for (int k = 0; k < kAxisCount; ++k)
      w.I32(kCoordSystems, n * kAxisCount + k, scale.Pulses(k, fs.coord.coord[size_t(n)].a[size_t(k)]));
  // Entry n occupies kAxisCount consecutive i32s; for example, with 16 axes, work position 2 of
  // axis 3 is index 35.
  for (int n = 0; n < kWorkPosCount; ++n)
    for (int k = 0; k < kAxisCount; ++k)
      w.I32(kWorkPositions, n * kAxisCount + k, scale.Pulses(k, fs.workpos.pos[size_t(n)].a[size_t(k)]));

  const OtherSection& other = fs.other;
  // Only the first two threads have start and loop flags.
  for (int t = 0; t < 2; ++t) {
    w.U16(kStartThreads, t, uint16_t(other.isStart[size_t(t)]));
    w.U16(kLoopThreads, t, uint16_t(other.isRunLoop[size_t(t)]));
  }
  // The flag reflects whether a power-on program name is set, not the ID in `special`.
  w.U16(kHasPowerProgram, 0, other.power.empty() ? 0 : 1);
  // Inverted: isPwNoSave 0 writes 1.
  w.I32(kKeepOverPowerOff, 0, other.isPwNoSave == 0 ? 1 : 0);
  for (int i = 0; i < 4; ++i) w.U32(kIrqPrograms, i, special.irq[size_t(i)]);
  w.U32(kPowerProgram, 0, special.power);
  w.U32(kEmstopProgram, 0, special.emstop);
  w.U32(kResetProgram, 0, special.reset);
  w.I32(kJogWhileRunning, 0, other.bRunCtrlJog);

  PutIoRelations(w, kInlock, fs.inlock);
  PutIoRelations(w, kIntrig, fs.intrig);
  PutOutputGroups(w, kOutlock, fs.outlock);
  PutOutputGroups(w, kOutsame, fs.outsame);

  // Each tool entry writes its length and radius into separate arrays and its X/Y offsets as an
  // interleaved pair.
  for (int n = 0; n < kRecoupCount; ++n) {
    const size_t i = size_t(n);
    w.F64(kRecoupLength, n, fs.recoup.recoupH[i]);
    w.F64(kRecoupRadius, n, fs.recoup.recoupR[i]);
    w.F64(kToolOffsets, 2 * n, fs.recoup.daoX[i]);
    w.F64(kToolOffsets, 2 * n + 1, fs.recoup.daoY[i]);
  }
  // Once the duplicate check has passed, the result is always 0.
  return 0;
}

}  // namespace zel
