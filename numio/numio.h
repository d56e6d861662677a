// The numeric input field and the recognition of its texts.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "compbase/frames.h"
#include "numio/editcheck.h"
#include "toolkit/stdctrls.h"

namespace numio {

// A single-line edit control for numbers. Every change of its text is checked
// at once (Change): a text that is a number of InputFormat (recognised as by
// RecognizeText above) and lies in [RangeLow, RangeHigh], or is exactly 0,
// is accepted: it becomes LastValidText, OnChange fires, and in itFixPoint
// the text is then re-formatted to FixPointDecPlaces decimals. Any other
// text is refused: LastValidText comes back, the caret steps back by one,
// and the field beeps (MessageBeep(MB_OK)) when Beep is on. So editing only
// ever reaches texts that are numbers of the field's format in its range,
// or that count as 0; the empty text is always refused. In the integer
// formats the digits must fit 32 bits (itInt signed): "4294967296" is
// refused, although RecognizeText reads it, wrapped, as 0. The fixed-point
// re-format is skipped when fixed point could not read its result (the
// exponent form from 2^120 on): the typed text stays.
//
// A refusal takes the refused edit back, so the undo history keeps every
// accepted edit: Undo (Ctrl+Z) after a refusal takes back the last accepted
// one. OnChange may destroy the field or its form; the check touches nothing
// of the field after that.
//
// Writing InputFormat or DecPlaceSep with a new value, and every write of
// RangeLow or RangeHigh, empties LastValidText and checks the current text
// at once: a text that no longer passes makes the field empty.
//
// Comma mode (DecPlaceSep dsComma, or dsSystem with ',' as the system
// decimal separator) is the mode in which the check takes only ',' as the
// decimal separator. In that mode the field writes its texts with ',' as
// well (Value and the fixed-point re-format), so that it can accept and go
// on editing what it wrote itself; dot and both mode write '.'.
//
// Created by program code, a field has the range [0, 0] and an empty text;
// created in design mode, the range [-MaxRealRange, +MaxRealRange]. In
// design mode nothing is checked. Either way it starts with InputFormat
// itDynamic, DecPlaceSep dsSystem, FixPointDecPlaces 2 and Beep false.
class TNumIO : public toolkit::TCustomEdit {
public:
  explicit TNumIO(toolkit::TComponent* AOwner);
  ~TNumIO() override;
  std::string ClassName() const override { return "TNumIO"; }

  // Copies InputFormat, Beep, RangeLow, RangeHigh and DecPlaceSep from
  // another TNumIO (no range rule, no check; FixPointDecPlaces, the text and
  // LastValidText stay). Other sources go to the toolkit's Assign, which
  // throws rtl::EConvertError when neither side knows the other.
  void Assign(toolkit::TPersistent* Source) override;
  // Dest.Assign(this) when Dest is a TNumIO and this field is of Dest's
  // class or one derived from it; otherwise the toolkit's AssignTo.
  void AssignTo(toolkit::TPersistent* Dest) override;

  TInFormat InputFormat() const { return FInputFormat; }
  // Nothing when unchanged; else stores, empties LastValidText and checks.
  void SetInputFormat(TInFormat Value);
  compbase::TDecPSep DecPlaceSep() const { return FDecPlaceSep; }
  // Nothing when unchanged; else stores, empties LastValidText and checks.
  void SetDecPlaceSep(compbase::TDecPSep Value);
  int FixPointDecPlaces() const { return FFixPointDecPlaces; }
  // Limited to 1..8; neither checks nor re-formats the text.
  void SetFixPointDecPlaces(int Value);
  bool Beep() const { return FBeep; }
  void SetBeep(bool Value) { FBeep = Value; }

  // The range rule: a bound written beyond the other bound swaps places with
  // it, so RangeLow <= RangeHigh always holds. Every write, also of the
  // current value, empties LastValidText and checks the text. NaN is
  // ignored: nothing changes and nothing is checked.
  //   [0, 20]  SetRangeLow(50)   -> [20, 50]
  //   [0, 0]   SetRangeHigh(-5)  -> [-5, 0]
  //   [0, 0]   SetRangeHigh(-5), SetRangeLow(-10) -> [-10, 0]
  //   [0, 0]   SetRangeLow(-10), SetRangeHigh(-5) -> [-10, -5]
  double RangeLow() const { return FRangeLow; }
  void SetRangeLow(double Value);
  double RangeHigh() const { return FRangeHigh; }
  void SetRangeHigh(double Value);

  // The number that the text shows; 0 when the text is no number. The text
  // is recognised with its decimal separator taken either way: in dot and
  // both mode its first ',' counts as '.', in comma mode its first '.' counts
  // as ',' when the text as it stands is not a number. So every text that the
  // field accepted or wrote reads as its number, in every separator mode.
  //   "1,5" in itFloat, dsDot    -> 1.5
  //   "1.5" in itFloat, dsComma  -> 1.5
  //   "ff" in itHex              -> 255
  //   "-" in itExp               -> 0
  //   "" or "abc" in itExp       -> 0
  double Value() const;
  // Writes X as the text of InputFormat, without the check (no OnChange), as
  // SetTextUnchecked does: a text that passes the check becomes
  // LastValidText. itExp and itDynamic: FormatRealField(12, -2, X);
  // itFloat: 8 decimals; itFixPoint: FixPointDecPlaces decimals; itInt: none;
  // itHex, itOct, itBin: the low 32 bits of X rounded half to even, as 8
  // digits without prefix. In comma mode the decimal point is written ','.
  // Throws rtl::EInvalidOp, leaving the text as it was, when itHex, itOct or
  // itBin gets a value that does not fit a signed 64-bit integer, or NaN,
  // and when the text would be one the format cannot read: NaN or an
  // infinity in any decimal format, 1e50 in itFloat, itFixPoint or itInt
  // (the exponent form), 3e9 in itInt (beyond 32 bits), 1e200 in itExp or
  // itDynamic (twelve '*': the exponent does not fit the width).
  //   20000 in itExp              -> " 2.00000E+04"
  //   1e200 in itExp              -> throws rtl::EInvalidOp
  //   1e50 in itFloat             -> throws rtl::EInvalidOp
  //   1.5 in itFixPoint, 2 places -> "1.50" ("1,50" in comma mode)
  //   300 in itBin                -> "00101100"
  //   -1 in itHex                 -> "FFFFFFFF"
  //   2.5 in itHex                -> "00000002"
  void SetValue(double X);

  // The text that last passed the check, as it was typed (before any
  // fixed-point re-format), or the last text written by SetValue or
  // SetTextUnchecked that passes it; empty after a settings write until a
  // text passes.
  const std::string& LastValidText() const { return FLastValidText; }
  // Sets the text without the check: the change that this causes is
  // absorbed, and no OnChange fires. A text that passes the check becomes
  // LastValidText, so that a refused edit brings back what the field showed;
  // one that does not pass leaves LastValidText as it was.
  //   [0, 1000], "12" typed, SetTextUnchecked("777"), "777x" -> "777"
  //   [0, 100],  "12" typed, SetTextUnchecked("777"), "777x" -> "12"
  void SetTextUnchecked(std::string_view S);
  // RecognizeText above with this field's InputFormat and DecPlaceSep.
  bool RecognizeText(std::string Text, double& X) const;

  // The check of every change (see the top of this class and CheckEdit). Called by the
  // toolkit after each change of the text, and by the settings writes.
  void Change() override;

private:
  TEditSettings EditSettings() const;
  // How ShowText puts a text: set outright (a program's text, which drops
  // the undo history), a refused edit taken back through the history
  // (RestoreText), or a correction of an edit as an edit of its own in the
  // history (EditText).
  enum class TShow : uint8_t { Set, Restore, Edit };
  // Shows S without the check.
  void ShowText(std::string_view S, TShow How);

  TInFormat FInputFormat = itDynamic;
  int FFixPointDecPlaces = 2;
  std::string FLastValidText;
  bool FIgnoreNextChange = false;
  bool FBeep = false;
  double FRangeLow = 0;
  double FRangeHigh = 0;
  compbase::TDecPSep FDecPlaceSep = compbase::dsSystem;
  // False once the field is destroyed: the check holds a copy while OnChange
  // runs, as a handler may destroy the field.
  std::shared_ptr<bool> FAlive = std::make_shared<bool>(true);
};

// Registers TNumIO with the form reader, with its published properties (its
// own and the edit and control properties the reader knows), and the names
// of TInFormat and TDecPSep. Registers the toolkit's classes first. Call it
// once at start-up, before forms are created; calling it again does no harm.
void RegisterClasses();

} // namespace numio
