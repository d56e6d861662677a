// The check of every change, driven through the real edit control with key
// events.
#include "fieldfixture.h"

#include <functional>
#include <string>
#include <vector>

namespace {

using namespace numio;
using namespace numio_test;
using compbase::dsBoth;
using compbase::dsComma;

using EditCheck = FieldTest;

// Six keys make six edits, each checked by itself, so a text on the way to a number has to pass as
// well. It counts as the number it holds so far: "-" as 0, "-1." as -1, "-1.5e" as -1.5, and only
// the last digit makes it -15.
TEST_F(EditCheck, AcceptedTypingFiresOnChangeOnceWithTheTypedText) {
  Start(itExp, -100, 100, "", 0);
  Type("-1.5e1");
  EXPECT_EQ(Field->Text(), "-1.5e1");
  EXPECT_EQ(Changes, (std::vector<std::string>{"-", "-1", "-1.", "-1.5", "-1.5e", "-1.5e1"}));
  EXPECT_EQ(ValuesSeen, (std::vector<double>{0, -1, -1, -1.5, -1.5, -15}));
  EXPECT_EQ(Field->LastValidText(), "-1.5e1");
  EXPECT_EQ(Field->SelStart(), 6);
  EXPECT_EQ(Beeps, 0);
}

// The caret goes one back from where the refused edit left it, but stays within the restored text.
// Typing "x" at 1 moves it to 2 and then back to 1. Pasting "abc" at 1 moves it to 4, one back is
// 3, and the length of "12" makes that 2. A deletion that ends at 0 stays at 0.
TEST_F(EditCheck, RefusedEditBringsBackTheLastValidTextWithTheCaretOneBack) {
  struct Row {
    const char* Name;
    TInFormat Format;
    const char* Before;
    int Caret;
    std::function<void(EditCheck&)> Action;
    int CaretAfter;
  };
  // An edit that would leave the field empty is refused like a wrong character, so the last
  // character can be typed over but not deleted or cut.
  const Row Rows[] = {
      {"a letter", itExp, "12", 1, [](EditCheck& T) { T.Type("x"); }, 1},
      {"out of the range", itExp, "12", 2, [](EditCheck& T) { T.Type("5"); }, 2},
      {"a second point", itFloat, "1.5", 3, [](EditCheck& T) { T.Type("."); }, 3},
      {"an exponent in itFloat", itFloat, "1", 1, [](EditCheck& T) { T.Type("e"); }, 1},
      {"a digit that is no octal digit", itOct, "17", 2, [](EditCheck& T) { T.Type("8"); }, 2},
      {"deleting the last character", itInt, "7", 1, [](EditCheck& T) { T.Key(Qt::Key_Backspace); }, 0},
      {"deleting it forward", itInt, "7", 0, [](EditCheck& T) { T.Key(Qt::Key_Delete); }, 0},
      {"cutting everything", itHex, "1f", 0,
       [](EditCheck& T) {
         T.Field->SelectAll();
         T.Key(Qt::Key_X, Qt::ControlModifier);
       },
       0},
      {"pasting a word", itExp, "12", 1, [](EditCheck& T) { T.Paste("abc"); }, 2}, // 3, within the text
      {"typing over a selection", itExp, "12", 0,
       [](EditCheck& T) {
         T.Select(0, 2);
         T.Type("z");
       },
       0},
  };
  for (const Row& R : Rows) {
    SCOPED_TRACE(R.Name);
    // Each row starts anew, as the expected single beep and the empty list of changes count from
    // here.
    Start(R.Format, -100, 100, R.Before, R.Caret);
    R.Action(*this);
    EXPECT_EQ(Field->Text(), R.Before);
    EXPECT_EQ(Field->LastValidText(), R.Before);
    EXPECT_EQ(Field->SelStart(), R.CaretAfter);
    EXPECT_TRUE(Changes.empty());
    EXPECT_EQ(Beeps, 1);
  }
}

TEST_F(EditCheck, BeepOffRefusesSilentlyAndEachRefusalBeepsOnce) {
  Start(itInt, -100, 100, "1", 1);
  Field->SetBeep(false);
  Type("x");
  EXPECT_EQ(Field->Text(), "1");
  EXPECT_EQ(Beeps, 0);
  Field->SetBeep(true);
  // Four keys are four edits, each refused by itself, so they beep four times; the "x" typed with
  // the beep off adds nothing.
  Type("xy.z");
  EXPECT_EQ(Field->Text(), "1");
  EXPECT_EQ(Beeps, 4);
  EXPECT_TRUE(Changes.empty());
}

TEST_F(EditCheck, PasteIsCheckedAsOneEdit) {
  Start(itExp, -10000, 10000, "12", 1);
  Paste("34");
  EXPECT_EQ(Field->Text(), "1342");
  EXPECT_EQ(Changes, std::vector<std::string>{"1342"});
  Paste("999"); // 1999342 is out of the range
  EXPECT_EQ(Field->Text(), "1342");
  EXPECT_EQ(Beeps, 1);
  // The paste over the selection is one edit, checked on its result. Were the removal checked
  // separately, the empty text would be refused before the new one arrived.
  Field->SelectAll();
  Paste("-2.5e3");
  EXPECT_EQ(Field->Text(), "-2.5e3");
  EXPECT_EQ(ValuesSeen.back(), -2500);
}

// The range is 5 to 10, yet what counts as 0 passes: "-", "." and blanks hold no digit yet, and
// "0e5" and "-0.0" are zero. So a user can begin a number, but "1" is refused at once, even as the
// start of "10".
TEST_F(EditCheck, RangeAppliesToEveryNumberButZero) {
  struct Row {
    const char* Text;
    bool Passes;
  };
  const Row Rows[] = {{"7", true},  {"1", false},  {"0", true},      {"-", true},   {".", true},
                      {"  ", true}, {"11", false}, {"1e400", false}, {"0e5", true}, {"-0.0", true}};
  for (const Row& R : Rows) {
    SCOPED_TRACE(R.Text);
    Start(itExp, 5, 10, "8", 1);
    Field->SelectAll();
    Paste(R.Text);
    EXPECT_EQ(Field->Text(), R.Passes ? R.Text : "8");
    EXPECT_EQ(Changes.size(), R.Passes ? 1u : 0u);
    EXPECT_EQ(Beeps, R.Passes ? 0 : 1);
  }
}

// An exponent too large for a double counts as the bound 1.7e308, which only a range that reaches
// so far lets through; with 5 to 10 the same text is refused.
TEST_F(EditCheck, WidestRangeTakesAnOverflowingExponentAsItsBound) {
  Start(itExp, -1.7e308, 1.7e308, "", 0);
  Type("1e400");
  EXPECT_EQ(Field->Text(), "1e400");
  EXPECT_EQ(ValuesSeen.back(), 1.7e308);
}

TEST_F(EditCheck, ProgramTextIsCheckedLikeTypingAndTheSameTextIsNot) {
  Start(itExp, -100, 100, "5", 1);
  Field->SetText("50");
  EXPECT_EQ(Changes, std::vector<std::string>{"50"});
  // Writing the shown text is no change, so neither check nor OnChange follows.
  Field->SetText("50");
  EXPECT_EQ(Changes.size(), 1u);
  Field->SetText("500");
  EXPECT_EQ(Field->Text(), "50");
  EXPECT_EQ(Beeps, 1);
}

TEST_F(EditCheck, UncheckedSetOfTheShownTextLeavesTheNextEditChecked) {
  Start(itExp, -100, 100, "5", 1);
  Field->SetTextUnchecked("5"); // no change, so no check to absorb
  // If the unchecked write left its exemption waiting for a change that does not come, this key
  // would use it up and "5x" would stay.
  Type("x");
  EXPECT_EQ(Field->Text(), "5");
  EXPECT_EQ(Beeps, 1);
  // The refusal put the caret back to 1, behind the "5", so the digit is appended.
  Type("1");
  EXPECT_EQ(Changes, std::vector<std::string>{"51"});
}

TEST_F(EditCheck, DesignModeChecksNothing) {
  Start(itInt, 0, 10, "5", 1);
  Field->SetDesigning(true);
  Type("x");
  EXPECT_EQ(Field->Text(), "5x");
  EXPECT_TRUE(Changes.empty());
  EXPECT_EQ(Beeps, 0);
  Field->SetDesigning(false);
}

// --- Fixed point

using FixPoint = FieldTest;

TEST_F(FixPoint, TypingIsReformattedAfterOnChangeWithTheCaretAfterTheDigits) {
  Start(itFixPoint, -1000, 1000, "", 0);
  Type("1");
  EXPECT_EQ(Changes, std::vector<std::string>{"1"}); // OnChange saw the typed text
  EXPECT_EQ(ValuesSeen, std::vector<double>{1});
  EXPECT_EQ(Field->Text(), "1.00");
  EXPECT_EQ(Field->LastValidText(), "1");
  EXPECT_EQ(Field->SelStart(), 1);
  Type("2");
  EXPECT_EQ(Field->Text(), "12.00");
  EXPECT_EQ(Field->SelStart(), 2);
  Key(Qt::Key_Right);
  // The caret stands behind the point, at 3. "3" gives "12.300", shown as "12.30"; "7" gives
  // "12.370", shown as "12.37"; "5" gives "12.375", shown as "12.38". The caret would then be at
  // 6, but the shown text ends at 5.
  Type("375");
  EXPECT_EQ(Changes, (std::vector<std::string>{"1", "12.00", "12.300", "12.370", "12.375"}));
  EXPECT_EQ(Field->Text(), "12.38");
  EXPECT_EQ(Field->LastValidText(), "12.375");
  EXPECT_EQ(Field->SelStart(), 5);
  EXPECT_EQ(Beeps, 0);
}

TEST_F(FixPoint, UndoTakesTheReformatBackWithTheEditItCorrected) {
  Start(itFixPoint, -1000, 1000, "1.23", 4); // set by program code: no history before
  Type("7");
  ASSERT_EQ(Field->Text(), "1.24");
  Forget();
  // One undo has to take back both the "7" and the re-format. As two steps, the first would bring
  // back "1.237", which the user did not leave in the field.
  Key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Field->Text(), "1.23");
  EXPECT_EQ(Changes, std::vector<std::string>{"1.23"});
  Forget();
  Key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier); // redo
  EXPECT_EQ(Field->Text(), "1.24");
  EXPECT_EQ(Changes, std::vector<std::string>{"1.24"});
  EXPECT_EQ(Beeps, 0);
}

TEST_F(FixPoint, EditsAndTheirResults) {
  struct Row {
    const char* Name;
    const char* Before; // typed, so it is LastValidText; shown re-formatted
    int Caret;          // in the re-formatted text
    std::function<void(FixPoint&)> Action;
    const char* Text;
    // The text as it was checked, before the re-format: "1.237" where the field shows "1.24". A
    // later refusal brings this one back, with all its decimals.
    const char* LastValid;
    int CaretAfter;
    int Beeps;
  };
  // "1.2" is shown as "1.20", and a refusal restores "1.2" without formatting it again. A refused
  // point leaves the caret at 1, before the point already there, unlike in itFloat; a refused "e"
  // leaves it at the end, 3.
  const Row Rows[] = {
      {"surplus decimals round", "1.23", 4, [](FixPoint& T) { T.Type("7"); }, "1.24", "1.237", 4, 0},
      {"deleting the point gives an integer", "1.23", 2, [](FixPoint& T) { T.Key(Qt::Key_Backspace); },
       "123.00", "123", 1, 0},
      {"a second point is refused", "1.2", 4, [](FixPoint& T) { T.Type("."); }, "1.2", "1.2", 1, 1},
      {"an exponent is refused", "1.2", 4, [](FixPoint& T) { T.Type("e"); }, "1.2", "1.2", 3, 1},
      {"a refusal brings back the typed text", "5", 1, [](FixPoint& T) { T.Type("x"); }, "5", "5", 1, 1},
  };
  for (const Row& R : Rows) {
    SCOPED_TRACE(R.Name);
    Start(itFixPoint, -1000, 1000, R.Before, R.Caret);
    R.Action(*this);
    EXPECT_EQ(Field->Text(), R.Text);
    EXPECT_EQ(Field->LastValidText(), R.LastValid);
    EXPECT_EQ(Field->SelStart(), R.CaretAfter);
    EXPECT_EQ(Beeps, R.Beeps);
  }
}

TEST_F(FixPoint, CommaModeReformatsWithACommaAndTypingGoesOn) {
  Start(itFixPoint, -1000, 1000, "", 0, dsComma);
  Type("1");
  EXPECT_EQ(Field->Text(), "1,00");
  Key(Qt::Key_Right);
  Type("5");
  EXPECT_EQ(Field->Text(), "1,50");
  EXPECT_EQ(Field->LastValidText(), "1,500");
  EXPECT_EQ(Field->Value(), 1.5);
  Key(Qt::Key_Left);
  // Without its comma "1,50" is the integer 150, which gets new decimals; the caret stays where
  // the comma was.
  Key(Qt::Key_Backspace); // the comma
  EXPECT_EQ(Field->Text(), "150,00");
  EXPECT_EQ(Field->SelStart(), 1);
  EXPECT_EQ(Beeps, 0);
}

TEST_F(FixPoint, BothModeAcceptsACommaAndWritesAPoint) {
  Start(itFixPoint, -1000, 1000, "", 0, dsBoth);
  Paste("2,5");
  EXPECT_EQ(Field->Text(), "2.50");
  // Only the re-format turns the comma into a point; the last valid text keeps what was pasted.
  EXPECT_EQ(Field->LastValidText(), "2,5");
  EXPECT_EQ(Field->Value(), 2.5);
}

} // namespace
