#pragma once
// Program files "<inst>/save/<name>.ilc": QVX header (format 5, record size 256, record count n),
// i32 controller model code, the n instruction records, then the attachment chunks until the end of the
// file: chunk 1 holds line comments, chunk 2 extension data; each chunk is an i32 id followed by entries
// {i32 line, i32 count, ...} and ends with the entry {-1, 0}.
// Also the model compatibility check made before a program is saved under a new name.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/instruction_record.h"

namespace zel {

inline constexpr int32_t kCommentChunkId = 1;
inline constexpr int32_t kExtensionChunkId = 2;
inline constexpr size_t kProgramModelOffset = 24;
inline constexpr size_t kProgramRecordsOffset = 28;

using InstructionBody = std::array<uint8_t, kRecordBodySize>;

// Extension data of one line: a list of 244-byte instruction bodies and a byte block owned by the
// extension library. Kept only while it has at least one body.
struct ExtensionData {
  std::vector<InstructionBody> bodies;
  std::vector<uint8_t> bytes;
  bool operator==(const ExtensionData& o) const { return bodies == o.bodies && bytes == o.bytes; }
};

// What a line carries beside its record. An empty comment is no comment.
struct LineAttachment {
  std::string comment;  // UTF-8, at most 509 UTF-16 units
  ExtensionData extension;
  bool operator==(const LineAttachment& o) const { return comment == o.comment && extension == o.extension; }
};

struct CommentEntry {
  int32_t line = 0;
  std::string text;
  bool operator==(const CommentEntry& o) const { return line == o.line && text == o.text; }
};

struct ExtensionEntry {
  int32_t line = 0;
  ExtensionData data;
  bool operator==(const ExtensionEntry& o) const { return line == o.line && data == o.data; }
};

struct AttachmentChunks {
  std::vector<CommentEntry> comments;
  std::vector<ExtensionEntry> extensions;
  bool operator==(const AttachmentChunks& o) const {
    return comments == o.comments && extensions == o.extensions;
  }
};

struct ProgramData {
  int32_t model = 0;  // controller model code the program was written for; <= 0: none
  std::vector<InstructionRecord> records;
  AttachmentChunks chunks;  // filled by a read only when attachments are asked for
};

// Results of reading: 0..2 as the open dialog knows them, 3 for a file whose header is accepted but
// whose content is cut short or inconsistent (record count beyond the file, negative count, another
// record size, damaged chunks).
enum class ProgramReadResult { kOk = 0, kCannotOpen = 1, kBadHeader = 2, kDamaged = 3 };
enum class ProgramWriteResult { kOk = 0, kCannotCreate = 1 };

// The message box text of a failed open ("提示" caption); empty for kOk.
const char* ProgramReadMessage(ProgramReadResult result);

// "<install_folder>/save/<name>.ilc". A name that could leave the save folder ('/', '\', ".", "..",
// NUL, empty) gives an empty path, and the file functions below refuse it (kCannotOpen / kCannotCreate).
std::string ProgramPath(const std::string& install_folder, const std::string& name);

ProgramReadResult ReadProgram(const std::string& install_folder, const std::string& name, bool want_attachments,
                              ProgramData& program);
ProgramWriteResult WriteProgram(const std::string& install_folder, const std::string& name, int32_t model,
                                const std::vector<InstructionRecord>& records,
                                const AttachmentChunks* chunks);

// The same on an explicit path (exports, tests, tools).
ProgramReadResult ReadProgramFile(const std::string& path, bool want_attachments, ProgramData& program);
ProgramWriteResult WriteProgramFile(const std::string& path, int32_t model,
                                    const std::vector<InstructionRecord>& records,
                                    const AttachmentChunks* chunks);

// The file image in memory. Decoding never reads outside `data`; entries for lines outside the
// program are dropped. Record bytes 0..3 are written as zero and cleared when read.
std::vector<uint8_t> EncodeProgram(int32_t model, const std::vector<InstructionRecord>& records,
                                   const AttachmentChunks* chunks);
ProgramReadResult DecodeProgram(const uint8_t* data, size_t size, bool want_attachments,
                                ProgramData& program);

// The chunk lists of the lines' attachments: a comment entry for every line with a comment, an
// extension entry for every line whose extension data has at least one body.
AttachmentChunks CollectAttachments(const std::vector<LineAttachment>& lines);
// Per-line attachments of a program of `line_count` lines from the chunk lists: every line first
// cleared, then each entry attached to its line; entries outside the program are ignored, and extension
// data without bodies is not kept.
std::vector<LineAttachment> ApplyAttachments(size_t line_count, const AttachmentChunks& chunks);

// Sets a line's extension data; data without bodies is not kept, so it clears both bodies and bytes.
void SetLineExtension(LineAttachment& line, ExtensionData data);

// Counts of a controller model from the device catalogue.
struct ModelCounts {
  int axes = 0;
  int inputs = 0;
  int outputs = 0;
};
// Looks a model code up in the device catalogue; false when the catalogue has no such model.
using ModelCountsLookup = std::function<bool(int32_t model, ModelCounts& counts)>;

enum class ModelCheckResult { kPass, kNoModelChosen, kIncompatible };

// The check before a program is saved under a new name with the current model of the system settings.
ModelCheckResult CheckModelCompatibility(int32_t program_model, int32_t current_model,
                                         const ModelCountsLookup& lookup);
// "提示" message text of a failed check; empty for kPass.
const char* ModelCheckMessage(ModelCheckResult result);

}  // namespace zel
