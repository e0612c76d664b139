#pragma once
// The text form of a program file, for version control and review: UTF-8, one header line and then one
// line per program line with the instruction's type word and its named fields (the record layout
// table's field names), the comment and the extension data. Reading it back gives the program file
// byte for byte: whatever the named fields do not say (bytes no field covers, a NaN's payload, text
// after a field's terminator) is written as raw bytes at their offset, so nothing is lost.
//
//   zelworks-program 1 model=0x8A04
//   output port=3 state=1 comment="夹紧"
//   delay seconds=0.5
//   line axis_mask=3 absolute=1 speed=100 target=10,20.5 edit_line=2
//   ext600 value=2 data_path="a.dat" ext_bodies=00ff...,... ext_bytes=0102
//
// Fields left out are zero; an array lists its elements from the first, trailing zeros left out.
// Blank lines and lines starting with '#' are skipped when read.
#include <cstddef>
#include <string>

#include "core/program_file.h"

namespace zel {

enum class ProgramTextFault {
  kNone,
  kNoHeader,          // the first line is not the header
  kUnknownName,       // an instruction type word or field name the record layout does not know
  kOutOfRange,        // a value that does not fit its field, or too many array elements
  kDamaged,           // a token that is not name=value, a bad number, string or hex block, a repeat
  kTooManyLines,      // more lines than a program can hold
};

struct ProgramTextError {
  size_t line = 0;  // 1-based line of the text
  ProgramTextFault fault = ProgramTextFault::kNone;
  std::string detail;  // the word or value at fault
};

// "第%zu行：..." for the error, the message zelc prints.
std::string ProgramTextMessage(const ProgramTextError& error);

// The text of a program as read with its attachments.
std::string ProgramToText(const ProgramData& program);
// The program of a text: records, model, and the attachment chunks the program file writes. On a fault
// `program` is left unchanged and `error` says where and why.
bool ProgramFromText(const std::string& text, ProgramData& program, ProgramTextError& error);

// Word of an instruction type in the text ("delay", "ext600", "code160" for a code without a word).
std::string TypeWord(int type_code);

}  // namespace zel
