#pragma once
// The parameter block "<inst>/tmp/_tmp_.cfgp": the register writes that set up each axis's drive
// interface, limits and speeds before the programs run. 3 + 19 * A + 6 items of 8 bytes
// {u8 axis, u8 width, u16 register address, i32 value}, A the axis count of the target model.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace zel {

struct FactorySettings;

constexpr size_t kParameterItemSize = 8;

// Axis count the configuration blocks are built for: the catalogue's count of `model`, 4 when the
// catalogue gives none, never more than the 16 axes the settings hold.
int ConfigAxisCount(uint32_t model);

// The items for `axes` axes (1..16), in the controller's order.
std::vector<uint8_t> EncodeParameterItems(const FactorySettings& settings, int axes);

// Encodes the global factory settings for `target_model` and writes the file (creating "tmp" when
// missing). When the file cannot be written, no parameter file is left (an older one is removed so
// that a package is never made from it); the result says which happened, callers may ignore it.
bool WriteParameterBlock(uint32_t target_model);

}  // namespace zel
