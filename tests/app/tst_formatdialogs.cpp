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
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTextBlock>
#include <QtTest>

// The Format menu's dialogs as the user meets them: opened from the menu,
// the ruler and the toolbar's drop-down, values typed into their fields, the
// result read from the editor, the saved file and LibreOffice's reading of it.
class TestFormatDialogs : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void paragraphAppliesTypedValues_data();
    void paragraphAppliesTypedValues();
    void paragraphShowsAndCancels();
    void paragraphFromRulerAndSpacingMenu();
    void paragraphSurvivesSaveAndOffice();
    void tabsDialogSetsSortedStops();
    void numberingSubmenu();
    void numberingDialogAndRoundTrip();
    void numberingDialogCancelChangesNothing();

private:
    struct Started {
        std::unique_ptr<TMainForm> form;
        TRichEditPro *editor = nullptr;
    };
    static Started start(int measureUnit, const QString &text = QStringLiteral("Alpha beta gamma delta"));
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
        bool seen = false;
        ModalScript script({[&](QWidget *modal) {
            auto *dialog = qobject_cast<TfrmTabs *>(modal);
            if (!dialog)
                return;
            seen = dialog->windowTitle() == QLatin1String("Tabs");
            dialog->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(dialog));
            inDialog(dialog);
        }});
        clickMenuItem(form.menuBar(), form.actions()->menu(QStringLiteral("FormatMenu")),
                      form.actions()->action(QStringLiteral("FormatTabs")));
        return script.finish() && seen;
    }

    // Format › Numbering Style › More Styles... clicked; `inDialog` runs while it is open.
    static bool numberingDialog(TMainForm &form, const std::function<void(TfrmNumbering *)> &inDialog)
    {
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
        QTest::mouseClick(form.menuBar(), Qt::LeftButton, {}, form.menuBar()->actionGeometry(format->menuAction()).center());
        if (!QTest::qWaitFor([format] { return format->isVisible(); }, 2000))
            return false;
        QMenu *sub = clickMenuEntry(format, QStringLiteral("&Numbering Style"));
        if (!sub)
            return false;
        clickMenuEntry(sub, QStringLiteral("More Styles..."));
        return script.finish() && seen;
    }

    QTemporaryDir m_dir;
};

namespace {

void typeInto(QAbstractSpinBox *box, const QString &text)
{
    box->setFocus();
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(box, text);
}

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
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, button->height() / 2));
}

// A key pressed where the dialog has its focus.
void pressIn(QWidget *dialog, Qt::Key key)
{
    QTest::keyClick(dialog->focusWidget() ? dialog->focusWidget() : dialog, key);
}

bool near(double a, double b)
{
    return qAbs(a - b) < 1e-6;
}

// The eight values the dialog sets, for comparing whole paragraphs.
QString layoutOf(const TParaAttributes &p)
{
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
    const QString text = QString::fromUtf8(fodt);
    const QRegularExpression style(QStringLiteral("<style:style style:name=\"%1\"[^>]*>(.*?)</style:style>").arg(name),
                                   QRegularExpression::DotMatchesEverythingOption);
    return style.match(text).captured(1);
}

// The style of the first paragraph whose text starts with `text`.
QString officeParagraphStyle(const QByteArray &fodt, const QString &text)
{
    const QRegularExpression p(QStringLiteral("<text:p text:style-name=\"([^\"]+)\">(?:<text:span[^>]*>)?%1")
                                   .arg(QRegularExpression::escape(text)));
    return p.match(QString::fromUtf8(fodt)).captured(1);
}

// An attribute's length in inches ("0.5in", "1.27cm").
double inches(const QString &props, const QString &attribute)
{
    const QRegularExpression re(QRegularExpression::escape(attribute) + QStringLiteral("=\"(-?[0-9.]+)(in|cm)\""));
    const QRegularExpressionMatch m = re.match(props);
    if (!m.hasMatch())
        return qQNaN();
    return m.captured(2) == QLatin1String("cm") ? m.captured(1).toDouble() / 2.54 : m.captured(1).toDouble();
}

} // namespace

void TestFormatDialogs::initTestCase()
{
    useTemporaryUserFolders(m_dir);
}

TestFormatDialogs::Started TestFormatDialogs::start(int measureUnit, const QString &text)
{
    Started s;
    s.form = std::make_unique<TMainForm>();
    s.form->printSettings().MeasureUnit = measureUnit;
    s.form->show();
    if (!QTest::qWaitForWindowExposed(s.form.get()))
        return {};
    s.editor = s.form->documents()->ActiveDocument()->Editor;
    s.editor->setFocus();
    typeText(s.editor, text);
    QTest::keyClick(s.editor, Qt::Key_Return);
    typeText(s.editor, QStringLiteral("Second paragraph"));
    QTest::keyClick(s.editor, Qt::Key_Home, Qt::ControlModifier);
    return s;
}

bool TestFormatDialogs::paragraphDialog(TMainForm &form, const std::function<void(TParaFormatDlg *)> &inDialog)
{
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
    clickMenuItem(form.menuBar(), form.actions()->menu(QStringLiteral("FormatMenu")),
                  form.actions()->action(QStringLiteral("EditParagraph")));
    return script.finish() && seen;
}

void TestFormatDialogs::paragraphAppliesTypedValues_data()
{
    QTest::addColumn<int>("unit");
    QTest::addColumn<int>("alignment"); // place in the list
    QTest::addColumn<QString>("left");
    QTest::addColumn<QString>("right");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::addColumn<int>("rule");
    QTest::addColumn<QString>("at");
    QTest::addColumn<QString>("expected");
    QTest::newRow("inches, hanging, exactly")
        << 1 << 3 << "0.5" << "0.25" << "-0.25" << "6" << "12" << 4 << "14"
        << "align 3 S 18.000 O 18.000 R 18.000 before 6.000 after 12.000 rule 4 at 14.000";
    // 2 cm + 0.5 cm = 70.87 pt → S 71; 56.69 − 71 → O −14; 1 cm → 28.
    QTest::newRow("centimetres, centred, multiple")
        << 0 << 1 << "2" << "1" << "0.5" << "0" << "3" << 5 << "3"
        << "align 2 S 71.000 O -14.000 R 28.000 before 0.000 after 3.000 rule 5 at 3.000";
    QTest::newRow("inches, right, at least")
        << 1 << 2 << "1" << "0" << "0" << "0" << "0" << 3 << "20"
        << "align 1 S 72.000 O 0.000 R 0.000 before 0.000 after 0.000 rule 3 at 20.000";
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
        atEnabled = d->LineSpacing()->isEnabled() && d->lblAt()->isEnabled() ? "on" : "off";
        if (!at.isEmpty())
            typeInto(d->LineSpacing(), at);
        // The document shows it while the dialog is open, and so does the preview.
        live = layoutOf(s.editor->paraAttributes());
        preview = layoutOf(d->preview()->paragraph());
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
    QCOMPARE(s.editor->document()->toPlainText(), QStringLiteral("Alpha beta gamma delta\nSecond paragraph"));
    done(*s.form);
}

void TestFormatDialogs::paragraphShowsAndCancels()
{
    auto s = start(1);
    QVERIFY(s.form);
    TParaAttributes p = s.editor->paraAttributes();
    p.firstIndent = 36;
    p.leftIndent = -18;
    p.spaceAfter = 4;
    s.editor->setParaAttributes(p);
    const QString original = layoutOf(s.editor->paraAttributes());
    QString shownLeft, shownFirst, hanging, afterTyping, previewAfterTyping;
    bool atEnabled = true;
    QVERIFY(paragraphDialog(*s.form, [&](TParaFormatDlg *d) {
        shownLeft = d->LeftIndent()->text();
        shownFirst = d->FirstIndent()->text();
        atEnabled = d->LineSpacing()->isEnabled();
        typeInto(d->FirstIndent(), QStringLiteral("-0.25"));
        const TParaAttributes now = s.editor->paraAttributes();
        hanging = QStringLiteral("S %1 O %2").arg(now.firstIndent).arg(now.leftIndent);
        typeInto(d->SpaceAfter(), QStringLiteral("30"));
        chooseIn(d->cmbAlignment(), 1);
        afterTyping = layoutOf(s.editor->paraAttributes());
        previewAfterTyping = layoutOf(d->preview()->paragraph());
        pressIn(d, Qt::Key_Escape);
    }));
    QCOMPARE(shownLeft, QStringLiteral("0.25''"));
    QCOMPARE(shownFirst, QStringLiteral("0.25''"));
    QVERIFY(!atEnabled);
    QCOMPARE(hanging, QStringLiteral("S 0 O 18"));
    QCOMPARE(afterTyping, QStringLiteral("align 2 S 0.000 O 18.000 R 0.000 before 0.000 after 30.000 rule 0 at 0.000"));
    QCOMPARE(previewAfterTyping, afterTyping);
    // Cancel puts every value back.
    QCOMPARE(layoutOf(s.editor->paraAttributes()), original);

    // Closed untouched: nothing changes and nothing joins the undo history.
    const int steps = s.editor->document()->availableUndoSteps();
    QVERIFY(paragraphDialog(*s.form, [](TParaFormatDlg *d) { QTest::keyClick(d->cmbAlignment(), Qt::Key_Return); }));
    QCOMPARE(s.editor->document()->availableUndoSteps(), steps);
    QCOMPARE(layoutOf(s.editor->paraAttributes()), original);
    done(*s.form);
}

void TestFormatDialogs::paragraphFromRulerAndSpacingMenu()
{
    auto s = start(0);
    QVERIFY(s.form);
    TDockableForm *doc = s.form->documents()->ActiveDocument();
    TanlRuler *ruler = doc->Ruler;
    TRulerState &r = ruler->state();
    int opened = 0;
    QString unitShown;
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
        const QPoint handle(int(r.handleLeft(TRulerState::LeftIndent)) + r.handleWidth() / 2,
                            r.handleTop(TRulerState::LeftIndent) + r.indentHandleHeight() / 2);
        QTest::mouseDClick(ruler, Qt::LeftButton, {}, handle);
        QVERIFY(script.finish());
    }
    QCOMPARE(opened, 1);
    QCOMPARE(unitShown, QStringLiteral(" cm"));
    QCOMPARE(s.editor->paraAttributes().firstIndent, 28.0);
    // The ruler follows: its left indent handle stands one centimetre in.
    QVERIFY(qAbs(r.indentLeft() - (r.leftTextEdge() + 28 * doc->pixelsPerPoint())) < 1.0);

    // The line-spacing button's drop-down ends in "More...".
    QMenu *spacing = s.form->formatBar()->dropDownFor(QStringLiteral("EditLineSpacing"));
    QVERIFY(spacing);
    {
        ModalScript script({closeIt});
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
    QCOMPARE(set, QStringLiteral("align 2 S 18.000 O 18.000 R 18.000 before 6.000 after 12.000 rule 4 at 14.000"));
    TDockableForm *doc = s.form->documents()->ActiveDocument();
    const QString rtf = m_dir.filePath(QStringLiteral("para.rtf"));
    const QString etf = m_dir.filePath(QStringLiteral("para.etf"));
    QVERIFY(s.form->files()->SaveDocument(doc, rtf, DocumentFormat::RTF));
    QVERIFY(s.form->files()->SaveDocument(doc, etf, DocumentFormat::ETF));
    done(*s.form);

    for (const auto &[path, format] : {std::pair{rtf, DocumentFormat::RTF}, std::pair{etf, DocumentFormat::ETF}}) {
        TMainForm again;
        again.show();
        QVERIFY(QTest::qWaitForWindowExposed(&again));
        QVERIFY(again.files()->OpenDocument(path, format));
        TRichEditPro *e = again.documents()->ActiveDocument()->Editor;
        e->setTextCursor(QTextCursor(e->document()));
        QCOMPARE(layoutOf(e->paraAttributes()), set);
        done(again);
    }

    QTemporaryDir office;
    const QByteArray fodt = testoffice::convertedBy(rtf, QStringLiteral("fodt"), office.path());
    if (QStandardPaths::findExecutable(QStringLiteral("soffice")).isEmpty())
        QSKIP("LibreOffice (soffice) is not installed; scripts/dev.sh test installs it");
    QVERIFY2(!fodt.isEmpty(), "LibreOffice wrote nothing");
    const QString props = officeStyle(fodt, officeParagraphStyle(fodt, QStringLiteral("Kept paragraph")));
    QVERIFY2(props.contains(QLatin1String("fo:text-align=\"center\"")), fodt.right(3000).constData());
    QVERIFY2(near(inches(props, QStringLiteral("fo:margin-left")), 0.5), qPrintable(props));
    QVERIFY2(near(inches(props, QStringLiteral("fo:text-indent")), -0.25), qPrintable(props));
    QVERIFY2(near(inches(props, QStringLiteral("fo:margin-right")), 0.25), qPrintable(props));
    QVERIFY2(qAbs(inches(props, QStringLiteral("fo:margin-top")) * 72 - 6) < 0.1, qPrintable(props));
    QVERIFY2(qAbs(inches(props, QStringLiteral("fo:margin-bottom")) * 72 - 12) < 0.1, qPrintable(props));
    QVERIFY2(qAbs(inches(props, QStringLiteral("fo:line-height")) * 72 - 14) < 0.1, qPrintable(props));
}

void TestFormatDialogs::tabsDialogSetsSortedStops()
{
    auto s = start(1);
    QVERIFY(s.form);
    TParaAttributes p = s.editor->paraAttributes();
    p.tabs = {TTabStop{90, TTabAlignment::tbaRight, TTabLeader::tblDotted}};
    s.editor->setParaAttributes(p);
    QStringList listed, shownAfterClick;
    QString defaultShown;
    // The document's own default interval, in inches as the field shows it.
    const QString openedDefault = QString::asprintf("%.2f''", s.editor->defaultTabWidth() / 72);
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
        setEnabledEmpty = d->btnSet()->isEnabled();
        for (const char *typed : {"1.00", "0.50", "2.00", "abc"}) {
            QTest::keyClicks(d->edTabPosition(), QLatin1String(typed));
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
        listed << QStringLiteral("|");
        for (int i = 0; i < d->TabList()->count(); ++i)
            listed << d->TabList()->item(i)->text();
        QTest::mouseClick(d->findChild<QPushButton *>(QStringLiteral("btnOK")), Qt::LeftButton);
    }));
    QCOMPARE(listed, QStringList({"1.25", "|", "0.50", "1.00", "2.00", "abc"}));
    QCOMPARE(defaultShown, openedDefault);
    QCOMPARE(shownAfterClick, QStringList({"1.25", "right", "dotted"}));
    QVERIFY(!setEnabledEmpty);
    QVERIFY(setEnabledTyped);
    const QList<TTabStop> tabs = s.editor->paraAttributes().tabs;
    QCOMPARE(tabs.size(), 3); // "abc" sets no stop
    QCOMPARE(tabs[0], (TTabStop{36, TTabAlignment::tbaCenter, TTabLeader::tblDashed}));
    QCOMPARE(tabs[1], (TTabStop{72, TTabAlignment::tbaLeft, TTabLeader::tblNone}));
    QCOMPARE(tabs[2], (TTabStop{144, TTabAlignment::tbaLeft, TTabLeader::tblNone}));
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
    QCOMPARE(p.leftIndent, 0.0);
    Q_UNUSED(numbering);
    done(*s.form);
}

void TestFormatDialogs::numberingDialogAndRoundTrip()
{
    auto s = start(1, QStringLiteral("Listed paragraph"));
    QVERIFY(s.form);
    QString previewText, tabShown;
    bool formatEnabledForBullets = true, tabEnabledForBullets = false;
    QVERIFY(numberingDialog(*s.form, [&](TfrmNumbering *d) {
        tabShown = d->spnTab()->text();
        chooseIn(d->cmbStyle(), 1);
        formatEnabledForBullets = d->cmbFormat()->isEnabled() || d->edStart()->isEnabled();
        tabEnabledForBullets = d->spnTab()->isEnabled();
        chooseIn(d->cmbStyle(), 6); // I, II, III
        chooseIn(d->cmbFormat(), 1); // (x)
        typeInto(d->edStart(), QStringLiteral("3"));
        typeInto(d->spnTab(), QStringLiteral("0.5"));
        previewText = d->preview()->toPlainText();
        pressIn(d, Qt::Key_Return);
    }));
    QCOMPARE(tabShown, QStringLiteral("0.25''"));
    QVERIFY(!formatEnabledForBullets);
    QVERIFY(tabEnabledForBullets);
    QCOMPARE(previewText, QStringLiteral("\n(III)\tFirst\n(IV)\tSecond\n(V)\tThird\n(VI)\tFourth\n(VII)\tFifth"));
    auto check = [](const TParaAttributes &p) {
        return QStringLiteral("%1 %2 %3 %4 O %5")
            .arg(partNumber(p.numbering))
            .arg(partNumber(p.numberingFormat))
            .arg(p.numberingStart)
            .arg(p.numberingTab)
            .arg(p.leftIndent);
    };
    const QString expected = QStringLiteral("6 1 3 36 O 10");
    QCOMPARE(check(s.editor->paraAttributes()), expected);
    // The label the editor draws before the paragraph; the next one keeps none.
    QCOMPARE(plaintext::listLabel(s.editor->document()->firstBlock()), QStringLiteral("(III)"));
    QCOMPARE(plaintext::listLabel(s.editor->document()->firstBlock().next()), QString());
    TDockableForm *doc = s.form->documents()->ActiveDocument();
    const QString rtf = m_dir.filePath(QStringLiteral("numbered.rtf"));
    const QString etf = m_dir.filePath(QStringLiteral("numbered.etf"));
    QVERIFY(s.form->files()->SaveDocument(doc, rtf, DocumentFormat::RTF));
    QVERIFY(s.form->files()->SaveDocument(doc, etf, DocumentFormat::ETF));
    const QByteArray bytes = fileBytes(rtf);
    for (const char *word : {"\\levelnfc1\\", "\\levelstartat3", "{\\leveltext\\'03(\\'00);}", "\\fi-720\\"})
        QVERIFY2(bytes.contains(word), word);

    // The whole dialog's change is one undo step.
    s.editor->setFocus();
    QVERIFY(pressKey(s.form.get(), Qt::Key_Z, Qt::ControlModifier));
    QCOMPARE(s.editor->paraAttributes().numbering, TNumberingStyle::None);
    QCOMPARE(s.editor->paraAttributes().leftIndent, 0.0);
    done(*s.form);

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
        styleShown = d->cmbStyle()->currentIndex();
        tabShown = d->spnTab()->text();
        chooseIn(d->cmbStyle(), 4);
        typeInto(d->edStart(), QStringLiteral("7"));
        pressIn(d, Qt::Key_Escape);
    }));
    QCOMPARE(styleShown, 2);
    QCOMPARE(tabShown, QStringLiteral("0.64 cm")); // 0.635: the half goes to the even neighbour
    const TParaAttributes after = s.editor->paraAttributes();
    QCOMPARE(after.numbering, before.numbering);
    QCOMPARE(after.numberingStart, before.numberingStart);
    QCOMPARE(plaintext::listLabel(s.editor->document()->firstBlock()), QStringLiteral("1."));
    done(*s.form);
}

QTEST_MAIN(TestFormatDialogs)
#include "tst_formatdialogs.moc"
