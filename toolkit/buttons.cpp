/*
 * Wraps a QPushButton as a control that keeps its caption, layout and glyph itself and passes them
 * on while the widget exists. A change of the glyph sets the number of parts and then rebuilds the
 * icon from the first part. User clicks arrive through Qt's signal and end in Click. The default
 * state lives in the widget alone, so it needs a live one.
 */
#include "toolkit/buttons.h"

#include "toolkit/cp1252.h"
#include "toolkit/qtbridge_p.h"
#include "toolkit/widgets_p.h"

#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QPushButton>

#include <algorithm>

namespace toolkit {

TBitBtn::TBitBtn(TComponent* AOwner)
    : TWinControl(AOwner, detail::MakeWidget<detail::TControlWidget<QPushButton>>()),
      FSignals(std::make_unique<QObject>()), FShownGlyph(std::make_unique<QImage>()) {
  auto* Button = static_cast<QPushButton*>(Widget());
  Button->setAutoDefault(false);
  // clicked comes from the user's hand (mouse, space bar), or click().
  QObject::connect(Button, &QPushButton::clicked, FSignals.get(), [this](bool) {
    const detail::TQtCallScope Scope; // OnClick may destroy the button or its form
    Click();
  });
  SetWidgetReportsClicks(true);
  FGlyph.SetOnChange([this] { GlyphChanged(); });
  SetTabStop(true);
  SetBounds(0, 0, 75, 25);
}

TBitBtn::~TBitBtn() = default;

void TBitBtn::SetCaption(std::string_view Value) {
  if (Value == FCaption) return;
  FCaption = Value;
  if (WidgetIfAny() != nullptr) static_cast<QPushButton*>(Widget())->setText(Cp1252ToQString(FCaption));
}

void TBitBtn::SetNumGlyphs(int Value) {
  // At least 1, because ShowGlyph divides by it.
  Value = std::clamp(Value, 1, 4);
  if (Value == FNumGlyphs) return;
  FNumGlyphs = Value;
  ShowGlyph();
}

void TBitBtn::SetLayout(TButtonLayout Value) {
  FLayout = Value;
  if (WidgetIfAny() != nullptr)
    Widget()->setLayoutDirection(Value == blGlyphRight ? Qt::RightToLeft : Qt::LeftToRight);
}

bool TBitBtn::Default() const { return static_cast<QPushButton*>(LiveWidget())->isDefault(); }

void TBitBtn::SetDefault(bool Value) { static_cast<QPushButton*>(LiveWidget())->setDefault(Value); }

void TBitBtn::GlyphChanged() {
  // A strip of square parts tells its own count: 32 x 16 gives 2. At 80 x 16 the 5 is out of range
  // and the former count stays. A count set before loading may be replaced here.
  if (!FGlyph.Empty() && FGlyph.Height() > 0 && FGlyph.Width() % FGlyph.Height() == 0) {
    const int Count = FGlyph.Width() / FGlyph.Height();
    if (Count >= 1 && Count <= 4) FNumGlyphs = Count;
  }
  ShowGlyph();
}

void TBitBtn::ShowGlyph() {
  auto* Button = static_cast<QPushButton*>(WidgetIfAny());
  if (Button == nullptr) return; // the glyph is the button's own
  if (FGlyph.Empty()) {
    *FShownGlyph = QImage();
    Button->setIcon(QIcon());
    return;
  }
  // Stays at one pixel when the glyph has fewer columns than parts.
  const int PartWidth = std::max(FGlyph.Width() / FNumGlyphs, 1);
  QImage Part = FGlyph.Image().copy(0, 0, PartWidth, FGlyph.Height()).convertToFormat(QImage::Format_ARGB32);
  // Alpha is masked off on both sides, so only the colour is compared.
  const QRgb Transparent = detail::ToQRgb(FGlyph.TransparentColor()) & 0xFFFFFF;
  for (int Y = 0; Y < Part.height(); ++Y) {
    QRgb* Line = reinterpret_cast<QRgb*>(Part.scanLine(Y));
    for (int X = 0; X < Part.width(); ++X)
      if ((Line[X] & 0xFFFFFF) == Transparent) Line[X] = 0;
  }
  *FShownGlyph = Part;
  Button->setIcon(QIcon(QPixmap::fromImage(Part)));
  Button->setIconSize(Part.size());
}

} // namespace toolkit
