/*
 * Encodes the parameter part as 8-byte register writes. Each row of the three tables gives a
 * width, a controller register and a function that computes the value from the factory settings
 * and their scale table. EncodeParameterItems writes the leading rows with axis 0, the axis rows
 * once per axis, and the trailing rows with axis 0. For 4 axes that is 3 + 76 + 6 = 85 items, or
 * 680 bytes.
 */
#include "compile/parameter_block.h"

#include "compile/encoder_scaling.h"
#include "platform/bytes.h"
#include "settings/catalogues.h"
#include "settings/factory_settings.h"

namespace zel {

namespace {

// Bundles the settings with the scale table built from them, so every value function sees both.
struct ItemSource {
  const FactorySettings& settings;
  const ScaleTable& scale;
};

using ItemValue = int32_t (*)(const ItemSource& s, int axis);

struct ItemRow {
  uint8_t width;     // 1: one 16-bit register, 2: a 32-bit value
  uint16_t address;  // controller register
  ItemValue value;
};

constexpr int32_t kAll = -1;  // clear / enable registers take all bits set

int32_t Constant0(const ItemSource&, int) { return 0; }
int32_t ConstantAll(const ItemSource&, int) { return kAll; }
int32_t NoLimit(const ItemSource&, int) { return 0x7FFFFFFF; }
int32_t StopFilter(const ItemSource&, int) { return 0xFFF0; }
// The interpolation acceleration is scaled with axis 0's factors, whatever axis the row is written
// for.
int32_t InterpolationAccel(const ItemSource& s, int) { return s.scale.Accel(0, s.settings.vel.interAccel); }

// Global items before the axes: clearqor, stopin, emstop.
const ItemRow kLeadingItems[] = {
    {1, 494, ConstantAll},
    {1, 563, Constant0},
    {1, 500, Constant0},
};

// Per axis, in this order.
const ItemRow kAxisItems[] = {
    {1, 157, ConstantAll},  // clear
    {1, 205, ConstantAll},  // pathabs
    {1, 619,                // steptime: microseconds to controller ticks of 15.26 ns
     [](const ItemSource& s, int k) { return TruncToI32(s.settings.motor.axis[k].steptime * 1000 / 15.26); }},
    {1, 615, [](const ItemSource& s, int k) { return int32_t(int16_t(s.settings.motor.axis[k].stepmod)); }},
    {2, 160, NoLimit},  // accellim
    {2, 158, NoLimit},  // vellim
    {2, 18, [](const ItemSource& s, int k) { return s.scale.Accel(k, s.settings.vel.axis[k].accel); }},
    {2, 20, [](const ItemSource& s, int k) { return s.scale.Accel(k, s.settings.vel.axis[k].decel); }},
    {2, 16, [](const ItemSource& s, int k) { return s.scale.Speed(k, s.settings.vel.axis[k].axisvel1); }},
    {1, 680, [](const ItemSource& s, int k) { return int32_t(uint16_t(s.settings.aio.axis[k].aioctr)); }},
    {1, 539, [](const ItemSource& s, int k) { return int32_t(uint16_t(s.settings.motor.axis[k].encpctr)); }},
    {2, 139, [](const ItemSource& s, int k) { return s.scale.Pulses(k, s.settings.aio.axis[k].plim); }},
    {2, 141, [](const ItemSource& s, int k) { return s.scale.Pulses(k, s.settings.aio.axis[k].nlim); }},
    {1, 132, [](const ItemSource& s, int k) { return int32_t(int16_t(s.settings.usua.axis[k].smooth)); }},
    {1, 138, Constant0},    // exitfilt
    {1, 136, StopFilter},   // stopfilt
    {1, 130, Constant0},    // error
    {1, 550, ConstantAll},  // ena
    {1, 128, ConstantAll},  // run
};

// Global items after the axes: clrPFIFO1, clrPFIFO2, pathacc1, pathacc2, startpath1, startpath2.
const ItemRow kTrailingItems[] = {
    {1, 565, ConstantAll},
    {1, 685, ConstantAll},
    {2, 366, InterpolationAccel},
    {2, 419, InterpolationAccel},
    {1, 352, ConstantAll},
    {1, 405, ConstantAll},
};

// N is deduced from the array, so each table is walked whole. Every row becomes one item: axis
// byte, width byte, 16-bit address, 32-bit value.
template <size_t N>
void PutItems(ByteWriter& out, const ItemRow (&rows)[N], const ItemSource& source, int axis) {
  for (const ItemRow& row : rows) {
    out.U8(uint8_t(axis));
    out.U8(row.width);
    out.U16(row.address);
    out.I32(row.value(source, axis));
  }
}

}  // namespace

int ConfigAxisCount(const ModelCatalogue& models, uint32_t model) {
  int axes = models.Axes(model);
  // A count of 0 or less from the catalogue falls back to 4, and a larger count is capped, so a
  // model reporting 20 axes is built for kAxisCount.
  if (axes <= 0) return 4;
  return axes > kAxisCount ? kAxisCount : axes;
}

std::vector<uint8_t> EncodeParameterItems(const FactorySettings& settings, int axes) {
  // The scale table must outlive source, which holds it by reference; both live for the whole
  // call.
  ScaleTable scale(settings);
  ItemSource source{settings, scale};
  std::vector<uint8_t> items;
  ByteWriter out(items);
  PutItems(out, kLeadingItems, source, 0);
  // The axis index goes both into each item's axis byte and into the settings lookups, so axes
  // must not exceed the settings' axis arrays.
  for (int k = 0; k < axes; ++k) PutItems(out, kAxisItems, source, k);
  PutItems(out, kTrailingItems, source, 0);
  return items;
}

}  // namespace zel
