#include "DocumentFiles.h"

#include "documents/Conversion.h"
#include "ConversionIndicator.h"
#include "documents/ConversionQueue.h"
#include "documents/Converters.h"
#include "app/docking/DockableForm.h"
#include "documents/DocumentIO.h"
#include "DocumentSet.h"
#include "documents/FileRules.h"
#include "FrmFileType.h"
#include "common/CodePage.h"
#include "common/Messages.h"
#include "common/Version.h"
#include "common/Wipe.h"
#include "editor/DocumentStreams.h"
#include "editor/PlainText.h"
#include "editor/RichEditPro.h"
#include "formats/Etf.h"
#include "formats/FrmPasswordInp.h"
#include "settings/Settings.h"

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QEventLoop>
#include <QMessageBox>
#include <QPointer>
#include <QProgressDialog>
#include <QScopeGuard>
#include <QTextCursor>
#include <QTextDocument>

using converters::TConversion;

namespace {

const QString kAllFiles = QStringLiteral("|All Files (*.*)|*.*");

// The busy cursor for as long as the object lives.
struct Busy {
    Busy()
    {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    ~Busy() { QApplication::restoreOverrideCursor(); }
};

int filterIndexOf(const QFileDialog &dialog, const QStringList &filters)
{
    return int(filters.indexOf(dialog.selectedNameFilter())) + 1;
}

} // namespace

const QList<TDocumentFiles::ImportEntry> &TDocumentFiles::importEntries()
{
    static const QList<ImportEntry> entries = {
        {"Word 97/2000...", " Word 97/2000 Document", "Microsoft Word 97/2000 (*.doc)|*.doc", {"Word 97-2002"}},
        {"Excel 97/2000...", " Excel 97/2000 Document", "Microsoft Excel 97/2000 (*.xls, *.xlw)|*.xls; *.xlw",
         {"Excel 97-2002"}},
        {"Word 6.0/95...", " Word 6.0/95 Document", "Word for Windows 6.0/95 (*.doc)|*.doc", {"Word 6.0/95"}},
        {"Word Perfect...", " Word Perfect Document", "Corel Word Perfect (*.wpd, *.doc)|*.wpd; *.doc",
         {"WordPerfect 6.x", "WordPerfect 5.x"}},
        {"Lotus 1-2-3...", " Lotus 1-2-3 Document", "Lotus 1-2-3 (*.wk1, *.wk3, *.wk4)|*.wk1; *.wk3; *.wk4",
         {"Lotus 1-2-3"}},
        {"Windows Write...", " Windows Write Document", "Windows Write (*.wri)|*.wri", {"Windows Write"}},
    };
    return entries;
}

const QList<TDocumentFiles::ExportEntry> &TDocumentFiles::exportEntries()
{
    static const QList<ExportEntry> entries = {
        {"Word 6.0/95...", "Export Word 6.0/95 Document", "Word for Windows 6.0/95 (*.doc)|*.doc", "Word 6.0/95"},
        {"Word Perfect 5.0...", "Export Word Perfect 5.0 Document", "Corel Word Perfect 5.0 (*.doc)|*.doc",
         "WordPerfect 5.x"},
    };
    return entries;
}

QFileDialog *TDocumentFiles::makeSaveDialog(QWidget *parent, const QString &title, const QString &filter,
                                            const QString &folder, const QString &proposed, int filterIndex,
                                            const QString &defaultExt)
{
    auto *dialog = new QFileDialog(parent, title, folder);
    // Qt's own dialog: the platform's would not let the name follow the filter.
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    const QStringList filters = dialogFilters(filter);
    dialog->setNameFilters(filters);
    const QString preselected = filters.value(filterIndex - 1, filters.value(0));
    dialog->selectNameFilter(preselected);
    QString fallback = defaultExt;
    if (fallback.startsWith(QLatin1Char('.')))
        fallback.remove(0, 1);
    // A name typed without an extension gets the chosen filter's, so that
    // "Text Files" and "plain1" give plain1.txt; only "All Files" falls back
    // to the default extension.
    auto suffixFor = [fallback](const QString &chosen) {
        const QString ext = filerules::filterExtension(chosen);
        return ext.isEmpty() ? fallback : ext;
    };
    dialog->setDefaultSuffix(suffixFor(preselected));
    if (!proposed.isEmpty())
        dialog->selectFile(proposed);
    QObject::connect(dialog, &QFileDialog::filterSelected, dialog, [dialog, suffixFor](const QString &chosen) {
        dialog->setDefaultSuffix(suffixFor(chosen));
        if (auto *box = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
            box->setText(filerules::withExtension(box->text(), filerules::filterExtension(chosen)));
    });
    return dialog;
}

QString TDocumentFiles::dialogFolder() const
{
    const TDockableForm *active = m_documents->ActiveDocument();
    return filerules::dialogStartFolder(m_settings.DocumentFolder, active ? active->Path() : QString(), m_lastFolder);
}

void TDocumentFiles::folderUsed(const QString &file)
{
    if (!file.isEmpty())
        m_lastFolder = QFileInfo(file).absolutePath();
}

TDocumentFiles::TDocumentFiles(TDocumentSet *documents, TSettings &settings, QWidget *window)
    : QObject(window)
    , m_documents(documents)
    , m_settings(settings)
    , m_window(window)
    , m_conversions(new converters::TConversionQueue(this))
{
    ui.openFiles = [this](const QString &title, const QString &filter, int *filterIndex, bool many) {
        QFileDialog dialog(m_window, title, dialogFolder());
        const QStringList filters = dialogFilters(filter);
        dialog.setNameFilters(filters);
        dialog.selectNameFilter(filters.value(*filterIndex - 1, filters.value(0)));
        dialog.setFileMode(many ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
        if (dialog.exec() != QDialog::Accepted)
            return QStringList();
        *filterIndex = filterIndexOf(dialog, filters);
        folderUsed(dialog.selectedFiles().value(0));
        return dialog.selectedFiles();
    };
    ui.saveFile = [this](const QString &title, const QString &filter, const QString &proposed, int *filterIndex,
                         const QString &defaultExt) {
        std::unique_ptr<QFileDialog> dialog(
            makeSaveDialog(m_window, title, filter, dialogFolder(), proposed, *filterIndex, defaultExt));
        if (dialog->exec() != QDialog::Accepted)
            return QString();
        *filterIndex = filterIndexOf(*dialog, dialogFilters(filter));
        folderUsed(dialog->selectedFiles().value(0));
        return dialog->selectedFiles().value(0);
    };
    ui.confirm = [this](const QString &question, bool warning) {
        const auto icon = warning ? QMessageBox::Warning : QMessageBox::Question;
        QMessageBox box(icon, QStringLiteral(QUILLORA_NAME), question, QMessageBox::Yes | QMessageBox::No, m_window);
        return box.exec() == QMessageBox::Yes;
    };
    ui.report = [this](const QString &message, bool warning) {
        if (warning)
            QMessageBox::warning(m_window, QStringLiteral(QUILLORA_NAME), message);
        else
            QMessageBox::critical(m_window, QStringLiteral(QUILLORA_NAME), message);
    };
    ui.passphrase = [this] { return TfrmPasswordInp::ask(m_window); };
    ui.encoding = [this](bool reading) {
        return TfrmFileType::ask(reading ? QStringLiteral("Open File As") : QStringLiteral("Save File As"), m_window);
    };
    ui.unfitCharacters = [this](const QString &file, int encoding) {
        QMessageBox box(QMessageBox::Warning, QStringLiteral(QUILLORA_NAME),
                        msg::unfitCharacters().arg(file, textfile::encodingName(encoding)),
                        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, m_window);
        box.setDefaultButton(QMessageBox::Yes);
        const int answer = box.exec();
        return answer == QMessageBox::Yes ? 1 : answer == QMessageBox::No ? 0 : -1;
    };
}

void TDocumentFiles::focusActive()
{
    if (TDockableForm *doc = m_documents->ActiveDocument())
        doc->Editor->setFocus();
}

TDockableForm *TDocumentFiles::findOpen(const QString &path) const
{
    // File names differ by case on this system: a.txt and A.txt are two files.
    for (TDockableForm *doc : m_documents->DocumentList())
        if (doc->Path() == path)
            return doc;
    return nullptr;
}

bool TDocumentFiles::OpenDocument(const QString &name, DocumentFormat format)
{
    Busy busy;
    if (!QFileInfo(name).isFile()) {
        ui.report(msg::withPath(msg::documentNotFound(), name), true);
        focusActive();
        return false;
    }
    TDockableForm *doc = findOpen(name);
    if (doc) {
        m_documents->ActivateDocument(int(m_documents->DocumentList().indexOf(doc)));
        if (!ui.confirm(msg::withPath(msg::revertToSaved(), name), false)) {
            doc->Editor->setFocus();
            return false;
        }
    }
    if (format == DocumentFormat::DOC)
        return convertAndOpen(name, doc);
    Taken taken = Taken::Open;
    if (!doc)
        doc = receivingWindow(name, &taken);

    docio::Prompts prompts;
    prompts.passphrase = ui.passphrase;
    prompts.encoding = ui.encoding;
    docio::Fetched fetched = docio::fetch(name, format, m_settings.Encoding, prompts);
    return load(doc, name, format, fetched, taken);
}

TDockableForm *TDocumentFiles::receivingWindow(const QString &name, Taken *taken)
{
    TDockableForm *active = m_documents->ActiveDocument();
    if (active && !active->hasFile() && !active->isModified()) {
        active->SetPath(name);
        if (taken)
            *taken = Taken::Reused;
        return active;
    }
    if (taken)
        *taken = Taken::Created;
    return m_documents->NewTab(name);
}

bool TDocumentFiles::load(TDockableForm *doc, const QString &name, DocumentFormat format, docio::Fetched &fetched,
                          Taken taken)
{
    auto wipeData = qScopeGuard([&fetched] {
        wipe(fetched.data);
        wipe(fetched.passphrase);
    });
    if (fetched.status == docio::ReadResult::Abandoned) {
        // A file that is not opened after all takes its window with it.
        if (!fetched.message.isEmpty())
            ui.report(fetched.message, fetched.warning);
        m_documents->Close(doc);
        focusActive();
        return false;
    }
    if (!fetched.ok()) {
        ui.report(fetched.message, fetched.warning);
        // No window may stand for a file it does not hold: saving it would
        // replace that file with nothing.
        if (taken == Taken::Reused)
            doc->SetPath(TDockableForm::untitledName());
        else if (taken == Taken::Created)
            m_documents->Close(doc);
        focusActive();
        return false;
    }

    const bool notify = doc->Editor->setChangeNotifications(false);
    auto restore = qScopeGuard([doc, notify] { doc->Editor->setChangeNotifications(notify); });
    doc->Editor->setTextEncoding(fetched.encoding);
    QString error;
    const auto stream = fetched.rtf ? TRichEditPro::SF_RTF : TRichEditPro::SF_TEXT;
    if (!doc->Editor->loadFromData(fetched.data, stream, 0, &error)) {
        ui.report(error, false);
        doc->Editor->setFocus();
        return false;
    }
    doc->Editor->emptyUndoBuffer();
    doc->Format = format;
    doc->TextFile = fetched.textFormat;
    if (format == DocumentFormat::ETF) {
        doc->EtfMode = fetched.etfMode;
        doc->setPassphrase(fetched.passphrase);
    }
    restore.dismiss();
    doc->Editor->setChangeNotifications(notify);
    doc->Editor->setFocus();
    emit documentOpened(doc, name);
    doc->setModified(false);
    emit fileUsed(name);
    // Saving what a cut-short file gave would replace the whole document with
    // its first part: the user hears of it before anything is saved.
    if (fetched.partial || doc->Editor->lastLoadEndedEarly())
        ui.report(msg::withPath(msg::documentOpenedInPart(), name), true);
    return true;
}

bool TDocumentFiles::convertAndOpen(const QString &name, TDockableForm *reverting)
{
    // Asked twice while the first is still converting: it opens once.
    if (m_conversions->contains(TConversion::Direction::Import, name))
        return true;
    const QPointer<TDockableForm> target = reverting;
    // "Word 6.0/95" and "Word 97-2002" are one LibreOffice import that takes
    // both kinds: a second try would only repeat the first.
    auto *run = new TConversion(TConversion::Direction::Import, name, QStringLiteral("Word 6.0/95"));
    m_conversions->add(run, [this, name, target](const TConversion &done) {
        if (done.status() == TConversion::Status::Cancelled)
            return;
        // What no converter reads is streamed in as rich text, which falls
        // back to plain text.
        docio::Fetched fetched = done.imported().ok ? docio::fromImported(done.imported(), m_settings.Encoding)
                                                    : docio::fetch(name, DocumentFormat::RTF, m_settings.Encoding);
        // The window asked to revert, else one that took the file meanwhile.
        TDockableForm *doc = target ? target.data() : findOpen(name);
        Taken taken = Taken::Open;
        if (!doc)
            doc = receivingWindow(name, &taken);
        load(doc, name, DocumentFormat::DOC, fetched, taken);
    });
    return true;
}

bool TDocumentFiles::SaveDocument(TDockableForm *doc, const QString &name, DocumentFormat format, bool selectionOnly,
                                  const std::optional<textfile::Format> &textFormat, textfile::Format *writtenAs,
                                  const Saved &saved, bool wait)
{
    Busy busy;
    QString error;
    if (!filerules::makeBackup(name, m_settings.Backup, m_settings.BackupFolder, &error)) {
        ui.report(error, false);
        return false;
    }
    QTextDocument selection;
    const QTextDocument *source = doc->Editor->document();
    if (selectionOnly) {
        QByteArray part = doc->Editor->saveToData(TRichEditPro::SF_RTF, TRichEditPro::SFF_SELECTION);
        docstream::load(selection, part, docstream::Format::Rtf, m_settings.Encoding);
        wipe(part);
        source = &selection;
    }
    if (format == DocumentFormat::DOC) {
        // The text as it is now goes to the converter; what is typed while
        // it writes keeps the document modified.
        auto *run = new TConversion(TConversion::Direction::Export, name, QStringLiteral("Word 6.0/95"),
                                    docstream::save(*source, docstream::Format::Rtf, m_settings.Encoding));
        auto changed = std::make_shared<bool>(false);
        connect(doc->Editor->document(), &QTextDocument::contentsChanged, run, [changed] { *changed = true; });
        auto ended = std::make_shared<bool>(false);
        auto written = std::make_shared<bool>(false);
        const QPointer<TDockableForm> target = doc;
        m_conversions->add(run, [this, saved, changed, ended, written, target](const TConversion &done) {
            *ended = true;
            *written = done.status() == TConversion::Status::Done;
            if (done.status() == TConversion::Status::Failed)
                ui.report(msg::converterError(), false);
            else if (*written && saved)
                saved(target && !*changed);
        });
        if (!wait)
            return true;
        const QPointer<TConversion> running = run;
        waitUntil([ended] { return *ended; }, [running] {
            if (running)
                running->cancel();
        });
        return *written;
    }
    docio::WriteOptions options;
    options.textFormat = textFormat;
    options.encoding = m_settings.Encoding;
    options.etfMode = doc->EtfMode;
    options.passphrase = doc->passphrase();
    docio::Prompts prompts;
    prompts.encoding = ui.encoding;
    prompts.unfitCharacters = ui.unfitCharacters;
    const bool ok = docio::write(*source, name, format, options, prompts, &error, writtenAs);
    if (!ok && !error.isEmpty())
        ui.report(error, false);
    if (ok && saved)
        saved(true);
    return ok;
}

void TDocumentFiles::waitUntil(const std::function<bool()> &over, const std::function<void()> &cancel)
{
    if (over())
        return;
    QProgressDialog progress(m_window);
    progress.setObjectName(QStringLiteral("ConversionWait"));
    progress.setWindowTitle(QStringLiteral(QUILLORA_NAME));
    progress.setRange(0, 0);
    progress.setMinimumDuration(0);
    progress.setWindowModality(Qt::ApplicationModal);
    progress.setLabelText(TConversionIndicator::describe(*m_conversions));
    QEventLoop loop;
    connect(m_conversions, &converters::TConversionQueue::changed, &progress,
            [&progress, this] { progress.setLabelText(TConversionIndicator::describe(*m_conversions)); });
    connect(m_conversions, &converters::TConversionQueue::ended, &loop, [&loop, &over] {
        if (over())
            loop.quit();
    });
    connect(&progress, &QProgressDialog::canceled, &loop, cancel);
    progress.show();
    loop.exec();
}

void TDocumentFiles::finishConversions()
{
    // Nothing is lost by not opening: those are dropped.
    m_conversions->cancelAll(TConversion::Direction::Import);
    waitUntil([this] { return !m_conversions->isBusy(); }, [this] { m_conversions->cancelAll(); });
}

QStringList TDocumentFiles::chooseFilesToOpen()
{
    return ui.openFiles(QString(), kOpenFilter, &m_openFilter, true);
}

void TDocumentFiles::Open()
{
    const QStringList files = chooseFilesToOpen();
    for (const QString &file : files)
        OpenDocument(file, filerules::formatForOpenFilter(m_openFilter, file));
    if (m_window->isMinimized())
        m_window->showNormal();
}

bool TDocumentFiles::Save(TDockableForm *doc, bool wait)
{
    if (!doc)
        return false;
    if (!doc->hasFile())
        return SaveAs(doc, wait);
    const QPointer<TDockableForm> target = doc;
    auto written = std::make_shared<textfile::Format>();
    return SaveDocument(doc, doc->Path(), doc->Format, false, doc->TextFile, written.get(),
                        [target, written](bool unchanged) {
                            if (!target)
                                return;
                            rememberWritten(target, target->Format, *written);
                            if (unchanged)
                                target->setModified(false);
                        },
                        wait);
}

bool TDocumentFiles::SaveAs(TDockableForm *doc, bool wait)
{
    if (!doc)
        return false;
    int filter = filerules::saveFilterFor(doc->Format, doc->Path());
    const QString name = ui.saveFile(QString(), kSaveFilter, doc->Path(), &filter, m_settings.DefaultExt);
    if (name.isEmpty())
        return false;
    m_saveFilter = filter;
    const DocumentFormat format = filerules::formatForSaveFilter(filter, name);
    const QPointer<TDockableForm> target = doc;
    auto written = std::make_shared<textfile::Format>();
    return SaveDocument(doc, name, format, false, {}, written.get(),
                        [this, target, name, format, written](bool unchanged) {
                            if (target) {
                                rememberWritten(target, format, *written);
                                target->Format = format;
                                target->SetPath(name);
                                if (unchanged)
                                    target->setModified(false);
                            }
                            emit fileUsed(name);
                        },
                        wait);
}

void TDocumentFiles::rememberWritten(TDockableForm *doc, DocumentFormat format, const textfile::Format &written)
{
    if (format == DocumentFormat::TXT)
        doc->TextFile = written;
    else
        doc->TextFile.reset();
}

bool TDocumentFiles::SaveSelected(TDockableForm *doc)
{
    if (!doc || !doc->Editor->textCursor().hasSelection())
        return false;
    int filter = m_saveFilter;
    const QString name = ui.saveFile(QString(), kSaveFilter, QString(), &filter, m_settings.DefaultExt);
    if (name.isEmpty())
        return false;
    m_saveFilter = filter;
    return SaveDocument(doc, name, filerules::formatForSaveSelectedFilter(filter, name), true, {}, nullptr,
                        [this, name](bool) { emit fileUsed(name); });
}

bool TDocumentFiles::SaveAll()
{
    TDockableForm *remembered = m_documents->ActiveDocument();
    const QList<TDockableForm *> all = m_documents->DocumentList();
    for (int i = 0; i < all.size(); ++i) {
        m_documents->ActivateDocument(i);
        if (!Save(all[i]))
            return false;
    }
    m_documents->ActivateDocument(int(m_documents->DocumentList().indexOf(remembered)));
    return true;
}

void TDocumentFiles::DeleteDocument(TDockableForm *doc)
{
    if (!doc || !ui.confirm(msg::withPath(msg::confirmDelete(), doc->Path()), true))
        return;
    doc->setModified(false);
    // An untitled document never had a file: only the window goes.
    if (doc->hasFile() && !filerules::deleteDocumentFile(doc->Path()))
        ui.report(msg::withPath(msg::cannotSaveFile(), doc->Path()), false);
    m_documents->Close(doc);
}

void TDocumentFiles::RefreshFromDisk(TDockableForm *doc)
{
    if (!doc || !doc->hasFile())
        return;
    const QString path = doc->Path();
    const DocumentFormat format = doc->Format;
    if (!m_documents->Close(doc))
        return;
    OpenDocument(path, format);
}

void TDocumentFiles::InsertTextFile(TDockableForm *doc)
{
    if (!doc)
        return;
    int filter = 1;
    const QStringList files = ui.openFiles(QStringLiteral("Insert text file"),
                                           QStringLiteral("Text Files (*.txt)|*.txt") + kAllFiles, &filter, false);
    if (files.isEmpty())
        return;
    QByteArray data;
    QFile file(files.first());
    if (!file.open(QIODevice::ReadOnly)) {
        ui.report(msg::withPath(msg::documentNotFound(), files.first()), true);
        return;
    }
    data = file.readAll();
    // The ANSI code page, unless the file is plainly UTF-8, as text files
    // on this system mostly are.
    const QString text = codepage::utf8OrAnsi(data);
    QTextCursor cursor = doc->Editor->textCursor();
    const int start = cursor.selectionStart();
    doc->Editor->replaceSelection(text); // it takes CR LF, CR and LF as line ends
    doc->Editor->setSelection(start, 0);
}

void TDocumentFiles::Import(int entry)
{
    if (entry < 0 || entry >= importEntries().size())
        return;
    const ImportEntry &e = importEntries()[entry];
    int filter = 1;
    const QStringList files = ui.openFiles(QStringLiteral("Import") + QLatin1String(e.titleSuffix),
                                           QLatin1String(e.filter) + kAllFiles, &filter, false);
    if (files.isEmpty())
        return;
    importWith(files.first(), e.converters, 0, e.converters.contains(QStringLiteral("Windows Write")));
}

void TDocumentFiles::importWith(const QString &file, const QStringList &converters, int next, bool write)
{
    if (next < converters.size()) {
        auto *run = new TConversion(TConversion::Direction::Import, file, converters[next]);
        m_conversions->add(run, [this, file, converters, next, write](const TConversion &done) {
            if (done.status() == TConversion::Status::Cancelled)
                return;
            docio::Fetched fetched = docio::fromImported(done.imported(), m_settings.Encoding);
            auto wipeData = qScopeGuard([&fetched] { wipe(fetched.data); });
            if (fetched.ok()) {
                // A new untitled document takes what came.
                TDockableForm *doc = m_documents->NewTab(TDockableForm::untitledName());
                if (doc->Editor->loadFromData(fetched.data, TRichEditPro::SF_RTF))
                    return;
                m_documents->Close(doc);
            }
            importWith(file, converters, next + 1, write);
        });
        return;
    }
    // Every converter failed. A Write file is read as the editor reads a file.
    if (write) {
        TDockableForm *doc = m_documents->NewTab(TDockableForm::untitledName());
        if (doc->Editor->loadFromFile(file, TRichEditPro::SF_RTF))
            return;
        m_documents->Close(doc);
    }
    ui.report(msg::converterError(), false);
}

void TDocumentFiles::Export(TDockableForm *doc, int entry)
{
    if (!doc || entry < 0 || entry >= exportEntries().size())
        return;
    const ExportEntry &e = exportEntries()[entry];
    int filter = 1;
    const QString name =
        ui.saveFile(QLatin1String(e.title), QLatin1String(e.filter) + kAllFiles, QString(), &filter, QStringLiteral("doc"));
    if (name.isEmpty())
        return;
    auto *run = new TConversion(TConversion::Direction::Export, name, QLatin1String(e.converter),
                                doc->Editor->saveToData(TRichEditPro::SF_RTF));
    m_conversions->add(run, [this](const TConversion &done) {
        if (done.status() == TConversion::Status::Failed)
            ui.report(msg::converterError(), false);
    });
}

void TDocumentFiles::EditInWord(TDockableForm *doc)
{
    if (!doc)
        return;
    // A sealed document's text never reaches the disk in the clear.
    if (etf::isEncrypted(doc->EtfMode) && !doc->passphrase().isEmpty()) {
        ui.report(QStringLiteral("This document is protected by a passphrase: it is not handed to another program."),
                  true);
        return;
    }
    Busy busy;
    if (!converters::openCopyInWriter(doc->Editor->saveToData(TRichEditPro::SF_RTF), doc->ShortName()))
        ui.report(msg::wordNotFound(), true);
}
