// The window's control kinds on their own, on the offscreen platform: when
// and how often they notify, the ratio field's user-only length limit, label
// placement, the radio group's index rules, static text sizing and clicks.

#include "calculator/errors.h"
#include "tests/window/windowfixture.h"
#include "window/tlabelededit.h"
#include "window/tradiogroup.h"
#include "window/tstatictext.h"
#include "window/userlengthlimit.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QPointer>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

// A parent with one edit whose notifications are logged with the text they
// saw ("change:<text>"), and with what the box showed if that differed.
struct EditFixture {
    // The handler captures this, so the fixture has to stay where it was constructed for as long
    // as the edit lives.
    EditFixture()
    {
        parent.resize(200, 60);
        edit->setGeometry(6, 18, 90, 21);
        edit->SetLabelCaption(QStringLiteral("US GAL."));
        edit->OnChange = [this] {
            // text() is what the widget shows and Text() is what the control hands to program
            // code. The suffix appears only when they differ, so an expected log without " shown:"
            // also proves that both agreed at the moment of the notification.
            const std::string shown = edit->text().toStdString();
            log.push_back("change:" + edit->Text() + (shown == edit->Text() ? "" : " shown:" + shown));
        };
    }
    // Declared before the edit because members are initialised in this order and the edit takes
    // the address of the parent. The parent owns the edit and deletes it.
    QWidget parent;
    TLabeledEdit* edit = new TLabeledEdit(&parent);
    std::vector<std::string> log;
};

using Log = std::vector<std::string>;

} // namespace

class ControlsTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void programWritesNotifyOnlyOnChange();
    void programWritesNestInsideChange();
    void showingNotifiesNothing();
    void userChangesNotifyOncePerChange();
    void replacingBySameTextNotifiesNothing();
    void userChangeErrorsGoToTheReport();

    void lengthLimitFit_data();
    void lengthLimitFit();
    void typingStopsAtTheLimit();
    void pastingIsCutToFit();
    void longProgramTextStandsWhole();
    void undoOfDeletionFromLongText();

    void labelFollowsTheEdit();
    void labelPlacement_data();
    void labelPlacement();

    void itemIndexWrites_data();
    void itemIndexWrites();
    void nestedItemIndexWrite();
    void clickingItems();
    void arrowKeysWrap();
    void onlySelectedItemIsTabStop();
    void itemLayout();

    void staticTextSizesToCaption();
    void staticTextClick();

private:
    std::unique_ptr<Capture> m_capture;
};

void ControlsTest::init() { m_capture = std::make_unique<Capture>(); }

void ControlsTest::cleanup() { m_capture.reset(); }

// Each value is written twice and only the first write of a pair may notify, so six writes leave
// three entries. The test starts from an empty edit, which is why the pair of empty writes comes
// last: by then the text is "5.12" and clearing it is a real change.
void ControlsTest::programWritesNotifyOnlyOnChange()
{
    EditFixture f;
    f.edit->SetText("32");
    f.edit->SetText("32");
    // Hiding must not silence the control: the entries for "5.12" and the empty text both come
    // from writes made after this.
    f.edit->setVisible(false);
    f.edit->SetText("5.12");
    f.edit->SetText("5.12");
    f.edit->SetText("");
    f.edit->SetText("");
    QCOMPARE(f.log, (Log{"change:32", "change:5.12", "change:"}));
}

// Notifications run inside the write that causes them. Writing "1" to a logs "a:1" and writes "1!"
// to b, whose handler logs "b:1!" before a's handler gets to "a done". The write back from b ends
// the chain only because a already holds its new text when it notifies; otherwise the two handlers
// would call each other without end.
void ControlsTest::programWritesNestInsideChange()
{
    QWidget parent;
    auto* editA = new TLabeledEdit(&parent);
    auto* editB = new TLabeledEdit(&parent);
    TLabeledEdit& a = *editA;
    TLabeledEdit& b = *editB;
    Log log;
    editA->OnChange = [&] {
        log.push_back("a:" + a.Text());
        b.SetText(a.Text() + "!");
        log.push_back("a done");
    };
    editB->OnChange = [&] {
        log.push_back("b:" + b.Text());
        a.SetText("1"); // the text a already holds: nothing
    };
    a.SetText("1");
    QCOMPARE(log, (Log{"a:1", "b:1!", "a done"}));

    // An error raised by a program write's notification reaches the writer.
    editB->OnChange = [] { throw brenvix::EOverflow(); };
    // The exception starts in b's handler and passes through b.SetText(), a's handler and
    // a.SetText() before it arrives here. No level in between may swallow or report it.
    bool raised = false;
    try {
        a.SetText("2");
    } catch (const brenvix::EOverflow&) {
        raised = true;
    }
    QVERIFY(raised);
    // b took its text before it notified, and the exception does not roll that back.
    QCOMPARE(b.text(), QStringLiteral("2!"));
}

void ControlsTest::showingNotifiesNothing()
{
    EditFixture f;
    f.edit->setVisible(false);
    f.edit->SetText("2.5");
    // Drops the entry of the write made while hidden, so whatever is logged from here on was
    // caused by showing alone.
    f.log.clear();
    f.parent.show();
    f.edit->setVisible(true);
    // Showing posts events as well as sending them; handling them now catches a notification that
    // would come late.
    QCoreApplication::processEvents();
    QVERIFY(f.log.empty());
    QCOMPARE(f.edit->text(), QStringLiteral("2.5"));
}

void ControlsTest::userChangesNotifyOncePerChange()
{
    EditFixture f;
    QTest::keyClicks(f.edit, QStringLiteral("12"));
    QTest::keyClick(f.edit, Qt::Key_Left);   // moves the caret only
    QTest::keyClick(f.edit, Qt::Key_Delete); // deletes "2"
    QTest::keyClick(f.edit, Qt::Key_Delete); // nothing after the caret
    QTest::keyClick(f.edit, Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(f.edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(f.edit, Qt::Key_X, Qt::ControlModifier);
    QTest::keyClick(f.edit, Qt::Key_Backspace); // empty already
    // The clipboard holds "12" from the cut two keys earlier.
    QTest::keyClick(f.edit, Qt::Key_V, Qt::ControlModifier);
    // Typing gives "1" and "12", Delete gives "1", undo "12", the cut an empty text and the paste
    // "12". Moving the caret, selecting, Delete at the end and Backspace in the empty edit change
    // no text and so leave no entry.
    QCOMPARE(f.log, (Log{"change:1", "change:12", "change:1", "change:12", "change:", "change:12"}));
}

// What counts is the whole text before and after, not the fact that characters were replaced. Both
// ways of replacing the selection are tried, by typing and by pasting.
void ControlsTest::replacingBySameTextNotifiesNothing()
{
    EditFixture f;
    f.edit->SetText("b");
    f.log.clear();
    f.edit->selectAll();
    QTest::keyClicks(f.edit, QStringLiteral("b"));
    QApplication::clipboard()->setText(QStringLiteral("b"));
    f.edit->selectAll();
    QTest::keyClick(f.edit, Qt::Key_V, Qt::ControlModifier);
    QVERIFY(f.log.empty());
    QCOMPARE(f.edit->text(), QStringLiteral("b"));
}

void ControlsTest::userChangeErrorsGoToTheReport()
{
    EditFixture f;
    f.edit->OnChange = [&f] {
        throw brenvix::EConvertError("'" + f.edit->Text() + "' is not a valid floating point value");
    };
    QTest::keyClicks(f.edit, QStringLiteral("x"));
    QCOMPARE(m_capture->messages, (Log{"'x' is not a valid floating point value"}));
    QCOMPARE(f.edit->text(), QStringLiteral("x")); // the edit keeps what the user typed
}

// All rows use a limit of 3. The part of the standing text that the change leaves alone is kept,
// and inserted text gets only the room that remains. With no room the change is refused whole,
// while a deletion is accepted even if the result is still too long.
void ControlsTest::lengthLimitFit_data()
{
    QTest::addColumn<QString>("standing");
    QTest::addColumn<QString>("edited");
    QTest::addColumn<QString>("result"); // "<refused>" when the change is refused whole
    QTest::newRow("fits") << "12"
                          << "123"
                          << "123";
    QTest::newRow("typed past the limit") << "123"
                                          << "1234"
                                          << "<refused>";
    // The 9 is refused rather than pushing the 3 out at the end.
    QTest::newRow("typed in the middle") << "123"
                                         << "1923"
                                         << "<refused>";
    // One character stands, so there is room for 3 - 1 = 2 of the four inserted ones: "23" stays
    // and "45" is dropped.
    QTest::newRow("paste cut to the room") << "1"
                                           << "12345"
                                           << "123";
    // "1" and "3" are kept, which leaves room for one character. The cut is made in the inserted
    // text, so "a" stays and the "3" behind it survives.
    QTest::newRow("paste into the middle cut") << "13"
                                               << "1abc3"
                                               << "1a3";
    // Nothing of the old text remains, so the whole limit of 3 is available to the new one.
    QTest::newRow("paste over a selection") << "999"
                                            << "12345"
                                            << "123";
    QTest::newRow("long text, deletion") << "1000"
                                         << "100"
                                         << "100";
    // The result has 4 characters and is still over the limit, but nothing was inserted that could
    // be cut.
    QTest::newRow("long text, deletion still long") << "12345"
                                                    << "1235"
                                                    << "1235";
    QTest::newRow("long text, typing") << "1000"
                                       << "10005"
                                       << "<refused>";
    QTest::newRow("long text, all replaced") << "1000"
                                             << "5"
                                             << "5";
    // "23" gives way to "ab", while "1" and "45" remain. These three already fill the limit, so
    // there is no room for the replacement although the text would not get longer.
    QTest::newRow("long text, selection replaced by longer") << "12345"
                                                             << "1ab45"
                                                             << "<refused>";
    // Here only "1" remains, so there is room for two characters and "ab" fits exactly.
    QTest::newRow("long text, wide selection replaced") << "12345"
                                                        << "1ab"
                                                        << "1ab";
}

void ControlsTest::lengthLimitFit()
{
    QFETCH(QString, standing);
    QFETCH(QString, edited);
    QFETCH(QString, result);
    int cursor = 0;
    const auto fitted = brenvix::UserLengthLimit::Fit(standing, edited, 3, cursor);
    // An empty optional means refused. Mapping it to a marker text keeps a refusal apart from a
    // result that is an empty string.
    QCOMPARE(fitted.value_or(QStringLiteral("<refused>")), result);
}

// The 4 at the end and the 9 at the start are both refused, so the limit does not depend on where
// the caret is. A refused key changes nothing and therefore must not notify.
void ControlsTest::typingStopsAtTheLimit()
{
    EditFixture f;
    f.edit->SetMaxLength(3);
    QTest::keyClicks(f.edit, QStringLiteral("1234"));
    QTest::keyClick(f.edit, Qt::Key_Home);
    QTest::keyClicks(f.edit, QStringLiteral("9"));
    QCOMPARE(f.log, (Log{"change:1", "change:12", "change:123"}));
    QCOMPARE(f.edit->text(), QStringLiteral("123"));
}

// The first paste has room for two characters and adds "23". The caret must stand behind what was
// really inserted, at 3, not at 5 where the uncut paste would have ended. The second paste has no
// room and logs nothing.
void ControlsTest::pastingIsCutToFit()
{
    EditFixture f;
    f.edit->SetMaxLength(3);
    QTest::keyClicks(f.edit, QStringLiteral("1"));
    QApplication::clipboard()->setText(QStringLiteral("2345"));
    QTest::keyClick(f.edit, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(f.edit, Qt::Key_V, Qt::ControlModifier); // no room left
    QCOMPARE(f.log, (Log{"change:1", "change:123"}));
    QCOMPARE(f.edit->cursorPosition(), 3);
}

// The limit binds only the user: the program's four characters stand. Backspace brings them to
// "100", which is exactly 3, so the 7 finds no room either. Only replacing the selection makes
// room again.
void ControlsTest::longProgramTextStandsWhole()
{
    EditFixture f;
    f.edit->SetMaxLength(3);
    f.edit->SetText("1000");
    QCOMPARE(f.edit->text(), "1000");
    QTest::keyClick(f.edit, Qt::Key_End);
    QTest::keyClicks(f.edit, QStringLiteral("5")); // no room: refused
    QTest::keyClick(f.edit, Qt::Key_Backspace);
    QTest::keyClicks(f.edit, QStringLiteral("7")); // three characters again: refused
    QCOMPARE(f.log, (Log{"change:1000", "change:100"}));
    f.edit->selectAll();
    QTest::keyClicks(f.edit, QStringLiteral("5"));
    QCOMPARE(f.edit->text(), QStringLiteral("5"));
}

// Undo takes the text from three characters back to four, which looks like an insertion past the
// limit. It must neither be cut nor refused, since it restores a text that stood before, and it
// notifies once like other user changes.
void ControlsTest::undoOfDeletionFromLongText()
{
    EditFixture f;
    f.edit->SetMaxLength(3);
    f.edit->SetText("1000");
    QTest::keyClick(f.edit, Qt::Key_End);
    QTest::keyClick(f.edit, Qt::Key_Backspace);
    QTest::keyClick(f.edit, Qt::Key_Z, Qt::ControlModifier); // undo brings back the program's text
    QCOMPARE(f.edit->text(), QStringLiteral("1000"));
    QTest::keyClick(f.edit, Qt::Key_End);
    QTest::keyClicks(f.edit, QStringLiteral("5")); // and the limit still holds
    QCOMPARE(f.edit->text(), QStringLiteral("1000"));
    QCOMPARE(f.log, (Log{"change:1000", "change:100", "change:1000"}));
}

void ControlsTest::labelFollowsTheEdit()
{
    EditFixture f;
    // isVisible() is true only when the parents are shown too, so the checks below need this.
    f.parent.show();
    QLabel* label = f.edit->EditLabel();
    // The label is a sibling of the edit, not its child. Qt therefore does not hide, disable, move
    // or delete it along with the edit, and the edit has to pass each of these on itself.
    QCOMPARE(label->parentWidget(), &f.parent);
    f.edit->SetVisible(false); // as the calculator hides a pair
    QVERIFY(!f.edit->isVisible() && !label->isVisible());
    QVERIFY(!f.edit->Visible());
    f.edit->SetVisible(true);
    QVERIFY(f.edit->isVisible() && label->isVisible());
    QVERIFY(f.edit->Visible());
    f.edit->setEnabled(false);
    QVERIFY(!label->isEnabled());
    f.edit->setEnabled(true);
    QVERIFY(label->isEnabled());
    f.edit->setGeometry(10, 30, 50, 25);
    QCOMPARE(label->pos(), QPoint(10 + 50 + 3, 30 + (25 - label->height()) / 2));
    // A QPointer becomes null when its object is destroyed, so this shows that deleting the edit
    // takes the label along, although the parent that owns both still lives.
    const QPointer<QLabel> watched(label);
    delete f.edit;
    QVERIFY(watched.isNull());
}

void ControlsTest::labelPlacement_data()
{
    // Placed by the shared rule (tests/form/layout_test.cpp), the label as
    // large as its caption in its own font (DejaVu Sans at 96 dpi).
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("pointSize");
    QTest::addColumn<QRect>("edit");
    QTest::addColumn<QRect>("label");
    QTest::newRow("amount edit, 8 pt") << "US GAL." << 8 << QRect(6, 18, 90, 21) << QRect(99, 22, 44, 13);
    QTest::newRow("ratio edit, 10 pt label") << ":1" << 10 << QRect(48, 4, 29, 21) << QRect(80, 7, 13, 15);
}

// The edit gets its geometry first and the caption comes last, so the label must be sized and
// placed again when its text changes, not only when the edit moves. Nothing is shown, so the
// placement may not wait for that.
void ControlsTest::labelPlacement()
{
    QFETCH(QString, caption);
    QFETCH(int, pointSize);
    QFETCH(QRect, edit);
    QFETCH(QRect, label);
    QWidget parent;
    auto* e = new TLabeledEdit(&parent);
    e->setGeometry(edit);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSize(pointSize);
    e->EditLabel()->setFont(font);
    e->SetLabelCaption(caption);
    QCOMPARE(e->EditLabel()->geometry(), label);
}

// Writes are clamped to the range -1 to 1, where -1 means no selection. A click is notified when
// the clamped index differs from the current one and names an item; deselecting is silent.
void ControlsTest::itemIndexWrites_data()
{
    QTest::addColumn<QList<int>>("writes");
    QTest::addColumn<QList<int>>("indexAfterEach");
    QTest::addColumn<QString>("clicks"); // the index seen by each click notification
    QTest::newRow("0 then 0 again") << QList<int>{0, 0} << QList<int>{0, 0} << "0";
    QTest::newRow("7 clamps to 1") << QList<int>{7} << QList<int>{1} << "1";
    QTest::newRow("-5 deselects, no click") << QList<int>{0, -5} << QList<int>{0, -1} << "0";
    QTest::newRow("-1 while -1") << QList<int>{-1} << QList<int>{-1} << "";
    QTest::newRow("1 while 1") << QList<int>{1, 1} << QList<int>{1, 1} << "1";
    // The smallest value clamps to -1, which the group already has, so it does nothing. The
    // largest clamps to 1 and clicks, then 0 clicks, which gives "10".
    QTest::newRow("extremes") << QList<int>{INT32_MIN, INT32_MAX, 0} << QList<int>{-1, 1, 0} << "10";
}

void ControlsTest::itemIndexWrites()
{
    QFETCH(QList<int>, writes);
    QFETCH(QList<int>, indexAfterEach);
    QFETCH(QString, clicks);
    QWidget parent;
    TRadioGroup group(QStringLiteral(" Measurements "), {QStringLiteral("US Standard"), QStringLiteral("Metric")},
                      &parent);
    QCOMPARE(group.ItemIndex(), -1);
    QString seen;
    // Reading the index inside the handler shows that it is already updated when the click is
    // notified.
    group.OnClick = [&] { seen += QString::number(group.ItemIndex()); };
    for (int i = 0; i < writes.size(); ++i) {
        group.SetItemIndex(writes[i]);
        QCOMPARE(group.ItemIndex(), indexAfterEach[i]);
        // The buttons must agree with the index. For -1 neither item matches, so both have to be
        // unchecked.
        for (int item = 0; item < 2; ++item)
            QCOMPARE(group.Item(item)->isChecked(), item == indexAfterEach[i]);
    }
    QCOMPARE(seen, clicks);
}

// The closing brace in the log marks the end of a handler, so the order of the entries shows the
// nesting. In the first half the handler writes the index that already stands, which must not call
// it again.
void ControlsTest::nestedItemIndexWrite()
{
    TRadioGroup group(QStringLiteral(" Measurements "), {QStringLiteral("US Standard"), QStringLiteral("Metric")},
                      nullptr);
    Log log;
    // Like the unit switch: the click handler writes 1 while it reads -1 or 1.
    group.OnClick = [&] {
        log.push_back("click " + std::to_string(group.ItemIndex()));
        group.SetItemIndex(1);
        log.push_back("}");
    };
    group.SetItemIndex(1);
    log.push_back("returned");
    QCOMPARE(log, (Log{"click 1", "}", "returned"}));

    log.clear();
    group.OnClick = [&] {
        log.push_back("click " + std::to_string(group.ItemIndex()));
        if (group.ItemIndex() == 0)
            group.SetItemIndex(1);
        log.push_back("}");
    };
    group.SetItemIndex(0);
    // The index was 1, so writing 0 is a change. The handler then writes 1, which runs it a second
    // time inside the first call; that inner call sees 1 and writes nothing, and both end in turn.
    QCOMPARE(log, (Log{"click 0", "click 1", "}", "}"}));
    QCOMPARE(group.ItemIndex(), 1);
}

void ControlsTest::clickingItems()
{
    QWidget parent;
    TRadioGroup group(QStringLiteral(" Measurements "), {QStringLiteral("US Standard"), QStringLiteral("Metric")},
                      &parent);
    group.setGeometry(3, 2, 97, 63);
    group.SetItemIndex(0);
    QString seen;
    group.OnClick = [&] { seen += QString::number(group.ItemIndex()); };
    parent.show();
    QTest::mouseClick(group.Item(0), Qt::LeftButton);
    QTest::mouseClick(group.Item(1), Qt::LeftButton, {}, QPoint(group.Item(1)->width() - 2, 2)); // far right
    QTest::mouseClick(group.Item(1), Qt::LeftButton);
    QTest::mouseClick(&group, Qt::LeftButton, {}, QPoint(group.width() / 2, 4)); // the frame
    QCOMPARE(seen, "1");

    // An error from the click handler is reported; the selection stands.
    group.OnClick = [] { throw brenvix::EConvertError("bad"); };
    QTest::mouseClick(group.Item(0), Qt::LeftButton);
    QCOMPARE(m_capture->messages, (Log{"bad"}));
    QCOMPARE(group.ItemIndex(), 0);
}

// With two items each arrow leads to the other one, whichever direction it has, so seven presses
// from 0 give 1, 0, 1, 0, 1, 0, 1 with one click each.
void ControlsTest::arrowKeysWrap()
{
    QWidget parent;
    TRadioGroup group(QStringLiteral(" Measurements "), {QStringLiteral("US Standard"), QStringLiteral("Metric")},
                      &parent);
    group.SetItemIndex(0);
    QString seen;
    group.OnClick = [&] { seen += QString::number(group.ItemIndex()); };
    const std::pair<Qt::Key, int> presses[] = {
        {Qt::Key_Down, 1}, {Qt::Key_Down, 0}, {Qt::Key_Right, 1}, {Qt::Key_Right, 0},
        {Qt::Key_Up, 1},   {Qt::Key_Left, 0}, {Qt::Key_Left, 1},
    };
    for (const auto& [key, expected] : presses) {
        // The window is not shown here, so the key goes straight to the selected item instead of
        // through the focus. This needs an index other than -1, hence the write at the start.
        QTest::keyClick(group.Item(group.ItemIndex()), key);
        QCOMPARE(group.ItemIndex(), expected);
    }
    QCOMPARE(seen, "1010101");
}

void ControlsTest::onlySelectedItemIsTabStop()
{
    TRadioGroup group(QStringLiteral(" Measurements "), {QStringLiteral("US Standard"), QStringLiteral("Metric")},
                      nullptr);
    // Compares only the Tab bit, since a focus policy may contain the click bit as well.
    const auto tabStop = [&](int i) { return (group.Item(i)->focusPolicy() & Qt::TabFocus) == Qt::TabFocus; };
    QVERIFY(!tabStop(0) && !tabStop(1));
    group.SetItemIndex(1);
    QVERIFY(!tabStop(0) && tabStop(1));
    group.SetItemIndex(0);
    QVERIFY(tabStop(0) && !tabStop(1));
    QCOMPARE(group.focusPolicy(), Qt::NoFocus);
}

void ControlsTest::itemLayout()
{
    QWidget parent;
    parent.resize(200, 100);
    parent.show(); // a hidden widget hears of its size only when shown
    TRadioGroup group(QStringLiteral(" Measurements "), {QStringLiteral("US Standard"), QStringLiteral("Metric")},
                      &parent);
    group.show();
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSize(8);
    group.setFont(font);
    if (QFontMetrics(font).height() != 13)
        QSKIP("DejaVu Sans 8 pt does not have the text height 13 here");
    group.setGeometry(3, 2, 97, 63);
    QCOMPARE(group.Item(0)->geometry(), QRect(8, 14, 87, 22));
    QCOMPARE(group.Item(1)->geometry(), QRect(8, 36, 87, 22));
    // Laid out again when the group's size changes (the rule's cases:
    // tests/form/layout_test.cpp).
    group.resize(97, 66);
    QCOMPARE(group.Item(1)->geometry(), QRect(8, 38, 87, 24));
}

// Each new caption resizes the control while its top left corner stays at (21, 106). The font is
// inherited from the parent.
void ControlsTest::staticTextSizesToCaption()
{
    QWidget parent;
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSize(8);
    parent.setFont(font);
    auto* text = new TStaticText(&parent);
    text->move(21, 106);
    // The text's size in DejaVu Sans 8 pt at 96 dpi, plus 4 each way.
    text->SetCaption(QStringLiteral("Brenvix"));
    // The text takes 42 by 13, and 4 more each way gives 46 by 17.
    QCOMPARE(text->geometry(), QRect(21, 106, 46, 17));
    text->SetCaption(QStringLiteral("A longer caption"));
    QCOMPARE(text->geometry(), QRect(21, 106, 94, 17));
    QCOMPARE(text->focusPolicy(), Qt::NoFocus);
}

void ControlsTest::staticTextClick()
{
    QWidget parent;
    parent.resize(200, 50);
    auto* text = new TStaticText(&parent);
    text->SetCaption(QStringLiteral("Web site"));
    int clicks = 0;
    text->OnClick = [&] { ++clicks; };
    parent.show();
    QTest::mouseClick(text, Qt::LeftButton);
    QTest::mouseClick(text, Qt::RightButton);
    QTest::mousePress(text, Qt::LeftButton);
    QTest::mouseRelease(text, Qt::LeftButton, {}, QPoint(text->width() + 5, 2)); // released outside
    QCOMPARE(clicks, 1);
    text->OnClick = [] { throw std::runtime_error("link failed"); };
    QTest::mouseClick(text, Qt::LeftButton);
    QCOMPARE(m_capture->messages, (Log{"link failed"}));
}

QTEST_MAIN(ControlsTest)
#include "controls_test.moc"
