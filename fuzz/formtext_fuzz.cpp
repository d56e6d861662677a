// The stored form description parser on arbitrary texts.
//
// Properties:
//   - it returns a tree or throws EFormError, nothing else; the error names a
//     line within 1 .. lines + 1;
//   - every object and property of a tree names a line within 1 .. lines, an
//     object's children lie after it, and no object is nested deeper than
//     MaxFormDepth;
//   - a tree written back as a description (by a writer of this file) parses
//     to the same tree.
#include "check.h"

#include "toolkit/formtext.h"

#include <cstdio>
#include <string>

namespace {

using fuzz::Check;
using fuzz::Fail;
using toolkit::TFormObject;
using toolkit::TFormValue;

// Lines of Text: one more than its line ends (LF, CR LF or a lone CR).
int LineCount(std::string_view Text) {
  int Lines = 1;
  for (size_t I = 0; I < Text.size(); ++I)
    if (Text[I] == '\n' || (Text[I] == '\r' && (I + 1 == Text.size() || Text[I + 1] != '\n'))) ++Lines;
  return Lines;
}

void CheckTree(const TFormObject& O, int Depth, int Lines, std::string_view Text) {
  Check(Depth <= toolkit::MaxFormDepth, "no object is nested deeper than MaxFormDepth", Text);
  Check(O.Line >= 1 && O.Line <= Lines, "an object names a line of the text", Text);
  for (const auto& P : O.Properties)
    Check(P.Line > O.Line && P.Line <= Lines, "a property names a line after its object's", Text);
  for (const auto& C : O.Children) {
    Check(C.Line > O.Line, "a child object begins after its parent", Text);
    CheckTree(C, Depth + 1, Lines, Text);
  }
}

// A string as the parser reads it: printable bytes in quotes ('' for a
// quote), everything else as #nnn.
std::string Quote(const std::string& S) {
  if (S.empty()) return "''";
  std::string Out;
  bool Open = false;
  for (const char C : S) {
    const auto B = static_cast<unsigned char>(C);
    if (B >= 0x20 && B != 0x7F) {
      if (!Open) Out += '\'';
      Open = true;
      Out += C == '\'' ? "''" : std::string(1, C);
    } else {
      if (Open) Out += '\'';
      Open = false;
      Out += "#" + std::to_string(B);
    }
  }
  if (Open) Out += '\'';
  return Out;
}

std::string WriteValue(const TFormValue& V) {
  char Buf[80];
  switch (V.Kind) {
  case TFormValue::vkInteger:
    return std::to_string(V.Integer);
  case TFormValue::vkReal:
    // 21 significant digits bring every long double back as it was.
    std::snprintf(Buf, sizeof Buf, "%.20Le", V.Real);
    return Buf;
  case TFormValue::vkString:
    return Quote(V.Text);
  case TFormValue::vkIdent:
    return V.Text;
  case TFormValue::vkSet: {
    std::string Out = "[";
    for (size_t I = 0; I < V.Items.size(); ++I) Out += (I ? ", " : "") + V.Items[I];
    return Out + "]";
  }
  case TFormValue::vkList: {
    std::string Out = "(";
    for (const auto& Item : V.Items) Out += "\n  " + Quote(Item);
    return Out + ")";
  }
  case TFormValue::vkBinary: {
    std::string Out = "{";
    for (size_t I = 0; I < V.Bytes.size(); ++I) {
      if (I % 32 == 0) Out += "\n  ";
      std::snprintf(Buf, sizeof Buf, "%02X", V.Bytes[I]);
      Out += Buf;
    }
    return Out + "}";
  }
  }
  Fail("a value of no known kind");
}

void WriteObject(const TFormObject& O, std::string& Out) {
  Out += "object " + O.Name + ": " + O.ClassName + "\n";
  for (const auto& P : O.Properties) Out += P.Name + " = " + WriteValue(P.Value) + "\n";
  for (const auto& C : O.Children) WriteObject(C, Out);
  Out += "end\n";
}

bool SameValue(const TFormValue& A, const TFormValue& B) {
  return A.Kind == B.Kind && A.Integer == B.Integer &&
         (A.Real == B.Real || (A.Real != A.Real && B.Real != B.Real)) && A.Text == B.Text &&
         A.Items == B.Items && A.Bytes == B.Bytes;
}

bool SameTree(const TFormObject& A, const TFormObject& B) {
  if (A.Name != B.Name || A.ClassName != B.ClassName || A.Properties.size() != B.Properties.size() ||
      A.Children.size() != B.Children.size())
    return false;
  for (size_t I = 0; I < A.Properties.size(); ++I)
    if (A.Properties[I].Name != B.Properties[I].Name ||
        !SameValue(A.Properties[I].Value, B.Properties[I].Value))
      return false;
  for (size_t I = 0; I < A.Children.size(); ++I)
    if (!SameTree(A.Children[I], B.Children[I])) return false;
  return true;
}

// The tree of Text, or nothing when it raised EFormError (checked); anything else stops.
bool Parse(std::string_view Text, TFormObject& Tree) {
  try {
    Tree = toolkit::ParseFormText(Text);
    return true;
  } catch (const toolkit::EFormError& E) {
    Check(E.Line() >= 1 && E.Line() <= LineCount(Text) + 1, "EFormError names a line within 1..lines+1",
          Text);
    const std::string Prefix = "line " + std::to_string(E.Line()) + ": ";
    Check(std::string_view(E.what()).substr(0, Prefix.size()) == Prefix,
          "EFormError's text begins with its line", Text);
    return false;
  } catch (const std::exception& E) {
    Fail(("ParseFormText threw something other than EFormError: " + std::string(E.what())).c_str(), Text);
  } catch (...) {
    Fail("ParseFormText threw something other than EFormError", Text);
  }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  const std::string_view Text(reinterpret_cast<const char*>(Data), Size);
  TFormObject Tree;
  if (!Parse(Text, Tree)) return 0;
  CheckTree(Tree, 1, LineCount(Text), Text);

  std::string Written;
  WriteObject(Tree, Written);
  TFormObject Again;
  if (!Parse(Written, Again)) Fail("a tree written back does not parse", Written);
  Check(SameTree(Tree, Again), "a tree written back parses to the same tree", Written);
  return 0;
}
