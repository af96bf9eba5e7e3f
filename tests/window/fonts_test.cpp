// The window in the sans face that fontconfig picks where the one its layout
// was drawn for (DejaVu Sans) is missing. Each run names the face it sets up
// (BRENVIX_FONT_FACE, with a fontconfig file of its own that rejects DejaVu
// Sans and substitutes that face) and the layout's text height it expects
// (BRENVIX_LAYOUT_TEXT_HEIGHT; "grown" for a face so wide that the layout
// must grow past its text height). What a person meets: every caption shown
// whole, every edit and item at least as large as Qt's own minimum, nothing
// on top of anything else, and the layout scaled with the text height where
// that is 13 pixels or more. One run is on a screen of 144 dpi, where the
// window's own face has the text height 19.

#include "tests/window/windowfixture.h"

#include "window/tform1.h"
#include "window/tgroupbox.h"
#include "window/tlabelededit.h"
#include "window/tpanel.h"
#include "window/tradiogroup.h"
#include "window/tstatictext.h"

#include <QApplication>
#include <QFontInfo>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QRadioButton>
#include <QTest>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

// The columns of `image`, from `from` on, in which some pixel of the rows
// [top, bottom) differs from the image's background (its top right pixel).
int InkColumnsFrom(const QImage& image, int from, int top, int bottom)
{
    const QRgb background = image.pixel(image.width() - 1, 0);
    int columns = 0;
    for (int x = from; x < image.width(); ++x) {
        for (int y = top; y < bottom; ++y) {
            if (image.pixel(x, y) != background) {
                ++columns;
                break;
            }
        }
    }
    return columns;
}

// How a failure names `widget`: by its object name, or by its text.
QString Name(const QWidget& widget)
{
    if (!widget.objectName().isEmpty())
        return widget.objectName();
    return QStringLiteral("\"%1\"").arg(widget.property("text").toString());
}

// The window's control `shown`, drawn again as a twin of `width` pixels:
// what its text would show with room to spare.
QImage Wider(QWidget& twin, const QWidget& shown, int width)
{
    twin.setFont(shown.font());
    twin.resize(width, shown.height());
    return twin.grab().toImage();
}

} // namespace

class FontsTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();

    void unitItemsShowTheirWholeText();
    void groupTitlesShowWhole();
    void labelsAndTextsStandInsideTheirContainersApart();
    void editsAndItemsAreAtLeastQtsMinimum();
    void layoutScalesWithTheTextHeightFrom13();

private:
    // A label or static text, and the frame of its container.
    struct Caption {
        QWidget* box;
        int frame;
    };
    void CheckCaptionsInside(const std::vector<Caption>& captions);

    QTemporaryDir m_dir;
    std::unique_ptr<TForm1> m_form;
};

void FontsTest::initTestCase()
{
    m_form = std::make_unique<TForm1>();
    StartFromSettings(*m_form, m_dir, SettingsText(0, 32));
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
}

void FontsTest::cleanupTestCase()
{
    m_form.reset();
    IniFile.reset();
}

void FontsTest::unitItemsShowTheirWholeText()
{
    // An item drawn wider shows no more of its text than the item in the
    // window, but for the last, anti-aliased column of its last glyph: that
    // is how "US Standard" stands in its item in DejaVu Sans, as drawn.
    for (int i = 0; i < m_form->rgMeasure()->Count(); ++i) {
        QRadioButton* item = m_form->rgMeasure()->Item(i);
        QRadioButton twin(item->text());
        twin.setChecked(item->isChecked());
        const QImage wide = Wider(twin, *item, item->width() + 100);
        const int cut = InkColumnsFrom(wide, item->width(), 0, wide.height());
        QVERIFY2(cut <= 1, qPrintable(QStringLiteral("\"%1\" loses %2 columns in an item %3 wide")
                                          .arg(item->text())
                                          .arg(cut)
                                          .arg(item->width())));
    }
}

void FontsTest::groupTitlesShowWhole()
{
    // The title stands in the group's top rows; a group drawn wider shows no
    // more of it there, short of its own frame's right line.
    const QFontMetrics metrics(m_form->font());
    for (QGroupBox* group : {static_cast<QGroupBox*>(m_form->rgMeasure()), static_cast<QGroupBox*>(m_form->gbFuel()),
                             static_cast<QGroupBox*>(m_form->gbOil())}) {
        QGroupBox twin(group->title());
        const int width = group->width() + 100;
        const QImage wide = Wider(twin, *group, width);
        const int cut =
            InkColumnsFrom(wide.copy(0, 0, width - 2, wide.height()), group->width() - 1, 0, metrics.ascent());
        QVERIFY2(cut <= 1, qPrintable(QStringLiteral("\"%1\" loses %2 columns in a group %3 wide")
                                          .arg(group->title())
                                          .arg(cut)
                                          .arg(group->width())));
    }
}

void FontsTest::labelsAndTextsStandInsideTheirContainersApart()
{
    // Each control, label and static text lies wholly inside its container,
    // short of its frame (a group's line, a panel's two bevels), and touches
    // no other control there.
    const std::vector<Caption> captions = {
        {m_form->rgMeasure(), 0},
        {m_form->pRatio(), 0},
        {m_form->gbFuel(), 0},
        {m_form->gbOil(), 0},
        {m_form->rgMeasure()->Item(0), 1},
        {m_form->rgMeasure()->Item(1), 1},
        {m_form->leRatio(), 2},
        {m_form->leRatio()->EditLabel(), 2},
        {m_form->stRatio(), 2},
        {m_form->leFuelLit(), 1},
        {m_form->leFuelLit()->EditLabel(), 1},
        {m_form->leFuelGal(), 1},
        {m_form->leFuelGal()->EditLabel(), 1},
        {m_form->leOilOz(), 1},
        {m_form->leOilOz()->EditLabel(), 1},
        {m_form->leOilML(), 1},
        {m_form->leOilML()->EditLabel(), 1},
        {m_form->stxProduct(), 0},
        {m_form->stxCopyright(), 0},
        {m_form->stxLink(), 0},
    };
    for (const int unitSystem : {1, 0}) {
        // Each pair of amount edits, with its labels, as the user shows it.
        m_form->rgMeasure()->SetItemIndex(unitSystem);
        CheckCaptionsInside(captions);
        if (QTest::currentTestFailed())
            return;
    }
}

void FontsTest::CheckCaptionsInside(const std::vector<Caption>& captions)
{
    for (const auto& [box, frame] : captions) {
        if (box->isHidden())
            continue;
        const QWidget* container = box->parentWidget();
        const QRect inside = container->rect().adjusted(frame, frame, -frame, -frame);
        QVERIFY2(inside.contains(box->geometry()),
                 qPrintable(QStringLiteral("\"%1\" stands at %2,%3 %4x%5, outside %6x%7")
                                .arg(Name(*box))
                                .arg(box->x())
                                .arg(box->y())
                                .arg(box->width())
                                .arg(box->height())
                                .arg(container->width())
                                .arg(container->height())));
        for (const QObject* child : container->children()) {
            const auto* other = qobject_cast<const QWidget*>(child);
            // The two edits of a pair and their labels share one place; the
            // pair not shown is hidden.
            if (!other || other == box || other->isHidden())
                continue;
            QVERIFY2(!other->geometry().intersects(box->geometry()),
                     qPrintable(QStringLiteral("%1 overlaps %2").arg(Name(*box), Name(*other))));
        }
    }
}

void FontsTest::editsAndItemsAreAtLeastQtsMinimum()
{
    for (TLabeledEdit* edit :
         {m_form->leRatio(), m_form->leFuelLit(), m_form->leFuelGal(), m_form->leOilOz(), m_form->leOilML()}) {
        const QSize minimum = edit->minimumSizeHint();
        QVERIFY2(edit->width() >= minimum.width() && edit->height() >= minimum.height(),
                 qPrintable(QStringLiteral("%1 is %2x%3, below Qt's minimum %4x%5")
                                .arg(edit->objectName())
                                .arg(edit->width())
                                .arg(edit->height())
                                .arg(minimum.width())
                                .arg(minimum.height())));
    }
    for (int i = 0; i < m_form->rgMeasure()->Count(); ++i) {
        QRadioButton* item = m_form->rgMeasure()->Item(i);
        QVERIFY2(item->height() >= item->minimumSizeHint().height(),
                 qPrintable(QStringLiteral("\"%1\" is %2 high, below Qt's minimum %3")
                                .arg(item->text())
                                .arg(item->height())
                                .arg(item->minimumSizeHint().height())));
    }
}

void FontsTest::layoutScalesWithTheTextHeightFrom13()
{
    const int textHeight = QFontMetrics(m_form->font()).height();
    const QByteArray expected = qgetenv("BRENVIX_LAYOUT_TEXT_HEIGHT");
    if (expected == "grown") {
        QVERIFY2(m_form->LayoutScale() > std::max(textHeight, 13) / 13.0,
                 qPrintable(QStringLiteral("scale %1 for text height %2").arg(m_form->LayoutScale()).arg(textHeight)));
    } else {
        QVERIFY2(!expected.isEmpty(), "the run names the layout's text height it expects");
        QCOMPARE(m_form->LayoutScale(), expected.toInt() / 13.0);
    }
    // The window's size scales with it; the positions and sizes themselves
    // are the layout's (window_form_test).
    QCOMPARE(m_form->size(), QSize(qRound(258 * m_form->LayoutScale()), qRound(125 * m_form->LayoutScale())));
}

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // The face this run sets up must be the one the window gets; without it
    // installed the run is skipped (or fails under CI) and says why.
    const QString face = qEnvironmentVariable("BRENVIX_FONT_FACE");
    // Qt names a face that more than one foundry makes with its foundry:
    // "Nimbus Sans [urw]".
    const QString got = QFontInfo(TForm1().font()).family();
    if (!face.isEmpty() && got != face && !got.startsWith(face + QStringLiteral(" ["))) {
        std::printf("SKIP: the window's font is \"%s\", not \"%s\" (fonts-liberation2, fonts-urw-base35: "
                    "tools/install-deps.sh)\n",
                    qPrintable(got), qPrintable(face));
        return qEnvironmentVariableIsEmpty("CI") ? 77 : 1;
    }
    FontsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "fonts_test.moc"
