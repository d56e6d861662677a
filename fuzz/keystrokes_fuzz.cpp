// Sequences of edits through a real TNumIO: typing and pasting arbitrary
// bytes, pasting any Unicode (lone and paired surrogates, emoji, the digits
// of other scripts, look-alike signs), Backspace, Delete, caret moves and
// selections, undo and redo, cuts,
// settings writes (any format, separator mode, range bound, also NaN and
// infinities, any number of fixed-point places) and value writes, under a
// system decimal separator of '.' or ','. Each edit reaches the field's check
// through the edit control's own change notification.
//
// Properties after every step:
//   - nothing is thrown, except rtl::EInvalidOp by a value write that a radix
//     format cannot show, or whose text a decimal format could not read back
//     (NaN, infinities, the exponent form of itFloat, itFixPoint and itInt,
//     itInt beyond 32 bits, the twelve '*' of itExp and itDynamic); it
//     leaves the text as it was;
//   - each check that the step caused fired OnChange exactly when its text
//     is a number of the field's format in its range (or 0), with the digits
//     of the integer formats within 32 bits, and beeped exactly when it did
//     not and Beep is on;
//   - LastValidText is empty or passes the check; a text written by program
//     code that passes becomes LastValidText;
//   - the field shows the empty text, a text that passes the check, the
//     fixed-point form of LastValidText, or the text a value write wrote;
//     a fixed-point form and a written value's text (but itExp's '*') are
//     texts the format reads;
//   - a text that passes reads (Value) as the number recognised in it, and
//     reading never throws.
#include "check.h"
#include "reference.h"

#include "numio/numio.h"
#include "numtext/realtext.h"
#include "rtl/errors.h"
#include "rtl/formatsettings.h"
#include "toolkit/beep.h"
#include "toolkit/forms.h"

#include <QLineEdit>
#include <QString>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

namespace {

using fuzz::Check;
using numio::TInFormat;
using numio::TNumIO;

toolkit::TApplication* App = nullptr;
int Beeps = 0;

constexpr double Inf = std::numeric_limits<double>::infinity();
constexpr double Bounds[] = {0,
                             -100,
                             100,
                             5,
                             10,
                             -1e9,
                             -1,
                             -0.5,
                             0.5,
                             1.2351,
                             1.2352,
                             4294967296.0,
                             -1.7e308,
                             1.7e308,
                             Inf,
                             -Inf,
                             std::numeric_limits<double>::quiet_NaN()};

// A field that records each check that is not nested in another (the nested
// ones are the absorbed changes of its own text writes).
class TProbeField : public TNumIO {
public:
  using TNumIO::TNumIO;
  struct TCheck {
    std::string Seen;
    std::string LastValidBefore;
    int Fired = 0;
    int BeepsBefore = 0;
  };
  void Change() override {
    if (Depth++ == 0) Checks.push_back({Text(), LastValidText(), 0, Beeps});
    TNumIO::Change();
    --Depth;
  }
  int Depth = 0;
  std::vector<TCheck> Checks;
};

bool CommaMode(const TNumIO& F) {
  return F.DecPlaceSep() == compbase::dsComma ||
         (F.DecPlaceSep() == compbase::dsSystem && rtl::FormatSettings().DecimalSeparator == ',');
}

// Whether the check passes Text under the field's settings, and its number.
bool Passes(const TNumIO& F, const std::string& Text, double& X) {
  X = 0;
  if (!numio::RecognizeText(Text, F.InputFormat(), F.DecPlaceSep(), X)) return false;
  if (!reference::IntegerDigitsFit(Text, F.InputFormat())) return false;
  return (F.RangeLow() <= X && X <= F.RangeHigh()) || X == 0;
}

// Whether the field's format reads Text (its range aside).
bool Readable(const TNumIO& F, const std::string& Text) {
  double X = 0;
  return numio::RecognizeText(Text, F.InputFormat(), F.DecPlaceSep(), X) &&
         reference::IntegerDigitsFit(Text, F.InputFormat());
}

// Characters worth pasting beside raw UTF-16 units: digits of other
// scripts, look-alike signs and points, blanks, an emoji (a surrogate pair).
const char16_t* const Unicode[] = {
    u"\u0660", u"\u0669", u"\u06F5", u"\u0966", u"\u0E51", u"\uFF11",     u"\uFF0E",     u"\u2212",
    u"\u2013", u"\u00A0", u"\u202F", u"\u066B", u"\u00B7", u"\U0001D7CF", u"\U0001F600", u"\U0001D7D9",
    u"\xD800", u"\xDC00", u"\u00BD", u"\u00B2", u"\u0301", u"\u200B",     u"\uFEFF"};

// Up to Max pieces: a UTF-16 unit as it comes (odd values) or one of the
// characters above.
QString TakeUnicode(fuzz::TInput& In, int Max) {
  QString S;
  for (int I = 0; I < Max && In.Left() > 0; ++I) {
    const auto U = In.Take<uint16_t>();
    if (U == 0) break;
    if (U & 1)
      S.append(QChar(static_cast<char16_t>(U >> 1 | (U & 0x8000))));
    else
      S.append(QString::fromUtf16(Unicode[(U >> 1) % std::size(Unicode)]));
  }
  return S;
}

std::string FixPointText(const TNumIO& F, double X, int Places) {
  std::string S = numtext::FormatRealField(1, Places, X);
  if (CommaMode(F))
    for (char& C : S)
      if (C == '.') C = ',';
  return S;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* Argc, char*** Argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  rtl::FormatSettings() = rtl::TFormatSettings{};
  App = new toolkit::TApplication(*Argc, *Argv);
  toolkit::SetBeepSink([](uint32_t) { ++Beeps; });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  fuzz::TInput In(Data, Size);
  rtl::FormatSettings().DecimalSeparator = (In.Take<uint8_t>() & 1) ? ',' : '.';

  toolkit::TForm Form(nullptr);
  auto* Field = new TProbeField(&Form);
  Field->SetParent(&Form);
  auto* Line = static_cast<QLineEdit*>(Field->Handle());
  Field->SetOnChange([&](toolkit::TObject*) {
    Check(!Field->Checks.empty(), "OnChange outside a check");
    ++Field->Checks.back().Fired;
    Check(Field->Text() == Field->Checks.back().Seen, "OnChange sees another text than the checked one",
          Field->Text());
    (void)Field->Value();
  });

  std::string Written;    // the text of the last value write, while it shows
  int ReformatPlaces = 2; // the places of the last fixed-point re-format
  for (int Steps = 0; In.Left() > 0 && Steps < 64; ++Steps) {
    const auto Op = In.Take<uint8_t>();
    const auto Arg = In.Take<uint8_t>();
    Field->Checks.clear();
    const std::string Before = Field->Text();
    const int Places = Field->FixPointDecPlaces();
    const int Length = Line->text().size();
    bool Wrote = false;
    bool WriteRefused = false;
    switch (Op % 12) {
    case 0: // typing or pasting: the bytes up to the next 0, replacing the selection
      Line->insert(QString::fromLatin1(In.TakeTextToZero().substr(0, 1)));
      break;
    case 1: // pasting Latin-1 bytes, or any Unicode
      Line->insert(Arg & 1 ? TakeUnicode(In, 24) : QString::fromLatin1(In.TakeTextToZero().substr(0, 24)));
      break;
    case 2:
      Line->backspace();
      break;
    case 3:
      Line->del();
      break;
    case 4:
      Line->setCursorPosition(Arg % (Length + 1));
      break;
    case 5:
      Line->setSelection(Arg % (Length + 1), static_cast<int8_t>(In.Take<uint8_t>()) % (Length + 1));
      break;
    case 6:
      Line->undo();
      break;
    case 7:
      Line->redo();
      break;
    case 8:
      Line->cut();
      break;
    case 9: // a settings write
      switch (Arg % 6) {
      case 0:
        Field->SetInputFormat(static_cast<TInFormat>(In.Take<uint8_t>() % 8));
        break;
      case 1:
        Field->SetDecPlaceSep(static_cast<compbase::TDecPSep>(In.Take<uint8_t>() % 4));
        break;
      case 2:
        Field->SetRangeLow(Bounds[In.Take<uint8_t>() % std::size(Bounds)]);
        break;
      case 3:
        Field->SetRangeHigh(Bounds[In.Take<uint8_t>() % std::size(Bounds)]);
        break;
      case 4:
        Field->SetFixPointDecPlaces(In.Take<int8_t>());
        break;
      default:
        Field->SetBeep(!Field->Beep());
        break;
      }
      break;
    case 10: { // a value write: any double
      const auto X = In.Take<double>();
      try {
        Field->SetValue(X);
        Wrote = true;
      } catch (const rtl::EInvalidOp&) {
        const TInFormat F = Field->InputFormat();
        const bool Radix = F == numio::itHex || F == numio::itOct || F == numio::itBin;
        const bool Exponent = F == numio::itExp || F == numio::itDynamic;
        const bool Unreadable = !std::isfinite(X) || F == numio::itFloat || F == numio::itFixPoint ||
                                F == numio::itInt ||
                                (Exponent && numtext::FormatRealField(12, -2, X).front() == '*');
        Check(Radix || Unreadable, "EInvalidOp for a value the format can show");
        Check(Field->Text() == Before, "a refused value write changed the text", Field->Text());
        WriteRefused = true;
      }
      Check(Field->Checks.empty() || Field->Checks.back().Fired == 0, "a value write fired OnChange");
      break;
    }
    default: // the text set by program code, unchecked
      Field->SetTextUnchecked(In.TakeTextToZero().substr(0, 24));
      Written = Field->Text();
      Wrote = true;
      break;
    }
    if (Wrote) {
      // a written text that passes is what a refusal brings back
      double W = 0;
      if (Passes(*Field, Field->Text(), W))
        Check(Field->LastValidText() == Field->Text(), "a passing written text is not LastValidText",
              Field->Text());
      const bool Stars = Field->Text().find('*') != std::string::npos &&
                         (Field->InputFormat() == numio::itExp || Field->InputFormat() == numio::itDynamic);
      if (Op % 12 == 10 && !Stars)
        Check(Readable(*Field, Field->Text()), "a value write wrote a text the format cannot read",
              Field->Text());
    }
    if (!Field->Checks.empty() && Field->InputFormat() == numio::itFixPoint && !Wrote)
      ReformatPlaces = Places;

    // each check: OnChange once when it passed, a beep when it did not
    double X = 0;
    for (size_t I = 0; I < Field->Checks.size(); ++I) {
      const TProbeField::TCheck& C = Field->Checks[I];
      if (Wrote) {
        Check(C.Fired == 0, "a text written by program code fired OnChange", C.Seen);
        continue;
      }
      const bool Pass = Passes(*Field, C.Seen, X);
      Check(C.Fired == (Pass ? 1 : 0),
            Pass ? "a passing text did not fire OnChange once" : "a refused text fired OnChange", C.Seen);
      const int NextBeeps = I + 1 < Field->Checks.size() ? Field->Checks[I + 1].BeepsBefore : Beeps;
      Check(NextBeeps - C.BeepsBefore == (!Pass && Field->Beep() ? 1 : 0), "wrong beeps for a check", C.Seen);
    }

    const std::string Shown = Field->Text();
    const std::string& LastValid = Field->LastValidText();
    Check(LastValid.empty() || Passes(*Field, LastValid, X), "LastValidText does not pass", LastValid);
    if (Wrote || WriteRefused) {
      if (Wrote && Op % 12 == 10) Written = Shown;
    } else if (!Field->Checks.empty()) {
      Written.clear();
    }

    double LastX = 0;
    const bool Empty = Shown.empty();
    const bool Accepted = Passes(*Field, Shown, X);
    const bool Reformatted =
        Field->InputFormat() == numio::itFixPoint && !LastValid.empty() &&
        numio::RecognizeText(LastValid, numio::itFixPoint, Field->DecPlaceSep(), LastX) &&
        Shown == FixPointText(*Field, LastX, ReformatPlaces);
    const bool IsWritten = !Written.empty() && Shown == Written;
    Check(Empty || Accepted || Reformatted || IsWritten, "the field shows a text the check refuses", Shown);
    if (Reformatted && !Accepted && !IsWritten)
      Check(Readable(*Field, Shown), "the fixed-point re-format wrote a text fixed point cannot read", Shown);
    const double Read = Field->Value();
    if (Accepted) Check(Read == X, "a passing text reads as another number", Shown);
  }
  return 0;
}
