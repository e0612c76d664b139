/*
 * Chooses the counts of the first model that is nonzero and listed in the catalogue, trying the
 * connected model before the chosen one. If neither qualifies, it returns the default
 * ControllerCounts.
 */
#include "settings/model_counts.h"

#include <algorithm>
#include <array>

#include "core/name_tables.h"
#include "settings/catalogues.h"
#include "settings/factory_settings.h"

namespace zel {
namespace {

// Example: Within(20, 16) gives 16 and Within(-3, 16) gives 0.
int Within(int count, size_t most) { return std::clamp(count, 0, int(most)); }

}  // namespace

ControllerCounts CountsOfModelInUse(uint32_t connected_model, uint32_t chosen_model, const ModelCatalogue& catalogue) {
  for (uint32_t code : std::array<uint32_t, 2>{connected_model, chosen_model}) {
    if (code == 0) continue;
    const ControllerModel* model = catalogue.Find(code);
    if (model == nullptr) continue;
    ControllerCounts counts;
    counts.model = code;
    counts.axes = Within(model->axes, kAxisCount);
    counts.inputs = Within(model->inputs, kInputNameEntries);
    counts.outputs = Within(model->outputs, kOutputNameEntries);
    // Analog and PWM counts have no upper cap; only negative values are raised to 0.
    counts.analogInputs = std::max(0, int(model->analogInputs));
    counts.analogOutputs = std::max(0, int(model->analogOutputs));
    counts.pwmOutputs = std::max(0, int(model->pwmOutputs));
    return counts;
  }
  // Neither model was usable, so the defaults are returned with model 0.
  return ControllerCounts{};
}

}  // namespace zel
