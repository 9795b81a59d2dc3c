#include "AutosaveControl.h"

#include "Autosave.h"
#include "DockableForm.h"
#include "DocumentFormat.h"
#include "DocumentSet.h"
#include "common/Version.h"
#include "common/Wipe.h"
#include "editor/RichEditPro.h"
#include "formats/PasswordInp.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

TAutosave::TAutosave(TDocumentSet *documents, const QString &folder, QObject *parent)
    : QObject(parent)
    , m_documents(documents)
    , m_folder(folder)
    , m_timer(new QTimer(this))
{
    connect(m_timer, &QTimer::timeout, this, &TAutosave::saveCopies);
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

void TAutosave::setInterval(int minutes)
{
    if (minutes <= 0) {
        m_timer->stop();
        return;
    }
    m_timer->start(minutes * 60000);
}

bool TAutosave::isRunning() const
{
    return m_timer->isActive();
}

bool TAutosave::saveCopies()
{
    if (m_folder.isEmpty())
        return false;
    QList<autosave::Copy> copies;
    for (TDockableForm *doc : m_documents->DocumentList()) {
        if (!doc->isModified())
            continue;
        autosave::Copy c;
        c.path = doc->Path();
        c.rtf = doc->Editor->saveToData(TRichEditPro::SF_RTF);
        c.passphrase = doc->Passphrase;
        copies << c;
    }
    QString error;
    const bool ok = autosave::write(m_folder, copies, &error);
    for (autosave::Copy &c : copies) {
        wipe(c.rtf);
        wipe(c.passphrase);
    }
    if (!ok)
        report(error);
    return ok;
}

void TAutosave::OfferRecovery()
{
    const int n = autosave::countRun(m_folder);
    if (n == 0)
        return;
    if (!confirm(QStringLiteral("Quillora has found automatically saved copies (%1). Restore documents?").arg(n)))
        return;
    for (int i = 1; i <= n; ++i) {
        autosave::Recovered r = autosave::read(m_folder, i, passphrase);
        if (!r.ok) {
            // A sealed copy whose passphrase was not given stays on disk
            // until the next normal exit; nothing of it is shown.
            if (!r.message.isEmpty())
                report(r.message);
            continue;
        }
        TDockableForm *doc = m_documents->ActiveDocument();
        if (doc && doc->Path() == QLatin1String("Untitled") && !doc->isModified())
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
        doc->setModified(true);
    }
    if (TDockableForm *doc = m_documents->ActiveDocument())
        doc->Editor->setFocus();
}

void TAutosave::RemoveAutosaveFiles()
{
    autosave::removeRun(m_folder);
}
