#pragma once
// The names the instruction texts take from the settings images and catalogues: axis names, preset
// and coordinate-system names of the factory settings, follow-target and register names of the
// catalogues, and the axis count of the program's controller model. Also the device-catalogue lookup
// the program-model compatibility check needs.
#include <cstdint>

#include "core/instruction_text.h"
#include "core/program_file.h"
#include "settings/catalogues.h"
#include "settings/factory_settings.h"

namespace zel {

class SettingsTextNames : public InstructionTextNames {
 public:
  // Names for a program of the given controller model.
  SettingsTextNames(int32_t program_model, const NameTables& tables, const FactorySettings& factory,
                    const ModelCatalogue& models, const RegisterCatalogue& registers, const FollowTargets& targets);

  int AxisCount() const override;
  std::string AxisName(int axis) const override;
  std::string PresetName(int number) const override;
  std::string CoordinateSystemName(int number) const override;
  std::string AnalogInputTargetName(int index) const override;
  std::string AnalogOutputTargetName(int index) const override;
  std::string PwmTargetName(int index) const override;
  std::string ParameterName(int entry) const override;

 private:
  int32_t program_model_;
  const FactorySettings& factory_;
  const ModelCatalogue& models_;
  const RegisterCatalogue& registers_;
  const FollowTargets& targets_;
};

// Counts of a model from a device catalogue, for CheckModelCompatibility.
ModelCountsLookup CatalogueModelCounts(const ModelCatalogue& models);

}  // namespace zel
