/*
 * Keeps copies of modified documents in a folder of this run's own and offers them back after a
 * crash. A timer set by setInterval calls saveCopies, which gathers each modified document's RTF
 * and passphrase, writes them in one call, then wipes the buffers. At start, OfferRecovery takes
 * over folders left by other runs, counts their copies, asks once, and restores each copy through
 * restore. The confirm, passphrase and report callbacks default to dialogs on the active window
 * and can be reassigned. RemoveAutosaveFiles clears every folder.
 */
#include "AutosaveControl.h"

#include "documents/Autosave.h"
#include "documents/AutosaveFolder.h"
#include "app/docking/DockableForm.h"
#include "documents/DocumentFormat.h"
#include "DocumentSet.h"
#include "common/Version.h"
#include "common/Wipe.h"
#include "editor/RichEditPro.h"
#include "formats/FrmPasswordInp.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

TAutosaveControl::TAutosaveControl(TDocumentSet *documents, const QString &root, QObject *parent)
    : QObject(parent)
    , m_documents(documents)
    , m_folders(std::make_unique<TAutosaveFolder>(root))
    , m_timer(new QTimer(this))
{
    connect(m_timer, &QTimer::timeout, this, &TAutosaveControl::saveCopies);
    confirm = [](const QString &question) {
        return QMessageBox::question(QApplication::activeWindow(), QStringLiteral(QUILLORA_NAME), question,
                                     QMessageBox::Yes | QMessageBox::No)
               == QMessageBox::Yes;
    };
    passphrase = [] { return TfrmPasswordInp::ask(QApplication::activeWindow()); };
    report = [](const QString &message) {
        QMessageBox::critical(QApplication::activeWindow(), QStringLiteral(QUILLORA_NAME), message);
    };
}

TAutosaveControl::~TAutosaveControl() = default;

QString TAutosaveControl::folder()
{
    return m_folders->own();
}

void TAutosaveControl::setInterval(int minutes)
{
    // Zero or negative minutes turn saving off; 5 minutes gives a 300000 ms interval.
    if (minutes <= 0) {
        m_timer->stop();
        return;
    }
    m_timer->start(minutes * 60000);
}

bool TAutosaveControl::isRunning() const
{
    return m_timer->isActive();
}

// Returns true at once when nothing is modified, even without a folder; returns false when no
// folder is available (silently) or the write fails (reported).
bool TAutosaveControl::saveCopies()
{
    QList<autosave::Copy> copies;
    for (TDockableForm *doc : m_documents->DocumentList()) {
        if (!doc->isModified())
            continue;
        autosave::Copy c;
        c.path = doc->Path();
        c.rtf = doc->Editor->saveToData(TRichEditPro::SF_RTF);
        c.passphrase = doc->passphrase();
        copies << c;
    }
    if (copies.isEmpty())
        return true;
    const QString folder = m_folders->own();
    if (folder.isEmpty())
        return false;
    QString error;
    const bool ok = autosave::write(folder, copies, &error);
    // The RTF text and passphrases are wiped whether or not the write succeeded.
    for (autosave::Copy &c : copies) {
        wipe(c.rtf);
        wipe(c.passphrase);
    }
    if (!ok)
        report(error);
    return ok;
}

void TAutosaveControl::OfferRecovery()
{
    // Copies still running keep theirs: only the folders of crashed copies count.
    QList<std::pair<QString, int>> runs;
    int n = 0;
    // Only folders holding copies are kept for restoring, while n totals the copies for the
    // question.
    for (const QString &folder : m_folders->takeOverOrphans()) {
        const int count = autosave::countRun(folder);
        if (count > 0)
            runs.append({folder, count});
        n += count;
    }
    if (n == 0)
        return;
    if (!confirm(QStringLiteral("Quillora has found automatically saved copies (%1). Restore documents?").arg(n)))
        return;
    // Copies in each folder are numbered from 1 to its count.
    for (const auto &[folder, count] : std::as_const(runs))
        for (int i = 1; i <= count; ++i)
            restore(folder, i);
    if (TDockableForm *doc = m_documents->ActiveDocument())
        doc->Editor->setFocus();
}

void TAutosaveControl::restore(const QString &folder, int number)
{
    autosave::Recovered r = autosave::read(folder, number, passphrase);
    // A failure with an empty message is passed over without a dialog.
    if (!r.ok) {
        // A sealed copy whose passphrase was not given stays on disk
        // until the next normal exit; nothing of it is shown.
        if (!r.message.isEmpty())
            report(r.message);
        return;
    }
    TDockableForm *doc = m_documents->ActiveDocument();
    // The active tab is reused only when it has no file and no changes; otherwise the copy opens
    // in a new tab.
    if (doc && !doc->hasFile() && !doc->isModified())
        doc->SetPath(r.path);
    else
        doc = m_documents->NewTab(r.path);
    doc->Editor->loadFromData(r.rtf, TRichEditPro::SF_RTF);
    wipe(r.rtf);
    doc->Format = FormatFromExtension(r.path);
    if (r.sealed) {
        doc->EtfMode = 3;
        doc->setPassphrase(r.passphrase);
    }
    wipe(r.passphrase);
    // The restored text is not what is on disk at its path, so the document counts as modified.
    doc->setModified(true);
}

void TAutosaveControl::RemoveAutosaveFiles()
{
    m_folders->removeAll();
}
