// side_history.cpp: the history picture, a dark page telling the legend of the ring between masks and portraits.
#include "side_art.h"
#include "side_pictures.h"

#include <QLinearGradient>
#include <QRadialGradient>
#include <QTextLayout>

namespace side {

namespace {

constexpr qreal kWidth = 499;
constexpr qreal kHeight = 348;
// The fold cuts a 40 by 40 triangle off the top right corner; pageOutline, the gold rule in
// drawPage, the centring in drawTitle and drawFold all measure from it.
constexpr qreal kFold = 40;  // the turned-down corner's legs

const char* const kTitle = "The History of Wirangga";

// Each string becomes one paragraph, set in order down the middle column by drawHistory; its first
// character is drawn apart as the red initial.
const char* const kStory[] = {
    "Long ago, when the gongs of the old kraton still rang by themselves at midnight, "
    "the devil Dez lost a wager to a blind gamelan player and was shut inside a ring of "
    "thirteen stones. Every spell has a loophole, and this one has a big one: whoever "
    "takes the last stone from the ring wins, and whoever leaves it loses his shadow to "
    "the ring. So Dez takes stones, one at a time or two side by side, and grins, and "
    "always, always takes the last one.",
    "The elders call the ring Wirangga. They say that whoever beats Dez at his own game "
    "becomes the master of Wirangga, may wish for anything at all, and has Dez to carry "
    "his umbrella for a thousand years. The masks on this page were worn by players who "
    "tried; the faces in the frames are their families, still waiting for them to come "
    "home for dinner. Take a stone if you dare. Dez is patient, and Dez can count.",
};

// With a width of 499 and a fold of 40, the top edge stops at x 459 and the cut runs down to (499,
// 40).
QPainterPath pageOutline() {
  QPainterPath page;
  page.moveTo(0, 0);
  page.lineTo(kWidth - kFold, 0);
  page.lineTo(kWidth, kFold);
  page.lineTo(kWidth, kHeight);
  page.lineTo(0, kHeight);
  page.closeSubpath();
  return page;
}

void drawPage(QPainter& p) {
  // Black goes under the whole rectangle first, so the cut-off corner, which the paper fill leaves
  // alone, stays black.
  p.fillRect(QRectF(0, 0, kWidth, kHeight), Qt::black);
  const QPainterPath page = pageOutline();
  QRadialGradient paper(QPointF(kWidth * 0.45, kHeight * 0.42), kWidth * 0.72);
  paper.setColorAt(0, QColor(54, 41, 34));
  paper.setColorAt(0.65, QColor(36, 27, 23));
  paper.setColorAt(1, QColor(17, 12, 10));
  p.fillPath(page, paper);

  p.save();
  // Clipping to the outline keeps the stains and grain off the cut corner.
  p.setClipPath(page);
  p.setPen(Qt::NoPen);
  // Old stains and the grain of the paper.
  for (int i = 0; i < 7; ++i) {
    // Each stain reads three fixed noise indexes, for x, y and radius, so it lands in the same
    // place at the same size on every run.
    const QPointF at(noise(900 + i * 3) * kWidth, noise(901 + i * 3) * kHeight);
    // A noise of 0.5 gives a radius of 55.
    const qreal r = 30 + 50 * noise(902 + i * 3);
    QRadialGradient stain(at, r);
    stain.setColorAt(0, QColor(120, 90, 60, 18));
    stain.setColorAt(0.8, QColor(120, 90, 60, 10));
    stain.setColorAt(1, QColor(120, 90, 60, 0));
    p.setBrush(stain);
    p.drawEllipse(at, r, r);
  }
  // Nine hundred specks, each reading four consecutive noise indexes for x, y, tone and radius.
  for (int i = 0; i < 900; ++i) {
    const QPointF at(noise(i * 4) * kWidth, noise(i * 4 + 1) * kHeight);
    const qreal light = noise(i * 4 + 2);
    const qreal r = 0.4 + 0.9 * noise(i * 4 + 3);
    // Above 0.5 a speck is a faint light fleck, below it a dark one: 0.75 gives a light alpha of
    // int(8 + 5.5) = 13, and 0.25 gives a black alpha of int(32.5) = 32.
    p.setBrush(light > 0.5 ? QColor(230, 200, 160, int(8 + 22 * (light - 0.5)))
                           : QColor(0, 0, 0, int(20 + 50 * light)));
    p.drawEllipse(at, r, r);
  }
  p.restore();

  // A double gold rule inside the edge, cut across the corner like the page.
  p.setBrush(Qt::NoBrush);
  // A 1.4 px rule 6 in from the edge and a 0.6 px rule at 9.5.
  for (const auto& [inset, width] : {std::pair{6.0, 1.4}, std::pair{9.5, 0.6}}) {
    QPainterPath rule;
    // These corner points keep the rule's diagonal at 45 degrees, parallel to the fold: for inset
    // 6 the cut is 42.46, the top edge ends at x 452.94 and the diagonal meets the right side at y
    // 46.06, a run of 40.06 each way.
    const qreal cut = kFold + inset * 0.41;
    rule.moveTo(inset, inset);
    rule.lineTo(kWidth - cut - inset * 0.6, inset);
    rule.lineTo(kWidth - inset, cut + inset * 0.6);
    rule.lineTo(kWidth - inset, kHeight - inset);
    rule.lineTo(inset, kHeight - inset);
    rule.closeSubpath();
    p.setPen(QPen(QColor(176, 134, 62, 200), width));
    p.drawPath(rule);
  }
}

void drawFold(QPainter& p) {
  // a and b are the ends of the crease; c is the point on the page where the turned-down tip
  // lands.
  const QPointF a(kWidth - kFold, 0);
  const QPointF b(kWidth, kFold);
  const QPointF c(kWidth - kFold, kFold);
  // The flap's shadow on the page, softened in a few steps.
  p.setPen(Qt::NoPen);
  // Five triangles with their third point pushed out by 6.5, 5.2, 3.9, 2.6 and 1.3 px, each at
  // alpha 34: near the crease all five overlap, so the shadow is darkest there and thins outward.
  for (int i = 5; i >= 1; --i) {
    const qreal d = i * 1.3;
    QPolygonF shadow;
    shadow << a << b << c + QPointF(-d, d);
    p.setBrush(QColor(0, 0, 0, 34));
    p.drawPolygon(shadow);
  }
  // The back of the page: paler, lit along the crease.
  QPolygonF flap;
  flap << a << b << c;
  // The gradient runs from the crease's midpoint to the tip, pale at the crease and dark at the
  // tip.
  QLinearGradient back((a + b) / 2, c);
  back.setColorAt(0, QColor(142, 118, 94));
  back.setColorAt(0.5, QColor(104, 84, 66));
  back.setColorAt(1, QColor(66, 52, 42));
  p.setBrush(back);
  p.setPen(QPen(QColor(40, 30, 24), 0.8));
  p.drawPolygon(flap);
  p.setPen(QPen(QColor(200, 175, 140, 160), 0.9));
  p.drawLine(a, b);
}

void drawTitle(QPainter& p) {
  QPainterPath title;
  // addText puts the baseline at y 0, so the translate below sets the baseline at 37.
  title.addText(0, 0, serif(25, true), kTitle);
  const QRectF box = title.boundingRect();
  // The title is centred on the page width less the fold, moved 12 right: (499 - 40) / 2 + 12 =
  // 241.5.
  const qreal middle = (kWidth - kFold) / 2 + 12;
  title.translate(middle - box.center().x(), 37);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0, 0, 0, 150));
  // A dark copy 1.2 right and 1.5 down, drawn first, is the drop shadow.
  p.drawPath(title.translated(1.2, 1.5));
  // The gold is fitted to the title's bounds after it has been placed, so its lighting spans
  // exactly the lettering.
  p.setBrush(goldLettering(title.boundingRect()));
  p.setPen(QPen(QColor(90, 55, 15), 0.5));
  p.drawPath(title);

  // A rule under the title, with a sparkle in the middle and at the ends.
  const qreal y = 48;
  // The rule reaches 6 px past each side of the title and leaves an 18 px gap in the middle for
  // the large sparkle; the small sparkles sit 4 px beyond each end.
  const qreal half = title.boundingRect().width() / 2 + 6;
  p.setPen(QPen(QColor(190, 145, 65), 1.0));
  p.drawLine(QPointF(middle - half, y), QPointF(middle - 9, y));
  p.drawLine(QPointF(middle + 9, y), QPointF(middle + half, y));
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(225, 180, 90));
  p.drawPath(sparkle(QPointF(middle, y), 6));
  p.drawPath(sparkle(QPointF(middle - half - 4, y), 3.5));
  p.drawPath(sparkle(QPointF(middle + half + 4, y), 3.5));
}

void drawMasks(QPainter& p) {
  Mask barong;
  barong.maneSeed = 1;
  Mask rangda;
  rangda.face = QColor(232, 222, 198);
  rangda.mane = QColor(206, 204, 196);
  rangda.eyes = QColor(250, 236, 200);
  rangda.tongue = 34;
  rangda.maneSeed = 2;
  Mask demon;
  demon.face = QColor(58, 120, 72);
  demon.mane = QColor(30, 22, 18);
  demon.crown = false;
  demon.horns = true;
  demon.maneSeed = 3;
  // Top to bottom: the default red mask, the horned green one with no crown, and the pale one with
  // the hanging tongue, all in the left margin at x 52.
  const Mask masks[] = {barong, demon, rangda};
  // These heights are close to the portraits' 100, 188 and 276, so each mask faces a frame across
  // the text.
  const qreal ys[] = {100, 187, 270};
  for (int i = 0; i < 3; ++i) {
    const QPointF at(52, ys[i]);
    QRadialGradient glow(at, 46);
    glow.setColorAt(0, QColor(150, 30, 20, 90));
    glow.setColorAt(1, QColor(150, 30, 20, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    p.drawEllipse(at, 46, 46);
    drawMask(p, at, 76, masks[i]);
  }
}

void drawPortraits(QPainter& p) {
  // Old photographs: every face in the browns of sepia.
  Face grandfather;
  grandfather.skin = QColor(196, 160, 122);
  grandfather.hair = QColor(70, 52, 38);
  grandfather.hairStyle = Hair::Short;
  grandfather.headwear = Headwear::Peci;
  grandfather.clothes = QColor(112, 84, 60);
  grandfather.trim = QColor(214, 194, 160);
  grandfather.expression = Expression::Calm;
  grandfather.moustache = true;
  // Mother and son start as copies of grandfather, so all three share the sepia skin, hair and
  // trim; only the fields set below differ.
  Face mother = grandfather;
  mother.hairStyle = Hair::Bun;
  mother.headwear = Headwear::None;
  mother.moustache = false;
  mother.lashes = true;
  mother.earrings = true;
  mother.expression = Expression::Smile;
  mother.clothes = QColor(132, 98, 70);
  Face son = grandfather;
  son.headwear = Headwear::Blangkon;
  son.headwearColour = QColor(98, 72, 50);
  son.moustache = false;
  son.expression = Expression::Grin;
  son.look = -0.6;
  const Face faces[] = {grandfather, mother, son};
  const qreal ys[] = {100, 188, 276};
  for (int i = 0; i < 3; ++i) {
    const QPointF at(450, ys[i]);
    // A 64 by 80 oval around the frame's point, spanning x 418 to 482.
    const QRectF oval(at.x() - 32, at.y() - 40, 64, 80);
    QPainterPath inside;
    inside.addEllipse(oval);
    QRadialGradient tone(at + QPointF(-6, -14), 48);
    tone.setColorAt(0, QColor(214, 190, 150));
    tone.setColorAt(1, QColor(120, 92, 64));
    p.setPen(Qt::NoPen);
    p.setBrush(tone);
    p.drawPath(inside);
    p.save();
    // The clip keeps the 66 px face, set 4 px low, inside the oval.
    p.setClipPath(inside);
    drawFace(p, at + QPointF(0, 4), 66, faces[i]);
    // The paper of the photograph has faded towards its edge.
    QRadialGradient fade(at, 42);
    fade.setColorAt(0.6, QColor(60, 40, 20, 0));
    fade.setColorAt(1, QColor(60, 40, 20, 140));
    p.setBrush(fade);
    p.drawPath(inside);
    p.restore();
    p.setBrush(Qt::NoBrush);
    // The 4 px gold pen on the oval grown by 2 covers the band from the oval's edge to 4 px
    // outside it; the thin dark ellipses at 4.2 px out and on the oval outline that band.
    p.setPen(QPen(goldBrush(oval), 4));
    p.drawEllipse(oval.adjusted(-2, -2, 2, 2));
    p.setPen(QPen(QColor(60, 40, 15), 0.8));
    p.drawEllipse(oval.adjusted(-4.2, -4.2, 4.2, 4.2));
    p.drawEllipse(oval);
  }
}

// Sets one paragraph justified from `top`, opening with a red initial two
// lines high; answers the top of the next line.
qreal setParagraph(QPainter& p, const QString& text, qreal left, qreal top, qreal width) {
  const QFont body = serif(12);
  const QFont initial = serif(31, true);
  const qreal leading = 14.3;
  const QFontMetricsF bodyMetrics(body);
  const QFontMetricsF initialMetrics(initial);
  const QString cap = text.left(1);
  // The initial's advance plus 3 px is the indent of the first two body lines.
  const qreal capWidth = initialMetrics.horizontalAdvance(cap) + 3;

  QPainterPath capPath;
  // The baseline is top + leading + ascent, which is the baseline of the second body line, so the
  // initial rests on line two and rises past line one.
  capPath.addText(left, top + leading + bodyMetrics.ascent(), initial, cap);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0, 0, 0, 160));
  p.drawPath(capPath.translated(1, 1));
  p.setBrush(QColor(206, 52, 38));
  p.drawPath(capPath);

  // The layout gets the text without its first character, which the initial has already drawn.
  QTextLayout layout(text.mid(1), body);
  QTextOption option(Qt::AlignJustify);
  option.setWrapMode(QTextOption::WordWrap);
  layout.setTextOption(option);
  layout.beginLayout();
  // Each line gets an absolute position, so the draws below pass only a shadow offset and not the
  // paragraph's corner.
  qreal y = top;
  for (int n = 0;; ++n) {
    QTextLine line = layout.createLine();
    if (!line.isValid()) break;
    const qreal indent = n < 2 ? capWidth : 0;
    line.setLineWidth(width - indent);
    line.setPosition(QPointF(left + indent, y));
    y += leading;
  }
  layout.endLayout();
  // The layout draws with the painter's pen: first a dark copy 0.8 px down and right as the
  // shadow, then the cream text.
  p.setPen(QColor(0, 0, 0, 170));
  layout.draw(&p, QPointF(0.8, 0.8));
  p.setPen(QColor(236, 224, 200));
  layout.draw(&p, QPointF(0, 0));
  // The result is top plus 14.3 for each line laid out: ten lines starting at 58 return 201.
  return y;
}

}  // namespace

// Painting order: page, title, masks, portraits, text, then the fold last so the flap lies over
// anything beneath it.
void drawHistory(QPainter& p) {
  drawPage(p);
  drawTitle(p);
  drawMasks(p);
  drawPortraits(p);
  // The text starts at 58, below the title rule at 48.
  qreal y = 58;
  // The column runs from x 101 to 406, between the masks' glows, which reach x 98, and the
  // portrait frames, which start near x 414; 5 px separate the paragraphs.
  for (const char* paragraph : kStory) y = setParagraph(p, QString::fromUtf8(paragraph), 101, y, 305) + 5;
  drawFold(p);
}

}  // namespace side
