/*
 * Drives the Format menu's paragraph, tabs and numbering dialogs, the line-spacing button, the
 * symbol shortcuts and the character-kind entries through a real main window, the way a user
 * would. Each test builds a form with two typed paragraphs through start(), acts through menus,
 * rulers, keys and mouse clicks, and then reads the editor's paragraph or character attributes.
 * Several tests then save to RTF and ETF, reopen each file in a fresh form and compare again.
 * Where LibreOffice is installed, they also convert the RTF to a flat document and search its XML
 * for the expected style attributes. Every test ends with done(), which closes the form.
 */
#include "app/DocumentFiles.h"
#include "app/DocumentSet.h"
#include "app/FormatBar.h"
#include "app/MainForm.h"
#include "app/docking/DockableForm.h"
#include "app/format/ParaFormatDlg.h"
#include "app/format/ParagraphPreview.h"
#include "app/format/FrmNumbering.h"
#include "app/format/FrmTabs.h"
#include "commands/ActionList.h"
#include "editor/PlainText.h"
#include "editor/RichEditPro.h"
#include "editor/RulerState.h"
#include "editor/anlRuler.h"
#include "settings/Settings.h"

#include "TestFolders.h"
#include "TestOffice.h"
#include "UserActions.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>
#include <QTextBlock>
#include <QtTest>

// The Format menu's dialogs as the user meets them: opened from the menu,
// the ruler and the toolbar's drop-down, values typed into their fields, the
// result read from the editor, the saved file and LibreOffice's reading of it.
class TestFormatDialogs : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Prepares temporary user folders once, before any test runs.
    void initTestCase();
    // Each row gives a measure unit, list places for alignment and line-spacing rule, typed field
    // texts, and the layoutOf() string the paragraph must end with.
    void paragraphAppliesTypedValues_data();
    void paragraphAppliesTypedValues();
    void paragraphShowsAndCancels();
    void paragraphFromRulerAndSpacingMenu();
    void paragraphSurvivesSaveAndOffice();
    void tabsDialogSetsSortedStops();
    // Two paragraphs with different indents share one Tabs dialog: the stop is set on both, and
    // neither paragraph's indents change.
    void tabsOverSeveralParagraphsKeepTheirIndents();
    void numberingSubmenu();
    void numberingDialogAndRoundTrip();
    void numberingDialogCancelChangesNothing();
    void lineSpacingButton();
    // Ctrl+Alt with a key replaces the selection with a single symbol character.
    void symbolShortcuts_data();
    void symbolShortcuts();
    // Underline kinds and sub/superscript set from the Format menu must survive our RTF,
    // LibreOffice's reading of it and LibreOffice's own RTF.
    void characterKindsTravel_data();
    void characterKindsTravel();
    // Underlines are measured in pixels, both on screen and in a printed page rendered to an
    // image.
    void underlineKindsDrawnAsSuch_data();
    void underlineKindsDrawnAsSuch();

private:
    // What start() hands back; `form` is null when the window never became exposed, and each test
    // checks for that first.
    struct Started {
        std::unique_ptr<TMainForm> form;
        TRichEditPro *editor = nullptr;
    };
    // `measureUnit` goes into the form's print settings: the tests read 0 as centimetres (" cm"
    // suffix) and 1 as inches (the '' suffix).
    static Started start(int measureUnit, const QString &text = QStringLiteral("Alpha beta gamma delta"));
    // Every open document is marked unmodified first, so the form is closed with no unsaved
    // changes in play.
    static void done(TMainForm &form)
    {
        for (TDockableForm *d : form.documents()->DocumentList())
            d->setModified(false);
        form.close();
    }
    // Format › Paragraph... clicked; `inDialog` runs while it is open.
    static bool paragraphDialog(TMainForm &form, const std::function<void(TParaFormatDlg *)> &inDialog);
    // Format › Tabs... clicked; `inDialog` runs while it is open.
    static bool tabsDialog(TMainForm &form, const std::function<void(TfrmTabs *)> &inDialog)
    {
        // Stays false unless a modal TfrmTabs titled "Tabs" reaches the callback, so the helper
        // fails when the menu item opens nothing or opens the wrong dialog.
        bool seen = false;
        ModalScript script({[&](QWidget *modal) {
            auto *dialog = qobject_cast<TfrmTabs *>(modal);
            // Any other modal widget handed to the callback is ignored.
            if (!dialog)
                return;
            seen = dialog->windowTitle() == QLatin1String("Tabs");
            // The dialog must be the active window before it gets keys; offscreen no window
            // manager activates it.
            dialog->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(dialog));
            inDialog(dialog);
        }});
        // The click goes through the menu bar to the FormatTabs action, which runs the dialog
        // modally while the callback works in it.
        clickMenuItem(form.menuBar(), form.actions()->menu(QStringLiteral("FormatMenu")),
                      form.actions()->action(QStringLiteral("FormatTabs")));
        // Both must hold: the script completed and the right dialog was seen.
        return script.finish() && seen;
    }

    // Format › Numbering Style › More Styles... clicked; `inDialog` runs while it is open.
    static bool numberingDialog(TMainForm &form, const std::function<void(TfrmNumbering *)> &inDialog)
    {
        // Same pattern as tabsDialog, but this dialog sits one submenu deeper, so the menus are
        // walked by hand.
        bool seen = false;
        ModalScript script({[&](QWidget *modal) {
            auto *dialog = qobject_cast<TfrmNumbering *>(modal);
            if (!dialog)
                return;
            seen = dialog->windowTitle() == QLatin1String("Numbering Style");
            dialog->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(dialog));
            inDialog(dialog);
        }});
        QMenu *format = form.actions()->menu(QStringLiteral("FormatMenu"));
        // Clicks the centre of the Format title in the menu bar, then waits up to two seconds for
        // the menu to show.
        QTest::mouseClick(form.menuBar(), Qt::LeftButton, {}, form.menuBar()->actionGeometry(format->menuAction()).center());
        if (!QTest::qWaitFor([format] { return format->isVisible(); }, 2000))
            return false;
        // The submenu is found by its visible text, mnemonic ampersand included; if it is missing
        // the helper returns false before the dialog is ever expected.
        QMenu *sub = clickMenuEntry(format, QStringLiteral("&Numbering Style"));
        if (!sub)
            return false;
        clickMenuEntry(sub, QStringLiteral("More Styles..."));
        return script.finish() && seen;
    }

    // Holds the user folders and every file the tests save, and is removed with the test object.
    QTemporaryDir m_dir;
};

namespace {

// Ctrl+A selects what the spin box already shows, so the typed text replaces it instead of being
// added to it.
void typeInto(QAbstractSpinBox *box, const QString &text)
{
    box->setFocus();
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(box, text);
}

// Home goes to the first entry, then `index` Down keys step to the wanted place; the result is a
// list position, not an enum value.
void chooseIn(QComboBox *box, int index)
{
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Home);
    for (int i = 0; i < index; ++i)
        QTest::keyClick(box, Qt::Key_Down);
}

// A radio button clicked on its round box, where a click always lands.
void clickRadio(QAbstractButton *button)
{
    // Eight pixels in from the left and halfway down lands on the indicator whatever the label's
    // width.
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, button->height() / 2));
}

// A key pressed where the dialog has its focus.
void pressIn(QWidget *dialog, Qt::Key key)
{
    // Falls back to the dialog itself when no child has focus, so Return and Escape still reach
    // the dialog.
    QTest::keyClick(dialog->focusWidget() ? dialog->focusWidget() : dialog, key);
}

bool near(double a, double b)
{
    // Absolute tolerance of one millionth. The NaN from inches() fails this comparison, so a
    // missing attribute fails the check.
    return qAbs(a - b) < 1e-6;
}

// The eight values the dialog sets, for comparing whole paragraphs.
QString layoutOf(const TParaAttributes &p)
{
    // Alignment and rule appear as partNumber values and lengths in points with three decimals, so
    // two paragraphs compare equal only when all eight match to that precision.
    return QStringLiteral("align %1 S %2 O %3 R %4 before %5 after %6 rule %7 at %8")
        .arg(partNumber(p.alignment))
        .arg(p.firstIndent, 0, 'f', 3)
        .arg(p.leftIndent, 0, 'f', 3)
        .arg(p.rightIndent, 0, 'f', 3)
        .arg(p.spaceBefore, 0, 'f', 3)
        .arg(p.spaceAfter, 0, 'f', 3)
        .arg(partNumber(p.lineSpacingRule))
        .arg(p.lineSpacing, 0, 'f', 3);
}

// The attributes of a LibreOffice flat document's automatic style, by name.
QString officeStyle(const QByteArray &fodt, const QString &name)
{
    // The flat document is searched as text; no XML parser is used.
    const QString text = QString::fromUtf8(fodt);
    // The lazy `(.*?)` stops at the first closing tag after the named style opens.
    // DotMatchesEverything lets the capture cross line breaks. An unknown name yields an empty
    // string.
    const QRegularExpression style(QStringLiteral("<style:style style:name=\"%1\"[^>]*>(.*?)</style:style>").arg(name),
                                   QRegularExpression::DotMatchesEverythingOption);
    return style.match(text).captured(1);
}

// The style of the first paragraph whose text starts with `text`.
QString officeParagraphStyle(const QByteArray &fodt, const QString &text)
{
    // Allows one optional span between the paragraph tag and its text, since LibreOffice may wrap
    // the start of the text in one. The text is escaped so characters in it match literally.
    const QRegularExpression p(QStringLiteral("<text:p text:style-name=\"([^\"]+)\">(?:<text:span[^>]*>)?%1")
                                   .arg(QRegularExpression::escape(text)));
    return p.match(QString::fromUtf8(fodt)).captured(1);
}

// An attribute's length in inches ("0.5in", "1.27cm").
double inches(const QString &props, const QString &attribute)
{
    // Accepts a signed decimal followed by "in" or "cm", enclosed in quotes, right after the
    // attribute name.
    const QRegularExpression re(QRegularExpression::escape(attribute) + QStringLiteral("=\"(-?[0-9.]+)(in|cm)\""));
    const QRegularExpressionMatch m = re.match(props);
    if (!m.hasMatch())
        return qQNaN();
    // Centimetres are divided by 2.54: "1.27cm" gives 0.5.
    return m.captured(2) == QLatin1String("cm") ? m.captured(1).toDouble() / 2.54 : m.captured(1).toDouble();
}

// The automatic style of the first span whose text starts with `text`.
QString officeSpanStyle(const QByteArray &fodt, const QString &text)
{
    // Only a span whose text starts right after its opening tag matches; the first such span wins.
    const QRegularExpression span(QStringLiteral("<text:span text:style-name=\"([^\"]+)\">%1").arg(QRegularExpression::escape(text)));
    return span.match(QString::fromUtf8(fodt)).captured(1);
}

} // namespace

void TestFormatDialogs::initTestCase()
{
    // Settings and files the program writes go under m_dir, not the real user's folders.
    useTemporaryUserFolders(m_dir);
}

TestFormatDialogs::Started TestFormatDialogs::start(int measureUnit, const QString &text)
{
    // The default-constructed result carries a null form, which callers treat as failure.
    Started s;
    s.form = std::make_unique<TMainForm>();
    s.form->printSettings().MeasureUnit = measureUnit;
    s.form->show();
    if (!QTest::qWaitForWindowExposed(s.form.get()))
        return {};
    // Types the given text, presses Return and types "Second paragraph", so the document always
    // has exactly two paragraphs and the second one serves as an untouched control.
    s.editor = s.form->documents()->ActiveDocument()->Editor;
    s.editor->setFocus();
    typeText(s.editor, text);
    QTest::keyClick(s.editor, Qt::Key_Return);
    typeText(s.editor, QStringLiteral("Second paragraph"));
    // Ctrl+Home leaves the caret at the very start, so dialogs act on the first paragraph only.
    QTest::keyClick(s.editor, Qt::Key_Home, Qt::ControlModifier);
    return s;
}

bool TestFormatDialogs::paragraphDialog(TMainForm &form, const std::function<void(TParaFormatDlg *)> &inDialog)
{
    // `seen` turns true only for a TParaFormatDlg titled "Paragraph"; the result is finish() and
    // `seen` together.
    bool seen = false;
    ModalScript script({[&](QWidget *modal) {
        auto *dialog = qobject_cast<TParaFormatDlg *>(modal);
        if (!dialog)
            return;
        seen = dialog->windowTitle() == QLatin1String("Paragraph");
        // A window manager makes the dialog the active window; offscreen, the user's click does.
        dialog->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(dialog));
        inDialog(dialog);
    }});
    // Opened through Format › Paragraph... (the EditParagraph action), as a user clicks it.
    clickMenuItem(form.menuBar(), form.actions()->menu(QStringLiteral("FormatMenu")),
                  form.actions()->action(QStringLiteral("EditParagraph")));
    return script.finish() && seen;
}

void TestFormatDialogs::paragraphAppliesTypedValues_data()
{
    // Units follow start(): 0 is centimetres, 1 is inches.
    QTest::addColumn<int>("unit");
    QTest::addColumn<int>("alignment"); // place in the list
    QTest::addColumn<QString>("left");
    QTest::addColumn<QString>("right");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    // Place in the line-spacing list; the layout string reports the rule's partNumber.
    QTest::addColumn<int>("rule");
    QTest::addColumn<QString>("at");
    // The layoutOf() string expected after the typed values.
    QTest::addColumn<QString>("expected");
    // Inches: Left 0.5 = 36 pt and First −0.25 = −18 pt give S = 36 − 18 = 18 and O = 36 − 18 =
    // 18; Right 0.25 = 18 pt. List place 3 for alignment shows as part 3.
    QTest::newRow("inches, hanging, exactly")
        << 1 << 3 << "0.5" << "0.25" << "-0.25" << "6" << "12" << 4 << "14"
        << "align 3 S 18.000 O 18.000 R 18.000 before 6.000 after 12.000 rule 4 at 14.000";
    // 2 cm + 0.5 cm = 70.87 pt → S 71; 56.69 − 71 → O −14; 1 cm → 28.
    QTest::newRow("centimetres, centred, multiple")
        << 0 << 1 << "2" << "1" << "0.5" << "0" << "3" << 5 << "3"
        << "align 2 S 71.000 O -14.000 R 28.000 before 0.000 after 3.000 rule 5 at 3.000";
    // Left 1 inch with First 0 puts all 72 pt in S and nothing in O. List place 2 for alignment
    // shows as part 1.
    QTest::newRow("inches, right, at least")
        << 1 << 2 << "1" << "0" << "0" << "0" << "0" << 3 << "20"
        << "align 1 S 72.000 O 0.000 R 0.000 before 0.000 after 0.000 rule 3 at 20.000";
    // Rule 1 disables the At field, so `at` stays empty and the layout shows 0.
    QTest::newRow("one and a half lines")
        << 1 << 0 << "0" << "0" << "0" << "10" << "0" << 1 << ""
        << "align 0 S 0.000 O 0.000 R 0.000 before 10.000 after 0.000 rule 1 at 0.000";
}

void TestFormatDialogs::paragraphAppliesTypedValues()
{
    QFETCH(int, unit);
    QFETCH(int, alignment);
    QFETCH(QString, left);
    QFETCH(QString, right);
    QFETCH(QString, first);
    QFETCH(QString, before);
    QFETCH(QString, after);
    QFETCH(int, rule);
    QFETCH(QString, at);
    QFETCH(QString, expected);
    auto s = start(unit);
    QVERIFY(s.form);
    // The untouched state, used to check the second paragraph and the undo below.
    const TParaAttributes opened = s.editor->paraAttributes();
    QString live, preview, atEnabled;
    QVERIFY(paragraphDialog(*s.form, [&](TParaFormatDlg *d) {
        chooseIn(d->cmbAlignment(), alignment);
        typeInto(d->LeftIndent(), left);
        typeInto(d->RightIndent(), right);
        typeInto(d->FirstIndent(), first);
        typeInto(d->SpaceBefore(), before);
        typeInto(d->SpaceAfter(), after);
        chooseIn(d->cmbLineSpacing(), rule);
        // "on" only when both the At spin box and its label are enabled after the rule is chosen;
        // the row's empty `at` expects "off".
        atEnabled = d->LineSpacing()->isEnabled() && d->lblAt()->isEnabled() ? "on" : "off";
        // An empty `at` means the field is left alone, since it is disabled for that rule.
        if (!at.isEmpty())
            typeInto(d->LineSpacing(), at);
        // The document shows it while the dialog is open, and so does the preview.
        live = layoutOf(s.editor->paraAttributes());
        // The preview's paragraph must match the editor's values, read at the same moment.
        preview = layoutOf(d->preview()->paragraph());
        // Return where focus stands accepts the dialog.
        pressIn(d, Qt::Key_Return);
    }));
    QCOMPARE(live, expected);
    QCOMPARE(preview, expected);
    QCOMPARE(atEnabled, at.isEmpty() ? QStringLiteral("off") : QStringLiteral("on"));
    QCOMPARE(layoutOf(s.editor->paraAttributes()), expected);
    // The second paragraph was not selected and stays as it was.
    QTextCursor second(s.editor->document()->findBlockByNumber(1));
    s.editor->setTextCursor(second);
    QCOMPARE(layoutOf(s.editor->paraAttributes()), layoutOf(opened));
    // All of it is one undo step; the typing before it stays.
    s.editor->setTextCursor(QTextCursor(s.editor->document()));
    QVERIFY(pressKey(s.form.get(), Qt::Key_Z, Qt::ControlModifier));
    QCOMPARE(layoutOf(s.editor->paraAttributes()), layoutOf(opened));
    // The undo removes only the paragraph change, so the typed text must still be whole.
    QCOMPARE(s.editor->document()->toPlainText(), QStringLiteral("Alpha beta gamma delta\nSecond paragraph"));
    done(*s.form);
}

void TestFormatDialogs::paragraphShowsAndCancels()
{
    auto s = start(1);
    QVERIFY(s.form);
    // S 36 and O −18 make the field Left = 36 − 18 = 18 pt = 0.25'' and First = S − Left = 18 pt =
    // 0.25''.
    TParaAttributes p = s.editor->paraAttributes();
    p.firstIndent = 36;
    p.leftIndent = -18;
    p.spaceAfter = 4;
    s.editor->setParaAttributes(p);
    const QString original = layoutOf(s.editor->paraAttributes());
    QString shownLeft, shownFirst, hanging, afterTyping, previewAfterTyping;
    // Starts true so that a callback that never runs cannot pass the check below.
    bool atEnabled = true;
    QVERIFY(paragraphDialog(*s.form, [&](TParaFormatDlg *d) {
        shownLeft = d->LeftIndent()->text();
        shownFirst = d->FirstIndent()->text();
        atEnabled = d->LineSpacing()->isEnabled();
        // With Left still 0.25'' (18 pt), First −0.25'' gives S = 18 − 18 = 0 and O = 18 − 0 = 18,
        // the hanging indent checked below.
        typeInto(d->FirstIndent(), QStringLiteral("-0.25"));
        const TParaAttributes now = s.editor->paraAttributes();
        // Formatted with plain arg(double), so whole numbers print without decimals: "S 0 O 18".
        hanging = QStringLiteral("S %1 O %2").arg(now.firstIndent).arg(now.leftIndent);
        typeInto(d->SpaceAfter(), QStringLiteral("30"));
        chooseIn(d->cmbAlignment(), 1);
        afterTyping = layoutOf(s.editor->paraAttributes());
        previewAfterTyping = layoutOf(d->preview()->paragraph());
        // Escape cancels; every value typed so far has already reached the editor, and cancelling
        // must restore all of them.
        pressIn(d, Qt::Key_Escape);
    }));
    QCOMPARE(shownLeft, QStringLiteral("0.25''"));
    QCOMPARE(shownFirst, QStringLiteral("0.25''"));
    QVERIFY(!atEnabled);
    // List place 1 shows as alignment part 2, as in the data rows.
    QCOMPARE(hanging, QStringLiteral("S 0 O 18"));
    QCOMPARE(afterTyping, QStringLiteral("align 2 S 0.000 O 18.000 R 0.000 before 0.000 after 30.000 rule 0 at 0.000"));
    QCOMPARE(previewAfterTyping, afterTyping);
    // Cancel puts every value back.
    QCOMPARE(layoutOf(s.editor->paraAttributes()), original);

    // Closed untouched: nothing changes and nothing joins the undo history.
    const int steps = s.editor->document()->availableUndoSteps();
    // Return on the alignment box closes the dialog with no field changed.
    QVERIFY(paragraphDialog(*s.form, [](TParaFormatDlg *d) { QTest::keyClick(d->cmbAlignment(), Qt::Key_Return); }));
    QCOMPARE(s.editor->document()->availableUndoSteps(), steps);
    QCOMPARE(layoutOf(s.editor->paraAttributes()), original);
    done(*s.form);
}

void TestFormatDialogs::paragraphFromRulerAndSpacingMenu()
{
    // Centimetres, so the dialog's suffix and the typed "1" are read as cm.
    auto s = start(0);
    QVERIFY(s.form);
    TDockableForm *doc = s.form->documents()->ActiveDocument();
    TanlRuler *ruler = doc->Ruler;
    TRulerState &r = ruler->state();
    // Counts the paragraph dialogs that reached the callback; each must be opened once by the
    // ruler and once by the drop-down.
    int opened = 0;
    QString unitShown;
    // Shared by both openings: records the unit suffix, types Left 1 and accepts.
    auto closeIt = [&](QWidget *modal) {
        auto *d = qobject_cast<TParaFormatDlg *>(modal);
        if (!d)
            return;
        ++opened;
        d->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(d));
        unitShown = d->LeftIndent()->suffix();
        typeInto(d->LeftIndent(), QStringLiteral("1"));
        pressIn(d, Qt::Key_Return);
    };
    {
        ModalScript script({closeIt});
        // The centre of the left-indent handle, computed from the ruler's own state so the
        // double-click lands on it at any size.
        const QPoint handle(int(r.handleLeft(TRulerState::LeftIndent)) + r.handleWidth() / 2,
                            r.handleTop(TRulerState::LeftIndent) + r.indentHandleHeight() / 2);
        QTest::mouseDClick(ruler, Qt::LeftButton, {}, handle);
        QVERIFY(script.finish());
    }
    QCOMPARE(opened, 1);
    QCOMPARE(unitShown, QStringLiteral(" cm"));
    // One centimetre is 28.35 pt and comes back as 28. The Left field sets S (firstIndent), as the
    // data rows show.
    QCOMPARE(s.editor->paraAttributes().firstIndent, 28.0);
    // The ruler follows: its left indent handle stands one centimetre in.
    QVERIFY(qAbs(r.indentLeft() - (r.leftTextEdge() + 28 * doc->pixelsPerPoint())) < 1.0);

    // The line-spacing button's drop-down ends in "More...".
    QMenu *spacing = s.form->formatBar()->dropDownFor(QStringLiteral("EditLineSpacing"));
    QVERIFY(spacing);
    {
        ModalScript script({closeIt});
        // Shown at a fixed spot inside the form; the test only needs it visible before clicking
        // the entry.
        spacing->popup(s.form->mapToGlobal(QPoint(100, 100)));
        QVERIFY(QTest::qWaitForWindowExposed(spacing));
        clickMenuEntry(spacing, QStringLiteral("More..."));
        QVERIFY(script.finish());
    }
    QCOMPARE(opened, 2);
    done(*s.form);
}

void TestFormatDialogs::paragraphSurvivesSaveAndOffice()
{
    // Inches; the paragraph text is later used to find the paragraph in LibreOffice's XML.
    auto s = start(1, QStringLiteral("Kept paragraph"));
    QVERIFY(s.form);
    QVERIFY(paragraphDialog(*s.form, [&](TParaFormatDlg *d) {
        chooseIn(d->cmbAlignment(), 1);
        typeInto(d->LeftIndent(), QStringLiteral("0.5"));
        typeInto(d->RightIndent(), QStringLiteral("0.25"));
        typeInto(d->FirstIndent(), QStringLiteral("-0.25"));
        typeInto(d->SpaceBefore(), QStringLiteral("6"));
        typeInto(d->SpaceAfter(), QStringLiteral("12"));
        chooseIn(d->cmbLineSpacing(), 4);
        typeInto(d->LineSpacing(), QStringLiteral("14"));
        pressIn(d, Qt::Key_Return);
    }));
    const QString set = layoutOf(s.editor->paraAttributes());
    // Same values as the first data row, except that alignment list place 1 reports as part 2.
    QCOMPARE(set, QStringLiteral("align 2 S 18.000 O 18.000 R 18.000 before 6.000 after 12.000 rule 4 at 14.000"));
    TDockableForm *doc = s.form->documents()->ActiveDocument();
    const QString rtf = m_dir.filePath(QStringLiteral("para.rtf"));
    const QString etf = m_dir.filePath(QStringLiteral("para.etf"));
    QVERIFY(s.form->files()->SaveDocument(doc, rtf, DocumentFormat::RTF));
    QVERIFY(s.form->files()->SaveDocument(doc, etf, DocumentFormat::ETF));
    done(*s.form);

    // Each format is reopened in its own fresh form, so nothing carries over from the form that
    // saved it.
    for (const auto &[path, format] : {std::pair{rtf, DocumentFormat::RTF}, std::pair{etf, DocumentFormat::ETF}}) {
        TMainForm again;
        again.show();
        QVERIFY(QTest::qWaitForWindowExposed(&again));
        QVERIFY(again.files()->OpenDocument(path, format));
        TRichEditPro *e = again.documents()->ActiveDocument()->Editor;
        // The caret goes to the start so the first, formatted paragraph is the one read.
        e->setTextCursor(QTextCursor(e->document()));
        QCOMPARE(layoutOf(e->paraAttributes()), set);
        done(again);
    }

    QTemporaryDir office;
    // Converted before the check for soffice; with no soffice the test is skipped, so an empty
    // result only fails when LibreOffice is present.
    const QByteArray fodt = testoffice::convertedBy(rtf, QStringLiteral("fodt"), office.path());
    if (QStandardPaths::findExecutable(QStringLiteral("soffice")).isEmpty())
        QSKIP("LibreOffice (soffice) is not installed; scripts/dev.sh test installs it");
    QVERIFY2(!fodt.isEmpty(), "LibreOffice wrote nothing");
    // Finds the paragraph's automatic style name by its text, then that style's attributes.
    const QString props = officeStyle(fodt, officeParagraphStyle(fodt, QStringLiteral("Kept paragraph")));
    // On failure the message shows the end of the flat document, where the body is.
    QVERIFY2(props.contains(QLatin1String("fo:text-align=\"center\"")), fodt.right(3000).constData());
    QVERIFY2(near(inches(props, QStringLiteral("fo:margin-left")), 0.5), qPrintable(props));
    QVERIFY2(near(inches(props, QStringLiteral("fo:text-indent")), -0.25), qPrintable(props));
    QVERIFY2(near(inches(props, QStringLiteral("fo:margin-right")), 0.25), qPrintable(props));
    // Inches times 72 gives points; spacing and line height must match within a tenth of a point.
    QVERIFY2(qAbs(inches(props, QStringLiteral("fo:margin-top")) * 72 - 6) < 0.1, qPrintable(props));
    QVERIFY2(qAbs(inches(props, QStringLiteral("fo:margin-bottom")) * 72 - 12) < 0.1, qPrintable(props));
    QVERIFY2(qAbs(inches(props, QStringLiteral("fo:line-height")) * 72 - 14) < 0.1, qPrintable(props));
}

void TestFormatDialogs::tabsDialogSetsSortedStops()
{
    auto s = start(1);
    QVERIFY(s.form);
    TParaAttributes p = s.editor->paraAttributes();
    // One right-aligned dotted stop at 90 pt, which the list shows as 90 / 72 = 1.25.
    p.tabs = {TTabStop{90, TTabAlignment::tbaRight, TTabLeader::tblDotted}};
    s.editor->setParaAttributes(p);
    QStringList listed, shownAfterClick;
    QString defaultShown;
    // The document's own default interval, in inches as the field shows it.
    const QString openedDefault = QString::asprintf("%.2f''", s.editor->defaultTabWidth() / 72);
    // Both start at the value that would fail, so the checks fail if the callback never runs.
    bool setEnabledEmpty = true, setEnabledTyped = false;
    QVERIFY(tabsDialog(*s.form, [&](TfrmTabs *d) {
        for (int i = 0; i < d->TabList()->count(); ++i)
            listed << d->TabList()->item(i)->text();
        defaultShown = d->spnDefaultTabStops()->text();
        // The stop of the paragraph, clicked: its text and kind come back.
        QTest::mouseClick(d->TabList()->viewport(), Qt::LeftButton, {},
                          d->TabList()->visualItemRect(d->TabList()->item(0)).center());
        shownAfterClick << d->edTabPosition()->text()
                        << (d->alignmentButton(TTabAlignment::tbaRight)->isChecked() ? "right" : "not right")
                        << (d->leaderButton(TTabLeader::tblDotted)->isChecked() ? "dotted" : "not dotted");
        // It goes; three typed ones come, the second one centred with dashes.
        QTest::mouseClick(d->btnClear(), Qt::LeftButton);
        // With the position field empty, Set must be disabled.
        setEnabledEmpty = d->btnSet()->isEnabled();
        // After each entry is set, Ctrl+A and Delete empty the field for the next one. Only 0.50
        // is centred with dashes; the others are set left with no leader.
        for (const char *typed : {"1.00", "0.50", "2.00", "abc"}) {
            QTest::keyClicks(d->edTabPosition(), QLatin1String(typed));
            // Read after every entry; only the last one, after "abc", is checked, and Set must
            // then be enabled.
            setEnabledTyped = d->btnSet()->isEnabled();
            if (QLatin1String(typed) == QLatin1String("0.50")) {
                clickRadio(d->alignmentButton(TTabAlignment::tbaCenter));
                clickRadio(d->leaderButton(TTabLeader::tblDashed));
            } else {
                clickRadio(d->alignmentButton(TTabAlignment::tbaLeft));
                clickRadio(d->leaderButton(TTabLeader::tblNone));
            }
            QTest::mouseClick(d->btnSet(), Qt::LeftButton);
            QTest::keyClick(d->edTabPosition(), Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(d->edTabPosition(), Qt::Key_Delete);
        }
        typeInto(d->spnDefaultTabStops(), QStringLiteral("0.75"));
        // Separates the list as opened from the list after the edits.
        listed << QStringLiteral("|");
        for (int i = 0; i < d->TabList()->count(); ++i)
            listed << d->TabList()->item(i)->text();
        QTest::mouseClick(d->findChild<QPushButton *>(QStringLiteral("btnOK")), Qt::LeftButton);
    }));
    // The list is shown sorted, and "abc" appears in it even though it sets no stop.
    QCOMPARE(listed, QStringList({"1.25", "|", "0.50", "1.00", "2.00", "abc"}));
    QCOMPARE(defaultShown, openedDefault);
    QCOMPARE(shownAfterClick, QStringList({"1.25", "right", "dotted"}));
    QVERIFY(!setEnabledEmpty);
    QVERIFY(setEnabledTyped);
    const QList<TTabStop> tabs = s.editor->paraAttributes().tabs;
    QCOMPARE(tabs.size(), 3); // "abc" sets no stop
    // 0.50, 1.00 and 2.00 inches become 36, 72 and 144 pt, sorted by position.
    QCOMPARE(tabs[0], (TTabStop{36, TTabAlignment::tbaCenter, TTabLeader::tblDashed}));
    QCOMPARE(tabs[1], (TTabStop{72, TTabAlignment::tbaLeft, TTabLeader::tblNone}));
    QCOMPARE(tabs[2], (TTabStop{144, TTabAlignment::tbaLeft, TTabLeader::tblNone}));
    // The default interval typed as 0.75'' is 0.75 × 72 = 54 pt.
    QCOMPARE(s.editor->defaultTabWidth(), 54.0);
    // The ruler shows the three stops.
    QCOMPARE(s.form->documents()->ActiveDocument()->Ruler->state().TabsCount(), 3);
    // One undo step takes the stops back to the one the paragraph had.
    s.editor->setFocus();
    QVERIFY(pressKey(s.form.get(), Qt::Key_Z, Qt::ControlModifier));
    QCOMPARE(s.editor->paraAttributes().tabs, p.tabs);
    done(*s.form);
}

void TestFormatDialogs::numberingSubmenu()
{
    auto s = start(1);
    QVERIFY(s.form);
    QMenu *format = s.form->actions()->menu(QStringLiteral("FormatMenu"));
    QMenu *numbering = s.form->actions()->menu(QStringLiteral("FormatNumberingMenu"));
    // Format › Numbering Style › <entry>, as the user clicks it; the entry marked when it opened.
    auto choose = [&](const QString &entry) {
        QString marked;
        QTest::mouseClick(s.form->menuBar(), Qt::LeftButton, {}, s.form->menuBar()->actionGeometry(format->menuAction()).center());
        if (!QTest::qWaitFor([format] { return format->isVisible(); }, 2000))
            return QStringLiteral("<no menu>");
        QMenu *sub = clickMenuEntry(format, QStringLiteral("&Numbering Style"));
        if (!sub)
            return QStringLiteral("<no submenu>");
        for (QAction *a : sub->actions())
            if (a->isChecked())
                marked += a->text();
        clickMenuEntry(sub, entry);
        return marked;
    };
    QCOMPARE(choose(QStringLiteral("&Bullets")), QStringLiteral("&None"));
    TParaAttributes p = s.editor->paraAttributes();
    QCOMPARE(p.numbering, TNumberingStyle::Bullet);
    // Choosing bullets on a paragraph whose left indent was 0 sets it to 10.
    QCOMPARE(p.leftIndent, 10.0); // the offset was 0
    QCOMPARE(choose(QStringLiteral("&Roman Numerals")), QStringLiteral("&Bullets"));
    QCOMPARE(s.editor->paraAttributes().numbering, TNumberingStyle::LowerRoman);
    // Upper-case letters are marked as Letters.
    p = s.editor->paraAttributes();
    p.numbering = TNumberingStyle::UpperLetters;
    s.editor->setParaAttributes(p);
    QCOMPARE(choose(QStringLiteral("&None")), QStringLiteral("&Letters"));
    p = s.editor->paraAttributes();
    QCOMPARE(p.numbering, TNumberingStyle::None);
    // Choosing None sets the left indent back to 0.
    QCOMPARE(p.leftIndent, 0.0);
    Q_UNUSED(numbering);
    done(*s.form);
}

void TestFormatDialogs::numberingDialogAndRoundTrip()
{
    auto s = start(1, QStringLiteral("Listed paragraph"));
    QVERIFY(s.form);
    QString previewText, tabShown;
    // Both start at the value that would fail, so a callback that never ran cannot pass.
    bool formatEnabledForBullets = true, tabEnabledForBullets = false;
    QVERIFY(numberingDialog(*s.form, [&](TfrmNumbering *d) {
        tabShown = d->spnTab()->text();
        // List place 1 is checked to be the bullet style: format and start are disabled while the
        // tab stays enabled.
        chooseIn(d->cmbStyle(), 1);
        formatEnabledForBullets = d->cmbFormat()->isEnabled() || d->edStart()->isEnabled();
        // The tab field must remain editable for bullets.
        tabEnabledForBullets = d->spnTab()->isEnabled();
        chooseIn(d->cmbStyle(), 6); // I, II, III
        chooseIn(d->cmbFormat(), 1); // (x)
        typeInto(d->edStart(), QStringLiteral("3"));
        // Half an inch, which the attributes report as 36 pt.
        typeInto(d->spnTab(), QStringLiteral("0.5"));
        previewText = d->preview()->toPlainText();
        pressIn(d, Qt::Key_Return);
    }));
    QCOMPARE(tabShown, QStringLiteral("0.25''"));
    QVERIFY(!formatEnabledForBullets);
    QVERIFY(tabEnabledForBullets);
    // Starts with an empty line, then five entries from the start value 3, each in the chosen
    // "(x)" format followed by a tab.
    QCOMPARE(previewText, QStringLiteral("\n(III)\tFirst\n(IV)\tSecond\n(V)\tThird\n(VI)\tFourth\n(VII)\tFifth"));
    // Numbering style and format as partNumber, start, tab in points, and left indent.
    auto check = [](const TParaAttributes &p) {
        return QStringLiteral("%1 %2 %3 %4 O %5")
            .arg(partNumber(p.numbering))
            .arg(partNumber(p.numberingFormat))
            .arg(p.numberingStart)
            .arg(p.numberingTab)
            .arg(p.leftIndent);
    };
    // Style 6, format 1, start 3, tab 36 pt, left indent 10.
    const QString expected = QStringLiteral("6 1 3 36 O 10");
    QCOMPARE(check(s.editor->paraAttributes()), expected);
    // The label the editor draws before the paragraph; the next one keeps none.
    QCOMPARE(plaintext::listLabel(s.editor->document()->firstBlock()), QStringLiteral("(III)"));
    // Only the first paragraph was numbered, so the second draws no label.
    QCOMPARE(plaintext::listLabel(s.editor->document()->firstBlock().next()), QString());
    TDockableForm *doc = s.form->documents()->ActiveDocument();
    const QString rtf = m_dir.filePath(QStringLiteral("numbered.rtf"));
    const QString etf = m_dir.filePath(QStringLiteral("numbered.etf"));
    QVERIFY(s.form->files()->SaveDocument(doc, rtf, DocumentFormat::RTF));
    QVERIFY(s.form->files()->SaveDocument(doc, etf, DocumentFormat::ETF));
    const QByteArray bytes = fileBytes(rtf);
    // Searches the raw RTF bytes for the list-level number type, start value, level text and a
    // first-line indent of −720 twips, which is −0.5 inch.
    for (const char *word : {"\\levelnfc1\\", "\\levelstartat3", "{\\leveltext\\'03(\\'00);}", "\\fi-720\\"})
        QVERIFY2(bytes.contains(word), word);

    // The whole dialog's change is one undo step.
    s.editor->setFocus();
    QVERIFY(pressKey(s.form.get(), Qt::Key_Z, Qt::ControlModifier));
    // Undo restores no numbering and the left indent of 0 together.
    QCOMPARE(s.editor->paraAttributes().numbering, TNumberingStyle::None);
    QCOMPARE(s.editor->paraAttributes().leftIndent, 0.0);
    done(*s.form);

    // Each saved format is reopened in a fresh form and must give the same attributes and label.
    for (const auto &[path, fmt] : {std::pair{rtf, DocumentFormat::RTF}, std::pair{etf, DocumentFormat::ETF}}) {
        TMainForm again;
        again.show();
        QVERIFY(QTest::qWaitForWindowExposed(&again));
        QVERIFY(again.files()->OpenDocument(path, fmt));
        TRichEditPro *e = again.documents()->ActiveDocument()->Editor;
        e->setTextCursor(QTextCursor(e->document()));
        QCOMPARE(check(e->paraAttributes()), expected);
        QCOMPARE(plaintext::listLabel(e->document()->firstBlock()), QStringLiteral("(III)"));
        done(again);
    }
    QTemporaryDir office;
    const QByteArray fodt = testoffice::convertedBy(rtf, QStringLiteral("fodt"), office.path());
    // Checked after the conversion, as in paragraphSurvivesSaveAndOffice.
    if (QStandardPaths::findExecutable(QStringLiteral("soffice")).isEmpty())
        QSKIP("LibreOffice (soffice) is not installed; scripts/dev.sh test installs it");
    const QString text = QString::fromUtf8(fodt);
    // LibreOffice numbers the paragraph (III): upper-case roman numerals from 3 in parentheses.
    QVERIFY2(text.contains(QLatin1String("style:num-format=\"I\"")), qPrintable(text.right(4000)));
    QVERIFY2(text.contains(QLatin1String("text:start-value=\"3\"")), qPrintable(text.right(4000)));
    QVERIFY2(text.contains(QLatin1String("style:num-prefix=\"(\" style:num-suffix=\")\"")), qPrintable(text.right(4000)));
}

void TestFormatDialogs::numberingDialogCancelChangesNothing()
{
    // Centimetres, so the tab field displays in cm.
    auto s = start(0);
    QVERIFY(s.form);
    // Arabic numbers from the submenu, then the dialog opened on them and cancelled.
    TParaAttributes p = s.editor->paraAttributes();
    p.numbering = TNumberingStyle::Arabic;
    s.editor->setParaAttributes(p);
    const TParaAttributes before = s.editor->paraAttributes();
    int styleShown = -1;
    QString tabShown;
    QVERIFY(numberingDialog(*s.form, [&](TfrmNumbering *d) {
        // The current list place of the numbering style; Arabic is expected at place 2.
        styleShown = d->cmbStyle()->currentIndex();
        tabShown = d->spnTab()->text();
        chooseIn(d->cmbStyle(), 4);
        typeInto(d->edStart(), QStringLiteral("7"));
        // Escape cancels after the style and start have both been changed.
        pressIn(d, Qt::Key_Escape);
    }));
    QCOMPARE(styleShown, 2);
    QCOMPARE(tabShown, QStringLiteral("0.64 cm")); // 0.635: the half goes to the even neighbour
    const TParaAttributes after = s.editor->paraAttributes();
    QCOMPARE(after.numbering, before.numbering);
    QCOMPARE(after.numberingStart, before.numberingStart);
    // The editor still draws the first Arabic label.
    QCOMPARE(plaintext::listLabel(s.editor->document()->firstBlock()), QStringLiteral("1."));
    done(*s.form);
}

void TestFormatDialogs::tabsOverSeveralParagraphsKeepTheirIndents()
{
    auto s = start(1);
    QVERIFY(s.form);
    // Two paragraphs with indents of their own and a stop each.
    TParaAttributes first = s.editor->paraAttributes();
    first.firstIndent = 36;
    first.leftIndent = 0;
    // A left stop at 108 pt (1.5 inches) on the first paragraph only.
    first.tabs = {TTabStop{108, TTabAlignment::tbaLeft, TTabLeader::tblNone}};
    s.editor->setParaAttributes(first);
    // Ctrl+End puts the caret in the second paragraph so its attributes can be set.
    QTest::keyClick(s.editor, Qt::Key_End, Qt::ControlModifier);
    TParaAttributes second = s.editor->paraAttributes();
    second.firstIndent = 0;
    second.leftIndent = 18;
    second.alignment = TParaAlignment::Right;
    s.editor->setParaAttributes(second);
    // Both selected, as the user drags over them, and one stop set for all.
    QTest::keyClick(s.editor, Qt::Key_Home, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY(tabsDialog(*s.form, [&](TfrmTabs *d) {
        // Clear All removes every stop, then one stop at 1.00 inch is set.
        QTest::mouseClick(d->findChild<QPushButton *>(QStringLiteral("btnClearAll")), Qt::LeftButton);
        QTest::keyClicks(d->edTabPosition(), QStringLiteral("1.00"));
        QTest::mouseClick(d->btnSet(), Qt::LeftButton);
        QTest::mouseClick(d->findChild<QPushButton *>(QStringLiteral("btnOK")), Qt::LeftButton);
    }));
    // 1.00 inch is 72 pt, left-aligned, with no leader.
    const QList<TTabStop> stop{TTabStop{72, TTabAlignment::tbaLeft, TTabLeader::tblNone}};
    // Each paragraph as the caret in it shows it.
    auto paragraph = [&](QTextCursor::MoveOperation where) {
        QTextCursor c(s.editor->document());
        c.movePosition(where);
        s.editor->setTextCursor(c);
        return s.editor->paraAttributes();
    };
    const TParaAttributes a = paragraph(QTextCursor::Start);
    const TParaAttributes b = paragraph(QTextCursor::End);
    // Indents, alignment and spacing of each paragraph match what was set before the dialog.
    QCOMPARE(layoutOf(a), layoutOf(first));
    QCOMPARE(layoutOf(b), layoutOf(second));
    QCOMPARE(a.tabs, stop);
    QCOMPARE(b.tabs, stop);
    // One undo step gives each paragraph its own stops back.
    s.editor->setFocus();
    QVERIFY(pressKey(s.form.get(), Qt::Key_Z, Qt::ControlModifier));
    QCOMPARE(paragraph(QTextCursor::Start).tabs, first.tabs);
    // The second paragraph had no stops before, so undo leaves it with an empty list.
    QCOMPARE(paragraph(QTextCursor::End).tabs, QList<TTabStop>());
    done(*s.form);
}

namespace {

// Groups of rows below each other in which a dark line runs at least `run`
// pixels without a break: underlines, never the stems of "m". Rows closer
// than `gap` join one group; each group lists the heights of its lines.
QList<QList<int>> underlineGroups(const QImage &image, int run, int gap)
{
    // Each group is a list of line heights in rows: the rows 10, 11 and 14 with gap 8 give one
    // group [2, 1]; a later row at 40 starts a new group [1].
    QList<QList<int>> groups;
    const QImage gray = image.convertToFormat(QImage::Format_Grayscale8);
    // Far below zero, so the first qualifying row always starts a new group and groups.last() is
    // never reached while the list is empty.
    int lastRow = -1000;
    for (int y = 0; y < gray.height(); ++y) {
        int longest = 0, current = 0;
        // The image is converted to 8-bit grayscale first, so each byte in the row is one pixel.
        const uchar *row = gray.constScanLine(y);
        for (int x = 0; x < gray.width(); ++x) {
            // A pixel darker than 128 extends the current run; a lighter one ends it.
            current = row[x] < 128 ? current + 1 : 0;
            longest = qMax(longest, current);
        }
        // Rows whose longest dark run is shorter than `run` are not underline rows.
        if (longest < run)
            continue;
        // A row right after the last one makes the current line one row taller.
        if (y == lastRow + 1)
            ++groups.last().last();
        else if (y - lastRow <= gap)
            groups.last() << 1;
        else
            groups << QList<int>{1};
        // Only qualifying rows move lastRow, so gaps are measured between underline rows.
        lastRow = y;
    }
    return groups;
}

// "2 lines 3+3 px" for a group, for messages.
QString describe(const QList<QList<int>> &groups)
{
    // Heights inside a group are joined by '+', groups by " | ": {{3}, {2, 2}} gives "3 | 2+2".
    QStringList out;
    for (const QList<int> &g : groups) {
        QStringList h;
        for (int px : g)
            h << QString::number(px);
        out << h.join(u'+');
    }
    return out.join(QStringLiteral(" | "));
}

} // namespace

void TestFormatDialogs::underlineKindsDrawnAsSuch_data()
{
    // Inserted raw into the RTF after the first paragraph.
    QTest::addColumn<QString>("word");  // the RTF control word of the second line's underline
    // Dotted and wavy kinds have no unbroken run long enough, so they count zero lines.
    QTest::addColumn<int>("lines");     // solid lines under it
    QTest::addColumn<bool>("thicker");  // thicker than the single line above it
    QTest::newRow("single") << QStringLiteral("\\ul") << 1 << false;
    QTest::newRow("double") << QStringLiteral("\\uldb") << 2 << false;
    QTest::newRow("thick") << QStringLiteral("\\ulth") << 1 << true;
    QTest::newRow("dotted") << QStringLiteral("\\uld") << 0 << false;
    QTest::newRow("wave") << QStringLiteral("\\ulwave") << 0 << false;
}

void TestFormatDialogs::underlineKindsDrawnAsSuch()
{
    QFETCH(QString, word);
    QFETCH(int, lines);
    QFETCH(bool, thicker);
    // A single underline above, the kind below it, large enough to measure.
    const QString rtf = m_dir.filePath(QStringLiteral("underline-%1.rtf").arg(QTest::currentDataTag()));
    QFile f(rtf);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // \fs56 is 56 half-points, a 28 pt font; the first paragraph always has a single underline to
    // measure against, and the second has the row's kind.
    f.write("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Liberation Serif;}}\\f0\\fs56\\ul mmmmmmmm\\ul0\\par\n"
            + word.toLatin1() + " mmmmmmmm\\ul0\\par\n}");
    f.close();

    TMainForm form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QVERIFY(form.files()->OpenDocument(rtf, DocumentFormat::RTF));
    TRichEditPro *editor = form.documents()->ActiveDocument()->Editor;
    editor->setTextCursor(QTextCursor(editor->document()));
    // Lets pending layout and paint run before the viewport is grabbed.
    QApplication::processEvents();
    const QImage shown = editor->viewport()->grab().toImage();
    // Onscreen, lines need a run of 100 pixels; rows up to 8 apart belong to the same group.
    const QList<QList<int>> onScreen = underlineGroups(shown, 100, 8);
    done(form);

    // Printed: the document as a PDF through the print path, as an image.
    QProcess p;
    // Runs the program binary named by QUILLORA_BIN to convert the RTF to PDF in m_dir, allowing
    // two minutes.
    p.start(QStringLiteral(QUILLORA_BIN),
            {QStringLiteral("--convert-to"), QStringLiteral("pdf"), QStringLiteral("--outdir"), m_dir.path(), rtf});
    QVERIFY(p.waitForFinished(120000));
    QCOMPARE(p.exitCode(), 0);
    const QString pdf = QString(rtf).replace(QStringLiteral(".rtf"), QStringLiteral(".pdf"));
    // The RTF path without its extension; with -singlefile, pdftoppm writes this name plus ".png".
    const QString png = QString(rtf).replace(QStringLiteral(".rtf"), QString());
    QProcess render;
    // Renders the page at 150 dpi to one PNG.
    render.start(QStringLiteral("pdftoppm"),
                 {QStringLiteral("-r"), QStringLiteral("150"), QStringLiteral("-png"), QStringLiteral("-singlefile"), pdf, png});
    QVERIFY(render.waitForFinished(60000));
    const QImage page(png + QStringLiteral(".png"));
    QVERIFY(!page.isNull());
    // At 150 dpi the run must be 150 pixels and the grouping gap 10.
    const QList<QList<int>> printed = underlineGroups(page, 150, 10);

    for (const auto &[groups, where] : {std::pair{onScreen, "editor"}, std::pair{printed, "print"}}) {
        // The message names the view and its groups, so a failure shows what was measured.
        const QString seen = QStringLiteral("%1: %2").arg(QLatin1String(where), describe(groups));
        // The single line of the first paragraph, then the kind's lines.
        QVERIFY2(groups.size() == (lines > 0 ? 2 : 1), qPrintable(seen));
        // The first paragraph's single underline must be one line.
        QVERIFY2(groups.first().size() == 1, qPrintable(seen));
        // For dotted and wave, only the absence of a second group is checked.
        if (lines == 0)
            continue;
        QVERIFY2(groups.at(1).size() == lines, qPrintable(seen));
        // Heights in rows: thick must be at least 2 rows taller than single; the other kinds must
        // be within one row of it.
        const int single = groups.first().first();
        const int kind = groups.at(1).first();
        if (thicker)
            QVERIFY2(kind >= single + 2, qPrintable(seen));
        else
            QVERIFY2(qAbs(kind - single) <= 1, qPrintable(seen));
    }
}

void TestFormatDialogs::lineSpacingButton()
{
    auto s = start(1);
    QVERIFY(s.form);
    // Wide enough for the whole format bar.
    s.form->resize(1280, 800);
    QToolButton *button = nullptr;
    // Finds the tool button that carries the EditLineSpacing action; if several do, the last one
    // found is used.
    for (QToolButton *b : s.form->findChildren<QToolButton *>())
        if (b->defaultAction() == s.form->actions()->action(QStringLiteral("EditLineSpacing")))
            button = b;
    QVERIFY(button);
    QVERIFY(QTest::qWaitFor([button] { return button->isVisible(); }, 2000));
    // MenuButtonPopup divides the button into a face and an arrow, so clicks on each are tested
    // separately.
    QCOMPARE(button->popupMode(), QToolButton::MenuButtonPopup);
    // The button's face: pressed one and a half lines, released single.
    const QPoint face(button->width() / 4, button->height() / 2);
    QTest::mouseClick(button, Qt::LeftButton, {}, face);
    QCOMPARE(s.editor->paraAttributes().lineSpacingRule, TLineSpacingRule::OneAndHalf);
    QVERIFY(button->isChecked());
    QTest::mouseClick(button, Qt::LeftButton, {}, face);
    QCOMPARE(s.editor->paraAttributes().lineSpacingRule, TLineSpacingRule::Single);
    QVERIFY(!button->isChecked());
    // The drop-down, opened on its arrow (the menu runs its own loop meanwhile):
    // the entries marked as it opens, then `choose` clicked, or the menu closed.
    auto dropDown = [&](const QString &choose) {
        // Keeps "<no menu>" if the menu never shows.
        QString on = QStringLiteral("<no menu>");
        QMenu *menu = button->menu();
        // Shared so the slot can disconnect itself on its first call and later presses do not
        // reuse it.
        auto once = std::make_shared<QMetaObject::Connection>();
        *once = connect(menu, &QMenu::aboutToShow, menu, [&, menu, once] {
            QObject::disconnect(*once);
            // Deferred with a zero timer so it runs inside the menu's own event loop, after the
            // menu appears. The mouse click below does not return until the menu closes.
            QTimer::singleShot(0, menu, [&, menu] {
                if (!QTest::qWaitFor([menu] { return menu->isVisible(); }, 2000))
                    return;
                QStringList marked;
                for (QAction *a : menu->actions())
                    if (a->isChecked())
                        marked << a->text();
                // The texts of the checked entries, joined by commas.
                on = marked.join(u',');
                if (choose.isEmpty())
                    menu->close();
                else
                    clickMenuEntry(menu, choose);
            });
        });
        // Three pixels in from the right edge, on the arrow that opens the menu.
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(button->width() - 3, button->height() / 2));
        // Disconnects again in case the menu never showed and the slot never ran.
        QObject::disconnect(*once);
        return on;
    };
    // A paragraph at single spacing marks "1.0".
    QCOMPARE(dropDown(QString()), QStringLiteral("1.0"));
    // The marks are read before the choice, so "1.0" is still marked when "2.0" is clicked.
    QCOMPARE(dropDown(QStringLiteral("2.0")), QStringLiteral("1.0"));
    QCOMPARE(s.editor->paraAttributes().lineSpacingRule, TLineSpacingRule::Double);
    QCOMPARE(dropDown(QString()), QStringLiteral("2.0"));
    // Only one and a half lines presses the button, so double leaves it raised.
    QVERIFY(!button->isChecked());
    TParaAttributes p = s.editor->paraAttributes();
    p.lineSpacingRule = TLineSpacingRule::AtLeast;
    p.lineSpacing = 14;
    s.editor->setParaAttributes(p);
    // "At least" has no matching entry, so nothing is marked.
    QCOMPARE(dropDown(QString()), QString());
    // Moving the caret into a paragraph of one and a half lines presses the
    // button without changing any paragraph.
    p.lineSpacingRule = TLineSpacingRule::OneAndHalf;
    s.editor->setParaAttributes(p);
    // Ctrl+End then Ctrl+Home moves the caret away and back, so the button state has to follow a
    // caret move and not an edit.
    QTest::keyClick(s.editor, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(s.editor, Qt::Key_Home, Qt::ControlModifier);
    // Polled, since the button may update after the key event returns.
    QVERIFY(QTest::qWaitFor([button] { return button->isChecked(); }, 2000));
    QTest::keyClick(s.editor, Qt::Key_End, Qt::ControlModifier);
    QVERIFY(QTest::qWaitFor([button] { return !button->isChecked(); }, 2000));
    // Reading the second paragraph confirms the caret moves changed no paragraph.
    QCOMPARE(s.editor->paraAttributes().lineSpacingRule, TLineSpacingRule::Single);
    QTest::keyClick(s.editor, Qt::Key_Home, Qt::ControlModifier);
    QCOMPARE(s.editor->paraAttributes().lineSpacingRule, TLineSpacingRule::OneAndHalf);
    done(*s.form);
}

void TestFormatDialogs::symbolShortcuts_data()
{
    // The key pressed together with Ctrl and Alt.
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("inserted");
    QTest::newRow("long dash") << int(Qt::Key_Minus) << QStringLiteral("\u2014");
    QTest::newRow("copyright") << int(Qt::Key_C) << QStringLiteral("\u00A9");
    QTest::newRow("registered") << int(Qt::Key_R) << QStringLiteral("\u00AE");
    QTest::newRow("trademark") << int(Qt::Key_T) << QStringLiteral("\u2122");
    QTest::newRow("dots") << int(Qt::Key_Period) << QStringLiteral("\u2026");
}

void TestFormatDialogs::symbolShortcuts()
{
    QFETCH(int, key);
    QFETCH(QString, inserted);
    auto s = start(1, QStringLiteral("one two"));
    QVERIFY(s.form);
    // "two" selected and replaced; the caret stands after the character.
    s.editor->setSelection(4, 3);
    QTest::keyClick(s.editor, Qt::Key(key), Qt::ControlModifier | Qt::AltModifier);
    QCOMPARE(s.editor->document()->firstBlock().text(), QStringLiteral("one ") + inserted);
    // 4 + 1: one inserted character, with the caret right after it.
    QCOMPARE(s.editor->textCursor().position(), 5);
    QVERIFY(!s.editor->textCursor().hasSelection());
    // Typing goes after the symbol, proving the caret and selection state.
    typeText(s.editor, QStringLiteral("x"));
    QCOMPARE(s.editor->document()->firstBlock().text(), QStringLiteral("one ") + inserted + u'x');
    done(*s.form);
}

namespace {

// What a character format says about the kinds that travel: underline and position.
QString kindOf(const QTextCharFormat &f)
{
    // Combines the underline as partNumber with the vertical alignment as an int, so one string
    // comparison covers both.
    return QStringLiteral("underline %1 vertical %2").arg(partNumber(formatqt::underlineOf(f))).arg(int(f.verticalAlignment()));
}

} // namespace

void TestFormatDialogs::characterKindsTravel_data()
{
    QTest::addColumn<QString>("menu");     // the submenu of Format, or none
    QTest::addColumn<QString>("entry");
    // Its partNumber value; 0 means no underline.
    QTest::addColumn<int>("underline");    // TUnderlineStyle
    QTest::addColumn<int>("vertical");     // QTextCharFormat::VerticalAlignment
    QTest::addColumn<QString>("office");   // what LibreOffice's reading of our RTF holds
    // Underline rows open the "&Underline Style" submenu; sub- and superscript rows use entries
    // directly in Format.
    QTest::newRow("regular") << QStringLiteral("&Underline Style") << QStringLiteral("&Regular") << 1 << 0
                             << QStringLiteral("style:text-underline-style=\"solid\" style:text-underline-width=\"auto\"");
    QTest::newRow("bold") << QStringLiteral("&Underline Style") << QStringLiteral("&Bold") << 9 << 0
                          << QStringLiteral("style:text-underline-width=\"bold\"");
    QTest::newRow("dotted") << QStringLiteral("&Underline Style") << QStringLiteral("&Dotted") << 4 << 0
                            << QStringLiteral("style:text-underline-style=\"dotted\"");
    QTest::newRow("wave") << QStringLiteral("&Underline Style") << QStringLiteral("&Wave") << 8 << 0
                          << QStringLiteral("style:text-underline-style=\"wave\"");
    // A prefix only: "sub" or "super" is matched up to where the value goes on.
    QTest::newRow("subscript") << QString() << QStringLiteral("Su&bscript") << 0 << int(QTextCharFormat::AlignSubScript)
                               << QStringLiteral("style:text-position=\"sub");
    QTest::newRow("superscript") << QString() << QStringLiteral("&Superscript") << 0
                                 << int(QTextCharFormat::AlignSuperScript) << QStringLiteral("style:text-position=\"super");
}

void TestFormatDialogs::characterKindsTravel()
{
    QFETCH(QString, menu);
    QFETCH(QString, entry);
    QFETCH(int, underline);
    QFETCH(int, vertical);
    QFETCH(QString, office);
    auto s = start(1, QStringLiteral("Marked words"));
    QVERIFY(s.form);
    // "Marked" selected and given the kind from the Format menu.
    s.editor->setSelection(0, 6);
    QMenu *format = s.form->actions()->menu(QStringLiteral("FormatMenu"));
    QTest::mouseClick(s.form->menuBar(), Qt::LeftButton, {}, s.form->menuBar()->actionGeometry(format->menuAction()).center());
    QVERIFY(QTest::qWaitFor([format] { return format->isVisible(); }, 2000));
    QMenu *in = format;
    // A row with no submenu clicks its entry directly in Format.
    if (!menu.isEmpty())
        QVERIFY(in = clickMenuEntry(format, menu));
    clickMenuEntry(in, entry);
    // The expected string is built from a format set the same way, not from hand-written numbers.
    QTextCharFormat want;
    formatqt::setUnderline(want, TUnderlineStyle(underline));
    want.setVerticalAlignment(QTextCharFormat::VerticalAlignment(vertical));
    const QString expected = kindOf(want);
    // A selection inside "Marked" reports its kind.
    s.editor->setSelection(1, 2);
    QCOMPARE(kindOf(s.editor->currentAttributes()), expected);
    // Position 8 is inside "words", which must keep a default character format.
    s.editor->setSelection(8, 2);
    QCOMPARE(kindOf(s.editor->currentAttributes()), kindOf(QTextCharFormat()));
    const QString rtf = m_dir.filePath(QStringLiteral("kind-%1.rtf").arg(QTest::currentDataTag()));
    QVERIFY(s.form->files()->SaveDocument(s.form->documents()->ActiveDocument(), rtf, DocumentFormat::RTF));
    done(*s.form);

    // Read back by us, from our file and from LibreOffice's RTF of it.
    auto readBack = [&](const QString &path) {
        TMainForm again;
        again.show();
        if (!QTest::qWaitForWindowExposed(&again) || !again.files()->OpenDocument(path, DocumentFormat::RTF))
            return QStringLiteral("<not opened>");
        TRichEditPro *e = again.documents()->ActiveDocument()->Editor;
        e->setSelection(1, 2);
        const QString kind = kindOf(e->currentAttributes());
        done(again);
        return kind;
    };
    QCOMPARE(readBack(rtf), expected);

    // Separate directories keep the flat-document and RTF conversions from sharing an output
    // folder.
    QTemporaryDir office1, office2;
    const QByteArray fodt = testoffice::convertedBy(rtf, QStringLiteral("fodt"), office1.path());
    if (QStandardPaths::findExecutable(QStringLiteral("soffice")).isEmpty())
        QSKIP("LibreOffice (soffice) is not installed; scripts/dev.sh test installs it");
    // The automatic style of the span starting with "Marked", then that style's attributes.
    const QString props = officeStyle(fodt, officeSpanStyle(fodt, QStringLiteral("Marked")));
    QVERIFY2(props.contains(office), qPrintable(props + QStringLiteral("\n") + QString::fromUtf8(fodt.right(3000))));
    // LibreOffice writes its own RTF from ours; that file must read back to the same kind.
    const QByteArray theirs = testoffice::convertedBy(rtf, QStringLiteral("rtf:Rich Text Format"), office2.path());
    QVERIFY(!theirs.isEmpty());
    const QString theirRtf = m_dir.filePath(QStringLiteral("office-kind-%1.rtf").arg(QTest::currentDataTag()));
    QFile out(theirRtf);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(theirs);
    out.close();
    QCOMPARE(readBack(theirRtf), expected);
}

// Creates the application object and runs every private slot as a test.
QTEST_MAIN(TestFormatDialogs)
#include "tst_formatdialogs.moc"
