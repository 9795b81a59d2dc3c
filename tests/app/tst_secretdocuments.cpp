/*
 * Checks that while a sealed document (compressed and encrypted) is open, the process is marked as
 * not dumpable and its core file limit is 0. The previous state comes back only when the last
 * sealed document closes. Documents are opened through openFromOutside, which blocks in a modal
 * passphrase dialog. A 20 ms timer types the pending passphrase into that dialog and presses
 * Return. The test's own soft core limit is set to a known non-zero value, so its restoration can
 * be seen, and a scope guard puts back the limit found at the start.
 */
#include "app/docking/DockableForm.h"
#include "app/DocumentSet.h"
#include "app/MainForm.h"
#include "commands/ActionList.h"
#include "common/ByteIO.h"
#include "editor/RichEditPro.h"
#include "formats/Etf.h"
#include "formats/FrmPasswordInp.h"
#include "TestFolders.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <sys/prctl.h>
#include <sys/resource.h>

// The decrypted text of a sealed document stays out of core dumps.
class TestSecretDocuments : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;

    // PR_GET_DUMPABLE gives 1 while the process may dump core and 0 once dumping is turned off.
    static int dumpable() { return ::prctl(PR_GET_DUMPABLE, 0, 0, 0, 0); }
    // The current soft limit on core file size, the value the sealed-document code sets to 0.
    static rlim_t coreLimit()
    {
        rlimit r {};
        ::getrlimit(RLIMIT_CORE, &r);
        return r.rlim_cur;
    }

    // Builds a compressed, encrypted document from the RTF and passphrase and writes it into the
    // temporary directory; a build failure is only logged.
    QString sealed(const QString &name, const QByteArray &passphrase, const QByteArray &rtf)
    {
        QByteArray bytes;
        QString error;
        if (!etf::buildEtf(etf::CompressedEncrypted, passphrase, rtf, bytes, &error))
            qWarning() << error;
        const QString path = m_dir.filePath(name);
        byteio::writeFileAtomically(path, bytes);
        return path;
    }

private slots:
    void initTestCase() { useTemporaryUserFolders(m_dir); }

    // Opened as the user does (the passphrase typed into its dialog), two
    // sealed documents keep the process from dumping until the last closes.
    void noCoreDumpWhileASealedDocumentIsOpen()
    {
        rlimit before {};
        QCOMPARE(::getrlimit(RLIMIT_CORE, &before), 0);
        auto restoreLimit = qScopeGuard([&] { ::setrlimit(RLIMIT_CORE, &before); });
        rlimit known = before;
        // The soft limit is raised to the hard limit, or to 1 << 20 (1048576 bytes) when the hard
        // limit is unlimited, so a restored limit is told apart from 0.
        known.rlim_cur = before.rlim_max == RLIM_INFINITY ? rlim_t(1) << 20 : before.rlim_max;
        QCOMPARE(::setrlimit(RLIMIT_CORE, &known), 0);
        QCOMPARE(dumpable(), 1);

        const QString first = sealed("first.etf", "first pass", "{\\rtf1 Heron nests by the weir}");
        const QString second = sealed("second.etf", "second pass", "{\\rtf1 Otter holt below}");
        TMainForm form;
        // Answering No to the save question keeps closing from opening a modal prompt that nothing
        // would answer.
        form.documents()->askSave = [](TDockableForm *) { return TDocumentSet::Answer::No; };
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));

        QByteArray typing;
        QTimer typist;
        connect(&typist, &QTimer::timeout, this, [&typing] {
            auto *dialog = qobject_cast<TfrmPasswordInp *>(QApplication::activeModalWidget());
            if (!dialog || typing.isEmpty())
                return;
            // std::exchange empties the pending passphrase, so each opening types its phrase only
            // once.
            QTest::keyClicks(dialog->edPassphrase(), QString::fromLatin1(std::exchange(typing, {})));
            QTest::keyClick(dialog->edPassphrase(), Qt::Key_Return);
        });
        typist.start(20);
        auto open = [&](const QString &path, const QByteArray &passphrase) {
            typing = passphrase;
            form.openFromOutside(path);
            // The open counts as done when the active document is the file asked for.
            return form.documents()->ActiveDocument()->Path() == path;
        };
        auto close = [&] { form.actions()->action("FileClose")->trigger(); };

        // An ordinary document changes nothing.
        const QString plain = m_dir.filePath("plain.rtf");
        QVERIFY(byteio::writeFileAtomically(plain, "{\\rtf1 nothing to hide}"));
        // A plain RTF document must leave dumping allowed.
        form.openFromOutside(plain);
        QCOMPARE(dumpable(), 1);

        QVERIFY(open(first, "first pass"));
        QCOMPARE(form.documents()->ActiveDocument()->Editor->text(), QStringLiteral("Heron nests by the weir"));
        QCOMPARE(dumpable(), 0);
        QCOMPARE(coreLimit(), rlim_t(0));
        QVERIFY(open(second, "second pass"));
        QCOMPARE(dumpable(), 0);

        // Closing one of two sealed documents must keep the protection, because the first is still
        // open.
        close(); // the second
        QTRY_COMPARE(form.documents()->DocumentList().size(), 2);
        QCOMPARE(dumpable(), 0);
        QCOMPARE(coreLimit(), rlim_t(0));
        form.documents()->ActivateDocument(1);
        QCOMPARE(form.documents()->ActiveDocument()->Path(), first);
        close();
        // With the last sealed document closed, dumping returns and the core limit is back at the
        // known value; only the plain document is left.
        QTRY_COMPARE(dumpable(), 1);
        QCOMPARE(coreLimit(), known.rlim_cur);
        QCOMPARE(form.documents()->DocumentList().size(), 1);
    }
};

QTEST_MAIN(TestSecretDocuments)
#include "tst_secretdocuments.moc"
