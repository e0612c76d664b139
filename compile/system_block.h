#pragma once
// The system block "<inst>/tmp/_tmp_.cfgs": the fixed 9872-byte image of everything else the
// controller keeps from the factory settings (axis mapping, key bindings, scaling, homing, backlash
// compensation, coordinate systems, work positions, special programs, interlocks).
#include <cstdint>
#include <vector>

#include "compile/special_programs.h"

namespace zel {

struct FactorySettings;

constexpr size_t kSystemBlockSize = 9872;
constexpr uint32_t kSystemBlockTag = 0x01804016;

// Offsets of the fields in the block.
namespace system_block_offset {
constexpr size_t kTag = 0x0000;
constexpr size_t kBlockSize = 0x0004;
constexpr size_t kBuildTime = 0x0008;
constexpr size_t kSlaveAddr = 0x000C;       // u16 x3
constexpr size_t kMaster485 = 0x0012;
constexpr size_t kBaudRates = 0x0014;       // u32 x3
constexpr size_t kAxisMap = 0x0020;         // u16[16]
constexpr size_t kKeyMap = 0x0040;          // u16[28]
constexpr size_t kKeyLevel = 0x0078;        // u16[28]
constexpr size_t kHandwheelMap = 0x00B0;    // u16[20]
constexpr size_t kHandwheelLevel = 0x00D8;  // u16[20]
constexpr size_t kSpareInputs = 0x0100;     // u16 x3, never bound
constexpr size_t kDistanceFactor = 0x0110;  // f64[16]
constexpr size_t kTimeFactor = 0x0190;      // f64[16]
constexpr size_t kSpeedFactor = 0x0210;     // f64[16]
constexpr size_t kInterAccel = 0x0290;
constexpr size_t kInterVel1 = 0x0298;
constexpr size_t kInterVel2 = 0x02A0;
constexpr size_t kAxisAccel = 0x02A8;       // i32[16]
constexpr size_t kAxisVel1 = 0x02E8;
constexpr size_t kAxisVel2 = 0x0328;
constexpr size_t kStartThreads = 0x0368;    // u16 x2
constexpr size_t kLoopThreads = 0x036C;     // u16 x2
constexpr size_t kHasPowerProgram = 0x0370;
constexpr size_t kKeepOverPowerOff = 0x0374;
constexpr size_t kIrqPrograms = 0x0378;     // i32[4]
constexpr size_t kPowerProgram = 0x0388;
constexpr size_t kEmstopProgram = 0x038C;
constexpr size_t kResetProgram = 0x0390;
constexpr size_t kInlock = 0x03A0;          // 48 x 4 bytes
constexpr size_t kIntrig = 0x0460;
constexpr size_t kOutlock = 0x0520;         // u32 count + 24 x 48 bytes
constexpr size_t kOutsame = 0x09A4;
constexpr size_t kCoordSystems = 0x0E28;    // i32[32][16]
constexpr size_t kHomeAxis = 0x1628;        // u16[16]
constexpr size_t kHomeFlags = 0x1648;
constexpr size_t kHomeSrst = 0x1668;
constexpr size_t kHomeOffset = 0x1688;      // i32[16]
constexpr size_t kHomeVelHigh = 0x16C8;
constexpr size_t kHomeVelLow = 0x1708;
constexpr size_t kWorkPositions = 0x1748;   // i32[32][16]
constexpr size_t kCompenEnable = 0x1F48;    // u16[16]
constexpr size_t kCompenSize = 0x1F68;      // i32[16]
constexpr size_t kCompenStartVel = 0x1FA8;
constexpr size_t kCompenEndVel = 0x1FE8;
constexpr size_t kCompenMaxVel = 0x2028;
constexpr size_t kCompenAcc = 0x2068;
constexpr size_t kCompenDec = 0x20A8;
constexpr size_t kRecoupLength = 0x21C8;    // f64[32]
constexpr size_t kRecoupRadius = 0x22C8;    // f64[32]
constexpr size_t kToolOffsets = 0x23C8;     // {f64 x, f64 y}[32]
constexpr size_t kPosLimitStop = 0x25C8;    // u16[16]
constexpr size_t kNegLimitStop = 0x25E8;
constexpr size_t kJogMap = 0x2608;          // u16[32]
constexpr size_t kJogLevel = 0x2648;
constexpr size_t kJogWhileRunning = 0x2688;
}  // namespace system_block_offset

// Fills the block for the first `axes` axes (1..16). Fails with 106 when two of those axes drive the
// same controller axis; 0 otherwise.
int EncodeSystemBlock(const FactorySettings& settings, int axes, const SpecialProgramIds& special,
                      uint32_t build_time, std::vector<uint8_t>& block);

}  // namespace zel
