#pragma once
// The four exchange procedures over a frame transport, the result texts and the link-health
// counters. Each attempt is one WriteFrame/ReadReply pair; retries are separate pairs.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "link/frame.h"
#include "link/transport.h"

namespace zel {

// How exchanges run on the line. The editor's defaults; the downloader brings other values.
struct ExchangeOptions {
  size_t block_size = kBlockDataSize;
  int block_wait = 200;                  // wait periods per block attempt
  int finish_wait = kFinishWaitPeriods;  // wait periods per finish attempt
  int finish_pause_ms = 1000;            // before asking again after busy or silence
  bool check_echo = true;                // reply byte 4 must echo the request's code
  // Blocks and finishes whose attempts all went unanswered set the time-out text; when false the
  // text stays as the last reply left it.
  bool text_on_silence = true;
};

// The line every exchange uses (the process's serial port unless replaced) and its options.
FrameTransport& ExchangeTransport();
void SetExchangeTransport(FrameTransport* transport);  // nullptr: back to the serial port
ExchangeOptions CurrentExchangeOptions();
void SetExchangeOptions(const ExchangeOptions& options);

// Device id of the connection: first byte of every frame (1..247).
uint8_t DeviceId();
void SetDeviceId(uint8_t id);

// Stores the text of `code` as the last-result text and returns the code normalised: 7 keeps the
// previous text, unknown codes empty it and give 6.
int ResultText(int code);
std::string LastResultText();
void SetLastResultText(const std::string& text);

// Link-health counters: consecutive and total failed exchanges.
int ConsecutiveFailures();
int TotalFailures();
void ResetLinkCounters();
void ResetConsecutiveFailures();
// The counting rule of command functions: 255 resets the consecutive count and gives true; 240 is
// not counted; any other code adds one to both counters. False for every code but 255.
bool CountResult(int code);

// Exchanges. `frame` is a complete request frame.
int SendCommand(const std::vector<uint8_t>& frame, int wait_periods);
// Delivers count × item_size bytes from reply offset 10 into `dest`, never more than
// `dest_capacity` bytes; `count` (may be null) receives the item count.
int ReadData(const std::vector<uint8_t>& frame, void* dest, size_t dest_capacity, size_t item_size,
             int wait_periods, int* count, int max_items);
bool SendBlocks(const uint8_t* data, size_t size, uint8_t transfer_code, const uint8_t header[kBlockHeaderSize]);
bool FinishTransfer(uint8_t transfer_code, bool keep);

}  // namespace zel
