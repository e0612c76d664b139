/*
 * Holds the controller's command set as one constant array of rows, one per Cmd, plus lookups over
 * it. Command() indexes the array directly by the enum value, so two compile-time checks guard
 * that indexing: the row count must equal Cmd::kCount, and each row's id must equal its position.
 * FindCommand goes the other way for the controller side, scanning rows by wire code, packet
 * length and, for code 0x01 only, the parameter byte, and returning the first match in table
 * order. Changing a payload size in the request builder means changing the row's L here as well.
 */
#include "link/command_table.h"

namespace zel {

namespace {

// One-letter aliases keep each row on one line: Q and C are the direction byte, D, R and B the
// reply kind.
constexpr uint8_t Q = kDirectionQuery;
constexpr uint8_t C = kDirectionCommand;
constexpr ReplyKind D = ReplyKind::kData;
constexpr ReplyKind R = ReplyKind::kResult;
constexpr ReplyKind B = ReplyKind::kBlocks;

// id, code, name, direction, L, alternative L, parameter, item size, max items, wait, reply
constexpr CommandRow kRows[] = {
    {Cmd::kReadAxisPositions, 0x01, "ReadAxisPositions", Q, 7, 0, 1, 8, 0, 1, D},
    {Cmd::kReadAxisPulsePositions, 0x01, "ReadAxisPulsePositions", Q, 7, 0, 0, 4, 0, 1, D},
    {Cmd::kReadPulseCounters, 0x03, "ReadPulseCounters", Q, 7, 0, 0, 4, 0, 1, D},
    {Cmd::kReadRunStatus, 0x06, "ReadRunStatus", Q, 7, 0, 1, 1, 0, 10, D},
    {Cmd::kReadAxisErrors, 0x07, "ReadAxisErrors", Q, 7, 0, 1, 2, 0, 1, D},
    {Cmd::kReadInputs, 0x08, "ReadInputs", Q, 7, 0, 1, 2, 2, 1, D},
    {Cmd::kReadAxisStatus, 0x09, "ReadAxisStatus", Q, 7, 0, 1, 2, 0, 1, D},
    {Cmd::kReadOutputs, 0x0A, "ReadOutputs", Q, 7, 0, 1, 2, 3, 1, D},
    {Cmd::kReadStartPrograms, 0x0B, "ReadStartPrograms", Q, 7, 0, 1, 4, 2, 1, D},
    {Cmd::kReadRegister, 0x0C, "ReadRegister", Q, 10, 0, -1, 2, 0, 2, D},
    {Cmd::kReadVariable, 0x0D, "ReadVariable", Q, 8, 0, -1, 4, 1, 1, D},
    {Cmd::kReadDeviceInfo, 0x0E, "ReadDeviceInfo", Q, 7, 0, 1, 4, 3, 1, D},
    {Cmd::kReadSystemError, 0x0F, "ReadSystemError", Q, 7, 0, 1, 4, 1, 1, D},
    {Cmd::kReadHandwheel, 0x10, "ReadHandwheel", Q, 7, 0, 1, 4, 0, 1, D},
    {Cmd::kReadPieceCounts, 0x11, "ReadPieceCounts", Q, 7, 0, 1, 4, 2, 1, D},
    {Cmd::kReadPieceTimes, 0x12, "ReadPieceTimes", Q, 7, 0, 1, 4, 2, 1, D},
    {Cmd::kReadRunTimes, 0x13, "ReadRunTimes", Q, 7, 0, 1, 4, 2, 1, D},
    {Cmd::kReadJogSettings, 0x14, "ReadJogSettings", Q, 7, 0, 1, 4, 4, 1, D},
    {Cmd::kReadCoordinateSystem, 0x17, "ReadCoordinateSystem", Q, 7, 0, 1, 4, 1, 1, D},
    {Cmd::kReadFeedRate, 0x18, "ReadFeedRate", Q, 7, 0, 1, 4, 1, 1, D},
    {Cmd::kReadVariableBlock, 0x19, "ReadVariableBlock", Q, 7, 0, -1, 4, 32, 5, D},
    {Cmd::kReadAnalogInputs, 0x1A, "ReadAnalogInputs", Q, 7, 0, 1, 2, 0, 1, D},
    {Cmd::kReadAnalogOutputs, 0x1B, "ReadAnalogOutputs", Q, 7, 0, 1, 2, 0, 1, D},
    {Cmd::kReadAnalogInputEnable, 0x1C, "ReadAnalogInputEnable", Q, 7, 0, 1, 2, 0, 1, D},
    {Cmd::kReadSlaveRegister, 0x1E, "ReadSlaveRegister", Q, 14, 0, -1, 4, 0, 100, D},
    {Cmd::kReadDebugLine, 0xF8, "ReadDebugLine", Q, 7, 0, 1, 4, 1, 1, D},

    {Cmd::kTransferProgram, 0x81, "TransferProgram", C, 0, 0, -1, 0, 0, 200, B},
    {Cmd::kTransferParameters, 0x82, "TransferParameters", C, 0, 0, -1, 0, 0, 200, B},
    {Cmd::kTransferSystemConfig, 0x83, "TransferSystemConfig", C, 0, 0, -1, 0, 0, 200, B},
    {Cmd::kTransferDownloadPassword, 0x86, "TransferDownloadPassword", C, 0, 0, -1, 0, 0, 200, B},

    {Cmd::kStartThread, 0x91, "StartThread", C, 14, 0, -1, 0, 0, 1, R},
    {Cmd::kPause, 0x92, "Pause", C, 7, 0, -1, 0, 0, 1, R},
    {Cmd::kStopThread, 0x93, "StopThread", C, 14, 0, -1, 0, 0, 1, R},
    {Cmd::kEmergencyStop, 0x94, "EmergencyStop", C, 7, 0, -1, 0, 0, 100, R},
    {Cmd::kReset, 0x95, "Reset", C, 7, 0, -1, 0, 0, 1, R},
    {Cmd::kReload, 0x96, "Reload", C, 7, 0, -1, 0, 0, 2000, R},
    {Cmd::kSelectStartProgram, 0x97, "SelectStartProgram", C, 14, 0, -1, 0, 0, 1, R},
    {Cmd::kWriteVariable, 0x98, "WriteVariable", C, 12, 0, -1, 0, 0, 1, R},
    {Cmd::kJogContinuous, 0x99, "JogContinuous", C, 12, 0, -1, 0, 0, 1, R},
    {Cmd::kJogStep, 0x9B, "JogStep", C, 16, 0, -1, 0, 0, 1, R},
    {Cmd::kJogMoveTo, 0x9C, "JogMoveTo", C, 15, 0, -1, 0, 0, 1, R},
    {Cmd::kStartHoming, 0x9E, "StartHoming", C, 10, 0, -1, 0, 0, 1, R},
    {Cmd::kSetAxisPosition, 0x9F, "SetAxisPosition", C, 14, 0, -1, 0, 0, 1, R},
    {Cmd::kWriteRegister, 0xA0, "WriteRegister", C, 14, 18, -1, 0, 0, 1, R},
    {Cmd::kClearCounters1, 0xA1, "ClearCounters", C, 14, 0, -1, 0, 0, 1, R},
    {Cmd::kClearCounters2, 0xA3, "ClearCounters", C, 14, 0, -1, 0, 0, 1, R},
    {Cmd::kClearCounters3, 0xA2, "ClearCounters", C, 14, 0, -1, 0, 0, 1, R},
    {Cmd::kSelectHandwheel, 0xA4, "SelectHandwheel", C, 14, 0, -1, 0, 0, 1, R},
    {Cmd::kSetOutput, 0xA5, "SetOutput", C, 10, 0, -1, 0, 0, 1, R},
    {Cmd::kOutputHoldMode, 0xA6, "OutputHoldMode", C, 6, 0, -1, 0, 0, 1000, R},
    {Cmd::kSelectCoordinateSystem, 0xA7, "SelectCoordinateSystem", C, 10, 0, -1, 0, 0, 1, R},
    {Cmd::kSetFeedRate, 0xA8, "SetFeedRate", C, 10, 0, -1, 0, 0, 1, R},
    {Cmd::kAnalogTestMode, 0xA9, "AnalogTestMode", C, 11, 0, -1, 0, 0, 1, R},
    {Cmd::kEnableAnalogOutput, 0xAA, "EnableAnalogOutput", C, 11, 0, -1, 0, 0, 1, R},
    {Cmd::kEnablePwm, 0xAB, "EnablePwm", C, 13, 0, -1, 0, 0, 1, R},
    {Cmd::kSetAnalogOutput, 0xAC, "SetAnalogOutput", C, 11, 0, -1, 0, 0, 1, R},
    {Cmd::kSetPwm, 0xAD, "SetPwm", C, 15, 0, -1, 0, 0, 1, R},
    {Cmd::kSetGantry, 0xAE, "SetGantry", C, 20, 0, -1, 0, 0, 1, R},
    {Cmd::kSetBacklashTest, 0xAF, "SetBacklashTest", C, 34, 0, -1, 0, 0, 1, R},
    {Cmd::kCancelLinearCompensation, 0xB0, "CancelLinearCompensation", C, 50, 0, -1, 0, 0, 1, R},
    // Direction 0x80, but its reply is a data reply whose first item is the slave's status.
    {Cmd::kWriteSlaveRegister, 0xB2, "WriteSlaveRegister", C, 18, 0, -1, 4, 0, 100, D},
    {Cmd::kDebugMode, 0xF6, "DebugMode", C, 7, 0, -1, 0, 0, 1000, R},
    {Cmd::kDebugRun, 0xF7, "DebugRun", C, 18, 0, -1, 0, 0, 1, R},
};

// A Cmd added without a row, or a row without a Cmd, stops the build here.
constexpr size_t kRowCount = sizeof(kRows) / sizeof(kRows[0]);
static_assert(kRowCount == size_t(Cmd::kCount), "one row per command");

// Evaluated at compile time. Rows are ordered by enum, not by wire code: kClearCounters2 carries
// 0xA3 and kClearCounters3 carries 0xA2. A row moved out of enum order would make Command(id)
// silently return another command's row, so the build fails instead.
constexpr bool RowsInEnumOrder() {
  for (size_t i = 0; i < kRowCount; ++i)
    if (size_t(kRows[i].id) != i) return false;
  return true;
}
static_assert(RowsInEnumOrder(), "rows are indexed by Cmd");

}  // namespace

// No bounds check: id must be below Cmd::kCount, because kCount itself would index one past the
// end.
const CommandRow& Command(Cmd id) { return kRows[size_t(id)]; }
const CommandRow* CommandRows() { return kRows; }
size_t CommandRowCount() { return kRowCount; }

// Linear scan that returns the first row passing all checks. Worked cases: code 0x01, L 7,
// parameter 1 gives ReadAxisPositions, while parameter 0 gives ReadAxisPulsePositions. Code 0xA0
// matches WriteRegister with L 14 or 18, and with L 16 nothing matches. For every code other than
// 0x01 the parameter argument is ignored.
const CommandRow* FindCommand(uint8_t code, uint8_t length, int parameter) {
  for (const CommandRow& row : kRows) {
    if (row.code != code) continue;
    // Block-transfer rows store L 0 because their packet length varies per block, so they match on
    // code alone. Other rows need L to equal length, or length_alt when that is non-zero.
    if (row.reply != ReplyKind::kBlocks && length != row.length && (row.length_alt == 0 || length != row.length_alt))
      continue;
    // Code 0x01 carries two queries told apart by the parameter byte.
    if (row.code == 0x01 && row.parameter != parameter) continue;
    return &row;
  }
  // Reached for an unknown code, a length that fits no row, or a 0x01 request whose parameter is
  // neither 0 nor 1.
  return nullptr;
}

}  // namespace zel
