// Format › Font... on the real main window: what the dialog shows for the
// text it works on (grey where the text mixes), what OK changes (only what
// the user set, the whole word around the caret, one undo step), the
// linked fields, a bad number refused with the text untouched, and the
// result in the saved file.
#include "app/DocumentSet.h"
#include "app/FrmFontDlg.h"
#include "app/MainForm.h"
#include "app/docking/DockableForm.h"
#include "commands/ActionList.h"
#include "editor/FontAttributes.h"
#include "editor/RichEditPro.h"

#include "TestFolders.h"
#include "UserActions.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QtTest>

namespace {

// One paragraph, "plain bold middle words", in font f0 at \fs24 (RTF half-points, so 12 pt) with
// "bold" in bold; runs() leaves these base values unmarked.
const QByteArray kMixed = "{\\rtf1\\ansi{\\fonttbl{\\f0 Liberation Sans;}{\\f1 Liberation Serif;}}"
                          "\\f0\\fs24 plain {\\b bold} middle words\\par}";

// Runs of the first paragraph as "text[attributes]" for what a reader sees.
QString runs(TRichEditPro *editor)
{
    // Each fragment of the first block is one run of equal formatting.
    QStringList out;
    const QTextBlock block = editor->document()->begin();
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment f = it.fragment();
        // The lambda, called at once, builds a cursor selecting exactly the fragment, from
        // position to position plus length.
        const TFontAttributes a = TFontAttributes::of([&] {
            QTextCursor c(editor->document());
            c.setPosition(f.position());
            c.setPosition(f.position() + f.length(), QTextCursor::KeepAnchor);
            return c;
        }());
        QStringList marks;
        // An attribute that has no value adds no mark.
        if (a.bold.value_or(false))
            marks << QStringLiteral("b");
        if (a.italic.value_or(false))
            marks << QStringLiteral("i");
        if (a.underline.value_or(false))
            marks << QStringLiteral("u");
        // Only differences from the fixture's 12 pt Liberation Sans are listed; for example,
        // 20-point red Liberation Serif gives "[20pt,Liberation Serif,#ff0000]".
        if (a.size && *a.size != 12)
            marks << QStringLiteral("%1pt").arg(*a.size);
        if (a.name && *a.name != QLatin1String("Liberation Sans"))
            marks << *a.name;
        if (a.color && a.color->isValid())
            marks << a.color->name();
        if (a.vertical && *a.vertical != TFontAttributes::Normal)
            marks << (*a.vertical == TFontAttributes::Superscript ? QStringLiteral("sup") : QStringLiteral("sub"));
        if (a.spacing && *a.spacing)
            marks << QStringLiteral("sp%1").arg(*a.spacing);
        if (a.position && *a.position)
            marks << QStringLiteral("pos%1").arg(*a.position);
        // A run is shown as its text with the marks in brackets, and the runs are joined by '|',
        // as in "plain |bold[b]| middle words".
        out << f.text() + (marks.isEmpty() ? QString() : u'[' + marks.join(u',') + u']');
    }
    return out.join(u'|');
}

// Replaces the content the way a user would (Ctrl+A, Delete, then typing), so the dialog's
// handlers for typed text run.
void setField(QWidget *dialog, const char *name, const QString &text)
{
    auto *field = dialog->findChild<QLineEdit *>(QLatin1String(name));
    // A missing field fails the test with the field's name as the message.
    QVERIFY2(field, name);
    field->setFocus();
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(field, Qt::Key_Delete);
    QTest::keyClicks(field, text);
}

void click(QWidget *dialog, const char *name)
{
    auto *b = dialog->findChild<QAbstractButton *>(QLatin1String(name));
    QVERIFY2(b, name);
    // Push buttons are clicked at their centre, other buttons 8 pixels from the left at
    // mid-height.
    const QPoint at = qobject_cast<QPushButton *>(b) ? b->rect().center() : QPoint(8, b->height() / 2);
    QTest::mouseClick(b, Qt::LeftButton, {}, at);
}

// PartiallyChecked is the grey state the dialog shows over mixed text.
Qt::CheckState state(QWidget *dialog, const char *name)
{
    return dialog->findChild<QCheckBox *>(QLatin1String(name))->checkState();
}

void chooseIn(QWidget *dialog, const char *name, int index)
{
    auto *box = dialog->findChild<QComboBox *>(QLatin1String(name));
    box->setFocus();
    // As the keyboard chooses in a closed list: the entry, then activated.
    box->setCurrentIndex(index);
    // setCurrentIndex does not emit activated, the signal for a user's choice, so it is emitted by
    // hand.
    emit box->activated(index);
}

} // namespace

class TstFontDialog : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    // Built anew by start() or by a test, and closed and dropped in cleanup().
    std::unique_ptr<TMainForm> m_form;
    TRichEditPro *m_editor = nullptr;

    // The editor holding the fixture, the caret or selection given.
    void start(int anchor, int position)
    {
        // Each call makes a new window and loads kMixed into its active editor as RTF.
        m_form = std::make_unique<TMainForm>();
        m_form->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
        m_editor = m_form->documents()->ActiveDocument()->Editor;
        QVERIFY(m_editor->loadFromData(kMixed, TRichEditPro::SF_RTF));
        // With empty undo stacks a single Ctrl+Z can only undo the dialog's change, and a false
        // modified flag lets Cancel be checked as leaving nothing changed.
        m_editor->document()->clearUndoRedoStacks();
        m_editor->document()->setModified(false);
        // The second argument is a length: (2, 8) selects the six characters "ain bo", and equal
        // ends give a bare caret.
        m_editor->setSelection(anchor, position - anchor);
        m_editor->setFocus();
    }
    // Format › Font... by the mouse, the dialog handled by `inside`.
    bool withDialog(const std::function<void(TfrmFontDlg *)> &inside)
    {
        // Records whether the handler reached the font dialog; other modal widgets are passed
        // over.
        bool ran = false;
        ModalScript script({[&](QWidget *modal) {
            auto *dialog = qobject_cast<TfrmFontDlg *>(modal);
            if (!dialog)
                return;
            inside(dialog);
            ran = true;
        }});
        if (!clickMenuItem(m_form->menuBar(), m_form->actions()->menu(QStringLiteral("FormatMenu")),
                           m_form->actions()->action(QStringLiteral("EditFontCmd"))))
            return false;
        // True only when the menu click worked, the script finished and the handler ran.
        return script.finish() && ran;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        useTemporaryUserFolders(m_dir);
    }
    void cleanup()
    {
        if (m_form) {
            // Cleared so that closing does not ask whether to save.
            m_form->documents()->ActiveDocument()->Editor->document()->setModified(false);
            m_form->close();
            m_form.reset();
        }
    }

    // "plain bold middle words": positions 0-5 plain, 6-9 bold, 11-16 middle.
    void changes_data()
    {
        // Rows give the selection ends, the ';'-separated steps, the bold box's shown state and
        // the expected runs.
        QTest::addColumn<int>("anchor");
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("shownBold");
        QTest::addColumn<QString>("after");
        // Bold grey over a mix; OK untouched keeps each part.
        QTest::newRow("mixed selection, OK untouched")
            << 2 << 8 << "" << "grey" << "plain |bold[b]| middle words";
        // 2 to 8 covers "ain " and "bo", so italic splits the runs into "pl", "ain ", "bo" and
        // "ld".
        QTest::newRow("mixed selection, italic set")
            << 2 << 8 << "italic" << "grey" << "pl|ain [i]|bo[b,i]|ld[b]| middle words";
        // The caret inside a word: the whole word.
        QTest::newRow("caret inside a word")
            << 14 << 14 << "italic" << "off" << "plain |bold[b]| |middle[i]| words";
        // At the start of a word only what is typed next changes.
        QTest::newRow("caret at a word's start")
            << 11 << 11 << "italic" << "off" << "plain |bold[b]| middle words";
        QTest::newRow("size, colour, face")
            << 11 << 17 << "size 20;colour Red;face Liberation Serif" << "off"
            << "plain |bold[b]| |middle[20pt,Liberation Serif,#ff0000]| words";
        // 18 to 23 selects "words"; index 1 is chosen in both the spacing and the location list.
        QTest::newRow("superscript, spacing, location")
            << 18 << 23 << "superscript;expanded;upper" << "off"
            << "plain |bold[b]| middle |words[sup,sp1,pos3]";
    }
    void changes()
    {
        QFETCH(int, anchor);
        QFETCH(int, position);
        QFETCH(QString, action);
        QFETCH(QString, shownBold);
        QFETCH(QString, after);
        start(anchor, position);
        const QString before = runs(m_editor);
        Qt::CheckState bold = Qt::Unchecked;
        QVERIFY(withDialog([&](TfrmFontDlg *dialog) {
            // Read before any step, so it is the state the dialog opened with.
            bold = state(dialog, "chkBold");
            // SkipEmptyParts turns an empty action into no steps at all.
            for (const QString &step : action.split(u';', Qt::SkipEmptyParts)) {
                if (step == QLatin1String("italic"))
                    click(dialog, "chkItalic");
                else if (step.startsWith(QLatin1String("size ")))
                    setField(dialog, "edFontSize", step.mid(5));
                else if (step.startsWith(QLatin1String("face ")))
                    setField(dialog, "edFontName", step.mid(5));
                else if (step.startsWith(QLatin1String("colour "))) {
                    auto *box = dialog->findChild<QComboBox *>(QStringLiteral("cmbColor"));
                    // The colour is picked by its entry text, for example "Red".
                    chooseIn(dialog, "cmbColor", box->findText(step.mid(7)));
                } else if (step == QLatin1String("superscript"))
                    click(dialog, "chkSuperscript");
                else if (step == QLatin1String("expanded"))
                    chooseIn(dialog, "cmbSpacing", 1);
                else if (step == QLatin1String("upper"))
                    chooseIn(dialog, "cmbLocation", 1);
            }
            click(dialog, "btnOK");
        }));
        QCOMPARE(bold, shownBold == QLatin1String("grey") ? Qt::PartiallyChecked
                       : shownBold == QLatin1String("on") ? Qt::Checked
                                                          : Qt::Unchecked);
        QCOMPARE(runs(m_editor), after);
        // The focus back in the text.
        QVERIFY(m_form->focusWidget() && (m_form->focusWidget() == m_editor || m_editor->isAncestorOf(m_form->focusWidget())));
        // A single undo brings back the runs from before, showing that OK made one undo step.
        if (before != after) {
            // One step back undoes the whole change.
            QVERIFY(pressKey(m_form.get(), Qt::Key_Z, Qt::ControlModifier));
            QCOMPARE(runs(m_editor), before);
        }
        // Nothing visible changes here, so typing "x" checks that the dialog's italic waits at the
        // caret: "x" comes in italic at 11.
        if (QTest::currentDataTag() == QByteArray("caret at a word's start")) {
            // What is typed next has the dialog's attributes.
            QVERIFY(pressKey(m_form.get(), Qt::Key_X));
            QCOMPARE(runs(m_editor), QStringLiteral("plain |bold[b]| |x[i]|middle words"));
        }
    }

    // The linked fields: superscript and subscript exclude each other, the
    // spacing and location lists and their points follow one another, the
    // size list follows the typed size, and the sample follows it all.
    void linkedFields()
    {
        start(11, 17);
        QVERIFY(withDialog([&](TfrmFontDlg *dialog) {
            click(dialog, "chkSuperscript");
            click(dialog, "chkSubscript");
            // Checking subscript cleared superscript.
            QCOMPARE(state(dialog, "chkSuperscript"), Qt::Unchecked);
            QCOMPARE(state(dialog, "chkSubscript"), Qt::Checked);
            auto *spacing = dialog->findChild<QComboBox *>(QStringLiteral("cmbSpacing"));
            auto *location = dialog->findChild<QComboBox *>(QStringLiteral("cmbLocation"));
            chooseIn(dialog, "cmbSpacing", 2);
            // The third spacing entry fills in -1, and typing 4 moves the list to "Expanded".
            QCOMPARE(dialog->findChild<QLineEdit *>(QStringLiteral("edSpacing"))->text(), QStringLiteral("-1"));
            setField(dialog, "edSpacing", QStringLiteral("4"));
            QCOMPARE(spacing->currentText(), QStringLiteral("Expanded"));
            chooseIn(dialog, "cmbLocation", 2);
            // The third location entry fills in -3, and typing 0 moves the list back to "Normal".
            QCOMPARE(dialog->findChild<QLineEdit *>(QStringLiteral("edLocation"))->text(), QStringLiteral("-3"));
            setField(dialog, "edLocation", QStringLiteral("0"));
            QCOMPARE(location->currentText(), QStringLiteral("Normal"));
            setField(dialog, "edFontSize", QStringLiteral("18"));
            auto *sizes = dialog->findChild<QListWidget *>(QStringLiteral("lstFontSize"));
            QCOMPARE(sizes->currentItem() ? sizes->currentItem()->text() : QString(), QStringLiteral("18"));
            auto *sample = dialog->findChild<QLabel *>(QStringLiteral("lblSample"));
            QCOMPARE(sample->text(), QStringLiteral("AaBbYyZz"));
            QCOMPARE(sample->font().pointSizeF(), 18.0);
            click(dialog, "chkBold");
            QVERIFY(sample->font().bold());
            setField(dialog, "edFontName", QStringLiteral("Liberation Ser"));
            auto *names = dialog->findChild<QListWidget *>(QStringLiteral("lstFontName"));
            // A partly typed name selects the matching entry in the list.
            QCOMPARE(names->currentItem()->text(), QStringLiteral("Liberation Serif"));
            click(dialog, "btnCancel");
        }));
        // Cancel changed nothing.
        QCOMPARE(runs(m_editor), QStringLiteral("plain |bold[b]| middle words"));
        // After Cancel, neither the runs nor the modified flag changed.
        QVERIFY(!m_editor->document()->isModified());
    }

    // A size that is no number is refused before anything changes; the
    // dialog stays to mend it.
    void badNumbers_data()
    {
        QTest::addColumn<QByteArray>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        // The message quotes the typed text and the number type the field expects.
        QTest::newRow("size") << QByteArray("edFontSize") << "big" << "'big' is not a valid floating point value.";
        QTest::newRow("spacing") << QByteArray("edSpacing") << "1.5" << "'1.5' is not a valid integer value.";
        QTest::newRow("location") << QByteArray("edLocation") << "up" << "'up' is not a valid integer value.";
    }
    void badNumbers()
    {
        QFETCH(QByteArray, field);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        start(11, 17);
        QString seen;
        bool stayed = false;
        QVERIFY(withDialog([&](TfrmFontDlg *dialog) {
            click(dialog, "chkItalic");
            // The spacing and location fields are on the second tab.
            if (field != "edFontSize")
                dialog->findChild<QTabWidget *>()->setCurrentIndex(1);
            setField(dialog, field.constData(), typed);
            // Deferred to the event loop, so the handler returns before OK opens the nested
            // message box that the inner script answers with Return.
            QTimer::singleShot(0, dialog, [&, dialog] {
                ModalScript box({[&](QWidget *modal) {
                    auto *b = qobject_cast<QMessageBox *>(modal);
                    seen = b->text();
                    QTest::keyClick(b, Qt::Key_Return);
                }});
                click(dialog, "btnOK");
                (void)box.finish();
                // Taken after the refusal, showing the dialog stayed open to be corrected.
                stayed = dialog->isVisible();
                click(dialog, "btnCancel");
            });
        }));
        // Waits for the deferred steps to finish and the dialog to close.
        QTRY_VERIFY(!QApplication::activeModalWidget());
        QCOMPARE(seen, message);
        QVERIFY(stayed);
        // Italic was clicked, yet the text is unchanged: the refusal comes before anything is
        // applied.
        QCOMPARE(runs(m_editor), QStringLiteral("plain |bold[b]| middle words"));
    }

    // Typed into a new document, text has the document's default face and
    // size, and the dialog shows them.
    void newTextShowsTheDefaultFont()
    {
        m_form = std::make_unique<TMainForm>();
        m_form->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
        m_editor = m_form->documents()->ActiveDocument()->Editor;
        m_editor->setFocus();
        typeText(m_editor, QStringLiteral("new words"));
        // Puts the caret inside the typed words, between "word" and "s".
        QTest::keyClick(m_editor, Qt::Key_Left);
        QString name, size;
        QVERIFY(withDialog([&](TfrmFontDlg *dialog) {
            name = dialog->findChild<QLineEdit *>(QStringLiteral("edFontName"))->text();
            size = dialog->findChild<QLineEdit *>(QStringLiteral("edFontSize"))->text();
            click(dialog, "btnCancel");
        }));
        const QFont base = m_editor->document()->defaultFont();
        QCOMPARE(name, base.family());
        // The size shows as QString::number of the point size, so a 12.0 pt default reads "12".
        QCOMPARE(size, QString::number(base.pointSizeF()));
        QVERIFY(!name.isEmpty() && size != QLatin1String("0"));
    }

    // What the dialog set reaches the file: face, size, colour, raised
    // text and letter spacing as RTF words, read back the same.
    void savedAndReopened()
    {
        start(18, 23);
        QVERIFY(withDialog([&](TfrmFontDlg *dialog) {
            setField(dialog, "edFontSize", QStringLiteral("16"));
            chooseIn(dialog, "cmbSpacing", 1);
            // Location 2 points; spacing index 1 is the same choice that gives sp1 in changes.
            setField(dialog, "edLocation", QStringLiteral("2"));
            click(dialog, "btnOK");
        }));
        const QByteArray rtf = m_editor->saveToData(TRichEditPro::SF_RTF);
        QVERIFY2(rtf.contains("\\fs32") && rtf.contains("\\up4") && rtf.contains("\\expndtw20"), rtf.constData());
        TRichEditPro again;
        QVERIFY(again.loadFromData(rtf, TRichEditPro::SF_RTF));
        // A fresh editor reads the same runs back, so nothing was lost on the way through the
        // file.
        QCOMPARE(runs(&again), QStringLiteral("plain |bold[b]| middle |words[16pt,sp1,pos2]"));
    }
};

QTEST_MAIN(TstFontDialog)
#include "tst_fontdialog.moc"
