#pragma once
// The factory settings: the machine the controller drives, held in one in-memory image and persisted in
// "\data\sd1.isd" section by section. The encoders and pages read the image directly.
#include <array>
#include <cstdint>
#include <string>

#include "settings/profile_file.h"

namespace zel {

class ProfileFile;

constexpr int kAxisCount = 16;
constexpr int kRecoupCount = 32;       // tool length / radius compensations, tool offsets
constexpr int kCoordSystemCount = 32;  // index 1..31 used; 1 is the machine coordinate system
constexpr int kWorkPosCount = 32;
constexpr int kIoRelationCapacity = 48;   // INLOCK / INTRIG entries
constexpr int kOutputGroupCapacity = 24;  // OUTLOCK / OUTSAME groups
constexpr int kOutputsPerGroup = 48;
constexpr int kKeyMapCount = 28;
constexpr int kHandwheelMapCount = 20;
constexpr int kJogMapCount = 32;
constexpr int kTermPortCount = 3;
constexpr int kSpecialProgramNameChars = 62;  // program names of OTHER
constexpr int kAxisNameChars = 14;
constexpr int kCompNameChars = 22;  // recoup, coordinate system and work position names

// Baud rate index of the TERM ports: 38400 -> 0, 57600 -> 1, anything else -> 2 (115200).
int BaudIndexFromRate(int32_t rate);
int32_t BaudRateFromIndex(int index);

// The 16 sections of sd1.isd, in the order the full writer writes them.
enum class FactorySection {
  kUsua, kMotor, kAio, kHome, kCompen, kVel, kKeymap, kTerm,
  kRecoup, kCoord, kWorkpos, kOther, kInlock, kIntrig, kOutlock, kOutsame,
};
constexpr int kFactorySectionCount = 16;
const char* FactorySectionName(FactorySection section);  // "USUA", "MOTOR", ...

struct UsuaAxis {
  int16_t axisMap = 0;       // controller axis number this system axis drives
  std::string axisName;      // "%c轴" by default
  double timeF = 1000.0;     // milliseconds per time unit
  double distF = 1000.0;     // pulses per displacement unit
  int16_t smooth = 0;
  std::string unit = "cm";
};
struct UsuaSection { std::array<UsuaAxis, kAxisCount> axis; };

struct MotorAxis {
  double steptime = 2.0;       // minimum pulse width, microseconds
  uint16_t stepmod = 6;        // bit 0 pulse mode, bit 1 pulse active high, bit 2 direction active high
  uint16_t encpctr = 32774;    // bit 15 no encoder, bit 0 feedback mode, bit 1 feedback direction, bit 2
};
struct MotorSection { std::array<MotorAxis, kAxisCount> axis; };

struct AioAxis {
  uint16_t aioctr = 10;  // limit, alarm and in-position enables and levels; bits 14/15 software limits
  double plim = 0.0;
  double nlim = 0.0;
  int16_t plimstop = 0;
  int16_t nlimstop = 0;
};
struct AioSection { std::array<AioAxis, kAxisCount> axis; };
// Bits of a%d_aioctr.
constexpr uint16_t kAioPosLimitHigh = 1u << 0, kAioPosLimitEnable = 1u << 1, kAioNegLimitHigh = 1u << 2,
                   kAioNegLimitEnable = 1u << 3, kAioAlarmHigh = 1u << 7, kAioAlarmEnable = 1u << 8,
                   kAioInPosHigh = 1u << 9, kAioInPosEnable = 1u << 10;
// Software limits count as enabled for any value of 16384 or more (the page sets bits 14 and 15).
inline bool SoftLimitsEnabled(uint16_t aioctr) { return aioctr >= 16384; }

struct HomeAxis {
  int16_t homeAxis = 0;
  int16_t homeStopMode = 0;
  int16_t homeDir = 0;
  int16_t homeSwitch = 0;
  int16_t homeDec = 0;
  int16_t homeIndex = 0;
  int16_t homeEdgeDir = 0;
  int16_t homeEdge = 0;
  int16_t homeSrstWidth = 8;  // units of 125 us
  double homeOffset = 0.0;
  // "误差清零": pulse SRST when the origin is set. Kept under the key a%d_homeErrClear so the choice
  // survives a restart.
  int16_t errorClear = 0;
};
struct HomeSection { std::array<HomeAxis, kAxisCount> axis; };

struct CompenAxis {
  int16_t compenEna = 0;
  double compenSize = 0.0;
  double fixStartVel = 0.0;
  double fixEndVel = 0.0;
  double fixMaxVel = 0.0;
  double fixAcc = 0.0;
  double fixDec = 0.0;
};
struct CompenSection { std::array<CompenAxis, kAxisCount> axis; };

struct VelAxis {
  double axisvel1 = 100.0;
  double axisvel2 = 200.0;
  double accel = 100.0;
  double decel = 100.0;
  double velhomeH = 50.0;
  double velhomeL = 10.0;
};
struct VelSection {
  std::array<VelAxis, kAxisCount> axis;
  double interVel1 = 100.0;
  double interVel2 = 200.0;
  double interAccel = 100.0;
};

// Map keys hold an input port counted from 1 (0 = not bound); lat keys the active level (1 = high).
struct KeymapSection {
  std::array<int16_t, kKeyMapCount> keyMap{};
  std::array<int16_t, kKeyMapCount> keylat{};
  std::array<int16_t, kHandwheelMapCount> hwMap{};
  std::array<int16_t, kHandwheelMapCount> hwLat{};
  std::array<int16_t, kJogMapCount> jogMap{};
  std::array<int16_t, kJogMapCount> jogLat{};
};

struct TermSection {
  std::array<int16_t, kTermPortCount> slaveAddr{{1, 1, 1}};
  std::array<uint8_t, kTermPortCount> slaveBaud{{2, 2, 2}};  // index: 0 = 38400, 1 = 57600, 2 = 115200
  int16_t b485 = 0;  // master port: 0 RS-422, 1 RS-485
};

struct RecoupSection {
  std::array<double, kRecoupCount> recoupH{};
  std::array<std::string, kRecoupCount> recoupHName;
  // Read only: no page edits these; the writer keeps them.
  std::array<double, kRecoupCount> recoupR{};
  std::array<double, kRecoupCount> daoX{};
  std::array<double, kRecoupCount> daoY{};
  std::array<std::string, kRecoupCount> recoupRName;
};

struct CoordSystem {
  std::array<double, kAxisCount> a{};
  std::string name;
};
struct CoordSection { std::array<CoordSystem, kCoordSystemCount> coord; };  // index 0 unused

struct WorkPosition {
  std::array<double, kAxisCount> a{};
  std::string name;
};
struct WorkposSection { std::array<WorkPosition, kWorkPosCount> pos; };

struct OtherSection {
  std::array<int16_t, 2> isStart{};
  std::array<int16_t, 2> isRunLoop{};
  int16_t isPwNoSave = 0;
  int16_t bRunCtrlJog = 0;
  std::array<std::string, 4> irq;  // interrupt programs 1 to 4
  std::string emstop;
  std::string reset;
  std::string power;
};

// One input-to-output relation; ports counted from 1, 0 = none.
struct IoRelation {
  uint8_t in = 0;
  uint8_t inSt = 0;
  uint8_t out = 0;
  uint8_t outSt = 0;
};
// The list ends at the first entry whose input port is 0.
struct IoRelationSection { std::array<IoRelation, kIoRelationCapacity> entry{}; };

struct OutputGroup { std::array<uint8_t, kOutputsPerGroup> out{}; };  // ends at the first 0
struct OutputGroupSection {
  int16_t num = 0;  // group count
  std::array<OutputGroup, kOutputGroupCapacity> group{};
};

struct FactorySettings {
  UsuaSection usua;
  MotorSection motor;
  AioSection aio;
  HomeSection home;
  CompenSection compen;
  VelSection vel;
  KeymapSection keymap;
  TermSection term;
  RecoupSection recoup;
  CoordSection coord;
  WorkposSection workpos;
  OtherSection other;
  IoRelationSection inlock;
  IoRelationSection intrig;
  OutputGroupSection outlock;
  OutputGroupSection outsame;

  FactorySettings();  // all defaults: axes "X轴".."M轴" mapped 0..15
};

// Maximum speed of an axis in displacement units per time unit (derived, never stored).
double MaxAxisSpeed(const FactorySettings& fs, int axis);

// Reads every section of `path` into `fs`, key by key, the default for every missing key. Reals that do
// not begin with a number keep the value `fs` holds. Stored counts above a list's capacity are cut to
// the capacity. Always succeeds (a missing file gives the defaults).
bool LoadFactorySettings(const std::string& path, FactorySettings& fs);
// The same from a document read before.
bool LoadFactorySettings(const ProfileFile& pf, FactorySettings& fs);
// Creates the file with the factory header when missing, then writes one section (overwriting or
// replacing, as the section is). False when the file cannot be written.
bool SaveFactorySection(const std::string& path, const FactorySettings& fs, FactorySection section);
// The factory header and all 16 sections in table order, into any file (sd1.isd or a backup).
bool SaveAllFactorySections(const std::string& path, const FactorySettings& fs);

// Restores a factory backup into `fs` (every key the backup lacks takes its default). A file that
// cannot be read changes nothing and returns false.
bool RestoreFactoryBackup(const std::string& path, FactorySettings& fs);
// Whether `path` is a factory backup: the factory header, the 16 sections and every key their writers
// always write.
BackupCheck CheckFactoryBackup(const std::string& path);

// "<install_folder>/data/sd1.isd".
std::string FactorySettingsPath(const std::string& install_folder);

}  // namespace zel
