// Stored form descriptions: the text of nested `object Name: TClass` ... `end`
// blocks that lists a form's components and their stored properties, read
// into a plain tree. Creating components from the tree is the form reader's
// job; this file only parses.
//
// The text, one item a line:
//
//   object Form1: TForm1                 (`inherited` is a synonym of `object`)
//     Left = 344                         integer: digits, '-', '$' hex (-$10 is -16)
//     RangeHigh = 1.7E308                real: digits '.' digits, and/or an exponent
//     Caption = 'It''s'#13#10'done'      string: 'quoted' pieces and #nnn codes, joined
//     Hint = 'a long ' +                   directly or by '+' at the end of a line
//       'text'
//     Color = clBtnFace                  identifier (dotted ones too: Form2.Table1)
//     Font.Style = [fsBold, fsItalic]    set of identifiers, possibly []
//     Items.Strings = (                  list of strings, over several lines
//       'first'
//       'second')
//     Glyph.Data = {                     binary data: pairs of hex digits, blanks
//       0A1B 2C3D}                         and line breaks between them ignored
//     object Child: TLabel               children, up to MaxFormDepth levels in all
//     end
//   end
//
// Keywords (`object`, `inherited`, `end`) are case-insensitive; names and
// identifiers keep their case. Texts are Windows-1252 bytes; a #nnn code is
// one byte (0..255). Numbers are read with std::from_chars, whatever the
// process locale. Lines end in LF, CR LF or CR.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "rtl/errors.h"

namespace toolkit {

// One stored property value. Only the fields of its kind are set.
struct TFormValue {
  enum TKind : uint8_t { vkInteger, vkReal, vkString, vkIdent, vkSet, vkList, vkBinary };
  TKind Kind = vkInteger;
  int64_t Integer = 0;            // vkInteger
  long double Real = 0;           // vkReal (exact as from_chars reads it)
  std::string Text;               // vkString (decoded bytes), vkIdent (the identifier)
  std::vector<std::string> Items; // vkSet: identifiers; vkList: the strings
  std::vector<uint8_t> Bytes;     // vkBinary
};

// `Name = Value`, with the 1-based line where the property begins.
struct TFormProperty {
  std::string Name;
  TFormValue Value;
  int Line = 0;
};

// One `object Name: TClass` block; Line is the line of its header.
struct TFormObject {
  std::string Name, ClassName;
  int Line = 0;
  std::vector<TFormProperty> Properties; // in stored order
  std::vector<TFormObject> Children;     // in stored order
};

// Error of a stored form description; what() is "line N: <what is wrong>".
class EFormError : public rtl::EConvertError {
public:
  EFormError(int Line, const std::string& Message);
  int Line() const { return FLine; }

private:
  int FLine;
};

// The deepest nesting of objects that a description may have; the top-level
// object is level 1.
inline constexpr int MaxFormDepth = 64;

// Parses one description with one top-level object. Throws EFormError naming
// the line of the first fault found.
//   "object F: TForm\n  Left = -14\nend"       -> F: TForm, Left = integer -14 on line 2
//   "object F: TForm\n  C = 'a'#13#10'b'\nend" -> C = string "a\r\nb"
//   "object F: TForm\n  S = [fsBold, x]\nend"  -> S = set {"fsBold", "x"}
//   "object F: TForm\n  D = {0aFF\n 10}\nend"  -> D = binary {0x0A, 0xFF, 0x10}
//   "object F: TForm\n  Left = 12abc\nend"     -> EFormError "line 2: bad number '12abc'"
//   "object F: TForm\nend\nend"               -> EFormError "line 3: 'end' without a matching 'object'"
TFormObject ParseFormText(std::string_view Text);

} // namespace toolkit
