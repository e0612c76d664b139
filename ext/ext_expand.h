#pragma once
// Expansion of an extension line for the build: each 244-byte info record of the line's extension data
// becomes one built-in instruction record by its kind, and the records are written as a temporary
// program "__Temp__ExtF__<PID>_<n>__" that the line then calls. The temporary programs are deleted when the
// build ends.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "compile/encoder.h"
#include "core/instruction_record.h"
#include "core/program_file.h"
#include "settings/factory_settings.h"

namespace zel {

inline constexpr int kInfoKindCount = 17;  // kinds 0..16
inline constexpr char kTemporaryProgramPrefix[] = "__Temp__ExtF__";

// Pulses per displacement unit of each axis, for the arc geometry.
using DistanceFactors = std::array<double, kAxisCountMax>;

// Converts one info record into a zeroed built-in record of the kind's type. False for a kind outside
// 0..16, an arc whose axes are not 0..15 or whose factors are 0, or arc geometry that has no answer
// (three points on one line, a radius below half the chord, no turn).
bool ConvertInfoRecord(const uint8_t* info, const DistanceFactors& factors, InstructionRecord& out);

// A name of this process's own (its PID and a process-wide counter, one step per name tried) whose
// program file "<install_folder>\save\" + name + ".ilc" did not exist and is now created empty, so
// that builds running side by side, in this process or others, never share an expansion.
std::string NextTemporaryProgramName(const std::string& install_folder);
// Whether a program name is one the expansion makes.
bool IsTemporaryProgramName(const std::string& name);

// Expands `data` (nullptr: the line never received extension data, kNotFound) into a temporary program
// for `model`. kParseError when an info record cannot be converted (nothing is written), kUnsupported
// when the program file cannot be written.
ExtensionStatus ExpandExtensionData(const std::string& install_folder, const ExtensionData* data,
                                    const DistanceFactors& factors, int32_t model, std::string& temp_program);

// A build's expander: extension data from the program's attachment chunks, the factors of the build's
// factory settings, temporary programs in the installation's "\save" folder.
class SavedProgramExpander : public ExtensionExpander {
 public:
  SavedProgramExpander(std::string install_folder, const DistanceFactors& factors)
      : install_folder_(std::move(install_folder)), factors_(factors) {}
  ExtensionStatus Expand(const ProgramData& program, size_t line, int32_t target_model,
                         std::string& temp_program) override;
  void DeleteTemporary(const std::string& temp_program) override;

 private:
  std::string install_folder_;
  DistanceFactors factors_;
};

// The distance factors of factory settings.
DistanceFactors DistanceFactorsOf(const FactorySettings& fs);

}  // namespace zel
