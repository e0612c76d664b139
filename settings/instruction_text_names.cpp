/*
 * Answers the instruction texts' name queries from the factory settings, the follow-target lists
 * and the register catalogue, and gives the axis count from the model catalogue. Every lookup
 * returns an empty string when its index falls outside the list. The class keeps only references,
 * so the settings and catalogues passed to the constructor must outlive it. CatalogueModelCounts
 * turns a model catalogue into the lookup that fills axis, input and output counts.
 */
#include "settings/instruction_text_names.h"

namespace zel {

namespace {

// A negative or past-the-end index gives an empty name rather than reading out of bounds.
template <typename T>
std::string NameAt(const std::vector<T>& list, int index) {
  return index >= 0 && size_t(index) < list.size() ? list[size_t(index)].name : std::string();
}

// The same for fixed arrays, bounded by N.
template <typename T, size_t N>
std::string NameAt(const std::array<T, N>& list, int index) {
  return index >= 0 && size_t(index) < N ? list[size_t(index)].name : std::string();
}

}  // namespace

SettingsTextNames::SettingsTextNames(int32_t program_model, const NameTables& tables, const FactorySettings& factory,
                                     const ModelCatalogue& models, const RegisterCatalogue& registers,
                                     const FollowTargets& targets)
    : InstructionTextNames(tables),
      program_model_(program_model), factory_(factory), models_(models), registers_(registers), targets_(targets) {}

int SettingsTextNames::AxisCount() const {
  // A model of 0 or less gives 0 axes without asking the catalogue.
  return program_model_ > 0 ? models_.Axes(uint32_t(program_model_)) : 0;
}

std::string SettingsTextNames::AxisName(int axis) const {
  return axis >= 0 && axis < kAxisCount ? factory_.usua.axis[size_t(axis)].axisName : std::string();
}

std::string SettingsTextNames::PresetName(int number) const { return NameAt(factory_.workpos.pos, number); }

// Coordinate systems are numbered from 1 in the factory settings; the record counts from 0.
std::string SettingsTextNames::CoordinateSystemName(int number) const {
  // Example: number 0 reads coord[1]. Number 31 asks for coord[32], past the 32 entries, so it
  // gives an empty name.
  return number >= 0 ? NameAt(factory_.coord.coord, number + 1) : std::string();
}

std::string SettingsTextNames::AnalogInputTargetName(int index) const { return NameAt(targets_.analogInput, index); }
std::string SettingsTextNames::AnalogOutputTargetName(int index) const { return NameAt(targets_.analogOutput, index); }
std::string SettingsTextNames::PwmTargetName(int index) const { return NameAt(targets_.pwm, index); }

// The record counts catalogue entries from 1.
std::string SettingsTextNames::ParameterName(int entry) const {
  // Example: entry 1 looks up register 0.
  const RegisterInfo* info = registers_.Find(entry - 1);
  return info ? info->name : std::string();
}

ModelCountsLookup CatalogueModelCounts(const ModelCatalogue& models) {
  // The lambda holds `models` by reference, so the catalogue must outlive the returned lookup. For
  // a model of 0 or less, or one the catalogue does not list, it returns false and leaves `counts`
  // as it was.
  return [&models](int32_t model, ModelCounts& counts) {
    const ControllerModel* m = model > 0 ? models.Find(uint32_t(model)) : nullptr;
    if (!m) return false;
    counts = {m->axes, m->inputs, m->outputs};
    return true;
  };
}

}  // namespace zel
