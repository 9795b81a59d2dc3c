/*
 * Drives a full round trip for each RTF formatting value the editor knows: paragraph alignment,
 * tab kind and leader, line spacing, old-style numbering and underline. For each one it writes a
 * one-paragraph RTF file, opens it in a shared main window, and drags either the single tab marker
 * or the first-line handle on the ruler. It then saves with Ctrl+S and matches the saved text
 * against a pattern that must appear and one that must not. The data rows carry those patterns,
 * and roundTrip runs once per row on a fresh file.
 */
#include "TestFolders.h"
#include "UserActions.h"
#include "app/docking/DockableForm.h"
#include "app/DocumentFiles.h"
#include "app/DocumentSet.h"
#include "app/MainForm.h"
#include "editor/FormatVocabulary.h"
#include "editor/RichEditPro.h"
#include "editor/anlRuler.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// The RTF a user would have: one paragraph with the formatting under test.
QByteArray document(const QByteArray &paragraph, const QByteArray &characters)
{
    // For example, document("\\qc", "") gives "{\rtf1\ansi\deff0{\fonttbl{\f0
    // Arial;}}\n\pard\qc\plain\f0\fs24 Name\tab Page\par\n}", so the paragraph words follow \pard
    // and the character words follow \fs24.
    return "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\n\\pard" + paragraph + "\\plain\\f0\\fs24" + characters
           + " Name\\tab Page\\par\n}";
}

// Indexed by partNumber of a TTabAlignment, so the order must follow that enum. A bar tab gets its
// kind from \tb rather than from an entry here.
const char *const kTabKinds[] = {"", "\\tqc", "\\tqr", "\\tqdec", ""};
// Indexed by partNumber of a TTabLeader; the empty first entry is the row with no leader word.
const char *const kLeaders[] = {"", "\\tldot", "\\tlhyph", "\\tlul", "\\tlth", "\\tleq", "\\tlmdot"};
// Indexed by partNumber of a TParaAlignment, in the same way as the other tables.
const char *const kAlignments[] = {"\\ql", "\\qr", "\\qc", "\\qj"};
// Indexed by partNumber of a TUnderlineStyle; the empty first entry is the None row.
const char *const kUnderlines[] = {"",        "\\ul",       "\\ulw",       "\\uldb",       "\\uld",      "\\uldash",
                                   "\\uldashd", "\\uldashdd", "\\ulwave",    "\\ulth",       "\\ulhair",   "\\ululdbwave",
                                   "\\ulhwave", "\\ulldash",  "\\ulthdash",  "\\ulthdashd",  "\\ulthdashdd", "\\ulthd",
                                   "\\ulthldash"};
// Line spacing in RTF: rule, the words a paragraph gives, the words written back.
const struct {
    // In RTF, \slmult1 scales single spacing (240), so \sl360 is one and a half lines and \sl720
    // is triple. With \slmult0 a positive value is an "at least" height and a negative one an
    // exact height.
    TLineSpacingRule rule;
    const char *given;
} kSpacings[] = {{TLineSpacingRule::Single, ""},
                 {TLineSpacingRule::OneAndHalf, "\\sl360\\slmult1"},
                 {TLineSpacingRule::Double, "\\sl480\\slmult1"},
                 {TLineSpacingRule::AtLeast, "\\sl300\\slmult0"},
                 {TLineSpacingRule::Exactly, "\\sl-300\\slmult0"},
                 {TLineSpacingRule::Multiple, "\\sl720\\slmult1"}};
// Old-style numbering words, and the list number they are written back as.
const struct {
    TNumberingStyle numbering;
    const char *given;
    // The \levelnfc word expected in the saved list table; it is empty for None.
    const char *nfc;
} kNumberings[] = {{TNumberingStyle::None, "", ""},
                   {TNumberingStyle::Bullet, "{\\*\\pn\\pnlvlblt{\\pntxtb\\'95}}", "\\levelnfc23"},
                   {TNumberingStyle::Arabic, "{\\*\\pn\\pnlvlbody\\pndec}", "\\levelnfc0"},
                   {TNumberingStyle::LowerLetters, "{\\*\\pn\\pnlvlbody\\pnlcltr}", "\\levelnfc4"},
                   {TNumberingStyle::UpperLetters, "{\\*\\pn\\pnlvlbody\\pnucltr}", "\\levelnfc3"},
                   {TNumberingStyle::LowerRoman, "{\\*\\pn\\pnlvlbody\\pnlcrm}", "\\levelnfc2"},
                   {TNumberingStyle::UpperRoman, "{\\*\\pn\\pnlvlbody\\pnucrm}", "\\levelnfc1"}};

QString escaped(const char *word)
{
    // Escapes regex metacharacters so that the backslash of a control word such as "\qc" is
    // matched literally.
    return QRegularExpression::escape(QString::fromLatin1(word));
}

} // namespace

// Every formatting value read from RTF reaches the editor, survives a change
// made on the ruler (which writes the paragraph back whole) and is saved as
// the word it was read from.
class TestFormatVocabulary : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    std::unique_ptr<TMainForm> m_form;
    // Counts the rows run so far, so that each row writes and opens its own docN.rtf.
    int m_files = 0;

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // Points the user folders into the temporary directory before the form is built.
        useTemporaryUserFolders(m_dir);
        m_form = std::make_unique<TMainForm>();
        // Answers No to any save question, so no dialog waits for input during the run.
        m_form->documents()->askSave = [](TDockableForm *) { return TDocumentSet::Answer::No; };
        m_form->resize(1000, 600);
        m_form->show();
        // The mouse drags in roundTrip need the window to be shown and exposed.
        QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    }
    void cleanupTestCase() { m_form.reset(); }

    void roundTrip_data()
    {
        QTest::addColumn<QByteArray>("paragraph");
        QTest::addColumn<QByteArray>("characters");
        QTest::addColumn<bool>("tabOnRuler");    // the tab marker is dragged, else the first-line handle
        QTest::addColumn<QString>("written");    // a pattern the saved file holds
        QTest::addColumn<QString>("notWritten"); // and one it must not

        for (TParaAlignment a : allValues<TParaAlignment>())
            QTest::addRow("alignment %d", partNumber(a))
                << QByteArray(kAlignments[partNumber(a)]) << QByteArray() << false
                << escaped(kAlignments[partNumber(a)]) << QString();
        for (TTabAlignment a : allValues<TTabAlignment>()) {
            // A bar tab is read from \tb, so its row writes \tb1440 and must not save any \tx.
            const bool bar = a == TTabAlignment::tbaWordBar;
            // The pattern asks for the kind after \pard, then a position other than 1440, which
            // proves the drag moved the tab.
            QTest::addRow("tab alignment %d", partNumber(a))
                << QByteArray(kTabKinds[partNumber(a)]) + (bar ? "\\tb1440" : "\\tx1440") << QByteArray() << true
                << QStringLiteral("\\\\pard[^ ]*") + escaped(kTabKinds[partNumber(a)])
                       + (bar ? QStringLiteral("\\\\tb(?!1440)\\d+") : QStringLiteral("\\\\tx(?!1440)\\d+"))
                << (bar ? QStringLiteral("\\\\tx") : QStringLiteral("\\\\tb\\d"));
        }
        for (TTabLeader l : allValues<TTabLeader>())
            QTest::addRow("tab leader %d", partNumber(l))
                << QByteArray(kLeaders[partNumber(l)]) + "\\tx1440" << QByteArray() << true
                << QStringLiteral("\\\\pard[^ ]*\\\\ql") + escaped(kLeaders[partNumber(l)]) + QStringLiteral("\\\\tx(?!1440)\\d+")
                << (l == TTabLeader::tblNone ? QStringLiteral("\\\\tl") : QString());
        for (const auto &s : kSpacings)
            QTest::addRow("line spacing %d", partNumber(s.rule))
                << QByteArray(s.given) << QByteArray() << false
                << (*s.given ? escaped(s.given) : QStringLiteral("\\\\pard\\\\ql"))
                << (*s.given ? QString() : QStringLiteral("\\\\sl"));
        for (const auto &n : kNumberings)
            QTest::addRow("numbering %d", partNumber(n.numbering))
                << QByteArray(n.given) << QByteArray() << false
                << (*n.nfc ? escaped(n.nfc) + QStringLiteral("\\\\") : QStringLiteral("\\\\pard\\\\ql"))
                << (*n.nfc ? QString() : QStringLiteral("\\\\ls\\d"));
        for (TUnderlineStyle u : allValues<TUnderlineStyle>())
            QTest::addRow("underline %d", partNumber(u))
                << QByteArray() << QByteArray(kUnderlines[partNumber(u)]) << false
                << (u == TUnderlineStyle::None ? QStringLiteral("\\\\fs24 ")
                                               : escaped(kUnderlines[partNumber(u)]) + QStringLiteral("[\\\\ ]"))
                << (u == TUnderlineStyle::None ? QStringLiteral("\\\\ul") : QString());
    }

    void roundTrip()
    {
        QFETCH(QByteArray, paragraph);
        QFETCH(QByteArray, characters);
        QFETCH(bool, tabOnRuler);
        QFETCH(QString, written);
        QFETCH(QString, notWritten);

        // The file is closed at the end of the block, before the editor opens it.
        const QString path = m_dir.filePath(QStringLiteral("doc%1.rtf").arg(++m_files));
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(document(paragraph, characters));
        }
        QVERIFY(m_form->files()->OpenDocument(path, DocumentFormat::RTF));
        TDockableForm *doc = m_form->documents()->ActiveDocument();
        QCOMPARE(doc->Path(), path);
        TanlRuler *ruler = doc->Ruler;
        TRulerState &s = ruler->state();
        // The ruler may appear only after events are processed, so the check retries.
        QTRY_VERIFY(ruler->isVisible());

        // A change on the ruler, by the mouse: the tab marker or the first-line
        // handle two steps to the right.
        QPoint from;
        if (tabOnRuler) {
            // The data rows give exactly one tab stop, so the marker under test is index 0.
            QTRY_COMPARE(s.TabsCount(), 1);
            from = QPoint(s.tabMarkerLeft(0) + 4, s.tabMarkerTop() + 4);
        } else {
            from = QPoint(int(s.handleLeft(TRulerState::FirstIndent)) + s.handleWidth() / 2,
                          s.handleTop(TRulerState::FirstIndent) + s.indentHandleHeight() / 2);
        }
        // The target is two ruler steps plus one pixel to the right; with RulerDist 10 that is 21
        // pixels.
        const QPoint to = from + QPoint(int(2 * s.RulerDist) + 1, 0);
        // For rows without a tab this default value is never compared.
        const TTab before = tabOnRuler ? s.tabs().at(0) : TTab();
        QTest::mousePress(ruler, Qt::LeftButton, {}, from);
        // Two moves are made, first a 3-pixel nudge from the grabbed point and then the jump to
        // the target.
        QTest::mouseMove(ruler, from + QPoint(3, 0));
        QTest::mouseMove(ruler, to);
        QTest::mouseRelease(ruler, Qt::LeftButton, {}, to);
        // A modified document shows that the ruler change was written into the editor.
        QVERIFY(doc->Editor->document()->isModified());
        if (tabOnRuler) {
            // The marker moved and kept its kind and leader.
            QCOMPARE(s.TabsCount(), 1);
            QVERIFY(s.tabs().at(0).Position > before.Position);
            QCOMPARE(s.tabs().at(0).Alignment, before.Alignment);
            QCOMPARE(s.tabs().at(0).Leader, before.Leader);
        }

        QVERIFY(pressKey(m_form.get(), Qt::Key_S, Qt::ControlModifier));
        // Saving clears the modified flag, so waiting for it ensures the file on disk is the saved
        // one.
        QTRY_VERIFY(!doc->Editor->document()->isModified());
        QFile saved(path);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        // The saved RTF is read as Latin-1 bytes, and the patterns match its control words as
        // plain text.
        const QString rtf = QString::fromLatin1(saved.readAll());
        // On failure, the pattern and the whole saved file are printed.
        QVERIFY2(rtf.contains(QRegularExpression(written)), qPrintable(written + QStringLiteral(" not in\n") + rtf));
        if (!notWritten.isEmpty())
            QVERIFY2(!rtf.contains(QRegularExpression(notWritten)), qPrintable(notWritten + QStringLiteral(" in\n") + rtf));
    }
};

// Builds the test's main function. The .moc include is needed because the Q_OBJECT class lives in
// this source file.
QTEST_MAIN(TestFormatVocabulary)
#include "tst_formatvocabulary.moc"
