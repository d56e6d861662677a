/*
 * Checks the toolkit's non-visual base: sets, assignment between objects, component ownership and
 * names, string lists, the Windows-1252 conversion and the beep sink. The ownership tests build
 * trees of a probe component that writes its id into a shared log when it is destroyed, so the
 * order can be read afterwards. The assignment tests start from both sides, since a target that
 * does not know its source hands the work over to that source.
 */
#include "toolkit/beep.h"
#include "toolkit/classes.h"
#include "toolkit/cp1252.h"
#include "toolkit/graphics.h"

#include "rtl/errors.h"

#include <QString>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace toolkit;

// A component that records its destruction and whether its constructor saw design mode.
class TProbe : public TComponent {
public:
  // The base constructor runs before the members are set, so DesigningInConstructor holds the
  // state that the owner has given by then. The log is kept as a pointer and must outlive the
  // probe.
  TProbe(TComponent* AOwner, std::vector<std::string>* Log = nullptr, std::string Id = {})
      : TComponent(AOwner), DesigningInConstructor(ComponentState().Contains(csDesigning)), FLog(Log),
        FId(std::move(Id)) {}
  // Runs before the destructor of the base class, so a probe logs its own id before those of the
  // components it owns.
  ~TProbe() override {
    if (FLog != nullptr) FLog->push_back(FId);
  }
  std::string ClassName() const override { return "TProbe"; }
  const bool DesigningInConstructor;

private:
  std::vector<std::string>* FLog;
  std::string FId;
};

// Knows how to copy itself into a TFont, but not how to copy from anything.
class TFontSource : public TPersistent {
public:
  std::string ClassName() const override { return "TFontSource"; }
  void AssignTo(TPersistent* Dest) override {
    if (auto* Font = dynamic_cast<TFont*>(Dest)) {
      Font->SetName("Courier New");
      return;
    }
    // A target it does not know goes to the base class, which raises the assignment error.
    TPersistent::AssignTo(Dest);
  }
};

TEST(TSet, HeaderExamples) {
  // The extra parentheses keep the macro from taking the comma inside the braces as the start of
  // another argument.
  EXPECT_TRUE((TSet<TFontStyle>{fsBold, fsItalic}.Contains(fsBold)));
  EXPECT_EQ(TSet<TFontStyle>{fsBold} + TSet<TFontStyle>{fsItalic}, (TSet<TFontStyle>{fsBold, fsItalic}));
  EXPECT_TRUE(TSet<TFontStyle>{}.Empty());
  EXPECT_EQ((TSet<TFontStyle>{fsBold, fsItalic} - TSet<TFontStyle>{fsBold}), TSet<TFontStyle>{fsItalic});
  EXPECT_FALSE((TSet<TFontStyle>{fsBold, fsItalic}.Exclude(fsItalic).Contains(fsItalic)));
}

TEST(Assign, UnsupportedPairsRaiseTheAssignmentError) {
  TFont Font;
  TBitmap Bitmap;
  TPen Pen;
  struct Row {
    std::function<void()> Call;
    const char* Message;
  };
  // The message names both classes, the source first, and writes nil where an object is null.
  const Row Rows[] = {
      {[&] { Font.Assign(&Bitmap); }, "Cannot assign a TBitmap to a TFont"},
      {[&] { Font.Assign(nullptr); }, "Cannot assign a nil to a TFont"},
      {[&] { Bitmap.Assign(&Pen); }, "Cannot assign a TPen to a TBitmap"},
      {[&] { Pen.AssignTo(nullptr); }, "Cannot assign a TPen to a nil"},
      {[&] { Pen.AssignTo(&Font); }, "Cannot assign a TPen to a TFont"},
  };
  for (const Row& R : Rows) {
    SCOPED_TRACE(R.Message);
    try {
      R.Call();
      ADD_FAILURE() << "no error";
    } catch (const rtl::EConvertError& E) {
      EXPECT_STREQ(E.what(), R.Message);
    }
  }
}

TEST(Assign, BaseAssignAsksTheSourceToAssignItself) {
  TFont Font;
  TFontSource Source;
  // Neither class has code for the other in its Assign; the call succeeds because it ends in the
  // source's AssignTo, which sets the name.
  Font.Assign(&Source);
  EXPECT_EQ(Font.Name(), "Courier New");
}

TEST(TComponent, OwnerDestroysOwnedComponentsLastCreatedFirst) {
  std::vector<std::string> Log;
  auto* Owner = new TProbe(nullptr, &Log, "owner");
  new TProbe(Owner, &Log, "a");
  auto* B = new TProbe(Owner, &Log, "b");
  new TProbe(B, &Log, "b1");
  new TProbe(Owner, &Log, "c");
  // Only directly owned components count: b1 belongs to b and is left out.
  EXPECT_EQ(Owner->ComponentCount(), 3);
  EXPECT_EQ(B->Owner(), Owner);
  delete Owner;
  // c goes first as the last one created. b1 follows b because b destroys it while being destroyed
  // itself, before its owner gets to a.
  EXPECT_EQ(Log, (std::vector<std::string>{"owner", "c", "b", "b1", "a"}));
}

TEST(TComponent, ComponentDestroyedFirstLeavesItsOwner) {
  TProbe Owner(nullptr);
  auto* A = new TProbe(&Owner);
  auto* B = new TProbe(&Owner);
  delete A;
  // A has taken itself off the list; otherwise the owner would destroy it a second time.
  ASSERT_EQ(Owner.ComponentCount(), 1);
  EXPECT_EQ(Owner.Components(0), B);
  EXPECT_THROW(Owner.Components(1), EComponentError);
}

TEST(TComponent, DesigningOwnerMakesNewComponentDesigningInsideItsConstructor) {
  TProbe Owner(nullptr);
  // Declared after Owner and so destroyed before it: each probe on the stack leaves the list
  // before the owner destroys what is still on it.
  TProbe Runtime(&Owner);
  Owner.SetDesigning(true);
  EXPECT_TRUE(Runtime.ComponentState().Contains(csDesigning)); // follows its owner
  TProbe Designed(&Owner);
  EXPECT_FALSE(Runtime.DesigningInConstructor);
  EXPECT_TRUE(Designed.DesigningInConstructor);
  Owner.SetDesigning(false);
  EXPECT_FALSE(Designed.ComponentState().Contains(csDesigning));
}

TEST(TComponent, NamesAreUniqueIdentifiersWithinTheOwner) {
  TProbe Owner(nullptr);
  TProbe A(&Owner);
  TProbe B(&Owner);
  A.SetName("Label1");
  EXPECT_EQ(Owner.FindComponent("LABEL1"), &A);
  EXPECT_EQ(Owner.FindComponent("Label2"), nullptr);
  // Letter case does not make a name different, neither here nor in FindComponent.
  EXPECT_THROW(B.SetName("label1"), EComponentError);
  EXPECT_THROW(B.SetName("1abc"), EComponentError);
  EXPECT_THROW(B.SetName("a b"), EComponentError);
  A.SetName("Label1"); // its own name again
  B.SetName("_x2");
  EXPECT_EQ(B.Name(), "_x2");
}

TEST(TComponent, LoadingLastsFromBeginLoadingToLoaded) {
  TProbe C(nullptr);
  C.BeginLoading();
  EXPECT_TRUE(C.ComponentState().Contains(csLoading));
  C.Loaded();
  EXPECT_FALSE(C.ComponentState().Contains(csLoading));
}

TEST(TStrings, EditsAndBounds) {
  TStrings S;
  S.Add("one");
  S.Add("two");
  S.Insert(0, "zero");
  EXPECT_EQ(S.Items(), (std::vector<std::string>{"zero", "one", "two"}));
  EXPECT_EQ(S.IndexOf("TWO"), 2);
  EXPECT_EQ(S.IndexOf("three"), -1);
  // Removes "one", so "two" moves from index 2 to 1 and index 2 is the first one out of range.
  S.Delete(1);
  EXPECT_EQ(S[1], "two");
  try {
    S.Strings(2);
    ADD_FAILURE();
  } catch (const EComponentError& E) {
    EXPECT_STREQ(E.what(), "List index out of bounds (2)");
  }
  TStrings Copy;
  Copy.Assign(&S);
  EXPECT_EQ(Copy.Items(), S.Items());
}

TEST(Cp1252, HeaderExamples) {
  EXPECT_EQ(Cp1252ToUnicode(0x41), U'A');
  EXPECT_EQ(Cp1252ToUnicode(0x80), U'\u20AC');
  EXPECT_EQ(Cp1252ToUnicode(0xB0), U'\u00B0');
  EXPECT_EQ(Cp1252ToUnicode(0x9F), U'\u0178');
  // Byte 0x81 has no character in Windows-1252 and maps to the code point of the same number,
  // which lets each byte survive a round trip.
  EXPECT_EQ(Cp1252ToUnicode(0x81), U'\u0081');
  EXPECT_EQ(UnicodeToCp1252(U'\u00B0'), 0xB0);
  EXPECT_EQ(UnicodeToCp1252(U'\u20AC'), 0x80);
  EXPECT_EQ(UnicodeToCp1252(U'\u2212'), -1);
  EXPECT_EQ(UnicodeToCp1252(U'\uFF11'), -1);
  // The literal is split because C is a hexadecimal digit and would be read as part of the escape.
  EXPECT_EQ(Cp1252ToQString("\xB0"
                            "C"),
            QString::fromUtf16(u"°C"));
  EXPECT_EQ(QStringToCp1252(QString::fromUtf16(u"°C")), "\xB0"
                                                        "C");
  EXPECT_EQ(QStringToCp1252(QString::fromUtf16(u"1−2")), "1?2");
}

TEST(Cp1252, EveryByteSurvivesTheRoundTrip) {
  std::string All;
  // Byte 0 is included, so a conversion that stops at a terminator would lose the rest.
  for (int B = 0; B < 256; ++B) All.push_back(static_cast<char>(B));
  EXPECT_EQ(QStringToCp1252(Cp1252ToQString(All)), All);
}

TEST(Cp1252, CharacterOutsideTheBasicPlaneBecomesOneReplacement) {
  // The character takes two UTF-16 units, yet gives one question mark, not two.
  EXPECT_EQ(QStringToCp1252(QString::fromUtf8("1\xF0\x9F\x98\x80"
                                              "2")),
            "1?2");
}

TEST(MessageBeep, GoesToTheInstalledSinkUntilTheOldOneIsBack) {
  std::vector<uint32_t> Beeps;
  // SetBeepSink returns the sink it replaces. Ours refers to the local list, so the old one has to
  // be back before the test ends.
  TBeepSink Old = SetBeepSink([&](uint32_t Type) { Beeps.push_back(Type); });
  MessageBeep(MB_OK);
  MessageBeep(MB_ICONHAND);
  TBeepSink Mine = SetBeepSink(Old);
  MessageBeep(MB_OK); // rings the previous sink, not ours
  EXPECT_EQ(Beeps, (std::vector<uint32_t>{MB_OK, MB_ICONHAND}));
  ASSERT_TRUE(Mine);
}

} // namespace
