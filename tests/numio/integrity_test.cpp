// The field never loses or corrupts a number: integer texts whose digits do
// not fit are refused, the field writes only texts it can read back, a
// refusal brings back what the field showed and keeps the undo history, and
// a handler may destroy the field.
#include "fieldfixture.h"

#include "rtl/errors.h"

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace numio;
using namespace numio_test;

constexpr double Inf = std::numeric_limits<double>::infinity();
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// --- Integer digits beyond 32 bits

TEST(IntegerOverflow, TextsWhoseDigitsDoNotFitAreRefused) {
  struct Row {
    TInFormat Format;
    double Low, High;
    const char* Text;
    bool Accepted;
    double Value; // when accepted
  };
  // clang-format off
  const Row Rows[] = {
      {itInt,     1,    100,  "4294967296",  false, 0},  // would wrap to 0, which always passes
      {itInt,     -3e9, 3e9,  "3000000000",  false, 0},  // would read -1294967296
      {itInt,     -3e9, 3e9,  "2147483647",  true,  2147483647},
      {itInt,     -3e9, 3e9,  "2147483648",  false, 0},
      {itInt,     -3e9, 3e9,  "-2147483648", true,  -2147483648.0},
      {itInt,     -3e9, 3e9,  "-2147483649", false, 0},
      {itInt,     -3e9, 3e9,  "+0002147483647", true, 2147483647}, // leading zeros do not count
      {itInt,     -3e9, 3e9,  "  -00000000000000000001", true, -1},
      {itHex,     1,    100,  "100000000",   false, 0},  // would read 0
      {itHex,     -10,  10,   "ffffffff",    true,  -1},  // 8 digits: the bit pattern of -1
      {itHex,     -10,  10,   "$0000000001", true,  1},
      {itHex,     -10,  10,   "$1ffffffff",  false, 0},
      {itOct,     -10,  10,   "37777777777", true,  -1},
      {itOct,     -10,  10,   "40000000000", false, 0},
      {itBin,     -10,  10,   "11111111111111111111111111111111", true, -1},
      {itBin,     -10,  10,   "100000000000000000000000000000000", false, 0},
      {itDynamic, -10,  10,   "$ffffffff",   true,  -1},
      {itDynamic, -10,  10,   "$100000000",  false, 0},
      {itDynamic, -10,  10,   "%100000000000000000000000000000001", false, 0},
      {itDynamic, -10,  10,   "&40000000001", false, 0},
      {itDynamic, -1e10, 1e10, "4294967296", true,  4294967296.0}, // itExp: no 32-bit limit
      {itExp,     -1e10, 1e10, "4294967296", true,  4294967296.0},
  };
  // clang-format on
  for (const Row& R : Rows) {
    SCOPED_TRACE(testing::Message() << "format " << int{R.Format} << " '" << R.Text << "'");
    const TEditSettings S{R.Format, compbase::dsDot, R.Low, R.High, 2, false};
    const TEditDecision D = CheckEdit(S, "5", R.Text, 1);
    EXPECT_EQ(D.Accepted, R.Accepted);
    if (R.Accepted) {
      EXPECT_EQ(D.Value, R.Value);
    } else {
      EXPECT_EQ(D.Text, "5");
    }
  }
  // RecognizeText itself keeps reading the wrapped value
  double X = 1;
  EXPECT_TRUE(RecognizeText("4294967296", itInt, compbase::dsDot, X));
  EXPECT_EQ(X, 0);
}

TEST(IntegerOverflow, DigitStepsStopAtThirtyTwoBits) {
  const TEditSettings S{itInt, compbase::dsDot, -3e9, 3e9, 2, false};
  EXPECT_FALSE(StepDigit(S, "2147483647", 10, 1));
  ASSERT_TRUE(StepDigit(S, "2147483646", 10, 1));
  EXPECT_EQ(StepDigit(S, "2147483646", 10, 1)->Text, "2147483647");
}

using FieldIntegrity = FieldTest;

TEST_F(FieldIntegrity, PastedIntegersBeyondThirtyTwoBitsAreRefusedWithoutOnChange) {
  struct Row {
    TInFormat Format;
    double Low, High;
    const char* Paste;
  };
  const Row Rows[] = {
      {itInt, 1, 100, "4294967296"}, {itInt, -3e9, 3e9, "3000000000"}, {itHex, 1, 100, "100000000"}};
  for (const Row& R : Rows) {
    SCOPED_TRACE(R.Paste);
    Start(R.Format, R.Low, R.High, "12", 2);
    Field->SelectAll();
    Paste(R.Paste);
    EXPECT_EQ(Field->Text(), "12");
    EXPECT_EQ(Field->Value(), R.Format == itHex ? 0x12 : 12);
    EXPECT_TRUE(Changes.empty());
    EXPECT_EQ(Beeps, 1);
  }
}

// --- Texts the field writes itself

TEST(FieldTexts, ValuesWhoseTextCannotBeReadBackThrow) {
  struct Row {
    TInFormat Format;
    double X;
    std::optional<std::string> Text; // nothing: throws rtl::EInvalidOp
  };
  // clang-format off
  const Row Rows[] = {
      {itFloat,    1e50,  std::nullopt},   // the exponent form ' 1.0E+0050'
      {itFixPoint, 1e50,  std::nullopt},
      {itInt,      1e50,  std::nullopt},
      {itInt,      3e9,   std::nullopt},   // beyond 32 bits: would read -1294967296
      {itInt,      -2147483648.0, "-2147483648"},
      {itInt,      2147483647.4,  "2147483647"},
      {itFloat,    1e30,  "1000000000000000019884624838656.00000000"},
      {itExp,      1e200, std::nullopt},   // twelve '*': the exponent needs three digits
      {itDynamic,  -1e-200, std::nullopt},
      {itExp,      -9.99999e99, "-9.99999E+99"},
      {itDynamic,  1e-99, " 1.00000E-99"},
  };
  // clang-format on
  for (const Row& R : Rows) {
    SCOPED_TRACE(testing::Message() << "format " << int{R.Format} << " value " << R.X);
    const TEditSettings S{R.Format, compbase::dsDot, 0, 0, 2, false};
    if (R.Text) {
      const auto Text = FieldTextOfValue(S, R.X);
      ASSERT_TRUE(Text);
      // the fixed form's digits beyond the 17th are left open
      if (R.Format == itFloat)
        EXPECT_EQ(Text->substr(0, 17), std::string(*R.Text).substr(0, 17));
      else
        EXPECT_EQ(*Text, *R.Text);
    } else {
      EXPECT_THROW(FieldTextOfValue(S, R.X), rtl::EInvalidOp);
    }
  }
  for (TInFormat F : {itExp, itFloat, itFixPoint, itInt, itDynamic})
    for (double X : {NaN, Inf, -Inf}) {
      SCOPED_TRACE(testing::Message() << "format " << int{F} << " value " << X);
      EXPECT_THROW(FieldTextOfValue({F, compbase::dsDot, 0, 0, 2, false}, X), rtl::EInvalidOp);
    }
}

TEST_F(FieldIntegrity, RefusedValueWriteLeavesTextAndLastValidText) {
  for (TInFormat F : {itFloat, itFixPoint, itInt, itExp, itDynamic}) {
    SCOPED_TRACE(testing::Message() << "format " << int{F});
    Start(F, -1e300, 1e300, "12", 2);
    const std::string Shown = Field->Text(); // "12.00" in fixed point
    const bool Exponent = F == itExp || F == itDynamic;
    for (double X : {Exponent ? 1e200 : 1e50, Exponent ? -1e-150 : 1e50, NaN, Inf}) {
      EXPECT_THROW(Field->SetValue(X), rtl::EInvalidOp);
      EXPECT_EQ(Field->Text(), Shown);
      EXPECT_EQ(Field->LastValidText(), "12");
    }
  }
}

TEST_F(FieldIntegrity, FixedPointKeepsAHugeTypedTextThatItsFormCannotShow) {
  const std::string Huge = "2" + std::string(36, '0'); // 2e36, beyond 2^120
  Start(itFixPoint, 0, 1e300, "", 0);
  Paste(Huge);
  EXPECT_EQ(Field->Text(), Huge); // not ' 2.0E+0036', which fixed point cannot read
  EXPECT_EQ(Field->Value(), 2e36);
  EXPECT_EQ(Changes, std::vector<std::string>{Huge});
  // just below 2^120 the re-format still writes the plain form
  Field->SetTextUnchecked("");
  Forget();
  Paste("1000000000000000000000000000000000000"); // 1e36
  EXPECT_EQ(Field->Text().substr(0, 5), "10000");
  EXPECT_EQ(Field->Text().substr(Field->Text().size() - 3), ".00");
  EXPECT_EQ(Field->Value(), 1e36);
}

TEST_F(FieldIntegrity, NaNRangeBoundsAreIgnored) {
  Start(itExp, -100, 100, "12", 2);
  Field->SetRangeLow(NaN);
  Field->SetRangeHigh(NaN);
  EXPECT_EQ(Field->RangeLow(), -100);
  EXPECT_EQ(Field->RangeHigh(), 100);
  EXPECT_EQ(Field->LastValidText(), "12"); // no settings write: nothing emptied, nothing checked
  EXPECT_TRUE(Changes.empty());
  Type("3");
  EXPECT_EQ(Field->Text(), "12"); // 123 is still beyond the range
  Field->SetSelStart(2);
  Key(Qt::Key_Backspace);
  EXPECT_EQ(Field->Text(), "1");
}

// --- Nothing lost

TEST_F(FieldIntegrity, RefusalBringsBackAWrittenTextThatPasses) {
  struct Row {
    const char* Name;
    std::function<void(TNumIO&)> Write;
    const char* AfterRefusal;
  };
  const Row Rows[] = {
      {"SetValue in the range", [](TNumIO& F) { F.SetValue(500); }, "500"},
      {"SetTextUnchecked in the range", [](TNumIO& F) { F.SetTextUnchecked("777"); }, "777"},
      {"SetValue beyond the range", [](TNumIO& F) { F.SetValue(5000); }, "12"},
      {"SetTextUnchecked of no number", [](TNumIO& F) { F.SetTextUnchecked("7x"); }, "12"},
  };
  for (const Row& R : Rows) {
    SCOPED_TRACE(R.Name);
    Start(itInt, 0, 1000, "12", 2);
    R.Write(*Field);
    EXPECT_TRUE(Changes.empty());
    EXPECT_EQ(Field->LastValidText(), R.AfterRefusal);
    Field->SetSelStart(static_cast<int>(Field->Text().size()));
    Type("x");
    EXPECT_EQ(Field->Text(), R.AfterRefusal);
    EXPECT_EQ(Beeps, 1);
  }
}

TEST_F(FieldIntegrity, UndoAfterARefusalTakesBackTheLastAcceptedEdit) {
  struct Row {
    const char* Name;
    std::function<void(FieldTest&)> Edits; // from "1" set by program code, which has no history
    const char* Refused;                   // then typed
    const char* Shown;
    const char* AfterUndo;
  };
  const Row Rows[] = {
      // the refused 'x' is taken back with the '2' typed before it (Qt undoes
      // typing as one step); the '2' comes back as an edit of its own
      {"typing", [](FieldTest& T) { T.Type("2"); }, "x", "12", "1"},
      // a caret move parts the typing into two undo steps
      {"typing parted by a caret move",
       [](FieldTest& T) {
         T.Type("2");
         T.Key(Qt::Key_Left);
         T.Key(Qt::Key_Right);
         T.Type("0");
       },
       "x", "120", "12"},
      {"a paste", [](FieldTest& T) { T.Paste("00"); }, "x", "100", "1"},
  };
  for (const Row& R : Rows) {
    SCOPED_TRACE(R.Name);
    Start(itInt, 0, 10000, "1", 1);
    R.Edits(*this);
    Type(R.Refused);
    EXPECT_EQ(Field->Text(), R.Shown);
    EXPECT_EQ(Beeps, 1);
    Forget();
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Field->Text(), R.AfterUndo);
    EXPECT_EQ(Changes, std::vector<std::string>{R.AfterUndo});
    EXPECT_EQ(Beeps, 0);
  }
}

TEST_F(FieldIntegrity, MegabytePasteArrivesWhole) {
  Start(itExp, -MaxRange, MaxRange, "", 0);
  EXPECT_EQ(Field->MaxLength(), 0);
  const std::string Digits(1 << 20, '1');
  Paste(Digits);
  EXPECT_EQ(Field->Text().size(), Digits.size()); // Qt's default limit would cut it at 32767
  EXPECT_EQ(Changes.size(), 1u);
  EXPECT_EQ(Field->Value(), MaxRange); // the scanner's bound
}

// A field or its form destroyed from OnChange: nothing of it is touched
// afterwards (AddressSanitizer reports any use after the free).
TEST(FieldLifetime, DestroyedFromItsOwnOnChange) {
  for (const bool WholeForm : {false, true}) {
    for (const TInFormat Format : {itExp, itFixPoint}) {
      SCOPED_TRACE(testing::Message() << (WholeForm ? "form" : "field") << " format " << int{Format});
      auto* Form = new toolkit::TForm(nullptr);
      auto* Field = new TNumIO(Form);
      Field->SetParent(Form);
      Field->SetRangeHigh(100);
      Field->SetInputFormat(Format);
      int Calls = 0;
      Field->SetOnChange([&](toolkit::TObject*) {
        ++Calls;
        if (WholeForm)
          delete Form;
        else
          delete Field;
      });
      Form->Show();
      Field->SetFocus();
      TypeText(static_cast<QLineEdit*>(Field->Handle()), "5");
      EXPECT_EQ(Calls, 1);
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      if (!WholeForm) delete Form;
    }
  }
}

} // namespace
