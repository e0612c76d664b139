#pragma once
// The controller's command set as one table: the request builder, the reply decoder and the
// simulator's dispatcher all read these rows. Every command function is one row.
#include <cstddef>
#include <cstdint>

namespace zel {

constexpr uint8_t kDirectionQuery = 0x00;    // reads data, no change on the controller
constexpr uint8_t kDirectionCommand = 0x80;  // changes something on the controller

enum class ReplyKind : uint8_t {
  kData,    // reply carries an item count and items (exchanged through ReadData)
  kResult,  // reply carries only a result code (exchanged through SendCommand)
  kBlocks,  // block transfer: block packets, then a finish packet
};

enum class Cmd : uint8_t {
  // Queries
  kReadAxisPositions,
  kReadAxisPulsePositions,
  kReadPulseCounters,
  kReadRunStatus,
  kReadAxisErrors,
  kReadInputs,
  kReadAxisStatus,
  kReadOutputs,
  kReadStartPrograms,
  kReadRegister,
  kReadVariable,
  kReadDeviceInfo,
  kReadSystemError,
  kReadHandwheel,
  kReadPieceCounts,
  kReadPieceTimes,
  kReadRunTimes,
  kReadJogSettings,
  kReadCoordinateSystem,
  kReadFeedRate,
  kReadVariableBlock,
  kReadAnalogInputs,
  kReadAnalogOutputs,
  kReadAnalogInputEnable,
  kReadSlaveRegister,
  kReadDebugLine,
  // Block transfers
  kTransferProgram,
  kTransferParameters,
  kTransferSystemConfig,
  kTransferDownloadPassword,
  // Commands
  kStartThread,
  kPause,
  kStopThread,
  kEmergencyStop,
  kReset,
  kReload,
  kSelectStartProgram,
  kWriteVariable,
  kJogContinuous,
  kJogStep,
  kJogMoveTo,
  kStartHoming,
  kSetAxisPosition,
  kWriteRegister,
  kClearCounters1,  // ClearCounters is three frames, sent in this order
  kClearCounters2,
  kClearCounters3,
  kSelectHandwheel,
  kSetOutput,
  kOutputHoldMode,
  kSelectCoordinateSystem,
  kSetFeedRate,
  kAnalogTestMode,
  kEnableAnalogOutput,
  kEnablePwm,
  kSetAnalogOutput,
  kSetPwm,
  kSetGantry,
  kSetBacklashTest,
  kCancelLinearCompensation,
  kWriteSlaveRegister,
  kDebugMode,
  kDebugRun,
  kCount
};

struct CommandRow {
  Cmd id;
  uint8_t code;
  const char* name;
  uint8_t direction;
  uint8_t length;      // packet length L; 0 for block transfers (n + 17 per block, 9 for the finish)
  uint8_t length_alt;  // a second allowed L (WriteRegister with an 8-byte value), else 0
  int16_t parameter;   // one-byte parameter of L = 7 queries that fix it (0 or 1), else -1
  uint8_t item_size;   // data replies: item size in bytes
  uint8_t max_items;   // data replies: maximum item count, 0 = none
  uint16_t wait;       // wait periods for the first reply byte (per block for transfers)
  ReplyKind reply;
};

constexpr uint16_t kFinishWaitPeriods = 4000;  // finish packet of a block transfer

const CommandRow& Command(Cmd id);
// All rows in table order (kCount of them).
const CommandRow* CommandRows();
size_t CommandRowCount();

// Controller side: the row a request selects by code, L and (for code 0x01) the parameter byte.
// nullptr when no row matches.
const CommandRow* FindCommand(uint8_t code, uint8_t length, int parameter);

}  // namespace zel
