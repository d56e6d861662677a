// Long random sequences of edits, settings writes and value writes over every
// input format, separator mode and several ranges, checked after every step
// against what the check must do.
#include "fieldfixture.h"

#include "fuzz/reference.h"
#include "numtext/realtext.h"
#include "numtext/scanners.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace numio;
using namespace numio_test;

// A field that logs each check that is not nested in another one (the nested
// ones are the absorbed changes of its own text sets): the text it saw and
// how often OnChange fired within it.
class TProbeField : public TNumIO {
public:
  using TNumIO::TNumIO;
  struct Check {
    std::string Seen;
    int Fired = 0;
    std::string LastValidBefore;
  };
  void Change() override {
    if (Depth++ == 0) Checks.push_back({Text(), 0, LastValidText()});
    TNumIO::Change();
    --Depth;
  }
  int Depth = 0;
  std::vector<Check> Checks;
};

struct Range {
  double Low, High;
};
const Range Ranges[] = {{0, 0},      {-100, 100},           {5, 10},          {-1e9, -1},
                        {-0.5, 0.5}, {-MaxRange, MaxRange}, {1.2351, 1.2352}, {0, 4294967296.0}};

const std::string TypedChars = "01234567890123456789.,-+eE$%&fFax ";
const char* const Snippets[] = {
    "1e400",  "-1e400",     "ffffffff",    "2147483648", "$ff",
    "%101",   "&17",        "1,5",         "1.5",        "  12",
    " ",      "-.",         "1e-",         "99999",      "0.000",
    "1.2351", "4294967296", "-2147483649", "$100000000", "2000000000000000000000000000000000000"};

class RandomEdits : public testing::Test {
protected:
  void SetUp() override {
    OldSink = toolkit::SetBeepSink([this](uint32_t) { ++Beeps; });
    Form = new toolkit::TForm(nullptr);
    Field = new TProbeField(Form);
    Field->SetParent(Form);
    Field->SetOnChange([this](toolkit::TObject*) {
      ASSERT_FALSE(Field->Checks.empty());
      TProbeField::Check& C = Field->Checks.back();
      ++C.Fired;
      // OnChange runs while the field shows the text as typed, and reads its number
      EXPECT_EQ(Field->Text(), C.Seen);
      double X = 0;
      if (RecognizeText(C.Seen, Field->InputFormat(), Field->DecPlaceSep(), X)) {
        EXPECT_EQ(Field->Value(), X) << "reading '" << C.Seen << "'";
      }
    });
    Form->Show();
    Field->SetFocus();
  }
  void TearDown() override {
    delete Form;
    toolkit::SetBeepSink(OldSink);
  }

  QLineEdit* Line() const { return static_cast<QLineEdit*>(Field->Handle()); }

  bool CommaMode() const {
    return Field->DecPlaceSep() == dsComma ||
           (Field->DecPlaceSep() == dsSystem && rtl::FormatSettings().DecimalSeparator == ',');
  }
  // Whether the check passes Text under the current settings, and its number.
  bool Passes(const std::string& Text, double& X) const {
    X = 0;
    if (!RecognizeText(Text, Field->InputFormat(), Field->DecPlaceSep(), X)) return false;
    if (!reference::IntegerDigitsFit(Text, Field->InputFormat())) return false;
    return (Field->RangeLow() <= X && X <= Field->RangeHigh()) || X == 0;
  }
  // The text the field shows after accepting Seen: the fixed-point form of
  // its number where fixed point reads that form, else Seen as typed.
  std::string AcceptedShows(const std::string& Seen, double X, int Places) const {
    if (Field->InputFormat() != itFixPoint) return Seen;
    const std::string S = FixPointText(X, Places);
    double Y = 0;
    return RecognizeText(S, itFixPoint, Field->DecPlaceSep(), Y) ? S : Seen;
  }
  // The fixed-point form of X as the field writes it.
  std::string FixPointText(double X, int Places) const {
    std::string S = numtext::FormatRealField(1, Places, X);
    if (CommaMode())
      for (char& C : S)
        if (C == '.') C = ',';
    return S;
  }
  // The number that a written real text shows, read independently of the
  // field: blanks dropped, either separator as the point; 0 for '*'.
  static double ShownReal(std::string S) {
    S.erase(0, S.find_first_not_of(' '));
    for (char& C : S)
      if (C == ',') C = '.';
    double X = 0;
    const auto [End, Error] = std::from_chars(S.data(), S.data() + S.size(), X);
    if (Error != std::errc() || End != S.data() + S.size()) return 0;
    return X;
  }

  // --- The actions

  void TypeChar() { TypeText(Line(), std::string(1, TypedChars[Pick(TypedChars.size())])); }
  void TypeString() {
    std::string S;
    for (size_t N = 1 + Pick(4); N > 0; --N) S += TypedChars[Pick(TypedChars.size())];
    TypeText(Line(), S);
  }
  void Paste() {
    std::string S;
    if (Pick(2) == 0) {
      S = Snippets[Pick(std::size(Snippets))];
    } else {
      for (size_t N = 1 + Pick(6); N > 0; --N) S += TypedChars[Pick(TypedChars.size())];
    }
    QGuiApplication::clipboard()->setText(QString::fromLatin1(S.c_str()));
    QTest::keyClick(Line(), Qt::Key_V, Qt::ControlModifier);
  }
  void SelectSome() {
    const int Length = static_cast<int>(Field->Text().size());
    const int Start = static_cast<int>(Pick(Length + 1));
    Field->SetSelStart(Start);
    Field->SetSelLength(static_cast<int>(Pick(Length - Start + 1)));
  }
  void Key() {
    static const Qt::Key Keys[] = {Qt::Key_Backspace, Qt::Key_Backspace, Qt::Key_Delete, Qt::Key_Left,
                                   Qt::Key_Right,     Qt::Key_Home,      Qt::Key_End};
    QTest::keyClick(Line(), Keys[Pick(std::size(Keys))]);
  }
  void Settings() {
    switch (Pick(6)) {
    case 0:
      Field->SetInputFormat(static_cast<TInFormat>(Pick(8)));
      break;
    case 1:
      Field->SetDecPlaceSep(static_cast<TDecPSep>(Pick(4)));
      break;
    case 2:
      Field->SetRangeLow(Ranges[Pick(std::size(Ranges))].Low);
      break;
    case 3:
      Field->SetRangeHigh(Ranges[Pick(std::size(Ranges))].High);
      break;
    case 4:
      Field->SetFixPointDecPlaces(static_cast<int>(Pick(11)) - 1);
      break;
    default:
      Field->SetBeep(!Field->Beep());
      break;
    }
  }
  // Writes a value the field's format can show; Written and WrittenShows
  // say what the field must then show and read.
  void WriteValue() {
    const TInFormat F = Field->InputFormat();
    std::uniform_real_distribution<double> Uniform(-1, 1);
    double X = Uniform(Rng) * std::pow(10.0, static_cast<double>(Pick(12)) - 3);
    if (Pick(8) == 0) X = 0;
    if (F == itHex || F == itOct || F == itBin) {
      X = Uniform(Rng) * 1e12;
      const auto Bits = static_cast<uint32_t>(static_cast<int64_t>(std::nearbyint(X)));
      WrittenShows = F == itHex   ? static_cast<double>(static_cast<int32_t>(Bits))
                     : F == itOct ? static_cast<double>(Bits & 0xFFFFFF)
                                  : static_cast<double>(Bits & 0xFF);
    }
    // the change of the text set is absorbed: no OnChange, no beep
    Field->Checks.clear();
    const int BeepsBefore = Beeps;
    Field->SetValue(X);
    for (const TProbeField::Check& C : Field->Checks) EXPECT_EQ(C.Fired, 0);
    EXPECT_EQ(Beeps, BeepsBefore);
    Field->Checks.clear();
    Written = Field->Text();
    if (F != itHex && F != itOct && F != itBin) {
      WrittenShows = ShownReal(Written);
      if (F == itInt) {
        EXPECT_EQ(WrittenShows, std::round(X)) << Written;
      }
    }
    HaveWritten = true;
  }

  size_t Pick(size_t N) { return std::uniform_int_distribution<size_t>(0, N - 1)(Rng); }

  // One step: an action, then every check against its expectation.
  void Step() {
    Field->Checks.clear();
    const std::string Before = Field->Text();
    const int BeepsBefore = Beeps;
    const int Places = Field->FixPointDecPlaces();
    bool Wrote = false;
    const size_t Kind = Pick(100);
    try {
      if (Kind < 30)
        TypeChar();
      else if (Kind < 40)
        TypeString();
      else if (Kind < 55)
        Key();
      else if (Kind < 65)
        Paste();
      else if (Kind < 75)
        SelectSome();
      else if (Kind < 85) {
        SelectSome();
        TypeChar();
      } else if (Kind < 88)
        QTest::keyClick(Line(), Qt::Key_Z, Qt::ControlModifier);
      else if (Kind < 90) {
        SelectSome();
        QTest::keyClick(Line(), Qt::Key_X, Qt::ControlModifier);
      } else if (Kind < 97)
        Settings();
      else {
        WriteValue();
        Wrote = true;
      }
    } catch (const std::exception& E) {
      ADD_FAILURE() << "exception: " << E.what();
      return;
    }
    if (!Field->Checks.empty() && Field->InputFormat() == itFixPoint) ReformatPlaces = Places;

    // OnChange fired once for each check that passed, never for a refused one
    int Refused = 0;
    for (const TProbeField::Check& C : Field->Checks) {
      double X = 0;
      const bool Pass = Passes(C.Seen, X);
      EXPECT_EQ(C.Fired, Pass ? 1 : 0) << "check of '" << C.Seen << "'";
      if (!Pass) ++Refused;
    }
    EXPECT_EQ(Beeps - BeepsBefore, Field->Beep() ? Refused : 0) << "one beep per refusal";

    // LastValidText always passes the check
    const std::string Shown = Field->Text();
    const std::string& LastValid = Field->LastValidText();
    double X = 0;
    if (!LastValid.empty()) {
      EXPECT_TRUE(Passes(LastValid, X)) << "LastValidText '" << LastValid << "'";
    }

    // What the field shows: the written text, the last check's outcome, or
    // the text as it was when no check ran
    if (Wrote) {
      EXPECT_TRUE(Field->Checks.empty());
      EXPECT_EQ(Shown, Written);
    } else if (!Field->Checks.empty()) {
      const TProbeField::Check& Last = Field->Checks.back();
      HaveWritten = false;
      if (Passes(Last.Seen, X)) {
        EXPECT_EQ(LastValid, Last.Seen);
        EXPECT_EQ(Shown, AcceptedShows(Last.Seen, X, Places));
      } else {
        EXPECT_EQ(LastValid, Last.LastValidBefore);
        EXPECT_EQ(Shown, LastValid);
      }
    } else {
      EXPECT_EQ(Shown, Before);
    }

    // Shown is empty (left by a settings write), a text the check accepts,
    // the fixed-point form of one, or a written value
    const bool Empty = Shown.empty() && LastValid.empty();
    const bool Accepted = Passes(Shown, X);
    double LastX = 0;
    const bool Reformatted = Field->InputFormat() == itFixPoint &&
                             RecognizeText(LastValid, itFixPoint, Field->DecPlaceSep(), LastX) &&
                             !LastValid.empty() && Shown == FixPointText(LastX, ReformatPlaces);
    const bool IsWritten = HaveWritten && Shown == Written;
    EXPECT_TRUE(Empty || Accepted || Reformatted || IsWritten) << "shows '" << Shown << "'";

    // and reads as the number it shows
    if (Accepted)
      EXPECT_EQ(Field->Value(), X) << "reading '" << Shown << "'";
    else if (IsWritten)
      EXPECT_EQ(Field->Value(), WrittenShows) << "reading written '" << Shown << "'";
    else if (Reformatted)
      // the re-format is skipped where fixed point could not read it
      EXPECT_EQ(Field->Value(), ShownReal(Shown)) << "reading re-formatted '" << Shown << "'";
    else
      EXPECT_EQ(Field->Value(), 0);
  }

  std::mt19937_64 Rng;
  SeparatorGuard Separator;
  toolkit::TBeepSink OldSink;
  toolkit::TForm* Form = nullptr;
  TProbeField* Field = nullptr;
  int Beeps = 0;
  bool HaveWritten = false;
  std::string Written;
  double WrittenShows = 0;
  int ReformatPlaces = 2; // the places of the last fixed-point re-format
};

TEST_F(RandomEdits, EveryStepLeavesTheFieldConsistent) {
  // A fixed seed keeps the suite repeatable; NUMIO_RANDOM_SEED explores others.
  uint64_t Seed = 2994066018u;
  if (const char* Env = std::getenv("NUMIO_RANDOM_SEED")) Seed = std::strtoull(Env, nullptr, 10);
  SCOPED_TRACE(testing::Message() << "seed " << Seed << " (NUMIO_RANDOM_SEED=" << Seed << " repeats it)");
  Rng.seed(Seed);

  const TDecPSep Seps[] = {dsDot, dsComma, dsBoth, dsSystem};
  for (int Format = 0; Format < 8; ++Format) {
    for (TDecPSep Sep : Seps) {
      for (char System : {'.', ','}) {
        if (Sep != dsSystem && System == ',') continue;
        SCOPED_TRACE(testing::Message()
                     << "start: format " << Format << " sep " << int{Sep} << " system '" << System << "'");
        rtl::FormatSettings().DecimalSeparator = System;
        const Range& R = Ranges[Pick(std::size(Ranges))];
        Field->SetTextUnchecked("");
        Field->SetInputFormat(static_cast<TInFormat>(Format));
        Field->SetDecPlaceSep(Sep);
        Field->SetRangeLow(-std::numeric_limits<double>::max());
        Field->SetRangeHigh(R.High);
        Field->SetRangeLow(R.Low);
        Field->SetFixPointDecPlaces(2);
        ReformatPlaces = 2;
        HaveWritten = false;
        for (int I = 0; I < 250; ++I) {
          Step();
          if (HasFailure()) return;
        }
      }
    }
  }
}

} // namespace
