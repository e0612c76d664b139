#pragma once
// The counts of the controller model in use, which the diagnosis pages, the port chooser and the
// instruction dialogs size their rows by: the connected model when the catalogue lists it, else the
// model chosen in the system settings, else a plain 4-axis controller with 32 inputs and 48 outputs.
#include <cstdint>

namespace zel {

class ModelCatalogue;

struct ControllerCounts {
  uint32_t model = 0;  // the model the counts come from; 0 for the defaults
  int axes = 4;
  int inputs = 32;
  int outputs = 48;
  int analogInputs = 0;
  int analogOutputs = 0;
  int pwmOutputs = 0;
};

// `connected_model` is 0 while no controller is connected; `chosen_model` is the system settings'
// devType (0 = none). Axis, input and output counts a damaged catalogue gives beyond what the suite
// addresses (16 axes, 32 inputs, 48 outputs) are cut to that; negative counts are 0.
ControllerCounts CountsOfModelInUse(uint32_t connected_model, uint32_t chosen_model, const ModelCatalogue& catalogue);

}  // namespace zel
