/*
 * Reads and writes the factory settings file's sixteen sections between the settings document and
 * one FactorySettings image. The sections are driven by the kSections table, which gives each one
 * its name, whether it is deleted before writing, and a loader and writer. Each per-axis section
 * is described by a table of AxisField entries, whose member pointers std::visit dispatches to the
 * matching integer, real or text read and write. A section absent from the document takes the
 * whole default image part from Defaults(). CheckFactoryBackup builds an in-memory reference from
 * those same defaults through the same writers.
 */
#include "settings/factory_settings.h"

#include <algorithm>
#include <variant>

#include "core/instruction_record.h"
#include "platform/paths.h"
#include "settings/profile_file.h"
#include "settings/settings_io.h"

namespace zel {

namespace {

// One per-axis key of a section: its name after "a%d_", the member it fills and, for texts, the number
// of characters kept.
template <class Axis>
struct AxisField {
  // The key's suffix; AxisKey combines it with the axis number, so one table entry stands for
  // kAxisCount keys.
  const char* name;
  // Which alternative the variant holds decides how the value is read and written: integers by
  // ReadInt with a narrowing cast, doubles by ReadRealKey/WriteReal, strings by
  // ReadString/WriteText.
  std::variant<int16_t Axis::*, uint16_t Axis::*, double Axis::*, std::string Axis::*> member;
  // Only used for std::string members, as the character limit handed to ReadString; 0 for the
  // numeric entries.
  int chars = 0;
};

// USUA keys; the two text members are cut to kAxisNameChars on load.
const AxisField<UsuaAxis> kUsuaFields[] = {
    {"axisMap", &UsuaAxis::axisMap}, {"axisName", &UsuaAxis::axisName, kAxisNameChars},
    {"timeF", &UsuaAxis::timeF},     {"distF", &UsuaAxis::distF},
    {"smooth", &UsuaAxis::smooth},   {"unit", &UsuaAxis::unit, kAxisNameChars},
};
const AxisField<MotorAxis> kMotorFields[] = {
    {"steptime", &MotorAxis::steptime}, {"stepmod", &MotorAxis::stepmod}, {"encpctr", &MotorAxis::encpctr}};
const AxisField<AioAxis> kAioFields[] = {
    {"aioctr", &AioAxis::aioctr},     {"plim", &AioAxis::plim},         {"nlim", &AioAxis::nlim},
    {"plimstop", &AioAxis::plimstop}, {"nlimstop", &AioAxis::nlimstop},
};
// The key "homeErrClear" fills the member errorClear, so key and member names differ here;
// renaming either breaks files already written.
const AxisField<HomeAxis> kHomeFields[] = {
    {"homeAxis", &HomeAxis::homeAxis},       {"homeStopMode", &HomeAxis::homeStopMode},
    {"homeDir", &HomeAxis::homeDir},         {"homeSwitch", &HomeAxis::homeSwitch},
    {"homeDec", &HomeAxis::homeDec},         {"homeIndex", &HomeAxis::homeIndex},
    {"homeEdgeDir", &HomeAxis::homeEdgeDir}, {"homeEdge", &HomeAxis::homeEdge},
    {"homeSrstWidth", &HomeAxis::homeSrstWidth}, {"homeOffset", &HomeAxis::homeOffset},
    {"homeErrClear", &HomeAxis::errorClear},
};
const AxisField<CompenAxis> kCompenFields[] = {
    {"compenEna", &CompenAxis::compenEna},     {"compenSize", &CompenAxis::compenSize},
    {"fixStartVel", &CompenAxis::fixStartVel}, {"fixEndVel", &CompenAxis::fixEndVel},
    {"fixMaxVel", &CompenAxis::fixMaxVel},     {"fixAcc", &CompenAxis::fixAcc},
    {"fixDec", &CompenAxis::fixDec},
};
const AxisField<VelAxis> kVelFields[] = {
    {"axisvel1", &VelAxis::axisvel1}, {"axisvel2", &VelAxis::axisvel2}, {"accel", &VelAxis::accel},
    {"decel", &VelAxis::decel},       {"velhomeH", &VelAxis::velhomeH}, {"velhomeL", &VelAxis::velhomeL},
};

// Merges the lambdas below into one callable with an operator() per member-pointer type, so
// std::visit picks the overload matching the variant's alternative.
template <class... F>
struct Overload : F... {
  using F::operator()...;
};
template <class... F>
Overload(F...) -> Overload<F...>;

// Fills every field of every axis: a missing key gets the same field of the same axis in
// `defaults`. Integer reads are cast to the member's width, so an out-of-range stored value wraps
// rather than being rejected.
template <class Axis, size_t N>
void LoadAxes(const ProfileFile& pf, const char* section, const AxisField<Axis> (&fields)[N],
              std::array<Axis, kAxisCount>& axes, const std::array<Axis, kAxisCount>& defaults) {
  for (int d = 0; d < kAxisCount; ++d) {
    for (const AxisField<Axis>& f : fields) {
      const std::string key = AxisKey(d, f.name);
      Axis& a = axes[d];
      const Axis& def = defaults[d];
      std::visit(Overload{
                     [&](int16_t Axis::*m) { a.*m = int16_t(pf.ReadInt(section, key, def.*m)); },
                     [&](uint16_t Axis::*m) { a.*m = uint16_t(pf.ReadInt(section, key, def.*m)); },
                     [&](double Axis::*m) { a.*m = ReadRealKey(pf, section, key, def.*m, a.*m); },
                     [&](std::string Axis::*m) { a.*m = pf.ReadString(section, key, def.*m, size_t(f.chars)); },
                 },
                 f.member);
    }
  }
}

// Writes every field of every axis unconditionally, values at their default included, so a
// non-replacing section rewritten this way keeps the full key set.
template <class Axis, size_t N>
void WriteAxes(ProfileFile& pf, const char* section, const AxisField<Axis> (&fields)[N],
               const std::array<Axis, kAxisCount>& axes) {
  for (int d = 0; d < kAxisCount; ++d) {
    for (const AxisField<Axis>& f : fields) {
      const std::string key = AxisKey(d, f.name);
      const Axis& a = axes[d];
      std::visit(Overload{
                     [&](int16_t Axis::*m) { WriteInt(pf, section, key, a.*m); },
                     [&](uint16_t Axis::*m) { WriteInt(pf, section, key, a.*m); },  // unsigned 0..65535
                     [&](double Axis::*m) { WriteReal(pf, section, key, a.*m); },
                     [&](std::string Axis::*m) { WriteText(pf, section, key, a.*m); },
                 },
                 f.member);
    }
  }
}

// Built on first call as a function-local static and shared by every loader and by
// CheckFactoryBackup, so the default image is constructed only once.
const FactorySettings& Defaults() {
  static const FactorySettings kDefaults;
  return kDefaults;
}

// ---- KEYMAP: three groups of port bindings, each key with its active level.
template <size_t N>
void LoadBindings(const ProfileFile& pf, const char* s, const char* map_prefix, const char* lat_prefix,
                  std::array<int16_t, N>& map, std::array<int16_t, N>& lat) {
  // A missing binding or level reads as 0.
  for (int i = 0; i < int(N); ++i) {
    map[i] = int16_t(pf.ReadInt(s, IndexedKey(map_prefix, i), 0));
    lat[i] = int16_t(pf.ReadInt(s, IndexedKey(lat_prefix, i), 0));
  }
}
template <size_t N>
void WriteBindings(ProfileFile& pf, const char* s, const char* map_prefix, const char* lat_prefix,
                   const std::array<int16_t, N>& map, const std::array<int16_t, N>& lat) {
  for (int i = 0; i < int(N); ++i) {
    WriteInt(pf, s, IndexedKey(map_prefix, i), map[i]);
    WriteInt(pf, s, IndexedKey(lat_prefix, i), lat[i]);
  }
}
void LoadKeymap(const ProfileFile& pf, const char* s, KeymapSection& k) {
  LoadBindings(pf, s, "keyMap", "keylat", k.keyMap, k.keylat);
  LoadBindings(pf, s, "HWMap", "HWlat", k.hwMap, k.hwLat);
  LoadBindings(pf, s, "JogMap", "Joglat", k.jogMap, k.jogLat);
}
void WriteKeymap(ProfileFile& pf, const char* s, const KeymapSection& k) {
  WriteBindings(pf, s, "keyMap", "keylat", k.keyMap, k.keylat);
  WriteBindings(pf, s, "HWMap", "HWlat", k.hwMap, k.hwLat);
  WriteBindings(pf, s, "JogMap", "Joglat", k.jogMap, k.jogLat);
}

// ---- TERM
void LoadTerm(const ProfileFile& pf, const char* s, TermSection& t) {
  for (int i = 0; i < kTermPortCount; ++i) {
    // A missing address reads as 1; a missing baud reads as 115200, which becomes index 2.
    t.slaveAddr[i] = int16_t(pf.ReadInt(s, IndexedKey("SlaveAddr", i), 1));
    // Any rate other than 38400 or 57600 maps to index 2, so e.g. a stored 9600 loads as index 2
    // and is written back as 115200.
    t.slaveBaud[i] = uint8_t(BaudIndexFromRate(pf.ReadInt(s, IndexedKey("SlaveBaud", i), 115200)));
  }
  t.b485 = int16_t(pf.ReadInt(s, "b485", 0));
}
void WriteTerm(ProfileFile& pf, const char* s, const TermSection& t) {
  for (int i = 0; i < kTermPortCount; ++i) WriteInt(pf, s, IndexedKey("SlaveAddr", i), t.slaveAddr[i]);
  for (int i = 0; i < kTermPortCount; ++i)
    WriteInt(pf, s, IndexedKey("SlaveBaud", i), BaudRateFromIndex(t.slaveBaud[i]));
  WriteInt(pf, s, "b485", t.b485);
}

// ---- RECOUP
void LoadRecoup(const ProfileFile& pf, const char* s, RecoupSection& r) {
  for (int n = 0; n < kRecoupCount; ++n) {
    // Real values default to 0.0 and names to empty, cut to kCompNameChars.
    r.recoupH[n] = ReadRealKey(pf, s, IndexedKey("recoupH", n), 0.0, r.recoupH[n]);
    r.recoupHName[n] = pf.ReadString(s, IndexedKey("recoupHName", n), "", kCompNameChars);
    r.recoupR[n] = ReadRealKey(pf, s, IndexedKey("recoupR", n), 0.0, r.recoupR[n]);
    r.daoX[n] = ReadRealKey(pf, s, IndexedKey("daoX", n), 0.0, r.daoX[n]);
    r.daoY[n] = ReadRealKey(pf, s, IndexedKey("daoY", n), 0.0, r.daoY[n]);
    r.recoupRName[n] = pf.ReadString(s, IndexedKey("recoupRName", n), "", kCompNameChars);
  }
}
// The radius compensations and tool offsets are kept: no page edits them, but the encoders use them,
// so rewriting the section must not drop them. Values at their default are left out like empty names.
void WriteRecoup(ProfileFile& pf, const char* s, const RecoupSection& r) {
  for (int n = 0; n < kRecoupCount; ++n) {
    // recoupH is always written, even at 0.0, unlike the three values of the second loop.
    WriteReal(pf, s, IndexedKey("recoupH", n), r.recoupH[n]);
    WriteText(pf, s, IndexedKey("recoupHName", n), r.recoupHName[n], true);
  }
  // The key order within the section follows these two loops: all recoupH pairs first, then the
  // radius and offset keys. Because RECOUP is a replacing section, an omitted zero key simply
  // vanishes, and reloading gives 0.0 again.
  for (int n = 0; n < kRecoupCount; ++n) {
    if (r.recoupR[n] != 0.0) WriteReal(pf, s, IndexedKey("recoupR", n), r.recoupR[n]);
    if (r.daoX[n] != 0.0) WriteReal(pf, s, IndexedKey("daoX", n), r.daoX[n]);
    if (r.daoY[n] != 0.0) WriteReal(pf, s, IndexedKey("daoY", n), r.daoY[n]);
    WriteText(pf, s, IndexedKey("recoupRName", n), r.recoupRName[n], true);
  }
}

// ---- COORD (systems 1..31) and WORKPOS (positions 0..31): 16 axis values and a name each.
template <class Entry, size_t N>
void LoadPositions(const ProfileFile& pf, const char* s, std::array<Entry, N>& list, int first,
                   const char* value_prefix, const char* name_prefix) {
  // Entries before `first` are neither read nor written, so COORD's entry 0 keeps whatever the
  // image already held.
  for (int n = first; n < int(N); ++n) {
    for (int k = 0; k < kAxisCount; ++k) {
      // Each axis value's key is the IndexedKey result with the axis number appended.
      std::string key = IndexedKey(value_prefix, n, "_a") + std::to_string(k);
      list[n].a[k] = ReadRealKey(pf, s, key, 0.0, list[n].a[k]);
    }
    list[n].name = pf.ReadString(s, IndexedKey(name_prefix, n), "", kCompNameChars);
  }
}
template <class Entry, size_t N>
void WritePositions(ProfileFile& pf, const char* s, const std::array<Entry, N>& list, int first,
                    const char* value_prefix, const char* name_prefix) {
  for (int n = first; n < int(N); ++n) {
    for (int k = 0; k < kAxisCount; ++k)
      WriteReal(pf, s, IndexedKey(value_prefix, n, "_a") + std::to_string(k), list[n].a[k]);
    WriteText(pf, s, IndexedKey(name_prefix, n), list[n].name, true);
  }
}

// ---- OTHER
void LoadOther(const ProfileFile& pf, const char* s, OtherSection& o) {
  // Two start and two loop flags, then four IRQ program names and three special program names, all
  // names cut to kSpecialProgramNameChars.
  for (int i = 0; i < 2; ++i) {
    o.isStart[i] = int16_t(pf.ReadInt(s, IndexedKey("isStart", i), 0));
    o.isRunLoop[i] = int16_t(pf.ReadInt(s, IndexedKey("isRunLoop", i), 0));
  }
  o.isPwNoSave = int16_t(pf.ReadInt(s, "isPwNoSave", 0));
  o.bRunCtrlJog = int16_t(pf.ReadInt(s, "bRunCtrlJog", 0));
  for (int i = 0; i < 4; ++i) o.irq[i] = pf.ReadString(s, IndexedKey("IRQ", i), "", kSpecialProgramNameChars);
  o.emstop = pf.ReadString(s, "emstop", "", kSpecialProgramNameChars);
  o.reset = pf.ReadString(s, "reset", "", kSpecialProgramNameChars);
  o.power = pf.ReadString(s, "Power", "", kSpecialProgramNameChars);
}
void WriteOther(ProfileFile& pf, const char* s, const OtherSection& o) {
  for (int i = 0; i < 2; ++i) WriteInt(pf, s, IndexedKey("isStart", i), o.isStart[i]);
  for (int i = 0; i < 2; ++i) WriteInt(pf, s, IndexedKey("isRunLoop", i), o.isRunLoop[i]);
  WriteInt(pf, s, "isPwNoSave", o.isPwNoSave);
  WriteInt(pf, s, "bRunCtrlJog", o.bRunCtrlJog);
  for (int i = 0; i < 4; ++i) WriteText(pf, s, IndexedKey("IRQ", i), o.irq[i], true);
  WriteText(pf, s, "emstop", o.emstop, true);
  WriteText(pf, s, "reset", o.reset, true);
  WriteText(pf, s, "Power", o.power, true);
}

// ---- INLOCK / INTRIG
void LoadRelations(const ProfileFile& pf, const char* s, IoRelationSection& r) {
  // The whole section is reset first, so entries at or beyond the stored count read as zero rather
  // than keeping older values.
  r = IoRelationSection{};
  // The stored count is read with the capacity passed to ReadCount as its limit; the loop below
  // indexes entry[] by it.
  const int num = ReadCount(pf, s, "num", kIoRelationCapacity);
  for (int n = 0; n < num; ++n) {
    r.entry[n].in = uint8_t(pf.ReadInt(s, IndexedKey("ID", n, "_in"), 0));
    r.entry[n].inSt = uint8_t(pf.ReadInt(s, IndexedKey("ID", n, "_inSt"), 0));
    r.entry[n].out = uint8_t(pf.ReadInt(s, IndexedKey("ID", n, "_out"), 0));
    r.entry[n].outSt = uint8_t(pf.ReadInt(s, IndexedKey("ID", n, "_outSt"), 0));
  }
}
void WriteRelations(ProfileFile& pf, const char* s, const IoRelationSection& r) {
  // An entry whose input is 0 ends the list: with inputs 5, 7, 0, 9 only the first two are written
  // and num becomes 2, so the 9 entry is not stored.
  int written = 0;
  for (; written < kIoRelationCapacity && r.entry[written].in != 0; ++written) {
    const IoRelation& e = r.entry[written];
    WriteInt(pf, s, IndexedKey("ID", written, "_in"), e.in);
    WriteInt(pf, s, IndexedKey("ID", written, "_inSt"), e.inSt);
    WriteInt(pf, s, IndexedKey("ID", written, "_out"), e.out);
    WriteInt(pf, s, IndexedKey("ID", written, "_outSt"), e.outSt);
  }
  // num is written after the entries and equals the number actually written.
  WriteInt(pf, s, "num", written);
}

// ---- OUTLOCK / OUTSAME
void LoadGroups(const ProfileFile& pf, const char* s, OutputGroupSection& g) {
  // Reset first, as with the relations, so slots beyond the stored counts are zero.
  g = OutputGroupSection{};
  g.num = int16_t(ReadCount(pf, s, "num", kOutputGroupCapacity));
  for (int i = 0; i < g.num; ++i) {
    // Each group's own output count is read with kOutputsPerGroup as its limit.
    const int count = ReadCount(pf, s, IndexedKey("ID", i, "_num"), kOutputsPerGroup);
    for (int k = 0; k < count; ++k)
      g.group[i].out[k] = uint8_t(pf.ReadInt(s, IndexedKey("ID", i, "_out") + std::to_string(k), 0));
  }
}
void WriteGroups(ProfileFile& pf, const char* s, const OutputGroupSection& g) {
  // The group count is clamped to 0..kOutputGroupCapacity before it is written, so a bad in-memory
  // count cannot index past group[].
  const int num = std::clamp<int>(g.num, 0, kOutputGroupCapacity);
  WriteInt(pf, s, "num", num);
  for (int i = 0; i < num; ++i) {
    int written = 0;
    // Within a group, the first zero output ends it, and ID%d_num records how many were written.
    for (; written < kOutputsPerGroup && g.group[i].out[written] != 0; ++written)
      WriteInt(pf, s, IndexedKey("ID", i, "_out") + std::to_string(written), g.group[i].out[written]);
    WriteInt(pf, s, IndexedKey("ID", i, "_num"), written);
  }
}

// The 16 sections in file order: name, whether the writer replaces the section, loader and writer.
struct SectionIo {
  // Must equal the entry's position in kSections, which is indexed directly by the enum value.
  FactorySection id;
  const char* name;
  // True for the sections whose writers leave keys out (zero values, empty names, counts);
  // deleting the section first keeps stale keys from surviving a save.
  bool replacing;
  void (*load)(const ProfileFile&, const char*, FactorySettings&);
  void (*write)(ProfileFile&, const char*, const FactorySettings&);
};

// A section of its own struct: its loader and writer applied to that member of the image. A missing
// section gives every key its default, so the defaults are taken whole instead of key by key.
template <auto Member, auto Load>
void LoadPart(const ProfileFile& pf, const char* s, FactorySettings& f) {
  // A missing section copies the whole default part, including members the section's own loader
  // never touches.
  if (!pf.HasSection(s)) {
    f.*Member = Defaults().*Member;
    return;
  }
  Load(pf, s, f.*Member);
}
template <auto Member, auto Write>
void WritePart(ProfileFile& pf, const char* s, const FactorySettings& f) {
  Write(pf, s, f.*Member);
}
// A section of per-axis keys only.
template <auto Member, auto* Fields>
void LoadAxisPart(const ProfileFile& pf, const char* s, FactorySettings& f) {
  // Same rule as LoadPart, but the defaults for present-but-missing keys come per axis from the
  // default image.
  if (!pf.HasSection(s)) {
    f.*Member = Defaults().*Member;
    return;
  }
  LoadAxes(pf, s, *Fields, (f.*Member).axis, (Defaults().*Member).axis);
}
template <auto Member, auto* Fields>
void WriteAxisPart(ProfileFile& pf, const char* s, const FactorySettings& f) {
  WriteAxes(pf, s, *Fields, (f.*Member).axis);
}

void LoadVel(const ProfileFile& pf, const char* s, VelSection& v) {
  LoadAxes(pf, s, kVelFields, v.axis, Defaults().vel.axis);
  // VEL's three interpolation values default to 100, 200 and 100 when their keys are absent.
  v.interVel1 = ReadRealKey(pf, s, "InterVel1", 100.0, v.interVel1);
  v.interVel2 = ReadRealKey(pf, s, "InterVel2", 200.0, v.interVel2);
  v.interAccel = ReadRealKey(pf, s, "InterAccel", 100.0, v.interAccel);
}
void WriteVel(ProfileFile& pf, const char* s, const VelSection& v) {
  WriteAxes(pf, s, kVelFields, v.axis);
  WriteReal(pf, s, "InterVel1", v.interVel1);
  WriteReal(pf, s, "InterVel2", v.interVel2);
  WriteReal(pf, s, "InterAccel", v.interAccel);
}

void LoadCoord(const ProfileFile& pf, const char* s, CoordSection& c) {
  // Coordinate systems start at 1; work positions below start at 0.
  LoadPositions(pf, s, c.coord, 1, "coord", "coordName");
}
void WriteCoord(ProfileFile& pf, const char* s, const CoordSection& c) {
  WritePositions(pf, s, c.coord, 1, "coord", "coordName");
}
void LoadWorkpos(const ProfileFile& pf, const char* s, WorkposSection& w) {
  LoadPositions(pf, s, w.pos, 0, "pos", "posName");
}
void WriteWorkpos(ProfileFile& pf, const char* s, const WorkposSection& w) {
  WritePositions(pf, s, w.pos, 0, "pos", "posName");
}

using F = FactorySettings;
// Order must follow FactorySection values, since FactorySectionName and SaveFactorySection index
// this array with int(section); it is also the order sections are loaded and written.
const SectionIo kSections[kFactorySectionCount] = {
    {FactorySection::kUsua, "USUA", false, LoadAxisPart<&F::usua, &kUsuaFields>,
     WriteAxisPart<&F::usua, &kUsuaFields>},
    {FactorySection::kMotor, "MOTOR", false, LoadAxisPart<&F::motor, &kMotorFields>,
     WriteAxisPart<&F::motor, &kMotorFields>},
    {FactorySection::kAio, "AIO", false, LoadAxisPart<&F::aio, &kAioFields>, WriteAxisPart<&F::aio, &kAioFields>},
    {FactorySection::kHome, "HOME", false, LoadAxisPart<&F::home, &kHomeFields>,
     WriteAxisPart<&F::home, &kHomeFields>},
    {FactorySection::kCompen, "COMPEN", false, LoadAxisPart<&F::compen, &kCompenFields>,
     WriteAxisPart<&F::compen, &kCompenFields>},
    {FactorySection::kVel, "VEL", false, LoadPart<&F::vel, LoadVel>, WritePart<&F::vel, WriteVel>},
    {FactorySection::kKeymap, "KEYMAP", false, LoadPart<&F::keymap, LoadKeymap>, WritePart<&F::keymap, WriteKeymap>},
    {FactorySection::kTerm, "TERM", false, LoadPart<&F::term, LoadTerm>, WritePart<&F::term, WriteTerm>},
    {FactorySection::kRecoup, "RECOUP", true, LoadPart<&F::recoup, LoadRecoup>, WritePart<&F::recoup, WriteRecoup>},
    {FactorySection::kCoord, "COORD", true, LoadPart<&F::coord, LoadCoord>, WritePart<&F::coord, WriteCoord>},
    {FactorySection::kWorkpos, "WORKPOS", true, LoadPart<&F::workpos, LoadWorkpos>,
     WritePart<&F::workpos, WriteWorkpos>},
    {FactorySection::kOther, "OTHER", true, LoadPart<&F::other, LoadOther>, WritePart<&F::other, WriteOther>},
    {FactorySection::kInlock, "INLOCK", true, LoadPart<&F::inlock, LoadRelations>,
     WritePart<&F::inlock, WriteRelations>},
    {FactorySection::kIntrig, "INTRIG", true, LoadPart<&F::intrig, LoadRelations>,
     WritePart<&F::intrig, WriteRelations>},
    {FactorySection::kOutlock, "OUTLOCK", true, LoadPart<&F::outlock, LoadGroups>,
     WritePart<&F::outlock, WriteGroups>},
    {FactorySection::kOutsame, "OUTSAME", true, LoadPart<&F::outsame, LoadGroups>,
     WritePart<&F::outsame, WriteGroups>},
};

void WriteSection(ProfileFile& pf, const FactorySettings& fs, const SectionIo& io) {
  // Only replacing sections are deleted; the first eight are overwritten key by key, so keys this
  // code does not know survive in them.
  if (io.replacing) pf.DeleteSection(io.name);
  io.write(pf, io.name, fs);
}

void LoadAll(const ProfileFile& pf, FactorySettings& fs) {
  // Each section falls back to its defaults on its own, so a file missing some sections still
  // yields a full image.
  for (const SectionIo& io : kSections) io.load(pf, io.name, fs);
}

}  // namespace

// 38400 gives 0, 57600 gives 1, any other rate gives 2; BaudRateFromIndex maps 2 and any unknown
// index back to 115200.
int BaudIndexFromRate(int32_t rate) { return rate == 38400 ? 0 : rate == 57600 ? 1 : 2; }
int32_t BaudRateFromIndex(int index) { return index == 0 ? 38400 : index == 1 ? 57600 : 115200; }

const char* FactorySectionName(FactorySection section) { return kSections[int(section)].name; }

// Each axis maps to itself and is named by its letter from kAxisLetters followed by "轴"; every
// other member keeps its in-class default.
FactorySettings::FactorySettings() {
  for (int d = 0; d < kAxisCount; ++d) {
    usua.axis[d].axisMap = int16_t(d);
    usua.axis[d].axisName = std::string(1, kAxisLetters[d]) + "轴";
  }
}

double MaxAxisSpeed(const FactorySettings& fs, int axis) {
  if (axis < 0 || axis >= kAxisCount) return 0.0;
  // For example steptime 1, distF 1 and timeF 60 give 1000 / 2 / 1 * 60 = 30000.
  return 1000.0 / (2.0 * fs.motor.axis[axis].steptime) / fs.usua.axis[axis].distF * fs.usua.axis[axis].timeF;
}

bool LoadFactorySettings(const std::string& path, FactorySettings& fs) {
  // Reads the file into a ProfileFile and delegates; the result is true whatever was found, absent
  // sections simply taking defaults.
  return LoadFactorySettings(ProfileFile(path), fs);
}

bool LoadFactorySettings(const ProfileFile& pf, FactorySettings& fs) {
  LoadAll(pf, fs);
  return true;
}

bool SaveFactorySection(const std::string& path, const FactorySettings& fs, FactorySection section) {
  // The edit callback writes only the chosen section; the file keeps the kFactory header.
  return EditSettingsFile(path, SettingsHeader::kFactory,
                          [&](ProfileFile& pf) { WriteSection(pf, fs, kSections[int(section)]); });
}

bool SaveAllFactorySections(const std::string& path, const FactorySettings& fs) {
  return EditSettingsFile(path, SettingsHeader::kFactory, [&](ProfileFile& pf) {
    // All sixteen sections are rewritten within one edit, in table order.
    for (const SectionIo& io : kSections) WriteSection(pf, fs, io);
  });
}

bool RestoreFactoryBackup(const std::string& path, FactorySettings& fs) {
  // Unlike LoadFactorySettings, this refuses a document that did not load and then leaves `fs`
  // untouched.
  ProfileFile pf(path);
  if (!pf.Loaded()) return false;
  LoadAll(pf, fs);
  return true;
}

BackupCheck CheckFactoryBackup(const std::string& path) {
  // An empty in-memory document is filled with the full default image through the same writers and
  // section deletions a save uses, and CheckBackupFile checks the backup against that reference.
  ProfileFile reference("", "");
  for (const SectionIo& io : kSections) WriteSection(reference, Defaults(), io);
  return CheckBackupFile(path, SettingsHeader::kFactory, reference);
}

std::string FactorySettingsPath(const std::string& install_folder) {
  // The factory file is always data/sd1.isd under the installation folder.
  return JoinPath(install_folder, "data/sd1.isd");
}

}  // namespace zel
