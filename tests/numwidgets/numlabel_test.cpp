// The Qt face's label: its texts against the toolkit label's, the width
// test, sizes in layouts, painting (frames, palette, antialiasing, device
// pixel ratio 2), Unicode texts, accessibility and signals.
#include "numlab/labtesting.h"
#include "numlab/numlab.h"
#include "numwidgets/numdelegate.h"
#include "numwidgets/numlabel.h"
#include "rtl/formatsettings.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <functional>
#include <limits>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace {

using numwidgets::NumLabel;

constexpr double Inf = std::numeric_limits<double>::infinity();
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

QString U(const char16_t* Text) { return QString::fromUtf16(Text); }
// Whether a number's text has a digit other than 0.
bool ShowsNonZeroDigit(const QString& Text) {
  return std::any_of(Text.begin(), Text.end(), [](QChar C) { return C >= u'1' && C <= u'9'; });
}
// Texts are compared in UTF-8, so that a failure shows them readably.
std::string Utf8(const QString& Text) { return Text.toStdString(); }

// W rendered in an image of the device pixel ratio, on white (with its
// window's background unless Flags leave it out).
QImage Render(QWidget& W, qreal Ratio,
              QWidget::RenderFlags Flags = QWidget::DrawWindowBackground | QWidget::DrawChildren) {
  QImage Image(W.size() * Ratio, QImage::Format_ARGB32_Premultiplied);
  Image.setDevicePixelRatio(Ratio);
  Image.fill(Qt::white);
  W.render(&Image, QPoint(), QRegion(), Flags);
  return Image;
}

// The English settings with a '.' while a test runs, as the toolkit
// label's tests have them.
using NumLabelTest = numlab_testing::EnglishSettings;

// --- Texts

enum Flags { None = 0, Comma = 1, Plus = 2 };

struct TextRow {
  NumLabel::Display Form;
  int Precision;
  double Value;
  int Flags;
  // The Qt face's own text where its rules differ from the toolkit label's
  // (one rounding rule, the fields' angle form, infinities); else null.
  const char* QtText = nullptr;
};

// Every form, with the values at the edges of what it can write: the label
// shows, character for character, what the toolkit label shows, but where the
// Qt face's rules write otherwise: rounding as QLocale (a tie away from zero
// on the exact binary value, every digit of a fixed point, no sign on a zero),
// infinities as "∞", angles in the fields' compact form.
TEST_F(NumLabelTest, TextsAreTheToolkitLabelsForEveryForm) {
  const std::vector<TextRow> Rows = {
      {NumLabel::General, 2, 12345.678, None},
      {NumLabel::General, 6, 12345.678, Comma},
      {NumLabel::General, 6, 0.00001, Plus},
      {NumLabel::General, 2, -Inf, None, "-\u221E"},
      {NumLabel::FixPoint, 2, 0.0, Plus},
      {NumLabel::FixPoint, 2, 3.14159, Comma | Plus},
      {NumLabel::FixPoint, 0, 2.5, None},
      {NumLabel::FixPoint, 15, -88888.888, None, "-88888.888000000006286"},
      {NumLabel::FixPoint, 2, 1e20, None, "100000000000000000000.00"},
      {NumLabel::FixPoint, 2, 0.125, None},
      {NumLabel::FixPoint, 2, -0.001, None, "0.00"},
      {NumLabel::Exp, 3, 12345.678, None},
      {NumLabel::Exp, 0, 12345.678, Comma | Plus},
      {NumLabel::Exp, 2, Inf, Plus, "+\u221E"},
      {NumLabel::Exp, 2, -0.0, None},
      {NumLabel::Hex, 4, 300, Plus | Comma},
      {NumLabel::Hex, 15, -1, None},
      {NumLabel::Hex, 8, 4294967295.4, None},
      {NumLabel::ZeroInt, 5, -42, None},
      {NumLabel::ZeroInt, 5, 3e9, Plus},
      {NumLabel::ZeroInt, 0, -2147483648.0, None},
      {NumLabel::Int, 9, 2.5, None, "3"},
      {NumLabel::Int, 0, -0.4, None},
      {NumLabel::ZeroInt, 3, -2.5, None, "-003"},
      {NumLabel::Int, 2, 1e10, Plus},
      {NumLabel::Int, 2, 1e19, Plus},
      {NumLabel::DateTime, 2, 0.0, None},
      {NumLabel::DateTime, 2, 45000.75, Comma},
      {NumLabel::DateTime, 0, -693594.0, None},
      {NumLabel::State, 2, 3.5, Comma | Plus},
      {NumLabel::Bin, 8, 5, None},
      {NumLabel::Bin, 15, -1, Plus},
      {NumLabel::Oct, 15, 8, None},
      {NumLabel::Oct, 3, 4294967296.0, Plus},
      {NumLabel::Deg, 2, 12.5, Comma | Plus},
      {NumLabel::Deg, 2, -0.001, None, "0.00\u00B0"},
      {NumLabel::DegMin, 0, 12.5, None, "12\u00B030\u2032"},
      {NumLabel::DegMin, 1, -0.25 / 60, None, "-0\u00B000.2\u2032"},
      {NumLabel::DegMinSec, 0, 12.5125, None, "12\u00B030\u203245\u2033"},
      {NumLabel::DegMinSec, 1, 12.5 + 5.0 / 3600, Comma, "12\u00B030\u203205,0\u2033"},
      {NumLabel::DegMinSec, 2, Inf, None, "\u221E"},
      {NumLabel::EEng, 4, 12345, Comma},
      {NumLabel::EEng, 4, -0.0015, Plus},
      {NumLabel::EEng, 4, 4.7e-6, None},
      {NumLabel::EEngNoDP, 2, 4700, Plus},
      {NumLabel::EEngNoDP, 3, 1e-13, None},
  };
  NumLabel Label;
  Label.resize(4000, 40); // nothing overflows by width
  numlab::TNumLab Lab(nullptr);
  Lab.SetLabelWidth(100000);
  for (const TextRow& R : Rows) {
    SCOPED_TRACE(testing::Message() << "form " << R.Form << ", precision " << R.Precision << ", value "
                                    << R.Value << ", flags " << R.Flags);
    Label.setDisplay(R.Form);
    Label.setPrecision(R.Precision);
    Label.setValue(R.Value);
    Label.setComma((R.Flags & Comma) != 0);
    Label.setForcePlusSign((R.Flags & Plus) != 0);
    Lab.SetDisplayType(static_cast<numlab::TDisplay>(R.Form));
    Lab.SetPrecision(R.Precision);
    Lab.SetValue(R.Value);
    Lab.SetComma((R.Flags & Comma) != 0);
    Lab.SetForcePlusSign((R.Flags & Plus) != 0);
    QString Expected = QString::fromStdString(rtl::Windows1252ToUtf8(Lab.DisplayText(Lab.Canvas())));
    // The Qt face writes the micro prefix as the micro sign.
    if (R.Form == NumLabel::EEng || R.Form == NumLabel::EEngNoDP) Expected.replace(u'u', QChar(0x00B5));
    if (R.QtText != nullptr) Expected = QString::fromUtf8(R.QtText);
    EXPECT_EQ(Utf8(Label.text()), Utf8(Expected));
    EXPECT_EQ(Utf8(Label.textFromValue(R.Value)), Utf8(Expected));
  }
}

// The forms' own characters and texts in other scripts come through as
// Unicode, not as their bytes read in another encoding.
TEST_F(NumLabelTest, UnicodeTextsShowAsTheyAre) {
  NumLabel Label;
  Label.resize(600, 40);
  Label.setDisplay(NumLabel::Deg);
  Label.setValue(12.5);
  EXPECT_EQ(Utf8(Label.text()), "12.50\u00B0");
  Label.setDisplay(NumLabel::DegMinSec);
  Label.setPrecision(0);
  Label.setValue(12.5125);
  EXPECT_EQ(Utf8(Label.text()), "12\u00B030\u203245\u2033");

  Label.setDisplay(NumLabel::FixPoint);
  Label.setPrecision(1);
  Label.setValue(21.46);
  Label.setPrefix(U(u"\u6E29\u5EA6 ")); // CJK
  Label.setSuffix(U(u" \u00B0C"));
  EXPECT_EQ(Utf8(Label.text()), "\u6E29\u5EA6 21.5 \u00B0C");
  Label.setSuffix(U(u" k\u03A9"));
  EXPECT_EQ(Utf8(Label.text()), "\u6E29\u5EA6 21.5 k\u03A9");

  Label.setPrefix({});
  Label.setSuffix({});
  Label.setDisplay(NumLabel::State);
  Label.setStateText(U(u"\u043D\u0435\u0438\u0437\u0432\u0435\u0441\u0442\u043D\u043E")); // Cyrillic
  EXPECT_EQ(Utf8(Label.text()), "\u043D\u0435\u0438\u0437\u0432\u0435\u0441\u0442\u043D\u043E");

  // An indicator placed by the form (a value outside the radix range).
  Label.setDisplay(NumLabel::Hex);
  Label.setOverflowIndicator(U(u"\u2026\u2026"));
  Label.setValue(1e10);
  EXPECT_EQ(Utf8(Label.text()), "\u2026\u2026");

  // Month names of the locale, in their Windows-1252 bytes.
  rtl::FormatSettings().ShortMonthNames[2] = "M\xE4r";
  Label.setDisplay(NumLabel::DateTime);
  Label.setDateTimeFormat(QStringLiteral("dd. mmm yyyy"));
  Label.setValue(45000.0);
  EXPECT_EQ(Utf8(Label.text()), "15. M\u00E4r 2023");
}

// The examples of the header.
TEST_F(NumLabelTest, HeaderExamples) {
  NumLabel Label;
  Label.resize(600, 40);
  Label.setDateTimeFormat(QStringLiteral("yyyy-mm-dd hh:nn"));
  Label.setDisplay(NumLabel::DateTime);
  Label.setValue(45000.5);
  EXPECT_EQ(Utf8(Label.text()), "2023-03-15 12:00");
  Label.setDisplay(NumLabel::FixPoint);
  Label.setPrefix(QStringLiteral("U = "));
  Label.setSuffix(QStringLiteral(" V"));
  Label.setValue(4.5);
  EXPECT_EQ(Utf8(Label.text()), "U = 4.50 V");
  Label.setPrefix({});
  Label.setSuffix({});
  Label.setValue(1e12);
  Label.resize(60, 30);
  EXPECT_EQ(Utf8(Label.text()), "*********");
}

// --- The width test

TEST_F(NumLabelTest, OverflowIndicatorReplacesTheValueThatDoesNotFit) {
  // A child of a window on the screen gets its resize events at once.
  QWidget Window;
  Window.resize(800, 100);
  NumLabel& Label = *new NumLabel(&Window);
  Window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&Window));
  Label.setPrefix(QStringLiteral("U = "));
  Label.setSuffix(QStringLiteral(" V"));
  Label.setValue(-12345678901.25);
  QSignalSpy TextSpy(&Label, &NumLabel::textChanged);
  const QString Full = QStringLiteral("U = -12345678901.25 V");
  const int FullWidth = Label.fontMetrics().horizontalAdvance(Full);
  // The size hint holds the widest text shown: this one.
  const int Extra = Label.sizeHint().width() - FullWidth;
  ASSERT_GT(Extra, 0); // frame and margins

  Label.resize(FullWidth + Extra, Label.sizeHint().height()); // just fits
  EXPECT_EQ(Utf8(Label.text()), Utf8(Full));
  Label.resize(FullWidth + Extra - 1, Label.sizeHint().height()); // one pixel short
  EXPECT_EQ(Utf8(Label.text()), "U = ********* V");
  // At its minimum size the text is shown in full: a layout never squeezes
  // the label below it.
  Label.resize(Label.minimumSizeHint());
  EXPECT_EQ(Utf8(Label.text()), Utf8(Full));
  Label.resize(FullWidth + Extra, Label.sizeHint().height());
  EXPECT_EQ(Utf8(Label.text()), Utf8(Full));
  // Announced: each change of what is shown (it was 100 pixels wide), not
  // each resize.
  ASSERT_EQ(TextSpy.count(), 3);
  EXPECT_EQ(Utf8(TextSpy.at(0).at(0).toString()), Utf8(Full));
  EXPECT_EQ(Utf8(TextSpy.at(1).at(0).toString()), "U = ********* V");
  EXPECT_EQ(Utf8(TextSpy.at(2).at(0).toString()), Utf8(Full));

  // Wider margins, a bigger font: the same width no longer fits.
  const QMargins Frame = Label.contentsMargins();
  Label.setContentsMargins(Frame + QMargins(1, 0, 0, 0));
  EXPECT_EQ(TextSpy.count(), 4);
  Label.setContentsMargins(Frame);
  EXPECT_EQ(TextSpy.count(), 5);
  QFont Big = Label.font();
  Big.setPointSizeF(Big.pointSizeF() * 2);
  Label.setFont(Big);
  // Not even the indicator with the captions fits: it stands alone, uncut.
  EXPECT_EQ(Utf8(Label.text()), "*********");
  EXPECT_EQ(TextSpy.count(), 6);
}

TEST_F(NumLabelTest, StateTextIsShownWhateverItsWidth) {
  NumLabel Label;
  Label.setDisplay(NumLabel::State);
  Label.setStateText(QStringLiteral("sensor not connected"));
  Label.resize(30, 30);
  EXPECT_EQ(Utf8(Label.text()), "sensor not connected");
  // ... and the minimum size fits it, not the indicator.
  EXPECT_GE(Label.minimumSizeHint().width(),
            Label.fontMetrics().horizontalAdvance(QStringLiteral("sensor not connected")));
}

// At its size hint, the widest text of each form fits, and so it does at the
// minimum size hint once it has been shown.
TEST_F(NumLabelTest, SizeHintFitsTheWidestTextOfTheForm) {
  const std::vector<TextRow> Rows = {
      {NumLabel::General, 6, -8.88888e-188, Plus},
      {NumLabel::FixPoint, 2, -88888.88, None},
      {NumLabel::FixPoint, 15, 88888.8, Plus},
      {NumLabel::Exp, 15, -8.8e-188, None},
      {NumLabel::Hex, 15, -1, None},
      {NumLabel::ZeroInt, 12, -2147483648.0, None},
      {NumLabel::Int, 0, -8888888888.0, None},
      {NumLabel::Bin, 32, 4294967295.0, None},
      {NumLabel::Oct, 15, 3435973836.0, None},
      {NumLabel::Deg, 6, -358.8888888, Comma},
      {NumLabel::DegMin, 4, -358.8888888, None},
      {NumLabel::DegMinSec, 4, -358.8888888, None},
      {NumLabel::EEng, 6, -888.888e-6, Plus},
      {NumLabel::EEngNoDP, 6, -888.888e9, None},
      {NumLabel::DateTime, 0, 69000.999, None},
  };
  NumLabel Label;
  Label.setPrefix(QStringLiteral("x "));
  Label.setSuffix(QStringLiteral(" unit"));
  Label.setDateTimeFormat(QStringLiteral("dddd, mmmm dd, yyyy hh:nn:ss am/pm"));
  for (const TextRow& R : Rows) {
    SCOPED_TRACE(testing::Message() << "form " << R.Form << ", precision " << R.Precision);
    Label.setDisplay(R.Form);
    Label.setPrecision(R.Precision);
    Label.setComma((R.Flags & Comma) != 0);
    Label.setForcePlusSign((R.Flags & Plus) != 0);
    Label.setValue(R.Value);
    Label.resize(Label.sizeHint());
    const QString Expected = QStringLiteral("x ") + Label.textFromValue(R.Value) + QStringLiteral(" unit");
    EXPECT_EQ(Utf8(Label.text()), Utf8(Expected));
    EXPECT_LE(Label.minimumSizeHint().width(), Label.sizeHint().width());
    Label.resize(Label.minimumSizeHint()); // the minimum holds the text shown
    EXPECT_EQ(Utf8(Label.text()), Utf8(Expected));
  }
}

// --- Layouts and painting

// The colour of the label's background where nothing is drawn.
QRgb Background(const QWidget& W) { return W.palette().color(QPalette::Window).rgb(); }

// The columns of Image (from Left to Right, inclusive) holding a pixel
// clearly darker than the background.
std::vector<int> InkColumns(const QImage& Image, QRgb Back, int Left, int Right, int Top, int Bottom) {
  std::vector<int> Columns;
  for (int X = Left; X <= Right; ++X) {
    for (int Y = Top; Y <= Bottom; ++Y) {
      if (qGray(Image.pixel(X, Y)) < qGray(Back) - 60) {
        Columns.push_back(X);
        break;
      }
    }
  }
  return Columns;
}

TEST_F(NumLabelTest, FormLayoutGivesTheSizeHintAndWidensWithTheWindow) {
  QWidget Window;
  auto* Form = new QFormLayout(&Window);
  Form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
  auto* Label = new NumLabel;
  Label->setPrecision(3);
  Label->setSuffix(U(u" k\u03A9"));
  Label->setValue(-88888.888);
  Form->addRow(QStringLiteral("Resistance"), Label);
  Window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&Window));
  EXPECT_GE(Label->width(), Label->sizeHint().width());
  EXPECT_EQ(Label->height(), Label->sizeHint().height());
  EXPECT_EQ(Utf8(Label->text()), "-88888.888 k\u03A9");

  // More digits: the layout is told, and the window's size hint makes room.
  const int Hint = Window.sizeHint().width();
  Label->setPrecision(9);
  Label->setValue(-88888.888888888);
  QApplication::processEvents();
  EXPECT_GT(Window.sizeHint().width(), Hint);
  Window.resize(Window.sizeHint());
  QApplication::processEvents();
  EXPECT_GE(Label->width(), Label->sizeHint().width());
  EXPECT_EQ(Utf8(Label->text()), "-88888.888888888 k\u03A9");

  const int Before = Label->width();
  Window.resize(Window.width() + 300, Window.height());
  QApplication::processEvents();
  ASSERT_GE(Label->width(), Before + 250);

  // The widened label is drawn over its whole area: just inside the frame,
  // above the text, every column is background; the text is centred.
  const QRect C = Label->contentsRect();
  const QRgb Back = Background(*Label);
  QImage Image = Window.grab(Label->geometry()).toImage();
  ASSERT_EQ(Image.width(), Label->width());
  for (int X = C.left(); X <= C.right(); ++X) ASSERT_EQ(Image.pixel(X, C.top()), Back) << "column " << X;
  std::vector<int> Ink = InkColumns(Image, Back, C.left(), C.right(), C.top(), C.bottom());
  ASSERT_FALSE(Ink.empty());
  EXPECT_NEAR(Ink.front() - C.left(), C.right() - Ink.back(), 4);

  // Aligned to the right, it ends at the right margin.
  Label->setAlignment(Qt::AlignRight);
  Image = Window.grab(Label->geometry()).toImage();
  Ink = InkColumns(Image, Back, C.left(), C.right(), C.top(), C.bottom());
  ASSERT_FALSE(Ink.empty());
  EXPECT_NEAR(Ink.back(), C.right() - 2, 3);
  EXPECT_GT(Ink.front(), C.left() + 250);
}

TEST_F(NumLabelTest, BoxLayoutSharesTheWidthAndKeepsTheMinimum) {
  QWidget Window;
  auto* Row = new QHBoxLayout(&Window);
  auto* Label = new NumLabel;
  auto* Other = new NumLabel;
  Label->setValue(1e12); // wider than its hint: shown when the layout has room
  Row->addWidget(Label);
  Row->addWidget(Other);
  Window.resize(800, 60);
  Window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&Window));
  EXPECT_GT(Label->width(), 300);
  EXPECT_EQ(Utf8(Label->text()), "1000000000000.00");
  Window.resize(Window.minimumSizeHint());
  QApplication::processEvents();
  EXPECT_GE(Label->width(), Label->minimumSizeHint().width());
  EXPECT_EQ(Utf8(Label->text()), "1000000000000.00"); // its minimum holds its text, as a QLabel's does
}

TEST_F(NumLabelTest, PaintsCrispAndAntialiasedAtDevicePixelRatio2) {
  NumLabel Label;
  QFont Font = Label.font();
  Font.setPointSize(14);
  Label.setFont(Font);
  Label.setValue(-4708.25);
  Label.resize(Label.sizeHint());
  const QImage Image = Render(Label, 2);
  ASSERT_EQ(Image.width(), Label.width() * 2);
  const QRect C(Label.contentsRect().topLeft() * 2, Label.contentsRect().size() * 2);

  bool Grey = false;   // an edge pixel between text and background
  bool Detail = false; // a 2 x 2 block that is not one colour
  for (int Y = C.top(); Y + 1 <= C.bottom(); Y += 2) {
    for (int X = C.left(); X + 1 <= C.right(); X += 2) {
      const int G = qGray(Image.pixel(X, Y));
      if (G > 40 && G < 200) Grey = true;
      if (Image.pixel(X, Y) != Image.pixel(X + 1, Y) || Image.pixel(X, Y) != Image.pixel(X, Y + 1) ||
          Image.pixel(X, Y) != Image.pixel(X + 1, Y + 1))
        Detail = true;
    }
  }
  EXPECT_TRUE(Grey);
  EXPECT_TRUE(Detail);
  // The frame is two logical pixels: four device pixels, none of them the
  // white underneath.
  for (int D = 0; D < 4; ++D) EXPECT_NE(Image.pixel(D, Image.height() / 2), qRgb(255, 255, 255)) << D;
}

struct LookRow {
  NumLabel::FrameLook Look;
  int Style; // QFrame::Shape | QFrame::Shadow
  int FrameWidth;
  int TopVsBottom; // the top edge against the bottom one: -1 darker, 0 same, 1 lighter
};

// Each look is QFrame's, and its light and shadow lie where they belong.
TEST_F(NumLabelTest, FrameLooksAreQFramesStyles) {
  const std::vector<LookRow> Rows = {
      {NumLabel::FlatLook, QFrame::NoFrame, 0, 0},
      {NumLabel::SimpleLook, QFrame::Box | QFrame::Plain, 1, 0},
      {NumLabel::LoweredLook, QFrame::WinPanel | QFrame::Sunken, 2, -1},
      {NumLabel::RaisedLook, QFrame::WinPanel | QFrame::Raised, 2, 1},
      {NumLabel::EmbossedLook, QFrame::Box | QFrame::Raised, 2, 1},
      {NumLabel::EngravedLook, QFrame::Box | QFrame::Sunken, 2, -1},
  };
  NumLabel Label;
  Label.setValue(7);
  Label.resize(120, 30);
  QSignalSpy Spy(&Label, &NumLabel::frameLookChanged);
  for (const LookRow& R : Rows) {
    SCOPED_TRACE(testing::Message() << "look " << R.Look);
    Label.setFrameLook(R.Look);
    EXPECT_EQ(Label.frameLook(), R.Look);
    EXPECT_EQ(Label.frameStyle(), R.Style);
    EXPECT_EQ(Label.frameWidth(), R.FrameWidth);
    EXPECT_EQ(Label.contentsRect(),
              QRect(0, 0, 120, 30).adjusted(R.FrameWidth, R.FrameWidth, -R.FrameWidth, -R.FrameWidth));
    const QImage Image = Label.grab().toImage();
    const int Top = qGray(Image.pixel(60, 0));
    const int Bottom = qGray(Image.pixel(60, 29));
    EXPECT_EQ((Top > Bottom) - (Top < Bottom), R.TopVsBottom);
    if (R.Look == NumLabel::SimpleLook) {
      EXPECT_NE(Image.pixel(60, 0), Background(Label));
    }
  }
  EXPECT_EQ(Spy.count(), 6);
  Label.setFrameLook(static_cast<NumLabel::FrameLook>(6));
  EXPECT_EQ(Label.frameLook(), NumLabel::EngravedLook);
}

// The label keeps its frame as drawn once and copies it on every paint: the
// pixels on the border are exactly those a QFrame of the same style draws,
// at both ratios, for every look, also after the palette changed.
TEST_F(NumLabelTest, KeptFrameIsThePixelsTheStyleDraws) {
  NumLabel Label;
  Label.resize(90, 26);
  Label.setValue(3.5);
  QFrame Frame;
  Frame.resize(90, 26);
  for (const qreal Ratio : {1.0, 2.0}) {
    for (int Look = NumLabel::FlatLook; Look <= NumLabel::EngravedLook; ++Look) {
      for (const QColor Dark : {QColor(Qt::darkGray), QColor(Qt::darkRed)}) {
        SCOPED_TRACE(testing::Message()
                     << "look " << Look << " ratio " << Ratio << " " << Dark.name().toStdString());
        QPalette Palette = QApplication::palette();
        Palette.setColor(QPalette::Dark, Dark);
        Label.setPalette(Palette);
        Frame.setPalette(Palette);
        Label.setFrameLook(static_cast<NumLabel::FrameLook>(Look));
        Frame.setFrameStyle(Label.frameStyle());
        Frame.setLineWidth(Label.lineWidth());
        Frame.setMidLineWidth(Label.midLineWidth());
        Render(Label, Ratio, QWidget::DrawChildren); // the first paint keeps the frame
        const QImage Ours = Render(Label, Ratio, QWidget::DrawChildren);
        const QImage Qts = Render(Frame, Ratio, QWidget::DrawChildren);
        const int Border = static_cast<int>(Label.frameWidth() * Ratio);
        int Differing = 0;
        for (int Y = 0; Y < Ours.height(); ++Y)
          for (int X = 0; X < Ours.width(); ++X) {
            const bool OnBorder =
                X < Border || Y < Border || X >= Ours.width() - Border || Y >= Ours.height() - Border;
            if (OnBorder && Ours.pixel(X, Y) != Qts.pixel(X, Y)) ++Differing;
          }
        EXPECT_EQ(Differing, 0);
      }
    }
  }
}

// The text is drawn in the palette's text colour of the widget's state, or
// in what a style sheet says.
TEST_F(NumLabelTest, PaintsInThePaletteAndStyleSheetColours) {
  NumLabel Label;
  Label.setValue(888.88);
  Label.resize(Label.sizeHint());
  QPalette Palette = Label.palette();
  Palette.setColor(QPalette::Active, QPalette::WindowText, Qt::red);
  Palette.setColor(QPalette::Inactive, QPalette::WindowText, Qt::red);
  Palette.setColor(QPalette::Disabled, QPalette::WindowText, Qt::blue);
  Label.setPalette(Palette);
  // Whether some pixel of the text area is mostly of the colour.
  const auto Has = [&](const QImage& Image, const std::function<bool(QColor)>& Test) {
    const QRect C = Label.contentsRect();
    for (int Y = C.top(); Y <= C.bottom(); ++Y)
      for (int X = C.left(); X <= C.right(); ++X)
        if (Test(QColor(Image.pixel(X, Y)))) return true;
    return false;
  };
  const auto Red = [](QColor C) { return C.red() > 200 && C.green() < 80 && C.blue() < 80; };
  const auto Blue = [](QColor C) { return C.blue() > 200 && C.red() < 80 && C.green() < 80; };
  const auto Green = [](QColor C) { return C.green() > 100 && C.red() < 60 && C.blue() < 60; };

  QImage Image = Label.grab().toImage();
  EXPECT_TRUE(Has(Image, Red));
  EXPECT_FALSE(Has(Image, Blue));
  Label.setEnabled(false);
  Image = Label.grab().toImage();
  EXPECT_FALSE(Has(Image, Red));
  EXPECT_TRUE(Has(Image, Blue));
  Label.setEnabled(true);
  Label.setStyleSheet(QStringLiteral("color: rgb(0, 160, 0)"));
  Image = Label.grab().toImage();
  EXPECT_TRUE(Has(Image, Green));
  EXPECT_FALSE(Has(Image, Red));
}

// A label wider than any pixmap is laid out and measured without trouble.
TEST_F(NumLabelTest, HugeLabelKeepsItsText) {
  NumLabel Label;
  Label.resize(1 << 24, 1 << 20); // held to QWIDGETSIZE_MAX
  Label.setValue(-12345678.9);
  EXPECT_EQ(Utf8(Label.text()), "-12345678.90");
  Label.resize(40, 20);
  EXPECT_EQ(Utf8(Label.text()), "*********");
}

// --- Properties, signals and the hook

TEST_F(NumLabelTest, PropertiesHaveTheirDefaultsAndNotify) {
  NumLabel Label;
  EXPECT_EQ(Label.value(), 0.0);
  EXPECT_EQ(Label.display(), NumLabel::FixPoint);
  EXPECT_EQ(Label.precision(), 2);
  EXPECT_FALSE(Label.comma());
  EXPECT_FALSE(Label.forcePlusSign());
  EXPECT_EQ(Utf8(Label.dateTimeFormat()), "mmm-dd, yyyy");
  EXPECT_EQ(Utf8(Label.stateText()), "undefined");
  EXPECT_EQ(Utf8(Label.overflowIndicator()), "*********");
  EXPECT_EQ(Label.alignment(), Qt::AlignCenter);
  EXPECT_EQ(Utf8(Label.prefix()), "");
  EXPECT_EQ(Utf8(Label.suffix()), "");
  EXPECT_EQ(Label.frameLook(), NumLabel::LoweredLook);
  EXPECT_EQ(Utf8(Label.text()), "0.00");

  // Every property through the meta-object, as a .ui form writes it; each
  // write of a new value notifies once, a write of the value held not at all.
  const std::vector<std::pair<const char*, QVariant>> Writes = {
      {"value", 2.5},
      {"display", QStringLiteral("Exp")},
      {"precision", 4},
      {"comma", true},
      {"forcePlusSign", true},
      {"dateTimeFormat", QStringLiteral("yyyy")},
      {"stateText", QStringLiteral("off")},
      {"overflowIndicator", QStringLiteral("###")},
      {"alignment", QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter))},
      {"prefix", QStringLiteral("p ")},
      {"suffix", QStringLiteral(" s")},
      {"frameLook", QStringLiteral("EngravedLook")},
  };
  const QMetaObject* Meta = Label.metaObject();
  for (const auto& [Name, Value] : Writes) {
    SCOPED_TRACE(Name);
    const QMetaProperty Property = Meta->property(Meta->indexOfProperty(Name));
    ASSERT_TRUE(Property.hasNotifySignal());
    QSignalSpy Spy(&Label, Property.notifySignal());
    ASSERT_TRUE(Label.setProperty(Name, Value));
    ASSERT_TRUE(Label.setProperty(Name, Value));
    EXPECT_EQ(Spy.count(), 1);
  }
  EXPECT_EQ(Label.display(), NumLabel::Exp);
  EXPECT_EQ(Label.frameLook(), NumLabel::EngravedLook);
  EXPECT_EQ(Utf8(Label.text()), "p +2,500E+000 s");
  EXPECT_FALSE(Meta->property(Meta->indexOfProperty("text")).isWritable());
}

TEST_F(NumLabelTest, ValueChangesOnlyByANumberThatDiffers) {
  NumLabel Label;
  QSignalSpy ValueSpy(&Label, &NumLabel::valueChanged);
  QSignalSpy TextSpy(&Label, &NumLabel::textChanged);
  Label.setValue(1.5);
  Label.setValue(1.5);
  Label.setValue(1.501); // a new value, the same text
  ASSERT_EQ(ValueSpy.count(), 2);
  EXPECT_EQ(ValueSpy.at(0).at(0).toDouble(), 1.5);
  EXPECT_EQ(ValueSpy.at(1).at(0).toDouble(), 1.501);
  ASSERT_EQ(TextSpy.count(), 1);
  EXPECT_EQ(Utf8(TextSpy.at(0).at(0).toString()), "1.50");
  EXPECT_EQ(Label.value(), 1.501);

  Label.setValue(0.0);
  Label.setValue(-0.0); // equal to 0
  EXPECT_EQ(ValueSpy.count(), 3);
  EXPECT_FALSE(std::signbit(Label.value()));
  Label.setValue(-Inf);
  EXPECT_EQ(Utf8(Label.text()), "-\u221E");

  // The slot, connected as a slot.
  QObject::connect(&Label, &NumLabel::valueChanged, &Label, [&](double) {});
  EXPECT_TRUE(QMetaObject::invokeMethod(&Label, "setValue", Q_ARG(double, 7.0)));
  EXPECT_EQ(Label.value(), 7.0);
}

TEST_F(NumLabelTest, OutOfRangeSettingsAreHeldOrIgnored) {
  NumLabel Label;
  QSignalSpy Spy(&Label, &NumLabel::precisionChanged);
  Label.setPrecision(40);
  EXPECT_EQ(Label.precision(), 15);
  Label.setPrecision(16); // held to 15: no change
  Label.setPrecision(-3);
  EXPECT_EQ(Label.precision(), 0);
  EXPECT_EQ(Spy.count(), 2);
  Label.setDisplay(static_cast<NumLabel::Display>(15));
  Label.setDisplay(static_cast<NumLabel::Display>(-1));
  EXPECT_EQ(Label.display(), NumLabel::FixPoint);
  EXPECT_FALSE(Label.setProperty("display", QStringLiteral("NoSuchForm")));
  EXPECT_EQ(Label.display(), NumLabel::FixPoint);
}

// A label that writes its values its own way, as QSpinBox allows.
class PercentLabel : public NumLabel {
public:
  using NumLabel::NumLabel;
  QString textFromValue(double value) const override {
    return NumLabel::textFromValue(value * 100) + QStringLiteral(" %");
  }
};

TEST_F(NumLabelTest, TextFromValueIsTheHookOfTextAndSizes) {
  PercentLabel Label;
  Label.resize(300, 30);
  const int Plain = Label.sizeHint().width();
  Label.setValue(0.125);
  EXPECT_EQ(Utf8(Label.text()), "12.50 %");
  QAccessibleInterface* Accessible = QAccessible::queryAccessibleInterface(&Label);
  ASSERT_NE(Accessible, nullptr);
  EXPECT_EQ(Utf8(Accessible->text(QAccessible::Value)), "12.50 %");
  NumLabel Base;
  EXPECT_GT(Plain, Base.sizeHint().width());
}

// --- Accessibility

TEST_F(NumLabelTest, AccessibleNameAndValueAreWhatItShows) {
  NumLabel Label;
  Label.resize(200, 30);
  Label.setSuffix(QStringLiteral(" bar"));
  Label.setValue(3.14159);
  QAccessibleInterface* Accessible = QAccessible::queryAccessibleInterface(&Label);
  ASSERT_NE(Accessible, nullptr);
  EXPECT_EQ(Accessible->role(), QAccessible::StaticText);
  EXPECT_EQ(Utf8(Accessible->text(QAccessible::Name)), "3.14 bar");
  EXPECT_EQ(Utf8(Accessible->text(QAccessible::Value)), "3.14 bar");
  Label.setAccessibleName(QStringLiteral("Pressure"));
  EXPECT_EQ(Utf8(Accessible->text(QAccessible::Name)), "Pressure");
  EXPECT_EQ(Utf8(Accessible->text(QAccessible::Value)), "3.14 bar");
  Label.setValue(1e12);
  Label.resize(100, 30); // a box truly too small
  EXPECT_EQ(Utf8(Accessible->text(QAccessible::Value)), "********* bar");
}

} // namespace

namespace {

using numwidgets::NumLabel;

std::string Text8(const QString& S) { return S.toStdString(); }

// Engineering texts a Qt user reads as right: the mantissa stays in
// [1, 1000) after rounding, micro is the micro sign, and a unit follows the
// prefix after a space.
TEST(NumLabelEngineering, RoundsIntoTheNextPrefixAndWritesUnits) {
  struct Row {
    int Precision;
    double Value;
    const char* Unit;
    const char* Text;
  } const Rows[] = {
      {4, 999.96, "", "1.000k"},      {4, 0.99996, "", "1.000"},   {4, 9.99996, "", "10.00"},
      {3, 999.5, "", "1.00k"},        {4, -999.96, "", "-1.000k"}, {4, 12345, "", "12.35k"},
      {4, 4.7e-6, "", "4.700\u00B5"}, {3, 0.0047, "V", "4.70 mV"}, {4, 12345, "\u03A9", "12.35 k\u03A9"},
      {3, 4.5, "V", "4.50 V"},
  };
  NumLabel Label;
  Label.setDisplay(NumLabel::EEng);
  for (const Row& R : Rows) {
    Label.setPrecision(R.Precision);
    Label.setUnit(QString::fromUtf8(R.Unit));
    EXPECT_EQ(Text8(Label.textFromValue(R.Value)), R.Text) << R.Value;
  }
}

// In a right-to-left layout the number keeps its order; only its place in
// the box is mirrored.
TEST(NumLabelDirection, NumbersReadLeftToRightInEveryLayoutDirection) {
  const auto Picture = [](Qt::LayoutDirection Direction, NumLabel::Display Display, double Value) {
    NumLabel Label;
    Label.setLayoutDirection(Direction);
    Label.setDisplay(Display);
    Label.setPrefix(QStringLiteral("V "));
    Label.setValue(Value);
    Label.resize(200, 30);
    QImage Image(Label.size(), QImage::Format_ARGB32_Premultiplied);
    Image.fill(Qt::white);
    Label.render(&Image);
    return Image;
  };
  for (const auto& [Display, Value] :
       {std::pair{NumLabel::DegMinSec, 45.50333}, std::pair{NumLabel::FixPoint, 12.512}}) {
    const QImage Ltr = Picture(Qt::LeftToRight, Display, Value);
    const QImage Rtl = Picture(Qt::RightToLeft, Display, Value);
    // Centred: the same pixels inside the frame.
    EXPECT_EQ(Ltr.copy(4, 4, 192, 22), Rtl.copy(4, 4, 192, 22)) << Display;
  }
}

// A layout gives the label the room its text needs: at the window's minimum
// size, and when a wider value comes.
TEST(NumLabelSizes, ALayoutNeverSqueezesTheLabelBelowItsText) {
  QWidget Window;
  auto* Row = new QHBoxLayout(&Window);
  auto* Label = new NumLabel;
  Label->setDisplay(NumLabel::DegMinSec);
  Label->setValue(358.99);
  Row->addWidget(Label);
  Window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&Window));
  Window.resize(Window.minimumSizeHint());
  QApplication::processEvents();
  EXPECT_EQ(Label->text().contains(u'*'), false) << Text8(Label->text());
  Label->setDisplay(NumLabel::FixPoint);
  Label->setValue(-12345678.25);
  QApplication::processEvents(); // the layout takes the new hint
  Window.resize(Window.minimumSizeHint());
  QApplication::processEvents();
  EXPECT_EQ(Text8(Label->text()), "-12345678.25");
}

} // namespace

namespace {

TEST(NumLabelDateTime, APatternMayHoldAnyCharacter) {
  numwidgets::NumLabel Label;
  Label.setDisplay(numwidgets::NumLabel::DateTime);
  struct Row {
    const char* Pattern;
    const char* Text;
  } const Rows[] = {
      {"yyyy-mm-dd hh:nn", "2023-03-15 12:00"},
      {"yyyy\u5E74m\u6708d\u65E5", "2023\u5E743\u670815\u65E5"},
      {"\"\u231A\" hh:nn \U0001F552", "\u231A 12:00 \U0001F552"}, // in quotes and out, a surrogate pair
      {"dd.mm.yyyy", "15.03.2023"},
  };
  for (const Row& R : Rows) {
    Label.setDateTimeFormat(QString::fromUtf8(R.Pattern));
    EXPECT_EQ(Label.textFromValue(45000.5).toStdString(), R.Text) << R.Pattern;
  }
}

} // namespace

namespace {

TEST(NumLabelDecimalMark, FollowsTheLocaleUnlessSet) {
  numwidgets::NumLabel Label;
  Label.setValue(3.14159);
  EXPECT_EQ(Label.decimalMark(), numwidgets::NumLabel::LocaleMark);
  EXPECT_EQ(Label.textFromValue(3.14159).toStdString(), "3.14");
  Label.setLocale(QLocale(QLocale::German, QLocale::Germany));
  EXPECT_TRUE(Label.comma());
  EXPECT_EQ(Label.textFromValue(3.14159).toStdString(), "3,14");
  Label.setComma(false); // as set, whatever the locale
  EXPECT_EQ(Label.decimalMark(), numwidgets::NumLabel::DotMark);
  EXPECT_EQ(Label.textFromValue(3.14159).toStdString(), "3.14");
}

} // namespace

namespace {

TEST(NumLabelDateTime, TheValueAsAMomentBothWays) {
  numwidgets::NumLabel Label;
  Label.setDateTime(QDateTime(QDate(2023, 3, 15), QTime(12, 0)));
  EXPECT_EQ(Label.value(), 45000.5);
  Label.setValue(-1.25);
  EXPECT_EQ(Label.dateTime(), QDateTime(QDate(1899, 12, 29), QTime(6, 0)));
  Label.setValue(1e9);
  EXPECT_FALSE(Label.dateTime().isValid());
  Label.setDateTime(QDateTime());
  EXPECT_EQ(Label.value(), 1e9);
}

} // namespace

// A panel of labels written one after another is painted in one pass, each
// label once, every one showing its new value on the window; a write to two
// labels far apart repaints nothing between them.
TEST(NumLabelPanel, WritesToManyLabelsShowEveryValueAndRepaintNothingElse) {
  struct PaintCounter : QObject {
    std::map<QObject*, int> Paints;
    bool eventFilter(QObject* Watched, QEvent* Event) override {
      if (Event->type() == QEvent::Paint) ++Paints[Watched];
      return false;
    }
  } Counter;
  QWidget Window;
  Window.resize(380, 290); // within the offscreen screen also at ratio 2
  std::vector<NumLabel*> Labels;
  for (int I = 0; I < 24; ++I) {
    auto* L = new NumLabel(&Window);
    L->setGeometry(4 + (I % 4) * 68, 4 + (I / 4) * 28, 64, 24);
    L->installEventFilter(&Counter);
    Labels.push_back(L);
  }
  auto* Between = new QWidget(&Window); // far from the grid but between its ends
  Between->setGeometry(150, 200, 60, 40);
  Between->installEventFilter(&Counter);
  auto* Far = new NumLabel(&Window);
  Far->setGeometry(300, 250, 64, 24);
  Far->installEventFilter(&Counter);
  Window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&Window));
  QCoreApplication::processEvents();
  const auto Shown = [&] { return Window.screen()->grabWindow(Window.winId()).toImage(); };
  const QImage Before = Shown();

  Counter.Paints.clear();
  for (size_t I = 0; I < Labels.size(); ++I) Labels[I]->setValue(10.25 + static_cast<double>(I));
  QCoreApplication::processEvents();
  const QImage After = Shown();
  for (size_t I = 0; I < Labels.size(); ++I) {
    SCOPED_TRACE(I);
    EXPECT_EQ(Counter.Paints[Labels[I]], 1);
    const qreal Ratio = After.devicePixelRatio();
    const QRect R(Labels[I]->pos() * Ratio, Labels[I]->size() * Ratio);
    EXPECT_NE(Before.copy(R), After.copy(R));
    // What the window shows is what the label draws for its value.
    EXPECT_EQ(After.copy(R), Labels[I]->grab().toImage().convertToFormat(After.format()));
  }
  EXPECT_EQ(Counter.Paints[Between], 0);
  EXPECT_EQ(Counter.Paints[Far], 0);

  Counter.Paints.clear();
  Labels.front()->setValue(-1);
  Far->setValue(-2);
  QCoreApplication::processEvents();
  EXPECT_EQ(Counter.Paints[Labels.front()], 1);
  EXPECT_EQ(Counter.Paints[Far], 1);
  EXPECT_EQ(Counter.Paints[Between], 0);
  EXPECT_EQ(Counter.Paints[Labels.back()], 0);
}

// The label draws its text from glyphs laid out once per font; the pixels
// are those the style's own text drawing gives (which a label under a style
// sheet uses), for texts of digits and of other characters, every
// alignment, several fonts, at both ratios.
TEST(NumLabelGlyphs, DrawTheTextAsTheStyleDoes) {
  QFont Italic = QApplication::font();
  Italic.setPointSizeF(10.5);
  Italic.setItalic(true);
  QFont Bold = QApplication::font();
  Bold.setPixelSize(20);
  Bold.setBold(true);
  QFont Spaced = QApplication::font();
  Spaced.setLetterSpacing(QFont::AbsoluteSpacing, 1.5);
  struct Case {
    double Value;
    NumLabel::Display Display;
    const char* Prefix;
    const char* Unit;
  };
  const Case Cases[] = {{-1234.5, NumLabel::FixPoint, "", ""},     {6.02e23, NumLabel::Exp, "", ""},
                        {0.0047, NumLabel::EEng, "", "V"},         {12.5, NumLabel::FixPoint, "U = ", ""},
                        {-0.25, NumLabel::General, "", ""},        {4.7e-6, NumLabel::EEng, "", "A"}};
  const Qt::Alignment Aligns[] = {Qt::AlignCenter, Qt::AlignLeft | Qt::AlignTop,
                                  Qt::AlignRight | Qt::AlignBottom, Qt::AlignRight | Qt::AlignVCenter};
  for (const QFont& Font : {QApplication::font(), Italic, Bold, Spaced}) {
    NumLabel Ours, Styled;
    Styled.setStyleSheet("numwidgets--NumLabel { }");
    for (NumLabel* L : {&Ours, &Styled}) {
      L->setFont(Font);
      L->resize(170, 40);
      L->setDecimalMark(NumLabel::DotMark);
    }
    for (const Case& C : Cases)
      for (const Qt::Alignment Align : Aligns)
        for (const qreal Ratio : {1.0, 2.0}) {
          SCOPED_TRACE(testing::Message() << Font.toString().toStdString() << " value " << C.Value << " align "
                                          << Align << " ratio " << Ratio);
          for (NumLabel* L : {&Ours, &Styled}) {
            L->setDisplay(C.Display);
            L->setPrefix(C.Prefix);
            L->setUnit(C.Unit);
            L->setAlignment(Align);
            L->setValue(C.Value);
          }
          ASSERT_EQ(Ours.text(), Styled.text());
          const QRect Inside(Ours.contentsRect().topLeft() * Ratio, Ours.contentsRect().size() * Ratio);
          EXPECT_EQ(Render(Ours, Ratio, QWidget::DrawChildren).copy(Inside),
                    Render(Styled, Ratio, QWidget::DrawChildren).copy(Inside));
        }
  }
}

namespace {

// A failed sensor never leaves its last reading on the panel: NaN shows the
// no-value text (to the accessibility clients too), an infinity its own
// text, and the next number is shown again.
TEST_F(NumLabelTest, NaNShowsTheNoValueTextNeverTheLastValue) {
  NumLabel Label;
  Label.resize(300, 30);
  Label.setPrefix(QStringLiteral("U = "));
  Label.setUnit(QStringLiteral("V"));
  Label.setValue(4.5);
  QSignalSpy ValueSpy(&Label, &NumLabel::valueChanged);
  QSignalSpy TextSpy(&Label, &NumLabel::textChanged);
  Label.setValue(NaN);
  Label.setValue(NaN); // no change
  EXPECT_EQ(ValueSpy.count(), 1);
  EXPECT_TRUE(std::isnan(Label.value()));
  EXPECT_EQ(Utf8(Label.text()), "U = \u2014");
  ASSERT_EQ(TextSpy.count(), 1);
  QAccessibleInterface* Accessible = QAccessible::queryAccessibleInterface(&Label);
  ASSERT_NE(Accessible, nullptr);
  EXPECT_EQ(Utf8(Accessible->text(QAccessible::Value)), "U = \u2014");

  QSignalSpy NoValueSpy(&Label, &NumLabel::noValueTextChanged);
  ASSERT_TRUE(Label.setProperty("noValueText", QStringLiteral("no reading")));
  EXPECT_EQ(NoValueSpy.count(), 1);
  EXPECT_EQ(Utf8(Label.text()), "U = no reading");
  const QMetaObject* Meta = Label.metaObject();
  EXPECT_TRUE(Meta->property(Meta->indexOfProperty("noValueText")).isDesignable());

  Label.setValue(Inf);
  EXPECT_EQ(Utf8(Label.text()), "U = \u221E V");
  Label.setValue(4.5);
  EXPECT_EQ(Utf8(Label.text()), "U = 4.50 V");
  // Every form but State, which shows its text whatever the value.
  Label.setUnit({});
  Label.setValue(NaN);
  for (const NumLabel::Display Form : {NumLabel::General, NumLabel::Exp, NumLabel::Hex, NumLabel::Int,
                                       NumLabel::DateTime, NumLabel::DegMinSec, NumLabel::EEng}) {
    Label.setDisplay(Form);
    EXPECT_EQ(Utf8(Label.text()), "U = no reading") << Form;
  }
  Label.setDisplay(NumLabel::State);
  EXPECT_EQ(Utf8(Label.text()), "U = undefined");
  EXPECT_FALSE(Label.dateTime().isValid());
}

// The Qt face's one rounding rule and the engineering field's forms: the
// same digits as the fields write for the same value.
TEST(NumLabelRounding, RoundsAsTheFieldsAndWritesWhatTheEngineeringFieldReads) {
  struct Row {
    NumLabel::Display Form;
    int Precision;
    double Value;
    const char* Unit;
    const char* Text;
  } const Rows[] = {
      {NumLabel::FixPoint, 2, 0.125, "", "0.13"},
      {NumLabel::FixPoint, 0, 2.5, "", "3"},
      {NumLabel::FixPoint, 2, -0.001, "", "0.00"},
      {NumLabel::FixPoint, 2, 1.005, "", "1.00"}, // 1.00499999999999989...
      {NumLabel::Int, 0, 2.5, "", "3"},
      {NumLabel::Int, 0, -2.5, "", "-3"},
      {NumLabel::Hex, 2, 2.5, "", "03"},
      {NumLabel::Exp, 3, 1.125, "", "1.13E+000"},
      {NumLabel::Exp, 2, -0.125, "", "-1.3E-001"},
      {NumLabel::General, 2, 0.375, "", "0.38"},
      {NumLabel::General, 3, 12345678, "", "1.23E007"},
      {NumLabel::General, 2, 99.5, "", "1E002"},
      {NumLabel::General, 2, 999, "", "1E003"},
      {NumLabel::Deg, 1, 0.25, "", "0.3\u00B0"},
      {NumLabel::DegMinSec, 1, 12.5 + 5.0 / 3600, "", "12\u00B030\u203205.0\u2033"},
      {NumLabel::DegMin, 0, -1.0 / 240, "", "0\u00B000\u2032"},
      {NumLabel::EEng, 3, 1e15, "V", "1.00 PV"},
      {NumLabel::EEng, 3, 999.5e12, "V", "1.00 PV"},
      {NumLabel::EEng, 3, 1e17, "V", "100 PV"},
      {NumLabel::EEng, 3, 1e18, "V", "1.00e+18 V"},
      {NumLabel::EEng, 3, 999.5e15, "V", "1.00e+18 V"},
      {NumLabel::EEng, 3, 1e-30, "V", "1.00e-30 V"},
      {NumLabel::EEng, 3, -1e-100, "", "-1.00e-100"},
      {NumLabel::EEng, 3, 1e-18, "A", "1.00 aA"},
      {NumLabel::EEng, 2, 123456, "", "123k"},
      {NumLabel::EEng, 4, 0.0, "V", "0.000 V"},
      {NumLabel::EEng, 3, 0.125, "", "125m"},
      {NumLabel::EEng, 2, 0.125, "", "125m"}, // every integer digit of the mantissa
      {NumLabel::EEng, 1, 99.4, "", "99"},
      {NumLabel::EEng, 2, 99.6, "", "100"},
      {NumLabel::EEng, 4, 999.96, "", "1.000k"},
      {NumLabel::EEng, 3, 999.6e15, "", "1.00e+18"},
      {NumLabel::EEngNoDP, 2, 4700, "\u03A9", "4k7 \u03A9"},
      {NumLabel::EEngNoDP, 2, 2.5e15, "", "2P5"},
  };
  NumLabel Label;
  Label.setDecimalMark(NumLabel::DotMark);
  for (const Row& R : Rows) {
    SCOPED_TRACE(testing::Message() << R.Form << " " << R.Precision << " " << R.Value);
    Label.setDisplay(R.Form);
    Label.setPrecision(R.Precision);
    Label.setUnit(QString::fromUtf8(R.Unit));
    EXPECT_EQ(Utf8(Label.textFromValue(R.Value)), R.Text);
  }
}

} // namespace

namespace {

// A caption of a million characters is measured and painted as a QLabel
// paints one: the label's own glyph cache does not lay it out whole (its
// glyph runs once took minutes and gigabytes for one paint).
TEST(NumLabelLongTexts, AMegabyteCaptionPaints) {
  for (const bool Prefix : {true, false}) {
    NumLabel Label;
    const QString Caption = QStringLiteral("a b\u00E9").repeated(1 << 18); // words, a letter to shape
    if (Prefix)
      Label.setPrefix(Caption);
    else
      Label.setSuffix(Caption);
    Label.setValue(4.5);
    Label.resize(200, 30);
    EXPECT_FALSE(Label.grab().isNull());
    EXPECT_EQ(Utf8(Label.text()), "*********"); // no room for the caption
    EXPECT_GT(Label.sizeHint().width(), 200);
    // Wide enough for all of it: the whole text is drawn (a part rendered).
    Label.resize(QWIDGETSIZE_MAX, 30);
    EXPECT_EQ(Label.text().size(), Caption.size() + 4);
    QImage Part(200, 30, QImage::Format_ARGB32_Premultiplied);
    Label.render(&Part, QPoint(), QRegion(0, 0, 200, 30));
  }
}

} // namespace

namespace {

// Whatever the font's spacing, a text the label shows fits its box; what
// does not fit becomes the indicator, at any width, the minimum size hint
// included.
TEST(NumLabelFit, SpacedFontsShowOnlyWhatTheBoxHolds) {
  struct Spacing {
    QFont::SpacingType Type;
    qreal Letter, Word;
    int PixelSize;
  } const Spacings[] = {
      {QFont::AbsoluteSpacing, 7, 0, 2},  {QFont::AbsoluteSpacing, 3, 9, 11},
      {QFont::PercentageSpacing, 180, 0, 9}, {QFont::AbsoluteSpacing, -1, 0, 13},
  };
  for (const Spacing& S : Spacings) {
    QFont Font(QStringLiteral("DejaVu Sans"));
    Font.setPixelSize(S.PixelSize);
    Font.setLetterSpacing(S.Type, S.Letter);
    Font.setWordSpacing(S.Word);
    for (const double Value : {1e300, -12345.678, 4.5}) {
      SCOPED_TRACE(testing::Message() << "spacing " << S.Letter << "/" << S.Word << " size " << S.PixelSize
                                      << " value " << Value);
      NumLabel Label;
      Label.setFont(Font);
      Label.setSuffix(QStringLiteral(" V a"));
      Label.setValue(Value);
      const int Minimum = Label.minimumSizeHint().width();
      for (const int Width : {Minimum, Minimum + 5, Label.sizeHint().width(), 40, 120}) {
        Label.resize(Width, 30);
        const QString Shown = Label.text();
        const int Room = Label.contentsRect().width() - 4;
        if (Shown != Label.overflowIndicator()) {
          EXPECT_LE(QFontMetrics(Font).horizontalAdvance(Shown), Room) << Utf8(Shown) << " at " << Width;
        }
      }
    }
  }
}

// A frame the program placed inside the widget is drawn where it lies, as
// QFrame draws it.
TEST(NumLabelFit, AnInsetFrameRectIsDrawnWhereItLies) {
  NumLabel Label;
  QFrame Frame;
  for (QFrame* F : {static_cast<QFrame*>(&Label), &Frame}) {
    F->resize(120, 40);
    F->setFrameStyle(QFrame::Box | QFrame::Plain);
    F->setLineWidth(2);
    F->setFrameRect(QRect(10, 6, 100, 28));
  }
  Label.setValue(1); // in the middle, away from the frame
  Label.grab(); // the first paint keeps what it keeps
  const QImage Ours = Label.grab().toImage();
  const QImage Qts = Frame.grab().toImage();
  for (const QPoint P : {QPoint(10, 20), QPoint(60, 6), QPoint(109, 20), QPoint(60, 33), QPoint(1, 1), QPoint(118, 38)})
    EXPECT_EQ(Ours.pixel(P * Ours.devicePixelRatio()), Qts.pixel(P * Qts.devicePixelRatio())) << P.x() << "," << P.y();
}

// In a narrow fixed width the captions give way to the indicator; the
// indicator is not cut for their sake.
TEST(NumLabelFit, TheIndicatorIsNotCutForItsCaptions) {
  NumLabel Label;
  Label.setPrefix(QStringLiteral("U = "));
  Label.setSuffix(QStringLiteral(" V"));
  Label.setValue(1e12);
  const int Indicator = Label.fontMetrics().horizontalAdvance(Label.overflowIndicator());
  Label.setFixedWidth(Indicator + 2 * 2 + 2 * Label.frameWidth() + 2);
  EXPECT_EQ(Utf8(Label.text()), "*********");
  Label.setFixedWidth(2000);
  EXPECT_EQ(Utf8(Label.text()), "U = 1000000000000.00 V");
}

} // namespace

namespace {

// Qt lists every form and look once; the earlier names still compile, and
// the earliest frame keys (QFrame's NoFrame and Raised, as code that uic
// made of an old form names them) are read, with a warning; a key a form
// loaded at run time names no longer is a warning, never a silent loss.
TEST(NumLabelKeys, EveryKeyOnceAndTheOldNamesReadWithAWarning) {
  const QMetaObject& Meta = NumLabel::staticMetaObject;
  const QMetaEnum Display = Meta.enumerator(Meta.indexOfEnumerator("Display"));
  const QMetaEnum Look = Meta.enumerator(Meta.indexOfEnumerator("FrameLook"));
  ASSERT_EQ(Display.keyCount(), 15);
  ASSERT_EQ(Look.keyCount(), 6);
  for (const QMetaEnum& E : {Display, Look})
    for (int K = 0; K < E.keyCount(); ++K) EXPECT_EQ(E.value(K), K) << E.key(K);

  static QStringList Warnings;
  Warnings.clear();
  const QtMessageHandler Previous = qInstallMessageHandler(
      [](QtMsgType, const QMessageLogContext&, const QString& Text) { Warnings << Text; });
  NumLabel Label;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
  Label.setDisplay(NumLabel::Float);
  EXPECT_EQ(Label.display(), NumLabel::General);
  Label.setFrameLook(NumLabel::Engraved);
  EXPECT_EQ(Label.frameLook(), NumLabel::EngravedLook);
#pragma GCC diagnostic pop
  EXPECT_TRUE(Warnings.isEmpty());
  Label.setFrameLook(NumLabel::NoFrame);
  EXPECT_EQ(Label.frameLook(), NumLabel::FlatLook);
  Label.setFrameLook(NumLabel::Raised);
  EXPECT_EQ(Label.frameLook(), NumLabel::RaisedLook);
  EXPECT_EQ(Warnings.size(), 2);
  Label.setProperty("frameLook", -1); // what QUiLoader writes for a key it cannot find
  EXPECT_EQ(Label.frameLook(), NumLabel::RaisedLook);
  EXPECT_EQ(Warnings.size(), 3);
  qInstallMessageHandler(Previous);
  EXPECT_TRUE(Warnings.last().contains(QStringLiteral("RaisedLook"))) << Warnings.last().toStdString();
}

// Writers on six threads without pause: their writes reach the label in one
// event, the latest kept, so its thread drains them at once.
TEST(NumLabelThreads, WritesFromManyThreadsCoalesce) {
  NumLabel Label;
  QSignalSpy Values(&Label, &NumLabel::valueChanged);
  std::vector<std::thread> Writers;
  for (int T = 0; T < 6; ++T)
    Writers.emplace_back([&Label, T] {
      for (int I = 0; I < 20000; ++I) Label.setValue(T * 100000 + I);
    });
  for (std::thread& W : Writers) W.join();
  Label.setValue(NaN); // from its own thread: at once
  EXPECT_TRUE(std::isnan(Label.value()));
  QCoreApplication::processEvents();
  EXPECT_LE(Values.count(), 1 + 16);
  EXPECT_EQ(std::fmod(Label.value(), 100000.0), 19999.0); // the last write of one of them
  std::thread Last([&Label] { Label.setValue(7); });
  Last.join();
  QCoreApplication::processEvents();
  EXPECT_EQ(Label.value(), 7);
}

} // namespace

namespace {

// Random values in every form: the label rounds as QLocale does (the rule
// of QDoubleSpinBox, no sign on a zero), and a delegate of the same settings
// writes the same texts.
TEST(NumLabelRounding, RandomValuesRoundAsQLocaleAndTheDelegateAgrees) {
  std::mt19937_64 Random(20270103);
  std::uniform_real_distribution<double> Mantissa(-10, 10);
  std::uniform_int_distribution<int> Power(-12, 14);
  std::uniform_int_distribution<int> Digits(0, 9);
  const QLocale C = QLocale::c();
  NumLabel Label;
  Label.setDecimalMark(NumLabel::DotMark);
  numwidgets::NumDelegate Delegate;
  Delegate.setDecimalMark(NumLabel::DotMark);
  for (int I = 0; I < 3000; ++I) {
    double Value = Mantissa(Random) * std::pow(10.0, Power(Random));
    if (I % 7 == 0) Value = std::round(Value * 8) / 8; // binary ties: 0.125, 2.5
    const int Precision = Digits(Random);
    const auto Form = static_cast<NumLabel::Display>(I % 15);
    SCOPED_TRACE(testing::Message() << "form " << Form << " precision " << Precision << " value " << Value);
    Label.setDisplay(Form);
    Label.setPrecision(Precision);
    Delegate.setDisplay(Form);
    Delegate.setPrecision(Precision);
    const QString Text = Label.textFromValue(Value);
    ASSERT_EQ(Utf8(Delegate.textFromValue(Value, C)), Utf8(Text));
    QString Expected;
    if (Form == NumLabel::FixPoint) {
      Expected = C.toString(Value, 'f', Precision);
    } else if (Form == NumLabel::Int && std::fabs(Value) < 1e15) {
      Expected = C.toString(Value, 'f', 0);
    } else if (Form == NumLabel::Exp) {
      // QLocale writes "1.25e+03"; the form "1.25E+003".
      const QString E = C.toString(Value, 'e', std::max(Precision, 2) - 1);
      const qsizetype At = E.indexOf(u'e');
      const int Exponent = E.mid(At + 1).toInt();
      Expected = E.left(At) + QStringLiteral("E") + (Exponent < 0 ? u'-' : u'+') +
                 QStringLiteral("%1").arg(std::abs(Exponent), 3, 10, QLatin1Char('0'));
      if (Expected.startsWith(u'-') && !ShowsNonZeroDigit(Expected.left(At))) Expected.remove(0, 1);
    } else {
      continue;
    }
    if (Expected.startsWith(u'-') && !ShowsNonZeroDigit(Expected)) Expected.remove(0, 1);
    EXPECT_EQ(Utf8(Text), Utf8(Expected));
  }
}

} // namespace
