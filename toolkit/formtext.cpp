#include "toolkit/formtext.h"

#include "rtl/ascii.h"

#include <cassert>
#include <charconv>
#include <climits>
#include <cstddef>
#include <limits>

namespace toolkit {

EFormError::EFormError(int Line, const std::string& Message)
    : rtl::EConvertError("line " + std::to_string(Line) + ": " + Message), FLine(Line) {}

namespace {

bool IsDigit(char C) { return C >= '0' && C <= '9'; }
bool IsLetter(char C) { return (C >= 'a' && C <= 'z') || (C >= 'A' && C <= 'Z'); }
bool IsIdentStart(char C) { return IsLetter(C) || C == '_'; }
bool IsIdentChar(char C) { return IsIdentStart(C) || IsDigit(C); }
bool IsLineBreak(char C) { return C == '\n' || C == '\r'; }
bool IsBlank(char C) { return C == ' ' || C == '\t'; }

// The value 0..15 of a hex digit, or -1 for any other character.
int HexValue(char C) {
  if (IsDigit(C)) return C - '0';
  if (C >= 'a' && C <= 'f') return C - 'a' + 10;
  if (C >= 'A' && C <= 'F') return C - 'A' + 10;
  return -1;
}

bool IsObjectKeyword(std::string_view Word) {
  return rtl::EqualIgnoringAsciiCase(Word, "object") || rtl::EqualIgnoringAsciiCase(Word, "inherited");
}

// Piece in single quotes for a message: printable ASCII as it is, other bytes
// as #nnn, cut after 24 bytes so that a hostile text gives a short message.
//   "12abc" -> "'12abc'"     "a\tb" -> "'a#9b'"
std::string Quoted(std::string_view Piece) {
  constexpr size_t MaxShown = 24;
  std::string Out = "'";
  for (size_t I = 0; I < Piece.size() && I < MaxShown; ++I) {
    const auto C = static_cast<unsigned char>(Piece[I]);
    if (C >= 0x20 && C < 0x7F)
      Out += static_cast<char>(C);
    else
      Out.append(1, '#').append(std::to_string(C));
  }
  if (Piece.size() > MaxShown) Out += "...";
  return Out + "'";
}

// |Magnitude| with its sign as int64_t, or false when it does not fit.
bool SignedFromMagnitude(uint64_t Magnitude, bool Negative, int64_t& Out) {
  constexpr auto Max = static_cast<uint64_t>(std::numeric_limits<int64_t>::max());
  if (!Negative) {
    if (Magnitude > Max) return false;
    Out = static_cast<int64_t>(Magnitude);
  } else {
    if (Magnitude > Max + 1) return false;
    Out = Magnitude == Max + 1 ? std::numeric_limits<int64_t>::min() : -static_cast<int64_t>(Magnitude);
  }
  return true;
}

// A recursive-descent reader over the whole text. Only objects nest, and
// their depth is capped, so the recursion stays shallow whatever the text;
// every byte is looked at a bounded number of times.
class TFormTextParser {
public:
  explicit TFormTextParser(std::string_view AText) : Text(AText) {}

  TFormObject Parse() {
    SkipBlanks();
    TFormObject Root = ReadObject(1);
    SkipBlanks();
    if (!AtEnd()) {
      if (IsIdentStart(Peek()) && rtl::EqualIgnoringAsciiCase(PeekWord(), "end"))
        Fail(Line, "'end' without a matching 'object'");
      Fail(Line, "text after the final 'end': " + Found());
    }
    return Root;
  }

private:
  std::string_view Text;
  size_t Pos = 0;
  int Line = 1;

  [[noreturn]] static void Fail(int AtLine, const std::string& Message) { throw EFormError(AtLine, Message); }

  bool AtEnd() const { return Pos >= Text.size(); }
  char Peek(size_t Ahead = 0) const { return Pos + Ahead < Text.size() ? Text[Pos + Ahead] : '\0'; }
  bool AtLineEnd() const { return AtEnd() || IsLineBreak(Text[Pos]); }

  // Steps over one character, counting lines: LF, CR LF and a lone CR each
  // end one line.
  void Advance() {
    const char C = Text[Pos++];
    if ((C == '\n' || (C == '\r' && Peek() != '\n')) && Line < INT_MAX) ++Line;
  }

  // Skips blanks and line breaks.
  void SkipBlanks() {
    while (!AtEnd() && (IsBlank(Peek()) || IsLineBreak(Peek()))) Advance();
  }
  // Skips blanks within the current line.
  void SkipLineBlanks() {
    while (!AtEnd() && IsBlank(Peek())) ++Pos;
  }

  // What stands at Pos, for a message: "the end of the text", or the run of
  // non-blank characters there.
  std::string Found() const {
    if (AtEnd()) return "the end of the text";
    size_t End = Pos;
    while (End < Text.size() && End - Pos <= 24 && !IsBlank(Text[End]) && !IsLineBreak(Text[End])) ++End;
    if (End == Pos) return "a line break";
    return Quoted(Text.substr(Pos, End - Pos));
  }

  // The identifier (letters, digits, '_') at Pos, without consuming it.
  std::string_view PeekWord() const {
    size_t End = Pos;
    while (End < Text.size() && IsIdentChar(Text[End])) ++End;
    return Text.substr(Pos, End - Pos);
  }

  // Reads a name at Pos, which must start an identifier. With Dotted, the
  // name may have several identifiers joined by '.': Font.Height.
  std::string_view ReadName(bool Dotted) {
    assert(IsIdentStart(Peek()));
    const size_t Start = Pos;
    for (;;) {
      while (!AtEnd() && IsIdentChar(Peek())) ++Pos;
      if (!Dotted || Peek() != '.') break;
      if (!IsIdentStart(Peek(1))) {
        ++Pos;
        while (!AtEnd() && !IsBlank(Peek()) && !IsLineBreak(Peek())) ++Pos;
        Fail(Line, "bad name " + Quoted(Text.substr(Start, Pos - Start)));
      }
      ++Pos;
    }
    return Text.substr(Start, Pos - Start);
  }

  // Requires that the line ends after What (followed by Name).
  void ExpectLineEnd(std::string_view What, std::string_view Name = {}) {
    SkipLineBlanks();
    if (!AtLineEnd())
      Fail(Line, "unexpected text after " + std::string(What) + std::string(Name) + ": " + Found());
  }

  // object := ('object' | 'inherited') Name ':' ClassName EOL { property | object } 'end' EOL
  // Pos is at the first character of the header line.
  TFormObject ReadObject(int Depth) {
    TFormObject Obj;
    Obj.Line = Line;
    if (AtEnd() || !IsIdentStart(Peek()) || !IsObjectKeyword(PeekWord()))
      Fail(Line, "'object Name: TClass' expected, found " + Found());
    if (Depth > MaxFormDepth)
      Fail(Line, "objects nested deeper than " + std::to_string(MaxFormDepth) + " levels");
    Pos += PeekWord().size();
    const auto BadHeader = [&] { Fail(Obj.Line, "object header must read 'object Name: TClass'"); };
    SkipLineBlanks();
    if (!IsIdentStart(Peek())) BadHeader();
    Obj.Name = ReadName(false);
    SkipLineBlanks();
    if (Peek() != ':') BadHeader();
    ++Pos;
    SkipLineBlanks();
    if (!IsIdentStart(Peek())) BadHeader();
    Obj.ClassName = ReadName(false);
    ExpectLineEnd("the header of object ", Obj.Name);

    for (;;) {
      SkipBlanks();
      if (AtEnd()) Fail(Obj.Line, "object " + Obj.Name + " has no matching 'end'");
      if (!IsIdentStart(Peek())) Fail(Line, "property, 'object' or 'end' expected, found " + Found());
      const std::string_view Word = PeekWord();
      if (rtl::EqualIgnoringAsciiCase(Word, "end")) {
        Pos += Word.size();
        ExpectLineEnd("'end'");
        return Obj;
      }
      if (IsObjectKeyword(Word))
        Obj.Children.push_back(ReadObject(Depth + 1));
      else
        Obj.Properties.push_back(ReadProperty());
    }
  }

  // property := Name { '.' Name } '=' value EOL, '=' and the value's start on
  // the name's line.
  TFormProperty ReadProperty() {
    TFormProperty Prop;
    Prop.Line = Line;
    Prop.Name = ReadName(true);
    SkipLineBlanks();
    if (Peek() != '=') Fail(Prop.Line, "'=' expected after property name " + Quoted(Prop.Name));
    ++Pos;
    SkipLineBlanks();
    if (AtLineEnd()) Fail(Prop.Line, "value expected after " + Quoted(Prop.Name + " ="));
    Prop.Value = ReadValue();
    ExpectLineEnd("the value of ", Prop.Name);
    return Prop;
  }

  TFormValue ReadValue() {
    TFormValue Value;
    const char C = Peek();
    if (IsDigit(C) || C == '-' || C == '$') {
      ReadNumber(Value);
    } else if (C == '\'' || C == '#') {
      Value.Kind = TFormValue::vkString;
      Value.Text = ReadString();
    } else if (IsIdentStart(C)) {
      Value.Kind = TFormValue::vkIdent;
      Value.Text = ReadName(true);
    } else if (C == '[') {
      Value.Kind = TFormValue::vkSet;
      ReadSet(Value.Items);
    } else if (C == '(') {
      Value.Kind = TFormValue::vkList;
      ReadList(Value.Items);
    } else if (C == '{') {
      Value.Kind = TFormValue::vkBinary;
      ReadBinary(Value.Bytes);
    } else {
      Fail(Line, "unknown value form: " + Found());
    }
    return Value;
  }

  // integer := ['-'] digits | ['-'] '$' hexdigits
  // real    := ['-'] digits ['.' digits] [('e'|'E') ['+'|'-'] digits], with '.' or an exponent
  // The whole run of letters, digits, '_', '.', '+' and '-' is taken as the
  // number, so 12abc, 1.2.3 and 1-2 are bad numbers rather than a number and junk.
  void ReadNumber(TFormValue& Value) {
    const size_t Start = Pos;
    const bool Negative = Peek() == '-';
    if (Negative) ++Pos;
    const bool Hex = Peek() == '$';
    if (Hex) ++Pos;
    const size_t DigitsStart = Pos;
    while (!AtEnd() && (IsIdentChar(Peek()) || Peek() == '.' || Peek() == '+' || Peek() == '-')) ++Pos;
    const std::string_view Word = Text.substr(Start, Pos - Start);
    const std::string_view Digits = Text.substr(DigitsStart, Pos - DigitsStart);
    const auto Bad = [&] { Fail(Line, "bad number " + Quoted(Word)); };

    // Checks the decimal form; Real tells whether it has a '.' or an exponent.
    size_t I = 0;
    bool Real = false;
    const auto SkipDigits = [&] {
      const size_t From = I;
      while (I < Digits.size() && IsDigit(Digits[I])) ++I;
      return I > From;
    };
    if (Hex) {
      for (const char C : Digits)
        if (HexValue(C) < 0) Bad();
      if (Digits.empty()) Bad();
    } else {
      if (!SkipDigits()) Bad();
      if (I < Digits.size() && Digits[I] == '.') {
        ++I;
        Real = true;
        if (!SkipDigits()) Bad();
      }
      if (I < Digits.size() && (Digits[I] == 'e' || Digits[I] == 'E')) {
        ++I;
        Real = true;
        if (I < Digits.size() && (Digits[I] == '+' || Digits[I] == '-')) ++I;
        if (!SkipDigits()) Bad();
      }
      if (I != Digits.size()) Bad();
    }

    if (Real) {
      // from_chars takes a leading '-' but no '+'; the exponent may carry either.
      Value.Kind = TFormValue::vkReal;
      const auto Res = std::from_chars(Word.data(), Word.data() + Word.size(), Value.Real);
      if (Res.ec == std::errc::result_out_of_range) Fail(Line, "real out of range: " + Quoted(Word));
      if (Res.ec != std::errc() || Res.ptr != Word.data() + Word.size()) Bad();
      return;
    }
    Value.Kind = TFormValue::vkInteger;
    uint64_t Magnitude = 0;
    const auto Res = std::from_chars(Digits.data(), Digits.data() + Digits.size(), Magnitude, Hex ? 16 : 10);
    if (Res.ec == std::errc::result_out_of_range ||
        (Res.ec == std::errc() && !SignedFromMagnitude(Magnitude, Negative, Value.Integer)))
      Fail(Line, "integer does not fit 64 bits: " + Quoted(Word));
    if (Res.ec != std::errc() || Res.ptr != Digits.data() + Digits.size()) Bad();
  }

  // string := piece { piece | '+' blanks-and-line-breaks piece }
  // piece  := "'" { byte | "''" } "'" | '#' digits
  // Pieces join directly ('a'#13#10'b') or through '+'; a blank alone ends the
  // string, which is how the items of a list are told apart.
  std::string ReadString() {
    std::string Out;
    for (;;) {
      if (Peek() == '\'') {
        const int StartLine = Line;
        ++Pos;
        for (;;) {
          if (AtLineEnd()) Fail(StartLine, "unterminated string");
          const char C = Text[Pos++];
          if (C == '\'') {
            if (Peek() != '\'') break;
            ++Pos;
          }
          Out += C;
        }
      } else if (Peek() == '#') {
        const size_t Start = Pos++;
        unsigned Code = 0;
        if (!IsDigit(Peek())) Fail(Line, "character code expected after '#'");
        while (!AtEnd() && IsDigit(Peek())) {
          if (Code <= 255) Code = Code * 10 + static_cast<unsigned>(Peek() - '0');
          ++Pos;
        }
        if (Code > 255)
          Fail(Line, "character code " + Quoted(Text.substr(Start, Pos - Start)) + " above 255");
        Out += static_cast<char>(Code);
      } else {
        Fail(Line, "string expected after '+', found " + Found());
      }
      if (Peek() == '\'' || Peek() == '#') continue;
      const size_t Before = Pos;
      SkipLineBlanks();
      if (Peek() != '+') {
        Pos = Before;
        return Out;
      }
      ++Pos;
      SkipBlanks();
    }
  }

  // set := '[' [ident { ',' ident }] ']', over any number of lines
  void ReadSet(std::vector<std::string>& Items) {
    const int StartLine = Line;
    ++Pos;
    SkipBlanks();
    if (Peek() == ']') {
      ++Pos;
      return;
    }
    for (;;) {
      if (AtEnd()) Fail(StartLine, "unterminated set (no closing ']')");
      if (!IsIdentStart(Peek())) Fail(Line, "identifier expected in set, found " + Found());
      Items.emplace_back(ReadName(false));
      SkipBlanks();
      if (AtEnd()) Fail(StartLine, "unterminated set (no closing ']')");
      const char C = Text[Pos++];
      if (C == ']') return;
      if (C != ',') {
        --Pos;
        Fail(Line, "',' or ']' expected in set, found " + Found());
      }
      SkipBlanks();
    }
  }

  // list := '(' { string } ')', items apart by blanks or line breaks
  void ReadList(std::vector<std::string>& Items) {
    const int StartLine = Line;
    ++Pos;
    for (;;) {
      SkipBlanks();
      if (AtEnd()) Fail(StartLine, "unterminated list (no closing ')')");
      if (Peek() == ')') {
        ++Pos;
        return;
      }
      if (Peek() != '\'' && Peek() != '#')
        Fail(Line, "string or ')' expected in the list opened on line " + std::to_string(StartLine) +
                       ", found " + Found());
      Items.push_back(ReadString());
    }
  }

  // binary := '{' { hexdigit hexdigit } '}', blanks and line breaks anywhere
  // between the digits
  void ReadBinary(std::vector<uint8_t>& Bytes) {
    const int StartLine = Line;
    ++Pos;
    int High = -1; // the first digit of a pair, while waiting for the second
    for (;;) {
      if (AtEnd()) Fail(StartLine, "unterminated binary data (no closing '}')");
      const char C = Peek();
      if (C == '}') break;
      if (IsBlank(C) || IsLineBreak(C)) {
        Advance();
        continue;
      }
      const int Digit = HexValue(C);
      if (Digit < 0)
        Fail(Line, "hex digit or '}' expected in the binary data opened on line " +
                       std::to_string(StartLine) + ", found " + Quoted(Text.substr(Pos, 1)));
      ++Pos;
      if (High < 0) {
        High = Digit;
      } else {
        Bytes.push_back(static_cast<uint8_t>(High * 16 + Digit));
        High = -1;
      }
    }
    ++Pos;
    if (High >= 0) Fail(StartLine, "odd number of hex digits in binary data");
  }
};

} // namespace

TFormObject ParseFormText(std::string_view Text) { return TFormTextParser(Text).Parse(); }

} // namespace toolkit
