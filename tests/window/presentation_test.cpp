// What a person meets on a real X display (run through on-private-display.sh,
// never on the user's own display): what assistive technology is told about
// the unit items, which part of a long text an edit shows, and what the error
// box's label shows.

#include "tests/window/modalwatchdog.h"
#include "tests/window/windowfixture.h"

#include "window/errorreport.h"
#include "window/tform1.h"
#include "window/tlabelededit.h"
#include "window/tradiogroup.h"

#include "calculator/errors.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QRadioButton>
#include <QTest>

#include <cstdio>
#include <memory>

namespace {

// Where the edit draws its cursor, in its own coordinates: the middle of the
// rectangle it reports for input methods.
int CursorX(const QLineEdit* edit) { return edit->inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x(); }

} // namespace

class PresentationTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void unitItemsAreRadioButtons();
    void programTextShowsItsStart_data();
    void programTextShowsItsStart();
    void typingKeepsTheUsersCursor();
    void errorBoxShowsTheMessageAsPlainText_data();
    void errorBoxShowsTheMessageAsPlainText();

private:
    void Start(std::int32_t ratio, std::int32_t measure);

    QTemporaryDir m_settingsDir;
    std::unique_ptr<TForm1> m_form;
    std::unique_ptr<ModalWatchdog> m_watchdog;
};

void PresentationTest::init()
{
    m_watchdog = std::make_unique<ModalWatchdog>();
    ShowErrorBoxes(); // an unexpected error shows a box, which the watchdog fails
    m_form = std::make_unique<TForm1>();
}

void PresentationTest::cleanup()
{
    m_form.reset();
    IniFile.reset();
    QCOMPARE(m_watchdog->Unexpected(), 0);
    m_watchdog.reset();
    brenvix::SetErrorReporter(nullptr);
}

void PresentationTest::Start(std::int32_t ratio, std::int32_t measure)
{
    StartFromSettings(*m_form, m_settingsDir, SettingsText(measure, ratio));
    m_form->show();
    QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
}

// A screen reader announces each item as a radio button with its checked
// state, also while nothing is selected; the group's own rules (no item
// checked at -1, only the selected item a tab stop) still hold.
void PresentationTest::unitItemsAreRadioButtons()
{
    TRadioGroup* group = m_form->rgMeasure();
    for (const std::int32_t index : {-1, 0, 1, -1, 1, 0}) {
        group->SetItemIndex(index);
        for (int i = 0; i < group->Count(); ++i) {
            QRadioButton* item = group->Item(i);
            QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(item);
            QVERIFY(accessible);
            const QString what = QStringLiteral("item %1 at ItemIndex %2").arg(i).arg(index);
            QVERIFY2(accessible->role() == QAccessible::RadioButton, qPrintable(what));
            QVERIFY2(accessible->state().checkable, qPrintable(what));
            QVERIFY2(accessible->state().checked == (i == index), qPrintable(what));
            QVERIFY2(item->isChecked() == (i == index), qPrintable(what));
            QVERIFY2((item->focusPolicy() == Qt::StrongFocus) == (i == index), qPrintable(what));
            QCOMPARE(accessible->text(QAccessible::Name), item->text());
        }
    }
}

void PresentationTest::programTextShowsItsStart_data()
{
    QTest::addColumn<int>("ratio");
    QTest::addColumn<int>("measure");
    QTest::addColumn<QString>("typedInto"); // empty: the start-up write of the ratio
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shownIn");
    QTest::addColumn<QString>("shown");
    QTest::newRow("mL at 3:1") << 3 << 1 << "leFuelLit"
                               << "1"
                               << "leOilML"
                               << "333.333333333333";
    QTest::newRow("US oz at 3:1") << 3 << 0 << "leFuelGal"
                                  << "1"
                                  << "leOilOz"
                                  << "42.6666666666667";
    QTest::newRow("stored ratio 1000") << 1000 << 0 << ""
                                       << ""
                                       << "leRatio"
                                       << "1000";
    QTest::newRow("stored ratio -500") << -500 << 0 << ""
                                       << ""
                                       << "leRatio"
                                       << "-500";
}

// After a program write into an edit without the focus, the cursor is at the
// start and the start is what the box shows.
void PresentationTest::programTextShowsItsStart()
{
    QFETCH(int, ratio);
    QFETCH(int, measure);
    QFETCH(QString, typedInto);
    QFETCH(QString, typed);
    QFETCH(QString, shownIn);
    QFETCH(QString, shown);
    Start(ratio, measure);
    if (!typedInto.isEmpty()) {
        auto* source = m_form->findChild<TLabeledEdit*>(typedInto);
        QVERIFY(source);
        QTest::mouseClick(source, Qt::LeftButton);
        QTest::keyClicks(source, typed);
        QCOMPARE(source->cursorPosition(), typed.size());
    }
    auto* edit = m_form->findChild<TLabeledEdit*>(shownIn);
    QVERIFY(edit);
    QVERIFY(!edit->hasFocus());
    QCOMPARE(edit->text(), shown);
    edit->repaint(); // the edit scrolls to its cursor when it paints
    const QFontMetrics metrics(edit->font());
    if (shown.size() > 4) // the amounts are wider than their boxes, the ratios not always
        QVERIFY(metrics.horizontalAdvance(shown) > edit->contentsRect().width());
    QCOMPARE(edit->cursorPosition(), 0);
    // The cursor, and with it the first character, at the left of the box.
    const int x = CursorX(edit);
    QVERIFY2(x >= 0 && x < edit->contentsRect().left() + 6, qPrintable(QStringLiteral("cursor at x=%1").arg(x)));
}

// What the user types keeps the cursor where the user put it: at the end of a
// long typed text, whose end is then in view.
void PresentationTest::typingKeepsTheUsersCursor()
{
    Start(50, 0);
    TLabeledEdit* edit = m_form->leFuelGal();
    QTest::mouseClick(edit, Qt::LeftButton);
    const QString typed = QStringLiteral("1234567.12345678");
    QTest::keyClicks(edit, typed);
    QCOMPARE(edit->cursorPosition(), typed.size());
    edit->repaint();
    QVERIFY(CursorX(edit) <= edit->rect().right());
    QVERIFY(CursorX(edit) > edit->width() / 2);
    QTest::keyClick(edit, Qt::Key_Home);
    QTest::keyClicks(edit, QStringLiteral("9"));
    QCOMPARE(edit->cursorPosition(), 1);
    QCOMPARE(edit->text(), QStringLiteral("9") + typed);
}

void PresentationTest::errorBoxShowsTheMessageAsPlainText_data()
{
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("message");
    QTest::newRow("bold tags") << "<b>1</b>"
                               << "'<b>1</b>' is not a valid floating point value.";
    QTest::newRow("entity") << "&amp;"
                            << "'&amp;' is not a valid floating point value.";
    QTest::newRow("link") << "<a href=\"x\">2</a>"
                          << "'<a href=\"x\">2</a>' is not a valid floating point value.";
}

// The error box the program uses: its label shows the message character for
// character, as a screen reader reads it, never read as markup.
void PresentationTest::errorBoxShowsTheMessageAsPlainText()
{
    QFETCH(QString, pasted);
    QFETCH(QString, message);
    Start(50, 0);
    QTest::mouseClick(m_form->leFuelGal(), Qt::LeftButton);
    QString heard;
    QString title;
    m_watchdog->Expect([&](QWidget* widget) {
        auto* box = qobject_cast<QMessageBox*>(widget);
        QVERIFY(box);
        title = box->windowTitle();
        auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        QVERIFY(label);
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(label);
        QVERIFY(accessible);
        heard = accessible->text(QAccessible::Name);
        QTest::keyClick(box, Qt::Key_Escape);
    });
    QApplication::clipboard()->setText(pasted);
    QTest::keyClick(m_form->leFuelGal(), Qt::Key_V, Qt::ControlModifier);
    QTRY_COMPARE(m_watchdog->Handled(), 1);
    QCOMPARE(heard, message);
    QCOMPARE(title, QStringLiteral("Brenvix"));
    QTRY_VERIFY(QApplication::activeModalWidget() == nullptr);
    QCOMPARE(m_form->leFuelGal()->text(), pasted);
}

int main(int argc, char** argv) { return RunOnPrivateDisplay<PresentationTest>(argc, argv); }

#include "presentation_test.moc"
