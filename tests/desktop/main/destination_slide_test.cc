// The destination panel's slide widths, tick by tick.
#include <QtTest>

#include "main/destination_slide.h"

using namespace trimdesk;

namespace {

// Runs the slide from a panel state until it idles; returns each tick's width (-1 once hidden).
QList<int> Slide(DestinationSlide& slide, bool visible, int width) {
  // Each tick's frame is fed back as the next tick's panel state (visible, width, minWidth), so
  // the slide sees what it produced itself. The cap of 20 ticks ends a slide that never reaches
  // kIdle, so the comparison fails instead of looping forever.
  QList<int> widths;
  int minWidth = kPanelMinWidth;
  for (int tick = 0; tick < 20 && slide.GetState() != DestinationSlide::State::kIdle; ++tick) {
    const DestinationSlide::Frame frame = slide.Tick(visible, width, minWidth);
    visible = frame.visible;
    width = frame.width;
    minWidth = frame.minWidth;
    widths << (visible ? width : -1);
  }
  return widths;
}

}  // namespace

class DestinationSlideTest : public QObject {
  Q_OBJECT

 private slots:
  void slides_data() {
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("step");
    QTest::addColumn<QList<int>>("in");
    QTest::addColumn<QList<int>>("out");
    // With step 43 from 215, sliding in adds 43 per tick and lands on 215 exactly at the fifth.
    // Sliding out takes 43 away per tick, 215 down to 0, and the sixth tick hides the panel (-1).
    QTest::newRow("215: five ticks in, hidden on the sixth out")
        << 215 << 43 << QList<int>{43, 86, 129, 172, 215} << QList<int>{172, 129, 86, 43, 0, -1};
    // 5 × 43 = 215 stops short of 217, and a sixth step would give 258, so that tick takes 217
    // instead. Out, 217 − 5 × 43 leaves 2, and the next tick hides the panel.
    QTest::newRow("217: the sixth tick would pass it and takes 217")
        << 217 << 43 << QList<int>{43, 86, 129, 172, 215, 217} << QList<int>{174, 131, 88, 45, 2, -1};
  }
  void slides() {
    QFETCH(int, stored);
    QFETCH(int, step);
    QFETCH(QList<int>, in);
    QFETCH(QList<int>, out);
    DestinationSlide slide;
    slide.SetStoredWidth(stored);
    QCOMPARE(slide.Step(), step);
    slide.SetState(DestinationSlide::State::kShowing);
    QCOMPARE(Slide(slide, false, 0), in);
    slide.SetState(DestinationSlide::State::kHiding);
    QCOMPARE(Slide(slide, true, stored), out);
  }

  void slidingInEndsWithTheWiderMinimumAndTheFocus() {
    DestinationSlide slide;
    slide.SetStoredWidth(215);
    slide.SetState(DestinationSlide::State::kShowing);
    // 200 is closer to 215 than one step of 43, so a single tick reaches the stored width and ends
    // the slide.
    const DestinationSlide::Frame frame = slide.Tick(true, 200, 0);
    QCOMPARE(frame.width, 215);
    QCOMPARE(frame.minWidth, kPanelShownMinWidth);
    QVERIFY(frame.focusChoice);
    QCOMPARE(slide.GetState(), DestinationSlide::State::kIdle);
  }
};

QTEST_GUILESS_MAIN(DestinationSlideTest)
#include "destination_slide_test.moc"
