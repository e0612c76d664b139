#pragma once
// The four exchange procedures on a link session. Each attempt is one exchange (a request and its
// reply under the session's exchange guard); retries are separate exchanges.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "link/frame.h"
#include "link/link_session.h"

namespace zel {

// `frame` is a complete request frame.
int SendCommand(LinkSession& session, const std::vector<uint8_t>& frame, int wait_periods);
// Delivers count × item_size bytes from reply offset 10 into `dest`, never more than
// `dest_capacity` bytes; `count` (may be null) receives the item count.
int ReadData(LinkSession& session, const std::vector<uint8_t>& frame, void* dest, size_t dest_capacity,
             size_t item_size, int wait_periods, int* count, int max_items);

// What a block transfer reports and obeys between blocks.
struct TransferControl {
  // Set from any thread: the transfer stops before its next block (the part is then not finished,
  // so the controller keeps what it had).
  const std::atomic<bool>* cancel = nullptr;
  // Called after each acknowledged block with the count of blocks acknowledged in this transfer.
  std::function<void(size_t acknowledged, size_t blocks)> block_done;
};

// True when the cancel flag of `control` is set.
inline bool TransferCancelled(const TransferControl& control) { return control.cancel && control.cancel->load(); }

bool SendBlocks(LinkSession& session, const uint8_t* data, size_t size, uint8_t transfer_code,
                const uint8_t header[kBlockHeaderSize], const TransferControl& control = {});
// Asks the controller to finish the transfer until it answers, within the session's finish bounds.
bool FinishTransfer(LinkSession& session, uint8_t transfer_code, bool keep);

}  // namespace zel
