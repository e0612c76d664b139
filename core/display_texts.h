#pragma once
// The display-texts block: 832 bytes of zero-padded UTF-16 texts (system name, company, date,
// telephone, address, web address) shown by the start screen, the top bar, the window title and the
// about box, kept in "<inst>/data/d4.dat" behind a QVX header (format 3, record size 832, count 1).
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace zel {

inline constexpr size_t kDisplayTextsSize = 832;

enum class DisplayText { kSystemName, kCompany, kDate, kTelephone, kAddress, kWebAddress };

struct DisplayTextField {
  DisplayText text;
  size_t offset;
  size_t units;  // UTF-16 units of the field, terminator included
};
inline constexpr std::array<DisplayTextField, 6> kDisplayTextFields = {{
    {DisplayText::kSystemName, 0, 64},
    {DisplayText::kCompany, 128, 64},
    {DisplayText::kDate, 256, 32},
    {DisplayText::kTelephone, 320, 64},
    {DisplayText::kAddress, 448, 128},
    {DisplayText::kWebAddress, 704, 64},
}};

class DisplayTexts {
 public:
  // The built-in content.
  DisplayTexts();
  std::string Get(DisplayText text) const;
  // Cut to the field's units - 1.
  void Set(DisplayText text, const std::string& utf8);
  const std::array<uint8_t, kDisplayTextsSize>& Bytes() const { return bytes_; }
  std::array<uint8_t, kDisplayTextsSize>& Bytes() { return bytes_; }

 private:
  std::array<uint8_t, kDisplayTextsSize> bytes_;
};

// Start-up step 9: when "<inst>/data/d4.dat" opens and its header is accepted (magic, format 3, minor
// below 2), at most 832 bytes of its payload replace `texts`; otherwise they stay as they are. True
// when the file was taken.
bool LoadDisplayTexts(const std::string& install_folder, DisplayTexts& texts);
// Decodes a file image into `texts`; false (texts untouched) when the header is not accepted.
bool DecodeDisplayTexts(const uint8_t* data, size_t size, DisplayTexts& texts);
// Writes `texts` to "<inst>/data/d4.dat" (format 3, minor 1, record size 832, count 1).
bool SaveDisplayTexts(const std::string& install_folder, const DisplayTexts& texts);

}  // namespace zel
