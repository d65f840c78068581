// side_victory.cpp: the victory picture, Dez's head claiming the young woman on a woven mat.
#include "side_art.h"
#include "side_pictures.h"

#include <QLinearGradient>
#include <QRadialGradient>

#include <cmath>

namespace side {

namespace {

constexpr qreal kWidth = 529;
constexpr qreal kHeight = 264;

const char* const kCaption = "Lunara is mine now!";

// A basket-weave mat: square patches of three rattan bars, turned across
// and along by turns; each bar dips under the patches beside it, so it is
// darker at both ends.
void drawWeave(QPainter& p) {
  p.fillRect(QRectF(0, 0, kWidth, kHeight), QColor(40, 22, 12));
  // Each 36 px cell holds three 12 px bars.
  const qreal cell = 36;
  const int bars = 3;
  const qreal bar = cell / bars;
  // The dark ground shows through a 0.9 px gap at each cell's ends and a 0.9 px split between
  // bars, half taken from each bar.
  const qreal gap = 0.9;
  // Rounding up covers the far edges: 529 / 36 gives 15 columns and 264 / 36 gives 8 rows, the
  // last of each running past the picture.
  const int columns = int(std::ceil(kWidth / cell));
  const int rows = int(std::ceil(kHeight / cell));
  for (int j = 0; j < rows; ++j) {
    for (int i = 0; i < columns; ++i) {
      // Cells alternate like a checkerboard: bars run left to right where i + j is even and top to
      // bottom where it is odd.
      const bool across = (i + j) % 2 == 0;
      for (int k = 0; k < bars; ++k) {
        const QRectF piece = across
            ? QRectF(i * cell + gap, j * cell + k * bar + gap / 2, cell - 2 * gap, bar - gap)
            : QRectF(i * cell + k * bar + gap / 2, j * cell + gap, bar - gap, cell - 2 * gap);
        // No two bars of rattan are quite the same colour.
        const int tint = int(100 + 14 * (noise(i * 977 + j * 131 + k * 7) - 0.5));
        // The left-to-right bars are a paler rattan than the top-to-bottom ones, so the two
        // directions read apart.
        const QColor natural = across ? QColor(222, 180, 114) : QColor(200, 150, 88);
        const QColor base = natural.lighter(tint);
        QLinearGradient along = across ? QLinearGradient(piece.left(), 0, piece.right(), 0)
                                       : QLinearGradient(0, piece.top(), 0, piece.bottom());
        // Both ends at darker(190), with the full tone reached 18 percent in from each end: this
        // is the dip under the neighbouring patches.
        along.setColorAt(0, base.darker(190));
        along.setColorAt(0.18, base);
        along.setColorAt(0.5, base.lighter(110));
        along.setColorAt(0.82, base);
        along.setColorAt(1, base.darker(190));
        p.fillRect(piece, along);
        // The bar is round: a sheen along its middle and shade at its sides.
        QLinearGradient round = across ? QLinearGradient(0, piece.top(), 0, piece.bottom())
                                       : QLinearGradient(piece.left(), 0, piece.right(), 0);
        // This gradient runs across the bar instead: shade at one side, a sheen near 0.3, clear by
        // 0.55, and deeper shade at the other side.
        round.setColorAt(0, QColor(40, 20, 0, 90));
        round.setColorAt(0.3, QColor(255, 250, 230, 50));
        round.setColorAt(0.55, QColor(255, 255, 255, 0));
        round.setColorAt(1, QColor(40, 20, 0, 110));
        p.fillRect(piece, round);
        // A fibre along the bar.
        p.setPen(QPen(QColor(110, 70, 30, 80), 0.5));
        // The fibre's place across the bar, as a fraction of its thickness from the top or left
        // side; a noise of 0.5 puts it in the middle, and it stops 5 px short of each end.
        const qreal f = 0.35 + 0.3 * noise(i * 131 + j * 17 + k * 3);
        if (across)
          p.drawLine(QPointF(piece.left() + 5, piece.top() + piece.height() * f),
                     QPointF(piece.right() - 5, piece.top() + piece.height() * f));
        else
          p.drawLine(QPointF(piece.left() + piece.width() * f, piece.top() + 5),
                     QPointF(piece.left() + piece.width() * f, piece.bottom() - 5));
      }
    }
  }
  // A dark vignette keeps the eye on the two heads.
  QRadialGradient dusk(QPointF(kWidth / 2, kHeight / 2), kWidth * 0.62);
  // The radius is 0.62 of the width, about 328 px: clear out to 40 percent, about 131 px from the
  // centre, then darkening to alpha 180 at the rim.
  dusk.setColorAt(0.4, QColor(30, 8, 0, 0));
  dusk.setColorAt(1, QColor(30, 8, 0, 180));
  p.fillRect(QRectF(0, 0, kWidth, kHeight), dusk);
}

void drawWoman(QPainter& p) {
  const QPointF centre(114, 126);
  // A 168 by 212 oval around (114, 126), spanning x 30 to 198 and y 20 to 232.
  const QRectF oval(centre.x() - 84, centre.y() - 106, 168, 212);
  QPainterPath inside;
  inside.addEllipse(oval);
  QRadialGradient backdrop(centre + QPointF(-20, -30), 140);
  backdrop.setColorAt(0, QColor(60, 120, 118));
  backdrop.setColorAt(1, QColor(12, 40, 44));
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0, 0, 0, 90));
  // The shadow oval, drawn first, grows 8 px to the right and below but only 4 and 2 px to the
  // left and above, so it shows mostly on the lower right.
  p.drawEllipse(oval.adjusted(-4, -2, 8, 8));
  p.setBrush(backdrop);
  p.drawPath(inside);
  p.save();
  p.setClipPath(inside);
  Face lunara;
  lunara.skin = QColor(236, 190, 152);
  lunara.hair = QColor(24, 16, 16);
  lunara.hairStyle = Hair::Long;
  lunara.headwear = Headwear::Flower;
  lunara.clothes = QColor(176, 34, 74);
  lunara.trim = QColor(250, 240, 230);
  lunara.expression = Expression::Fright;
  lunara.lashes = true;
  lunara.earrings = true;
  lunara.look = 1;
  // A full 168 px face drawn 8 px above the oval's centre; the clip trims the hair and shoulders
  // to the frame.
  drawFace(p, centre + QPointF(0, -8), 168, lunara);
  p.restore();
  // A carved gold frame.
  p.setBrush(Qt::NoBrush);
  // The 7 px gold pen is centred on the oval, so the dark ellipses 3.5 px out and 3.5 px in mark
  // both edges of the band.
  p.setPen(QPen(goldBrush(oval), 7));
  p.drawEllipse(oval);
  p.setPen(QPen(QColor(90, 55, 15), 1));
  p.drawEllipse(oval.adjusted(-3.5, -3.5, 3.5, 3.5));
  p.drawEllipse(oval.adjusted(3.5, 3.5, -3.5, -3.5));
  // Twenty-four light studs, one every 15 degrees, on the centre line of the gold band, drawn
  // after it so they sit on top.
  for (int i = 0; i < 24; ++i) {
    const qreal a = 2 * M_PI * i / 24;
    const QPointF at(centre.x() + 84 * std::cos(a), centre.y() + 106 * std::sin(a));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 236, 170));
    p.drawEllipse(at, 1.3, 1.3);
  }
}

void drawClaw(QPainter& p) {
  // Dez's arm reaches across towards her from below his chin.
  QPainterPath arm;
  // An upper curve from (372, 236) to the wrist at (262, 168), a short edge across the wrist to
  // (252, 184), and a lower curve back towards the start, closed by one more edge.
  arm.moveTo(372, 236);
  arm.cubicTo(330, 222, 292, 190, 262, 168);
  arm.lineTo(252, 184);
  arm.cubicTo(284, 206, 322, 240, 360, 258);
  arm.closeSubpath();
  // A vertical gradient from y 160 to 250: lighter red at the hand end, darkening towards the
  // shoulder below.
  QLinearGradient skin(0, 160, 0, 250);
  skin.setColorAt(0, QColor(222, 60, 44));
  skin.setColorAt(1, QColor(120, 18, 14));
  p.setPen(QPen(QColor(70, 10, 8), 1.2));
  p.setBrush(skin);
  p.drawPath(arm);
  // A gold bracelet round the wrist, across the arm.
  const QPointF wrist(281, 193);
  // along is very nearly a unit vector down the forearm and across its perpendicular; the band is
  // 8 px along the arm and 26 px across it, centred on the wrist.
  const QPointF along(0.85, 0.53);
  const QPointF across(-0.53, 0.85);
  QPolygonF band;
  band << wrist - along * 4 - across * 13 << wrist + along * 4 - across * 13
       << wrist + along * 4 + across * 13 << wrist - along * 4 + across * 13;
  p.setPen(QPen(QColor(100, 65, 15), 0.8));
  p.setBrush(goldBrush(band.boundingRect()));
  p.drawPolygon(band);
  p.setBrush(QColor(40, 140, 80));
  p.drawEllipse(wrist, 2.2, 2.2);
  // The hand and its four crooked fingers with long black nails.
  p.setPen(QPen(QColor(70, 10, 8), 1.1));
  p.setBrush(QColor(210, 50, 38));
  p.drawEllipse(QPointF(252, 174), 13, 11);
  const QPointF roots[] = {{246, 163}, {241, 169}, {240, 177}, {244, 184}};
  const QPointF tips[] = {{228, 146}, {220, 160}, {219, 176}, {226, 190}};
  for (int k = 0; k < 4; ++k) {
    // The curve's control point is the midpoint moved 2 left and 4 up, so each finger bows upward.
    const QPointF knuckle = (roots[k] + tips[k]) / 2 + QPointF(-2, -4);
    QPainterPath finger;
    finger.moveTo(roots[k]);
    finger.quadTo(knuckle, tips[k]);
    p.setBrush(Qt::NoBrush);
    // A 6.2 px dark stroke under a 4.4 px red stroke of the same path leaves a 0.9 px outline on
    // each side.
    p.setPen(QPen(QColor(70, 10, 8), 6.2, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(finger);
    p.setPen(QPen(QColor(210, 50, 38), 4.4, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(finger);
    // dir is the unit vector from knuckle to tip: for the first finger the knuckle is (235,
    // 150.5), and the tip at (228, 146) gives about (-0.84, -0.54).
    const QPointF dir = (tips[k] - knuckle) / std::hypot(tips[k].x() - knuckle.x(), tips[k].y() - knuckle.y());
    QPainterPath nail;
    const QPointF side(-dir.y(), dir.x());
    // The nail starts 2 px to one side of the tip, curves to 10 px past it while hooking 4 px to
    // that side, and returns to 2 px on the other side.
    nail.moveTo(tips[k] + side * 2);
    nail.quadTo(tips[k] + dir * 6 + side * 1.5, tips[k] + dir * 10 + side * 4);
    nail.lineTo(tips[k] - side * 2);
    nail.closeSubpath();
    p.setPen(QPen(QColor(0, 0, 0), 0.6));
    p.setBrush(QColor(25, 20, 25));
    p.drawPath(nail);
  }
  // The thumb.
  p.setPen(QPen(QColor(70, 10, 8), 6.2, Qt::SolidLine, Qt::RoundCap));
  // The thumb is a straight stroke with the same two-pen outline as the fingers.
  p.drawLine(QPointF(258, 165), QPointF(248, 152));
  p.setPen(QPen(QColor(210, 50, 38), 4.4, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(258, 165), QPointF(248, 152));
}

void drawDez(QPainter& p) {
  const QPointF centre(428, 128);
  QRadialGradient glow(centre, 120);
  glow.setColorAt(0, QColor(255, 120, 30, 110));
  glow.setColorAt(1, QColor(255, 120, 30, 0));
  p.setPen(Qt::NoPen);
  p.setBrush(glow);
  p.drawEllipse(centre, 120, 120);
  Mask dez;
  dez.face = QColor(204, 36, 30);
  dez.mane = QColor(26, 16, 14);
  dez.horns = true;
  dez.crown = true;
  dez.tusks = true;
  dez.maneSeed = 7;
  // At 180 px wide and centred on x 428, the mask reaches from 338 to 518, close to the right edge
  // at 529.
  drawMask(p, centre, 180, dez);
}

void drawCaption(QPainter& p) {
  // scriptText sets its baseline at the origin, so the translate below puts the baseline at 236
  // and the words' centre on x 268.
  QPainterPath words = scriptText(kCaption, 29);
  const qreal middle = 268;
  const qreal baseline = 236;
  words.translate(middle - words.boundingRect().center().x(), baseline);
  // The ribbon, the red gradient and both flourishes are sized from this box of the placed words.
  const QRectF placed = words.boundingRect();

  // A cream ribbon for the caption to stand on, notched at both ends.
  const qreal left = placed.left() - 26;
  const qreal right = placed.right() + 26;
  const qreal top = 204;
  const qreal bottom = 250;
  QPainterPath ribbon;
  ribbon.moveTo(left, top);
  // Both long edges curve through a control point 10 px above them at x 268, the same x the words
  // are centred on, so the ribbon arches evenly about the words.
  ribbon.quadTo(middle, top - 10, right, top);
  // The notches cut 13 px in at mid-height, y 227.
  ribbon.lineTo(right - 13, (top + bottom) / 2);
  ribbon.lineTo(right, bottom);
  ribbon.quadTo(middle, bottom - 10, left, bottom);
  ribbon.lineTo(left + 13, (top + bottom) / 2);
  ribbon.closeSubpath();
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0, 0, 0, 110));
  p.drawPath(ribbon.translated(2, 3));
  // The gradient starts 10 px above the top so it also spans the top edge's arch.
  QLinearGradient paper(0, top - 10, 0, bottom);
  paper.setColorAt(0, QColor(252, 244, 222));
  paper.setColorAt(1, QColor(222, 204, 168));
  p.setPen(QPen(QColor(120, 80, 40), 1));
  p.setBrush(paper);
  p.drawPath(ribbon);

  p.setPen(Qt::NoPen);
  p.setBrush(QColor(90, 0, 0, 90));
  p.drawPath(words.translated(1.2, 1.2));
  QLinearGradient red(0, placed.top(), 0, placed.bottom());
  red.setColorAt(0, QColor(232, 32, 24));
  red.setColorAt(1, QColor(150, 0, 8));
  p.setBrush(red);
  p.setPen(QPen(QColor(100, 0, 0), 0.5));
  p.drawPath(words);
  // A flourish under the words, and a curl off the capital.
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(178, 10, 14));
  // A flourish from just inside the words' left edge to 6 px past the right, along the baseline,
  // 2.6 px wide at its thickest.
  p.drawPath(swash(QPointF(placed.left() + 2, baseline + 4), QPointF(placed.left() + 80, baseline + 10),
                   QPointF(placed.right() - 90, baseline), QPointF(placed.right() + 6, baseline + 3), 2.6));
  // A short curl from near the capital's top, swinging out past the words' left edge and back
  // down.
  p.drawPath(swash(QPointF(placed.left() + 14, placed.top() + 1), QPointF(placed.left() - 2, placed.top() - 7),
                   QPointF(placed.left() - 14, placed.top() + 6), QPointF(placed.left() - 6, placed.top() + 14), 2.2));
}

}  // namespace

// Each layer covers the earlier ones: the mat, Dez's head, his arm, the framed woman, then the
// caption's ribbon over anything beneath it.
void drawVictory(QPainter& p) {
  drawWeave(p);
  drawDez(p);
  drawClaw(p);
  drawWoman(p);
  drawCaption(p);
}

}  // namespace side
