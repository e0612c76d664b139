/*
 * Encodes and decodes program files in memory and wraps them with path and file helpers.
 * EncodeProgram sizes the whole image first, writes the header, then fills the model code, the
 * records and the two attachment chunks front to back through a Filler. DecodeProgram checks the
 * header and the record size, then reads the model, the records and, when asked, the chunks
 * through a ByteReader, checking each count against the bytes that remain. Results go into
 * `program` only after everything has been read, so any failure leaves it default. The per-line
 * attachment helpers and the model compatibility check work apart from the file image.
 */
#include "core/program_file.h"

#include "core/controller_rules.h"

#include <algorithm>
#include <cstring>

#include "core/qvx_header.h"
#include "platform/bytes.h"
#include "platform/file.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "platform/translation.h"

namespace zel {

namespace {

// Indexed by int(ProgramReadResult), so the order must follow the enum values 0..3, with entry 0
// (kOk) empty.
constexpr const char* kReadMessages[] = {
    "",
    "无法打开文件",
    "打开失败，文件版本不正确！",
    "打开失败，文件已损坏！",
};

// Indexed by int(ModelCheckResult): kPass, kNoModelChosen, kIncompatible.
constexpr const char* kModelCheckMessages[] = {
    "",
    "请先在【设备】界面中选择控制器型号！",
    "原文件对应的控制器型号不能兼容当前设置的控制器型号！  保存失败！",
};

// Ends a chunk only together with count 0; a -1 line with another count is read as an ordinary
// entry and then dropped as outside the program.
constexpr int32_t kChunkEndLine = -1;

// The sign check comes first, so a negative line never reaches the size_t cast.
bool LineInProgram(int32_t line, size_t line_count) { return line >= 0 && size_t(line) < line_count; }

// Output of a known size, filled front to back.
class Filler {
 public:
  explicit Filler(std::vector<uint8_t>& out) : out_(out) {}
  // No bounds check: the vector must already have its full size, as EncodeProgram resizes it
  // before filling.
  void I32(int32_t v) {
    PutI32(out_.data() + pos_, v);
    pos_ += 4;
  }
  void Bytes(const void* p, size_t n) {
    if (n) std::memcpy(out_.data() + pos_, p, n);
    pos_ += n;
  }
  // Moves past bytes already in the vector without writing them.
  void Skip(size_t n) { pos_ += n; }

 private:
  std::vector<uint8_t>& out_;
  size_t pos_ = 0;
};

constexpr size_t kEntryHeadSize = 8;  // {i32 line, i32 count}, also the chunk end {-1, 0}

// Chunk id, end entry, and per comment an 8-byte head plus 2 bytes per UTF-16 unit; one comment of
// 2 units gives 4 + 8 + 8 + 4 = 24.
size_t CommentChunkSize(const std::vector<std::u16string>& units) {
  size_t n = 4 + kEntryHeadSize;
  for (const std::u16string& u : units) n += kEntryHeadSize + 2 * u.size();
  return n;
}

// Each entry has two heads, one before its bodies and one before its byte block; one entry with 1
// body and 2 bytes adds 16 + kRecordBodySize + 2.
size_t ExtensionChunkSize(const std::vector<ExtensionEntry>& extensions) {
  size_t n = 4 + kEntryHeadSize;
  for (const ExtensionEntry& e : extensions)
    n += 2 * kEntryHeadSize + e.data.bodies.size() * kRecordBodySize + e.data.bytes.size();
  return n;
}

// units[i] must be the UTF-16 form of comments[i]; each unit is written low byte first.
void WriteComments(Filler& w, const std::vector<CommentEntry>& comments, const std::vector<std::u16string>& units) {
  w.I32(kCommentChunkId);
  for (size_t i = 0; i < comments.size(); ++i) {
    w.I32(comments[i].line);
    w.I32(int32_t(units[i].size()));
    for (char16_t u : units[i]) {
      const uint8_t b[2] = {uint8_t(u), uint8_t(u >> 8)};
      w.Bytes(b, 2);
    }
  }
  w.I32(kChunkEndLine);
  w.I32(0);
}

// The line index goes out twice per entry, before the bodies and before the byte block; the reader
// skips the second.
void WriteExtensions(Filler& w, const std::vector<ExtensionEntry>& extensions) {
  w.I32(kExtensionChunkId);
  for (const ExtensionEntry& e : extensions) {
    w.I32(e.line);
    w.I32(int32_t(e.data.bodies.size()));
    for (const InstructionBody& body : e.data.bodies) w.Bytes(body.data(), body.size());
    w.I32(e.line);
    w.I32(int32_t(e.data.bytes.size()));
    w.Bytes(e.data.bytes.data(), e.data.bytes.size());
  }
  w.I32(kChunkEndLine);
  w.I32(0);
}

// A count read from the file that must cover `unit` bytes each within what remains.
bool CountFits(const ByteReader& r, int32_t count, size_t unit) {
  // Divides the remaining bytes rather than multiplying the count, so a huge count cannot
  // overflow; with 10 bytes left and unit 2, count 5 fits and 6 does not.
  return count >= 0 && size_t(count) <= r.Remaining() / unit;
}

bool ReadCommentChunk(ByteReader& r, size_t line_count, std::vector<CommentEntry>& out) {
  for (;;) {
    int32_t line = r.I32();
    int32_t units = r.I32();
    if (!r.Ok()) return false;
    if (line == kChunkEndLine && units == 0) return true;
    if (!CountFits(r, units, 2)) return false;
    const uint8_t* p = r.Bytes(size_t(units) * 2);
    // The text bytes are consumed before this check, so a dropped entry (line outside the program,
    // or empty text) still leaves the reader at the next entry.
    if (!LineInProgram(line, line_count) || units == 0) continue;
    std::u16string text(size_t(units), u'\0');
    for (int32_t i = 0; i < units; ++i) text[size_t(i)] = char16_t(GetU16(p + 2 * size_t(i)));
    out.push_back({line, Utf16ToUtf8(text)});
  }
}

// An entry is kept only with a line inside the program and at least one body, matching the rule
// SetLineExtension keeps; its bytes are read either way.
bool ReadExtensionChunk(ByteReader& r, size_t line_count, std::vector<ExtensionEntry>& out) {
  for (;;) {
    int32_t line = r.I32();
    int32_t bodies = r.I32();
    if (!r.Ok()) return false;
    if (line == kChunkEndLine && bodies == 0) return true;
    if (!CountFits(r, bodies, kRecordBodySize)) return false;
    ExtensionEntry entry;
    entry.line = line;
    entry.data.bodies.resize(size_t(bodies));
    for (InstructionBody& body : entry.data.bodies) {
      const uint8_t* p = r.Bytes(body.size());
      std::copy(p, p + body.size(), body.begin());
    }
    r.I32();  // the line index, repeated before the byte block
    int32_t nbytes = r.I32();
    // A truncated second head is caught by Ok() before its count is trusted.
    if (!r.Ok() || !CountFits(r, nbytes, 1)) return false;
    const uint8_t* p = r.Bytes(size_t(nbytes));
    entry.data.bytes.assign(p, p + nbytes);
    if (LineInProgram(line, line_count) && bodies > 0) out.push_back(std::move(entry));
  }
}

}  // namespace

const char* ProgramReadMessage(ProgramReadResult result) { return Tr(kReadMessages[int(result)]); }

std::string ProgramPath(const std::string& install_folder, const std::string& name) {
  if (!IsSafeFileName(name)) return std::string();
  return InstallPath(install_folder, "\\save\\" + name + ".ilc");
}

std::vector<uint8_t> EncodeProgram(int32_t model, const std::vector<InstructionRecord>& records,
                                   const AttachmentChunks* chunks) {
  // A null `chunks` or empty lists write no chunk, so the file then ends right after its records.
  const bool comments = chunks && !chunks->comments.empty();
  const bool extensions = chunks && !chunks->extensions.empty();
  std::vector<std::u16string> units;
  // Converted once so the sizing and the writing use the same unit counts.
  if (comments) {
    units.reserve(chunks->comments.size());
    for (const CommentEntry& c : chunks->comments) units.push_back(Utf8ToUtf16(c.text));
  }
  std::vector<uint8_t> out;
  QvxHeader header;
  header.format = kQvxFormatProgram;
  header.record_size = int32_t(kRecordSize);
  header.record_count = int32_t(records.size());
  WriteQvxHeader(out, header);
  // The exact final size: Filler does not check bounds, so these sums must match what
  // WriteComments and WriteExtensions write.
  out.resize(kProgramRecordsOffset + records.size() * kRecordSize +
             (comments ? CommentChunkSize(units) : 0) + (extensions ? ExtensionChunkSize(chunks->extensions) : 0));
  Filler w(out);
  w.Skip(kQvxHeaderSize);  // written above
  w.I32(model);
  const uint8_t zero[4] = {0, 0, 0, 0};
  for (const InstructionRecord& r : records) {
    w.Bytes(zero, 4);  // the in-memory attachment association is never stored
    w.Bytes(r.Bytes().data() + 4, kRecordSize - 4);
  }
  if (comments) WriteComments(w, chunks->comments, units);
  if (extensions) WriteExtensions(w, chunks->extensions);
  return out;
}

ProgramReadResult DecodeProgram(const uint8_t* data, size_t size, bool want_attachments,
                                ProgramData& program) {
  // Reset first, so every early return leaves a default program.
  program = ProgramData();
  QvxHeader header;
  if (!ReadQvxHeader(data, size, header) || !QvxHeaderAccepted(header, kQvxFormatProgram))
    return ProgramReadResult::kBadHeader;
  // The editor only ever writes 256-byte records; another size is not a program it can read.
  if (header.record_size != int32_t(kRecordSize)) return ProgramReadResult::kBadHeader;
  ByteReader r(data + kQvxHeaderSize, size - kQvxHeaderSize);
  int32_t model = r.I32();
  // A negative record count, or one needing more bytes than remain, is damage; 600 bytes left
  // cannot hold 3 records of kRecordSize when that is 256.
  if (!r.Ok() || !CountFits(r, header.record_count, kRecordSize)) return ProgramReadResult::kDamaged;
  std::vector<InstructionRecord> records(size_t(header.record_count));
  for (InstructionRecord& rec : records) {
    const uint8_t* p = r.Bytes(kRecordSize);
    // Bytes 0..3 are not copied, so they stay as a fresh record has them.
    std::copy(p + 4, p + kRecordSize, rec.Bytes().begin() + 4);
  }
  AttachmentChunks chunks;
  if (want_attachments) {
    // Chunks repeat freely, appending their entries; when attachments are not wanted, any bytes
    // after the records are ignored.
    while (!r.AtEnd()) {
      int32_t id = r.I32();
      bool ok = r.Ok();
      if (ok && id == kCommentChunkId)
        ok = ReadCommentChunk(r, records.size(), chunks.comments);
      else if (ok && id == kExtensionChunkId)
        ok = ReadExtensionChunk(r, records.size(), chunks.extensions);
      else
        ok = false;  // an unknown chunk cannot be skipped: its length is not known
      if (!ok) return ProgramReadResult::kDamaged;
    }
  }
  program.model = model;
  program.records = std::move(records);
  program.chunks = std::move(chunks);
  return ProgramReadResult::kOk;
}

ProgramReadResult ReadProgramFile(const std::string& path, bool want_attachments, ProgramData& program) {
  program = ProgramData();
  std::vector<uint8_t> bytes;
  // An empty path, as ProgramPath gives for a refused name, fails without touching the file
  // system.
  if (path.empty() || ReadFileBytes(path, bytes) != ReadResult::kOk) return ProgramReadResult::kCannotOpen;
  return DecodeProgram(bytes.data(), bytes.size(), want_attachments, program);
}

ProgramWriteResult WriteProgramFile(const std::string& path, int32_t model,
                                    const std::vector<InstructionRecord>& records,
                                    const AttachmentChunks* chunks) {
  if (path.empty()) return ProgramWriteResult::kCannotCreate;
  return WriteFileAtomic(path, EncodeProgram(model, records, chunks)) ? ProgramWriteResult::kOk
                                                                      : ProgramWriteResult::kCannotCreate;
}

ProgramReadResult ReadProgram(const std::string& install_folder, const std::string& name, bool want_attachments,
                              ProgramData& program) {
  return ReadProgramFile(ProgramPath(install_folder, name), want_attachments, program);
}

ProgramWriteResult WriteProgram(const std::string& install_folder, const std::string& name, int32_t model,
                                const std::vector<InstructionRecord>& records,
                                const AttachmentChunks* chunks) {
  return WriteProgramFile(ProgramPath(install_folder, name), model, records, chunks);
}

AttachmentChunks CollectAttachments(const std::vector<LineAttachment>& lines) {
  AttachmentChunks chunks;
  for (size_t i = 0; i < lines.size(); ++i) {
    const LineAttachment& a = lines[i];
    // The vector index becomes the entry's line, so the entries come out in ascending line order.
    if (!a.comment.empty()) chunks.comments.push_back({int32_t(i), a.comment});
    if (!a.extension.bodies.empty()) chunks.extensions.push_back({int32_t(i), a.extension});
  }
  return chunks;
}

void SetLineExtension(LineAttachment& line, ExtensionData data) {
  line.extension = data.bodies.empty() ? ExtensionData() : std::move(data);
}

std::vector<LineAttachment> ApplyAttachments(size_t line_count, const AttachmentChunks& chunks) {
  std::vector<LineAttachment> lines(line_count);
  for (const CommentEntry& c : chunks.comments)
    if (LineInProgram(c.line, line_count)) lines[size_t(c.line)].comment = c.text;
  for (const ExtensionEntry& e : chunks.extensions)
    if (LineInProgram(e.line, line_count)) SetLineExtension(lines[size_t(e.line)], e.data);
  return lines;
}

ModelCheckResult CheckModelCompatibility(int32_t program_model, int32_t current_model,
                                         const ModelCountsLookup& lookup) {
  // Checked first, so no chosen model fails even when the program has no model code.
  if (current_model < 1) return ModelCheckResult::kNoModelChosen;
  if (program_model < 1 || program_model == current_model) return ModelCheckResult::kPass;
  ModelCounts program, current;
  // A model missing from the catalogue cannot be shown to be compatible.
  if (!lookup || !lookup(program_model, program) || !lookup(current_model, current))
    return ModelCheckResult::kIncompatible;
  // The current model must have at least as many axes, inputs and outputs, and analog support must
  // match both ways; a 4-axis program passes on a 6-axis model only if both have analog or neither
  // does.
  bool fits = current.axes >= program.axes && current.inputs >= program.inputs &&
              current.outputs >= program.outputs &&
              ModelHasAnalog(current_model) == ModelHasAnalog(program_model);
  return fits ? ModelCheckResult::kPass : ModelCheckResult::kIncompatible;
}

const char* ModelCheckMessage(ModelCheckResult result) { return Tr(kModelCheckMessages[int(result)]); }

}  // namespace zel
