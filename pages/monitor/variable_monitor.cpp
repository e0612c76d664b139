/*
 * Reads, shows and validates the controller's 1024 global variables. ReadVariablePhase fetches one
 * phase of eight 32-variable blocks, and NextPhase cycles the phase counter through 0..3. Apply
 * formats each received block into per-id value texts and reports the ids whose text changed.
 * PressSet checks the id and value fields before a write.
 */
#include "pages/monitor/variable_monitor.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/checked_value.h"
#include "core/controller_rules.h"
#include "link/commands.h"
#include "pages/monitor/monitor_texts.h"
#include "settings/system_settings.h"
#include "platform/translation.h"

namespace zel {
namespace {

std::string ValueOfBits(int id, uint32_t bits) {
  char text[64];
  // Whether the raw 32 bits are shown as a signed integer or as a float depends on the id.
  if (!IsFloatVariable(id)) {
    std::snprintf(text, sizeof text, "%d", int32_t(bits));
  } else {
    float value;
    // The bits are reinterpreted, not converted: 0x3F800000 shows as 1.000.
    std::memcpy(&value, &bits, sizeof value);
    std::snprintf(text, sizeof text, "%0.03lf", double(value));
  }
  return text;
}

// A whole decimal number or nothing.
bool ParseNumber(const std::string& text, double& value) {
  if (text.empty()) return false;
  char* end = nullptr;
  value = std::strtod(text.c_str(), &end);
  // Any trailing character, such as "12a" or "12 ", rejects the text.
  return end != nullptr && *end == '\0';
}

}  // namespace

void ReadVariablePhase(LinkSession& s, int phase, VariablePhaseResult& r) {
  r.phase = phase;
  for (int b = 0; b < kBlocksPerPhase; ++b) {
    std::vector<uint32_t> values;
    // A failed block stays nullopt, so Apply leaves its 32 values as they were shown.
    if (ReadVariableBlock(s, uint8_t(phase * kBlocksPerPhase + b), values)) r.blocks[size_t(b)] = std::move(values);
  }
}

VariableMonitor::VariableMonitor(const SystemSettings& settings) : settings_(settings), values_(kVariableCount) {}

std::string VariableMonitor::IdText(int id) const {
  const std::string alias = VariableAlias(settings_, id);
  return alias.empty() ? std::to_string(id) + ":" : std::to_string(id) + "(" + alias + "):";
}

void VariableMonitor::Shown() {
  for (std::string& v : values_) v.clear();
  phase_ = 0;
}

int VariableMonitor::NextPhase() {
  const int phase = phase_;
  // The counter wraps, so phases are read in the order 0, 1, 2, 3, 0, and so on.
  phase_ = (phase_ + 1) % kVariablePhases;
  return phase;
}

std::vector<int> VariableMonitor::Apply(const VariablePhaseResult& r) {
  std::vector<int> changed;
  for (int b = 0; b < kBlocksPerPhase; ++b) {
    const auto& block = r.blocks[size_t(b)];
    if (!block) continue;
    // Block numbering is global: phase 1, block 2 starts at id (8 + 2) × 32 = 320.
    const int first = (r.phase * kBlocksPerPhase + b) * kVariablesPerBlock;
    for (int i = 0; i < kVariablesPerBlock && size_t(i) < block->size(); ++i) {
      const int id = first + i;
      // Guards the value table if a block would run past the last variable.
      if (id >= kVariableCount) break;
      std::string text = ValueOfBits(id, (*block)[size_t(i)]);
      if (values_[size_t(id)] == text) continue;
      values_[size_t(id)] = std::move(text);
      changed.push_back(id);
    }
  }
  return changed;
}

bool VariableMonitor::PressSet(const std::string& id_field, const std::string& value_field, uint16_t& id, double& value,
                               std::string& refusal) const {
  double number = 0;
  // Rejects empty, negative, above-1023 and fractional ids: "12.5", "-1" and "" are all refused,
  // while "12" gives id 12.
  if (!ParseNumber(id_field, number) || number < 0 || number > kHighestId || number != double(long(number))) {
    refusal = monitor_text::kInvalidVariable;
    return false;
  }
  // The value is written as the variable holds it: a fraction or garbage would reach the controller
  // cut or as 0.
  const ValueRange range = VariableValueRange(int(number));
  if (CheckValueText(value_field, range, value) != ValueCheck::kOk) {
    // The refusal names the variable and the allowed range for that id.
    refusal = ValueRefusal(TrArgs("变量%1的值", {std::to_string(long(number))}), range);
    return false;
  }
  id = uint16_t(number);
  return true;
}

}  // namespace zel
