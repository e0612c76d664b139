#pragma once
// The parameter block of "<inst>/tmp/_tmp_.cfgp": the register writes that set up each axis's drive
// interface, limits and speeds before the programs run. 3 + 19 * A + 6 items of 8 bytes
// {u8 axis, u8 width, u16 register address, i32 value}, A the axis count of the target model.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace zel {

struct FactorySettings;
class ModelCatalogue;

constexpr size_t kParameterItemSize = 8;

// Axis count the configuration blocks are built for: the catalogue's count of `model`, 4 when the
// catalogue gives none, never more than the 16 axes the settings hold.
int ConfigAxisCount(const ModelCatalogue& models, uint32_t model);

// The items for `axes` axes (1..16), in the controller's order.
std::vector<uint8_t> EncodeParameterItems(const FactorySettings& settings, int axes);

}  // namespace zel
