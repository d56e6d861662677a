#include "toolkit/formtext.h"

#include <gtest/gtest.h>

#include <charconv>
#include <clocale>
#include <string>

namespace {

using toolkit::EFormError;
using toolkit::ParseFormText;
using toolkit::TFormObject;
using toolkit::TFormValue;

// A byte string in quotes, printable ASCII as it is, other bytes as #nnn.
std::string Escaped(const std::string& S) {
  // The quotes are added without doubling any quote inside, so the parsed text It's prints as
  // 'It's' and a single quote character prints as three quotes in a row. Expected strings in the
  // tables follow that form.
  std::string Out = "'";
  for (const char C : S) {
    // The cast keeps bytes above 127 positive where char is signed. The byte \xE4 becomes 228 and
    // prints as #228; taken as a signed char it would print as -28.
    const auto B = static_cast<unsigned char>(C);
    Out += B >= 0x20 && B < 0x7F ? std::string(1, C) : "#" + std::to_string(B);
  }
  return Out + "'";
}

// A value as one line: its kind and what it holds. Reals print in the
// shortest form that reads back to the same long double, so equal texts mean
// equal values.
std::string Describe(const TFormValue& V) {
  // Collects the items of a set, a list or binary data. While it is still empty no separator is
  // due, which is how the loops below avoid a leading one.
  std::string Out;
  switch (V.Kind) {
  case TFormValue::vkInteger:
    return "integer " + std::to_string(V.Integer);
  case TFormValue::vkReal: {
    // The shortest form of a long double needs a sign, some twenty digits, a point and a
    // four-digit exponent, so 64 characters hold any finite value.
    char Buf[64];
    const auto Res = std::to_chars(Buf, Buf + sizeof Buf, V.Real);
    // to_chars writes no terminating zero, so the string is built from the range that ends at
    // Res.ptr. Plain to_chars picks the shorter of fixed and scientific notation: 1E5 prints as
    // 1e+05, five characters against six for 100000, while 1.0E+2 prints as 100.
    return "real " + std::string(Buf, Res.ptr);
  }
  case TFormValue::vkString:
    return "string " + Escaped(V.Text);
  case TFormValue::vkIdent:
    return "ident " + V.Text;
  case TFormValue::vkSet:
    for (const auto& Item : V.Items) Out += (Out.empty() ? "" : ", ") + Item;
    return "set [" + Out + "]";
  case TFormValue::vkList:
    // Escaped returns at least the two quotes, so Out stops being empty after the first item even
    // when that item is an empty string, and the separators stay right.
    for (const auto& Item : V.Items) Out += (Out.empty() ? "" : " ") + Escaped(Item);
    return "list (" + Out + ")";
  case TFormValue::vkBinary:
    for (const uint8_t B : V.Bytes) {
      const char* Hex = "0123456789ABCDEF";
      // The braces make a string of two characters, the high half of the byte and then the low
      // half: 0x0A gives '0' and 'A'. Parentheses would select the constructor that takes a count
      // and a character.
      Out += (Out.empty() ? "" : " ") + std::string{Hex[B >> 4], Hex[B & 15]};
    }
    return "binary {" + Out + "}";
  }
  // Reached for a kind that has no case above. The text matches no expected string, so a new kind
  // without a case here shows up as a failed comparison.
  return "?";
}

// The what() of the error that parsing Text throws, or "" when it parses.
std::string ErrorOf(const std::string& Text) {
  // Only EFormError is turned into text. Another exception type passes through and fails the
  // calling test instead of looking like a parse error.
  try {
    ParseFormText(Text);
  } catch (const EFormError& E) {
    EXPECT_EQ(std::string(E.what()).rfind("line " + std::to_string(E.Line()) + ": ", 0), 0u);
    return E.what();
  }
  // An empty result means the text was accepted. Rows that expect an error then fail by plain
  // comparison, with no separate check that something was thrown.
  return "";
}

// A form holding Body between its header (line 1) and its 'end'.
std::string Form(const std::string& Body) { return "object F: TForm\n" + Body + "\nend\n"; }

TEST(ParseFormText, HeaderExamples) {
  // The text stops right after 'end' with no line break, so the end of the text has to close the
  // last line as well.
  TFormObject F = ParseFormText("object F: TForm\n  Left = -14\nend");
  EXPECT_EQ(F.Name, "F");
  EXPECT_EQ(F.ClassName, "TForm");
  // Stops the test before the indexing below if the property is missing; an EXPECT would go on and
  // read past the end of the vector.
  ASSERT_EQ(F.Properties.size(), 1u);
  EXPECT_EQ(F.Properties[0].Name, "Left");
  EXPECT_EQ(Describe(F.Properties[0].Value), "integer -14");
  EXPECT_EQ(F.Properties[0].Line, 2);
  EXPECT_EQ(Describe(ParseFormText("object F: TForm\n  C = 'a'#13#10'b'\nend").Properties[0].Value),
            "string 'a#13#10b'");
  EXPECT_EQ(Describe(ParseFormText("object F: TForm\n  S = [fsBold, x]\nend").Properties[0].Value),
            "set [fsBold, x]");
  EXPECT_EQ(Describe(ParseFormText("object F: TForm\n  D = {0aFF\n 10}\nend").Properties[0].Value),
            "binary {0A FF 10}");
  EXPECT_EQ(ErrorOf("object F: TForm\n  Left = 12abc\nend"), "line 2: bad number '12abc'");
  EXPECT_EQ(ErrorOf("object F: TForm\nend\nend"), "line 3: 'end' without a matching 'object'");
}

TEST(ParseFormText, ReadsEveryValueKind) {
  struct Row {
    const char* Value;
    const char* Expected;
  };
  // Each row is the text after "P = " and the Describe line it must give. A '.' or an exponent
  // makes a number real, so 1E5 is real while 344 is an integer, and -0.0 keeps its sign while -0
  // becomes plain 0. Hex takes a sign in front of the '$' and digits in either case: $00c0C0c0 is
  // 0xC0C0C0, or 12632256. Adjacent quoted and # parts form one string, but separate strings join
  // only through '+'.
  const Row Rows[] = {
      {"344", "integer 344"},
      {"-14", "integer -14"},
      {"0", "integer 0"},
      {"-0", "integer 0"},
      {"007", "integer 7"},
      {"$FF", "integer 255"},
      {"$00c0C0c0", "integer 12632256"},
      {"-$10", "integer -16"},
      {"9223372036854775807", "integer 9223372036854775807"},
      {"-9223372036854775808", "integer -9223372036854775808"}, // the one magnitude only negative fits
      {"$7FFFFFFFFFFFFFFF", "integer 9223372036854775807"},
      {"-$8000000000000000", "integer -9223372036854775808"},
      {"1.7E308", "real 1.7e+308"},
      {"-1.7E308", "real -1.7e+308"},
      {"1.18E4932", "real 1.18e+4932"}, // beyond double: read as an extended real
      {"23.777", "real 23.777"},
      {"-20000.5", "real -20000.5"},
      {"1E5", "real 1e+05"},
      {"2.5e-3", "real 0.0025"},
      {"1.0E+2", "real 100"},
      {"-0.0", "real -0"},
      {"'NumIO-Test'", "string 'NumIO-Test'"},
      {"' Format and Restrictions '", "string ' Format and Restrictions '"},
      {"''", "string ''"},
      {"'It''s'", "string 'It's'"},
      {"''''", "string '''"},
      {"'a'#13#10'b'", "string 'a#13#10b'"},
      {"#176", "string '#176'"},
      {"#0#255", "string '#0#255'"},
      {"'x'#39", "string 'x''"},
      {"'\xE4\x80'", "string '#228#128'"}, // Windows-1252 bytes pass through
      {"'tab\there'", "string 'tab#9here'"},
      {"'a' + 'b'", "string 'ab'"},
      {"'first ' +\n    'second' +\r\n  #33", "string 'first second!'"},
      {"clBtnFace", "ident clBtnFace"},
      {"True", "ident True"},
      {"poScreenCenter", "ident poScreenCenter"},
      {"_x1", "ident _x1"},
      {"Form2.Table1", "ident Form2.Table1"},
      {"[]", "set []"},
      {"[fsBold]", "set [fsBold]"},
      {"[fsBold, fsItalic]", "set [fsBold, fsItalic]"},
      {"[ fsBold ,fsItalic ]", "set [fsBold, fsItalic]"},
      {"[akLeft,\n    akTop]", "set [akLeft, akTop]"},
      {"()", "list ()"},
      {"( 'a' 'b' )", "list ('a' 'b')"},
      {"(\n  'itDynamic'\n  'itInt')", "list ('itDynamic' 'itInt')"},
      {"('a''b' 'c'#9 #65)", "list ('a'b' 'c#9' 'A')"},
      {"(\n  'long ' +\n  'item'\n  'next')", "list ('long item' 'next')"},
      {"{}", "binary {}"},
      {"{0A ff}", "binary {0A FF}"},
      {"{\n  F6000000\n  424D}", "binary {F6 00 00 00 42 4D}"},
      {"{0 A\tF\nF}", "binary {0A FF}"}, // blanks may even split a pair
  };
  for (const auto& R : Rows) {
    SCOPED_TRACE(R.Value);
    // The second property shows that reading stops exactly at the end of the value. An identifier,
    // string or list that took too much would swallow or damage Next, and one that took too little
    // would leave text behind and raise an error.
    const TFormObject F = ParseFormText(Form(std::string("  P = ") + R.Value + "\n  Next = 1"));
    ASSERT_EQ(F.Properties.size(), 2u);
    EXPECT_EQ(Describe(F.Properties[0].Value), R.Expected);
    EXPECT_EQ(F.Properties[1].Name, "Next");
  }
}

TEST(ParseFormText, KeepsStoredOrderNestingAndLines) {
  // The number beside each literal is its line in the joined text, and the checks below repeat
  // those numbers. Inserting a line means renumbering every later one and its expectations.
  const std::string Text = "object Form1: TForm1\n"                      // 1
                           "  Left = 344\n"                              // 2
                           "  Caption = 'NumIO-Test'\n"                  // 3
                           "  Font.Height = -14\n"                       // 4
                           "  Font.Style = []\n"                         // 5
                           "  OnShow = FormShow\n"                       // 6
                           "  object NumIO2: TNumIO\n"                   // 7
                           "    RangeHigh = 1.7E308\n"                   // 8
                           "    Text = '20000'\n"                        // 9
                           "  end\n"                                     // 10
                           "  object GroupBox1: TGroupBox\n"             // 11
                           "    object CBFormat: TComboBox\n"            // 12
                           "      Items.Strings = (\n"                   // 13
                           "        'itDynamic'\n"                       // 14
                           "        'itInt')\n"                          // 15
                           "      TabOrder = 0\n"                        // 16
                           "    end\n"                                   // 17
                           "    Caption = ' Format and Restrictions '\n" // 18: after a child, still in order
                           "  end\n"                                     // 19
                           "  object BButExit: TBitBtn\n"                // 20
                           "    Glyph.Data = {\n"                        // 21
                           "      F600000042\n"                          // 22
                           "      4DF6}\n"                               // 23
                           "    OnClick = BButExitClick\n"               // 24
                           "  end\n"                                     // 25
                           "  Top = 359\n"                               // 26
                           "end\n";
  const TFormObject F = ParseFormText(Text);
  EXPECT_EQ(F.Name + ": " + F.ClassName, "Form1: TForm1");
  EXPECT_EQ(F.Line, 1);
  // Joins names and lines into one string, so a single comparison covers the order, the count and
  // the line of each property. Dotted names such as Font.Height stay whole, and a child's
  // properties must not appear here.
  std::string Props;
  for (const auto& P : F.Properties) Props += P.Name + "@" + std::to_string(P.Line) + " ";
  // Top comes last although three children stand before it in the text. Properties and children
  // are kept in separate vectors, so their order relative to each other can be told only from
  // Line.
  EXPECT_EQ(Props, "Left@2 Caption@3 Font.Height@4 Font.Style@5 OnShow@6 Top@26 ");
  EXPECT_EQ(Describe(F.Properties[4].Value), "ident FormShow");

  ASSERT_EQ(F.Children.size(), 3u);
  const TFormObject& NumIO2 = F.Children[0];
  const TFormObject& Group = F.Children[1];
  const TFormObject& Exit = F.Children[2];
  EXPECT_EQ(NumIO2.Name + ": " + NumIO2.ClassName + "@" + std::to_string(NumIO2.Line), "NumIO2: TNumIO@7");
  EXPECT_EQ(Group.Name + "@" + std::to_string(Group.Line), "GroupBox1@11");
  EXPECT_EQ(Exit.Name + "@" + std::to_string(Exit.Line), "BButExit@20");
  ASSERT_EQ(NumIO2.Properties.size(), 2u);
  EXPECT_EQ(Describe(NumIO2.Properties[0].Value), "real 1.7e+308");
  EXPECT_EQ(Describe(NumIO2.Properties[1].Value), "string '20000'");

  ASSERT_EQ(Group.Children.size(), 1u);
  ASSERT_EQ(Group.Properties.size(), 1u);
  // Caption stands after the nested CBFormat block, so this also shows that the child's 'end'
  // returned control to GroupBox1 and not to the form.
  EXPECT_EQ(Group.Properties[0].Line, 18);
  const TFormObject& Combo = Group.Children[0];
  EXPECT_EQ(Combo.Name + "@" + std::to_string(Combo.Line), "CBFormat@12");
  ASSERT_EQ(Combo.Properties.size(), 2u);
  EXPECT_EQ(Combo.Properties[0].Line, 13);
  EXPECT_EQ(Combo.Properties[1].Line, 16); // lines inside the list are counted
  EXPECT_TRUE(Combo.Children.empty());

  ASSERT_EQ(Exit.Properties.size(), 2u);
  // The hex digits run across a line break: ten on the first line make five bytes and four on the
  // next make two, seven in all.
  EXPECT_EQ(Describe(Exit.Properties[0].Value), "binary {F6 00 00 00 42 4D F6}");
  EXPECT_EQ(Exit.Properties[1].Line, 24);
}

TEST(ParseFormText, CountsCrLfAndLoneCrAsOneLineBreak) {
  const TFormObject F =
      ParseFormText("object F: TForm\r\n  A = 1\r\n\r\n  B = 'x' +\r  'y'\r  C = 3\rend\r\n");
  ASSERT_EQ(F.Properties.size(), 3u);
  EXPECT_EQ(F.Properties[0].Line, 2);
  EXPECT_EQ(F.Properties[1].Line, 4);
  EXPECT_EQ(Describe(F.Properties[1].Value), "string 'xy'");
  EXPECT_EQ(F.Properties[2].Line, 6);
}

TEST(ParseFormText, KeywordsIgnoreCaseButNamesKeepIt) {
  // 'inherited' opens an object just as 'object' does, for a child here and for the outermost form
  // in the last check. Identifier values keep their spelling too, so CLRED is not folded to some
  // known constant.
  const TFormObject F = ParseFormText("OBJECT MyForm: TMyForm\n"
                                      "  Inherited Lbl: TLabel\n"
                                      "    Caption = 'X'\n"
                                      "  END\n"
                                      "  Color = CLRED\n"
                                      "End");
  EXPECT_EQ(F.Name, "MyForm");
  EXPECT_EQ(F.ClassName, "TMyForm");
  ASSERT_EQ(F.Children.size(), 1u);
  EXPECT_EQ(F.Children[0].Name, "Lbl");
  EXPECT_EQ(Describe(F.Properties[0].Value), "ident CLRED");
  EXPECT_EQ(ParseFormText("inherited F: TForm\nend").Name, "F");
}

TEST(ParseFormText, BadInputNamesItsLine) {
  struct Row {
    // Text owns its characters because many rows are built by Form at run time, and a pointer into
    // that temporary string would dangle before the loop reads it. Expected can stay a pointer
    // since its values are literals.
    std::string Text;
    const char* Expected;
  };
  // Which line an error names depends on its kind. A set, list or binary value that runs into the
  // end of the text is reported where it was opened, an unexpected token where it stands, and a
  // missing 'end' at the object's header. Quoted input goes up to the next blank, as in 'b]',
  // shows control bytes as #1, and is cut with '...' when long, as the row of forty nines shows.
  const Row Rows[] = {
      // Headers and the balance of object ... end.
      {"", "line 1: 'object Name: TClass' expected, found the end of the text"},
      {"\n\n  Left = 1\n", "line 3: 'object Name: TClass' expected, found 'Left'"},
      {"object F\nend", "line 1: object header must read 'object Name: TClass'"},
      {"object F TForm\nend", "line 1: object header must read 'object Name: TClass'"},
      {"object : TForm\nend", "line 1: object header must read 'object Name: TClass'"},
      {"object F:\nend", "line 1: object header must read 'object Name: TClass'"},
      {"object F: TForm junk\nend", "line 1: unexpected text after the header of object F: 'junk'"},
      {Form("  object G: TLabel"), "line 1: object F has no matching 'end'"},
      {"object F: TForm\n  A = 1\n", "line 1: object F has no matching 'end'"},
      {"object F: TForm\nend\nend\n", "line 3: 'end' without a matching 'object'"},
      {"object F: TForm\nend\n\nobject G: TForm\nend\n", "line 4: text after the final 'end': 'object'"},
      {"object F: TForm\nend x\n", "line 2: unexpected text after 'end': 'x'"},
      // Property lines.
      {Form("  Left 344"), "line 2: '=' expected after property name 'Left'"},
      {Form("  Left\n  = 344"), "line 2: '=' expected after property name 'Left'"},
      {Form("  Caption =\n  'x'"), "line 2: value expected after 'Caption ='"},
      {Form("  = 1"), "line 2: property, 'object' or 'end' expected, found '='"},
      {Form("  \x01"), "line 2: property, 'object' or 'end' expected, found '#1'"},
      {Form("  Font. = 1"), "line 2: bad name 'Font.'"},
      {Form("  Font..Height = 1"), "line 2: bad name 'Font..Height'"},
      {Form("  Left = 1 2"), "line 2: unexpected text after the value of Left: '2'"},
      {Form("  A = 'a' 'b'"), "line 2: unexpected text after the value of A: ''b''"},
      {Form("  A = True False"), "line 2: unexpected text after the value of A: 'False'"},
      // Numbers.
      {Form("  A = 1.2.3"), "line 2: bad number '1.2.3'"},
      {Form("  A = 12abc"), "line 2: bad number '12abc'"},
      {Form("  A = 1."), "line 2: bad number '1.'"},
      {Form("  A = 1e"), "line 2: bad number '1e'"},
      {Form("  A = 1E+"), "line 2: bad number '1E+'"},
      {Form("  A = 1_000"), "line 2: bad number '1_000'"},
      {Form("  A = -"), "line 2: bad number '-'"},
      {Form("  A = --1"), "line 2: bad number '--1'"},
      {Form("  A = -x"), "line 2: bad number '-x'"},
      {Form("  A = 1-2"), "line 2: bad number '1-2'"},
      {Form("  A = $"), "line 2: bad number '$'"},
      {Form("  A = $1G"), "line 2: bad number '$1G'"},
      {Form("  A = $1.5"), "line 2: bad number '$1.5'"},
      {Form("  A = 9223372036854775808"), "line 2: integer does not fit 64 bits: '9223372036854775808'"},
      {Form("  A = -9223372036854775809"), "line 2: integer does not fit 64 bits: '-9223372036854775809'"},
      {Form("  A = $8000000000000000"), "line 2: integer does not fit 64 bits: '$8000000000000000'"},
      {Form("  A = $10000000000000000"), "line 2: integer does not fit 64 bits: '$10000000000000000'"},
      {Form("  A = " + std::string(40, '9')),
       "line 2: integer does not fit 64 bits: '999999999999999999999999...'"},
      {Form("  A = 1E5000"), "line 2: real out of range: '1E5000'"},
      {Form("  A = -1.5E99999999999999999999"), "line 2: real out of range: '-1.5E9999999999999999999...'"},
      // Strings.
      {Form("  A = 'abc\n  B = 1"), "line 2: unterminated string"},
      {Form("  A = 1\n  B = 'a'#13'b"), "line 3: unterminated string"},
      {"object F: TForm\n  A = 'abc", "line 2: unterminated string"},
      {Form("  A = #256"), "line 2: character code '#256' above 255"},
      {Form("  A = 'a'#99999999999999999999999"),
       "line 2: character code '#99999999999999999999999' above 255"},
      {Form("  A = 'a'#"), "line 2: character code expected after '#'"},
      {Form("  A = #$0D"), "line 2: character code expected after '#'"},
      {Form("  A = 'a' +\n  B = 1"), "line 3: string expected after '+', found 'B'"},
      {"object F: TForm\n  A = 'a' +\n", "line 3: string expected after '+', found the end of the text"},
      // Sets, lists, binary data.
      {Form("  A = [a, ]"), "line 2: identifier expected in set, found ']'"},
      {Form("  A = [a b]"), "line 2: ',' or ']' expected in set, found 'b]'"},
      {Form("  A = [1]"), "line 2: identifier expected in set, found '1]'"},
      {"object F: TForm\n  A = [a,\n", "line 2: unterminated set (no closing ']')"},
      {"object F: TForm\n  A = [a", "line 2: unterminated set (no closing ']')"},
      {Form("  A = (\n    'a'"), "line 4: string or ')' expected in the list opened on line 2, found 'end'"},
      {Form("  A = (1 2)"), "line 2: string or ')' expected in the list opened on line 2, found '1'"},
      {"object F: TForm\n  A = (\n    'a'\n", "line 2: unterminated list (no closing ')')"},
      {Form("  A = (\n    'a)"), "line 3: unterminated string"},
      {Form("  A = {\n    0A0B"), // 'e' of the 'end' is still a hex digit, 'n' is not
       "line 4: hex digit or '}' expected in the binary data opened on line 2, found 'n'"},
      {"object F: TForm\n  A = {\n    0A0B\n", "line 2: unterminated binary data (no closing '}')"},
      {Form("  A = {0G}"),
       "line 2: hex digit or '}' expected in the binary data opened on line 2, found 'G'"},
      {Form("  A = {\n    0A0\n  }"), "line 2: odd number of hex digits in binary data"},
      // Anything else.
      {Form("  A = <"), "line 2: unknown value form: '<'"},
      {Form("  A = .5"), "line 2: unknown value form: '.5'"},
      {Form("  A = +5"), "line 2: unknown value form: '+5'"},
      {Form("  A = \"abc\""), "line 2: unknown value form: '\"abc\"'"},
  };
  for (const auto& R : Rows) {
    // Prints the input with a failure, since the rows share one comparison and the message alone
    // would not tell which text went wrong.
    SCOPED_TRACE(R.Text);
    EXPECT_EQ(ErrorOf(R.Text), R.Expected);
  }
}

TEST(ParseFormText, ErrorIsAConvertErrorWithItsLine) {
  try {
    ParseFormText(Form("  A = 1\n  B = ?"));
    // FAIL records the failure and returns without throwing, so it cannot land in the handler
    // below.
    FAIL() << "no error";
  } catch (const rtl::EConvertError& E) {
    // Catching the base class by reference keeps the object's real type, so the cast can recover
    // EFormError and its Line(). Code that handles just EConvertError therefore catches parse
    // errors as well. Inside this block the name Form hides the helper function.
    const auto* Form = dynamic_cast<const EFormError*>(&E);
    ASSERT_NE(Form, nullptr);
    EXPECT_EQ(Form->Line(), 3);
  }
}

// Builds Depth objects, each inside the one before.
std::string Nested(int Depth) {
  std::string Text;
  // One level takes exactly 16 characters: twelve for the header with its line break and four for
  // "end" with its own. The multiplication is done in size_t.
  Text.reserve(16 * static_cast<size_t>(Depth));
  for (int I = 0; I < Depth; ++I) Text += "object O: T\n";
  for (int I = 0; I < Depth; ++I) Text += "end\n";
  return Text;
}

TEST(ParseFormText, CapsNestingDepth) {
  TFormObject F = ParseFormText(Nested(toolkit::MaxFormDepth));
  // Starts at 1 to count the outermost object, then follows the first child down, as each level
  // holds one. A text at exactly the cap must parse and keep every level.
  int Depth = 1;
  for (const TFormObject* O = &F; !O->Children.empty(); O = &O->Children[0]) ++Depth;
  EXPECT_EQ(Depth, toolkit::MaxFormDepth);
  // The literals 65 and 64 assume that MaxFormDepth is 64; changing the constant means changing
  // these messages too.
  EXPECT_EQ(ErrorOf(Nested(toolkit::MaxFormDepth + 1)), "line 65: objects nested deeper than 64 levels");
  // A hostile text far deeper than any stack would allow stops at the cap too.
  EXPECT_EQ(ErrorOf(Nested(200000)), "line 65: objects nested deeper than 64 levels");
}

TEST(ParseFormText, ReadsLargeValuesWhole) {
  // Two digits make a byte, so 200000 digits must give the 100000 bytes checked below.
  const std::string Hex(2 * 100000, 'f');
  const std::string Long(100000, 'a');
  std::string ManyItems;
  for (int I = 0; I < 10000; ++I) ManyItems += "    'item'\n";
  const TFormObject F = ParseFormText(
      Form("  A = {" + Hex + "}\n  B = '" + Long + "'\n  C = (\n" + ManyItems + "  )\n  D = 1"));
  ASSERT_EQ(F.Properties.size(), 4u);
  EXPECT_EQ(F.Properties[0].Value.Bytes.size(), 100000u);
  EXPECT_EQ(F.Properties[1].Value.Text, Long);
  EXPECT_EQ(F.Properties[2].Value.Items.size(), 10000u);
  // Counts lines through a long value: header 1, A 2, B 3, "C = (" 4, ten thousand items on 5 to
  // 10004, the closing parenthesis on 10005 and D on 10006.
  EXPECT_EQ(F.Properties[3].Line, 10006);
}

TEST(ParseFormText, ReadsNumbersAlikeUnderACommaDecimalLocale) {
  // Copied into a string because the pointer setlocale returns may refer to storage that the next
  // setlocale call overwrites.
  const std::string Saved = std::setlocale(LC_ALL, nullptr);
  // When the locale is not installed, setlocale returns null and changes nothing, and the test
  // then runs under the locale already set. Under a comma locale, a conversion that follows the C
  // locale would stop at the point and read 23.777 as 23.
  std::setlocale(LC_ALL, "de_DE.UTF-8"); // where it exists; the point is a comma decimal mark
  const TFormObject F = ParseFormText(Form("  A = 23.777\n  B = -1.7E308"));
  // The locale belongs to the whole process, so it is put back before the checks and before later
  // tests run.
  std::setlocale(LC_ALL, Saved.c_str());
  EXPECT_EQ(Describe(F.Properties[0].Value), "real 23.777");
  EXPECT_EQ(Describe(F.Properties[1].Value), "real -1.7e+308");
}

} // namespace
