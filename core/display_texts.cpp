/*
 * Keeps the display texts as one fixed 832-byte image that Get and Set edit in place, as UTF-16
 * fields at the offsets in kDisplayTextFields. The same image moves whole to and from a file
 * behind a QVX header. The constructor zeroes the image and writes the built-in texts, so any
 * field a loaded file does not cover keeps those values or stays empty.
 */
#include "core/display_texts.h"

#include <algorithm>
#include <vector>

#include "core/qvx_header.h"
#include "platform/file.h"
#include "platform/paths.h"
#include "platform/text.h"

namespace zel {

namespace {

constexpr char kDisplayTextsFile[] = "\\data\\d4.dat";

struct BuiltInText {
  DisplayText text;
  const char* value;
};
// The suite's own name, so the start screen is never blank; the contact details (telephone, address,
// web address) are the machine builder's and stay empty until entered on the factory page.
constexpr BuiltInText kBuiltInTexts[] = {
    {DisplayText::kSystemName, "ZEL8xxK/B控制器编程系统"},
    {DisplayText::kCompany, "zelworks 运动控制编程套件"},
    {DisplayText::kDate, "2018/11/17"},
};

// Indexes the table by the enum value, which works because each row of kDisplayTextFields sits at
// its enum's position.
const DisplayTextField& FieldOf(DisplayText text) { return kDisplayTextFields[size_t(text)]; }

}  // namespace

DisplayTexts::DisplayTexts() {
  // Zeroed first, so every field not named in kBuiltInTexts reads back empty.
  bytes_.fill(0);
  for (const BuiltInText& t : kBuiltInTexts) Set(t.text, t.value);
}

std::string DisplayTexts::Get(DisplayText text) const {
  const DisplayTextField& f = FieldOf(text);
  return ReadUtf16Field(bytes_.data() + f.offset, f.units);
}

void DisplayTexts::Set(DisplayText text, const std::string& utf8) {
  const DisplayTextField& f = FieldOf(text);
  WriteUtf16Field(bytes_.data() + f.offset, f.units, utf8);
}

bool DecodeDisplayTexts(const uint8_t* data, size_t size, DisplayTexts& texts) {
  QvxHeader header;
  if (!ReadQvxHeader(data, size, header) || !QvxHeaderAccepted(header, kQvxFormatDisplayTexts)) return false;
  // A short payload replaces only its own length: 500 bytes leave bytes 500..831 as they were, and
  // a longer payload is cut at 832.
  size_t take = std::min(size - kQvxHeaderSize, kDisplayTextsSize);
  std::copy(data + kQvxHeaderSize, data + kQvxHeaderSize + take, texts.Bytes().begin());
  return true;
}

bool LoadDisplayTexts(const std::string& install_folder, DisplayTexts& texts) {
  std::vector<uint8_t> file;
  if (ReadFileBytes(InstallPath(install_folder, kDisplayTextsFile), file, 1 << 20) != ReadResult::kOk) return false;
  return DecodeDisplayTexts(file.data(), file.size(), texts);
}

bool SaveDisplayTexts(const std::string& install_folder, const DisplayTexts& texts) {
  std::vector<uint8_t> out;
  QvxHeader header;
  header.format = kQvxFormatDisplayTexts;
  header.record_size = int32_t(kDisplayTextsSize);
  header.record_count = 1;
  WriteQvxHeader(out, header);
  out.insert(out.end(), texts.Bytes().begin(), texts.Bytes().end());
  return WriteFileAtomic(InstallPath(install_folder, kDisplayTextsFile), out);
}

}  // namespace zel
