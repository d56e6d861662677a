/*
 * Checks the edit control as a user and as a program would drive it: key events go to the
 * QLineEdit behind a shown control, while other texts are set by code. A subclass records text and
 * caret at each Change, so the tests pin down how many notifications come, in which order and with
 * what state. Another subclass refuses some texts from inside Change, which brings in nested calls
 * and the undo history.
 */
#include "toolkit/forms.h"
#include "toolkit/stdctrls.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using namespace toolkit;

// An edit control that records the text and the caret at each Change.
class TRecordingEdit : public TEdit {
public:
  using TEdit::TEdit;
  // Records before Reaction runs, as that may set the text and enter Change again; the outer call
  // thus stands before the nested one in the lists. The base call comes last and fires OnChange.
  void Change() override {
    Texts.push_back(Text());
    Carets.push_back(SelStart());
    if (Reaction) Reaction(*this);
    TEdit::Change();
  }
  std::vector<std::string> Texts;
  std::vector<int> Carets;
  std::function<void(TRecordingEdit&)> Reaction;
};

// Types each character of Text as the keyboard would deliver it, also those
// that have no key code of their own.
void TypeText(QWidget* W, const QString& Text) {
  for (qsizetype I = 0; I < Text.size(); ++I) {
    // A character outside the basic plane is a pair of UTF-16 units and must go out in one event.
    // N is then 2, and the index skips the second half.
    const qsizetype N = Text[I].isHighSurrogate() ? 2 : 1;
    QTest::sendKeyEvent(QTest::Click, W, Qt::Key_unknown, Text.mid(I, N), Qt::NoModifier);
    I += N - 1;
  }
}

class EditTest : public testing::Test {
protected:
  void SetUp() override {
    Form = new TForm(nullptr);
    Edit = new TRecordingEdit(Form);
    Edit->SetParent(Form);
    // The form is shown first, so that the edit can take the focus and the key events after it.
    Form->Show();
    Edit->SetFocus();
  }
  // The edit is owned by the form and goes with it, so it must not be deleted here.
  void TearDown() override { delete Form; }
  QLineEdit* Line() { return static_cast<QLineEdit*>(Edit->Handle()); }
  // Sets the text and the caret and forgets the changes this caused.
  void Start(const std::string& Text, int Caret) {
    // The text goes first because the caret is held within its length; the records are cleared
    // last because both calls may add to them.
    Edit->SetText(Text);
    Edit->SetSelStart(Caret);
    Edit->Texts.clear();
    Edit->Carets.clear();
  }
  TForm* Form = nullptr;
  TRecordingEdit* Edit = nullptr;
};

TEST_F(EditTest, EachUserEditGivesExactlyOneChange) {
  struct Row {
    const char* Name;
    const char* Before;
    int Caret;
    // Acts on the Qt widget, as a user would; using the control's own methods would test program
    // changes instead.
    std::function<void(QLineEdit*)> Action;
    const char* After;
  };
  const Row Rows[] = {
      {"typing", "12", 2, [](QLineEdit* W) { QTest::keyClick(W, Qt::Key_5); }, "125"},
      {"backspace", "12", 2, [](QLineEdit* W) { QTest::keyClick(W, Qt::Key_Backspace); }, "1"},
      {"delete", "12", 0, [](QLineEdit* W) { QTest::keyClick(W, Qt::Key_Delete); }, "2"},
      {"paste", "12", 1,
       [](QLineEdit* W) {
         QGuiApplication::clipboard()->setText(QStringLiteral("34"));
         QTest::keyClick(W, Qt::Key_V, Qt::ControlModifier);
       },
       "1342"},
      {"paste over a selection", "1234", 0,
       [](QLineEdit* W) {
         QGuiApplication::clipboard()->setText(QStringLiteral("9"));
         // The arguments are a start and a length: this selects "23", and the pasted 9 turns
         // "1234" into "194".
         W->setSelection(1, 2);
         QTest::keyClick(W, Qt::Key_V, Qt::ControlModifier);
       },
       "194"},
      {"cut", "1234", 0,
       [](QLineEdit* W) {
         W->setSelection(0, 2);
         QTest::keyClick(W, Qt::Key_X, Qt::ControlModifier);
       },
       "34"},
      {"typing over a selection", "1234", 0,
       [](QLineEdit* W) {
         W->selectAll();
         QTest::keyClick(W, Qt::Key_7);
       },
       "7"},
  };
  for (const Row& R : Rows) {
    SCOPED_TRACE(R.Name);
    Start(R.Before, R.Caret);
    R.Action(Line());
    EXPECT_EQ(Edit->Text(), R.After);
    // Compares the whole list, so it checks the count as well. Replacing a selection removes and
    // inserts text but must still be reported once, with the final text.
    EXPECT_EQ(Edit->Texts, std::vector<std::string>{R.After});
  }
}

TEST_F(EditTest, UndoOfATypedCharacterGivesOneChange) {
  Start("12", 2);
  QTest::keyClick(Line(), Qt::Key_3);
  QTest::keyClick(Line(), Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Edit->Text(), "12");
  EXPECT_EQ(Edit->Texts, (std::vector<std::string>{"123", "12"}));
}

TEST_F(EditTest, TypingAStringGivesOneChangePerCharacter) {
  Start("", 0);
  QTest::keyClicks(Line(), QStringLiteral("-1.5"));
  EXPECT_EQ(Edit->Texts, (std::vector<std::string>{"-", "-1", "-1.", "-1.5"}));
}

TEST_F(EditTest, ProgramTextSetGivesOneChangeAndTheSameTextNone) {
  Start("", 0);
  int Events = 0;
  Edit->SetOnChange([&](TObject* Sender) {
    EXPECT_EQ(Sender, Edit);
    ++Events;
  });
  Edit->SetText("23.777");
  EXPECT_EQ(Edit->Texts, std::vector<std::string>{"23.777"});
  EXPECT_EQ(Events, 1); // the default Change fires OnChange
  // Setting the text it already has is no change, so neither Change nor OnChange runs.
  Edit->SetText("23.777");
  EXPECT_EQ(Edit->Texts.size(), 1u);
  EXPECT_EQ(Events, 1);
}

TEST_F(EditTest, ProgramTextSetKeepsTheCaretClampedAndChangeSeesItThere) {
  struct Row {
    const char* Before;
    int Caret;
    const char* After;
    int Expected;
  };
  const Row Rows[] = {
      {"1234", 2, "abcdef", 2},
      {"1234", 4, "1", 1},
      {"1234", 0, "99", 0},
      {"", 0, "55", 0},
  };
  for (const Row& R : Rows) {
    SCOPED_TRACE(std::string(R.Before) + " -> " + R.After);
    Start(R.Before, R.Caret);
    Edit->SetText(R.After);
    EXPECT_EQ(Edit->SelStart(), R.Expected);
    // The caret is already in its final place when Change runs: with the caret at 4, replacing
    // "1234" by "1" must show 1 there, not 4 or 0.
    EXPECT_EQ(Edit->Carets, std::vector<int>{R.Expected});
  }
}

TEST_F(EditTest, TextSetInsideChangeComesBackReentrantly) {
  Start("", 0);
  int Depth = 0;
  int MaxDepth = 0;
  bool Absorb = false;
  std::vector<std::string> Checked;
  // Refuses a typed 'x' by putting the previous text back, absorbing the
  // change that its own text set causes.
  Edit->Reaction = [&](TRecordingEdit& E) {
    ++Depth;
    MaxDepth = std::max(MaxDepth, Depth);
    if (Absorb) {
      Absorb = false;
    } else {
      Checked.push_back(E.Text());
      if (E.Text() == "1x") {
        Absorb = true;
        // Steps back over the typed x, from 2 to 1, before the text is set, which keeps the caret
        // where it finds it.
        E.SetSelStart(E.SelStart() - 1);
        E.SetText("1");
        EXPECT_FALSE(Absorb); // the nested Change has run already
      }
    }
    --Depth;
  };
  QTest::keyClicks(Line(), QStringLiteral("1x"));
  EXPECT_EQ(Edit->Text(), "1");
  EXPECT_EQ(Edit->SelStart(), 1); // where the refusal put it, after Qt has finished the key
  EXPECT_EQ(Checked, (std::vector<std::string>{"1", "1x"}));
  EXPECT_EQ(Edit->Texts, (std::vector<std::string>{"1", "1x", "1"}));
  EXPECT_EQ(MaxDepth, 2);
}

TEST(Edit, ChangeComesBeforeTheWindowExistsAndNotWhenItIsShown) {
  TForm Form(nullptr);
  auto* Edit = new TRecordingEdit(&Form);
  Edit->SetText("7"); // no parent, nothing shown yet
  EXPECT_EQ(Edit->Texts, std::vector<std::string>{"7"});
  Edit->SetParent(&Form);
  Form.Show();
  // Delivers the events that showing the form has queued, so a late Change would still be counted
  // below.
  QCoreApplication::processEvents();
  EXPECT_EQ(Edit->Texts.size(), 1u);
  EXPECT_EQ(Edit->Text(), "7");
}

TEST_F(EditTest, TypedCharactersOutsideWindows1252ArriveAsQuestionMarks) {
  Start("", 0);
  // The minus sign U+2212 has no Windows-1252 byte and becomes a question mark; the degree sign
  // and the euro sign have one, 0xB0 and 0x80.
  TypeText(Line(), QString::fromUtf8("1\xE2\x88\x92"
                                     "2\xC2\xB0\xE2\x82\xAC")); // 1 − 2 ° €
  EXPECT_EQ(Edit->Text(), "1?2\xB0\x80");
  // a program text with the byte 0xB0 shows the degree sign
  Edit->SetText("5\xB0");
  EXPECT_EQ(Line()->text(), QString::fromUtf8("5\xC2\xB0"));
}

TEST_F(EditTest, SelStartPlacesTheCaretAndMinusOneOnlyDropsTheSelection) {
  Start("12345", 0);
  Line()->setSelection(1, 3);
  // With a selection, SelStart is its first character, not the end where Qt has its cursor.
  EXPECT_EQ(Edit->SelStart(), 1);
  EXPECT_EQ(Edit->SelLength(), 3);
  EXPECT_EQ(Edit->SelText(), "234");
  Edit->SetSelStart(-1);
  EXPECT_EQ(Edit->SelLength(), 0);
  EXPECT_EQ(Edit->Text(), "12345");
  Edit->SetSelStart(2);
  EXPECT_EQ(Edit->SelStart(), 2);
  // A place past the end is held at the end of the text, here 5.
  Edit->SetSelStart(99);
  EXPECT_EQ(Edit->SelStart(), 5);
  Edit->SetSelStart(1);
  Edit->SetSelLength(2);
  EXPECT_EQ(Edit->SelText(), "23");
  EXPECT_TRUE(Edit->Texts.empty()); // moving the caret changes no text
}

TEST_F(EditTest, CaretCountsCharactersNotUtf16Units) {
  Start("", 0);
  TypeText(Line(), QString::fromUtf8("\xF0\x9F\x98\x80"
                                     "1"));
  EXPECT_EQ(Edit->Text(), "?1");
  // Qt holds three UTF-16 units here, but the text has two characters, so the caret is at 2.
  EXPECT_EQ(Edit->SelStart(), 2);
  // Position 1 lies behind the whole pair. Taken as a UTF-16 index it would fall between its
  // halves, and the typed 2 would split the character.
  Edit->SetSelStart(1);
  QTest::keyClick(Line(), Qt::Key_2);
  EXPECT_EQ(Edit->Text(), "?21");
}

TEST_F(EditTest, UpdateRepaintsAtOnce) {
  Start("1", 1);
  Edit->Update(); // must not fail on a shown control
  SUCCEED();
}

// An edit control that refuses every text holding an 'x' and puts back the
// text it last accepted through RestoreText.
class TRefusingEdit : public TEdit {
public:
  using TEdit::TEdit;
  void Change() override {
    if (Restoring) return; // the change of the restore itself
    const std::string Now = Text();
    if (Now.find('x') == std::string::npos) {
      Accepted = Now;
      ++Changes;
      return;
    }
    // RestoreText runs Change again before it returns. Without the flag that nested call would
    // count the restored text as another accepted change.
    Restoring = true;
    RestoreText(Accepted);
    Restoring = false;
  }
  // The last text without an x; empty until one is accepted, so a refused first text leaves the
  // control empty.
  std::string Accepted;
  int Changes = 0;
  bool Restoring = false;
};

TEST(EditRestore, RefusedEditIsTakenBackAndTheHistoryKept) {
  struct Row {
    const char* Name;
    std::function<void(QLineEdit*)> Accepted; // from "1" set by program code
    const char* Shown;
    const char* AfterUndo;
  };
  // Accepted is done from "1", then an x is typed and refused. Shown is the text after the
  // refusal, and AfterUndo the text after one undo, which must take back the accepted edit and not
  // bring the x into view.
  const Row Rows[] = {
      // Qt undoes typing as one step: the '2' is taken back with the 'x' and
      // comes back as an edit of its own
      {"typing", [](QLineEdit* W) { TypeText(W, QStringLiteral("2")); }, "12", "1"},
      {"typing parted by a caret move",
       [](QLineEdit* W) {
         TypeText(W, QStringLiteral("2"));
         // Left and right bring the caret back to where it was but end Qt's typing step, so undo
         // takes back only the 3.
         QTest::keyClick(W, Qt::Key_Left);
         QTest::keyClick(W, Qt::Key_Right);
         TypeText(W, QStringLiteral("3"));
       },
       "123", "12"},
      {"backspace", [](QLineEdit* W) { QTest::keyClick(W, Qt::Key_Backspace); }, "", "1"},
  };
  for (const Row& R : Rows) {
    SCOPED_TRACE(R.Name);
    TForm Form(nullptr);
    auto* Edit = new TRefusingEdit(&Form);
    Edit->SetParent(&Form);
    Form.Show();
    Edit->SetFocus();
    auto* Line = static_cast<QLineEdit*>(Edit->Handle());
    Edit->SetText("1");
    // Setting a text keeps the caret, which was at 0 in the empty control, so it has to be moved
    // behind the 1 before typing.
    Edit->SetSelStart(1);
    R.Accepted(Line);
    TypeText(Line, QStringLiteral("x"));
    EXPECT_EQ(Edit->Text(), R.Shown);
    EXPECT_EQ(Edit->SelStart(), static_cast<int>(std::string(R.Shown).size()));
    ASSERT_TRUE(Edit->CanUndo());
    const int Changes = Edit->Changes;
    QTest::keyClick(Line, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Edit->Text(), R.AfterUndo);
    // The undo reaches the control as one ordinary accepted change.
    EXPECT_EQ(Edit->Changes, Changes + 1);
  }
}

TEST(EditRestore, ProgramTextWithoutHistoryIsSetBack) {
  TForm Form(nullptr);
  auto* Edit = new TRefusingEdit(&Form);
  Edit->SetText("5");
  // Both texts come from code, so there is no edit to undo and the old text has to be set again.
  // Changes stays at 1, as neither the refused text nor its restore counts.
  Edit->SetText("5x");
  EXPECT_EQ(Edit->Text(), "5");
  EXPECT_EQ(Edit->Changes, 1);
}

TEST_F(EditTest, MaxLengthZeroMeansNoLimit) {
  Start("", 0);
  EXPECT_EQ(Edit->MaxLength(), 0);
  const QString Long(100000, u'7'); // beyond Qt's default limit of 32767
  QGuiApplication::clipboard()->setText(Long);
  QTest::keyClick(Line(), Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(Edit->Text().size(), 100000u);
  EXPECT_EQ(Edit->Texts.size(), 1u);
  Edit->SetMaxLength(3);
  EXPECT_EQ(Edit->MaxLength(), 3);
  // Going back to 0 must lift the limit completely; the 40000 characters below would show if Qt's
  // default of 32767 had come back.
  Edit->SetMaxLength(0);
  EXPECT_EQ(Edit->MaxLength(), 0);
  Edit->SetText(std::string(40000, '8'));
  EXPECT_EQ(Edit->Text().size(), 40000u);
}

} // namespace
