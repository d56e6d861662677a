// The bitmap button.
#pragma once

#include "toolkit/controls.h"
#include "toolkit/graphics.h"

#include <memory>
#include <string>
#include <string_view>

class QObject;

namespace toolkit {

enum TButtonLayout : uint8_t { blGlyphLeft, blGlyphRight, blGlyphTop, blGlyphBottom };

// A push button with a caption and a glyph. The glyph bitmap holds NumGlyphs
// images side by side (normal, disabled, pressed, down); the button shows the
// first, with every pixel of the colour of the bitmap's bottom-left pixel left
// transparent. Setting a glyph whose width is 1 to 4 times its height sets
// NumGlyphs to that ratio. OnClick fires when the user presses the button
// (mouse, space bar) and for Click().
class TBitBtn : public TWinControl {
public:
  explicit TBitBtn(TComponent* AOwner);
  ~TBitBtn() override;
  std::string ClassName() const override { return "TBitBtn"; }

  const std::string& Caption() const { return FCaption; }
  void SetCaption(std::string_view Value);
  TBitmap& Glyph() { return FGlyph; }
  // Copies Value into the glyph.
  void SetGlyph(TBitmap& Value) { FGlyph.Assign(&Value); }
  int NumGlyphs() const { return FNumGlyphs; }
  // Limited to 1..4.
  void SetNumGlyphs(int Value);
  // blGlyphLeft and blGlyphRight place the glyph; the others show it left.
  TButtonLayout Layout() const { return FLayout; }
  void SetLayout(TButtonLayout Value);
  // Stored for compatibility; Qt's style places glyph and caption.
  int Spacing() const { return FSpacing; }
  void SetSpacing(int Value) { FSpacing = Value; }
  int Margin() const { return FMargin; }
  void SetMargin(int Value) { FMargin = Value; }
  int ModalResult() const { return FModalResult; }
  void SetModalResult(int Value) { FModalResult = Value; }
  bool Default() const;
  void SetDefault(bool Value);

  // Internal: the glyph as the button shows it (0 x 0 when there is none),
  // transparent pixels with alpha 0.
  const QImage& ShownGlyph() const { return *FShownGlyph; }

private:
  void GlyphChanged();
  void ShowGlyph();

  std::unique_ptr<QObject> FSignals;
  std::unique_ptr<QImage> FShownGlyph;
  std::string FCaption;
  TBitmap FGlyph;
  int FNumGlyphs = 1;
  TButtonLayout FLayout = blGlyphLeft;
  int FSpacing = 4;
  int FMargin = -1;
  int FModalResult = 0;
};

} // namespace toolkit
