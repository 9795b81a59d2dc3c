#include "DocumentFiles.h"

#include "Converters.h"
#include "DockableForm.h"
#include "DocumentIO.h"
#include "DocumentSet.h"
#include "FileRules.h"
#include "FileType.h"
#include "common/CodePage.h"
#include "common/Messages.h"
#include "common/Version.h"
#include "common/Wipe.h"
#include "editor/DocumentStreams.h"
#include "editor/PlainText.h"
#include "editor/RichEditPro.h"
#include "formats/Etf.h"
#include "formats/PasswordInp.h"
#include "settings/Settings.h"

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QScopeGuard>
#include <QTextCursor>
#include <QTextDocument>

namespace {

const QString kUntitled = QStringLiteral("Untitled");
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
    } else if (TDockableForm *active = m_documents->ActiveDocument();
               active && active->Path() == kUntitled && !active->isModified()) {
        doc = active;
        doc->SetPath(name);
    } else {
        doc = m_documents->NewTab(name);
    }

    docio::Prompts prompts;
    prompts.passphrase = ui.passphrase;
    prompts.encoding = ui.encoding;
    docio::Fetched fetched = docio::fetch(name, format, m_settings.Encoding, prompts);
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
        doc->Editor->setFocus();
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

bool TDocumentFiles::SaveDocument(TDockableForm *doc, const QString &name, DocumentFormat format, bool selectionOnly,
                                  const std::optional<textfile::Format> &textFormat, textfile::Format *writtenAs)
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
    docio::WriteOptions options;
    options.textFormat = textFormat;
    options.encoding = m_settings.Encoding;
    options.etfMode = doc->EtfMode;
    options.passphrase = doc->Passphrase;
    docio::Prompts prompts;
    prompts.encoding = ui.encoding;
    prompts.unfitCharacters = ui.unfitCharacters;
    const bool ok = docio::write(*source, name, format, options, prompts, &error, writtenAs);
    if (!ok && !error.isEmpty())
        ui.report(error, false);
    return ok;
}

void TDocumentFiles::Open()
{
    const QStringList files = ui.openFiles(QString(), kOpenFilter, &m_openFilter, true);
    for (const QString &file : files)
        OpenDocument(file, filerules::formatForOpenFilter(m_openFilter, file));
    if (m_window->isMinimized())
        m_window->showNormal();
}

bool TDocumentFiles::Save(TDockableForm *doc)
{
    if (!doc)
        return false;
    if (doc->Path() == kUntitled)
        return SaveAs(doc);
    textfile::Format written;
    if (!SaveDocument(doc, doc->Path(), doc->Format, false, doc->TextFile, &written))
        return false;
    rememberWritten(doc, doc->Format, written);
    doc->setModified(false);
    return true;
}

bool TDocumentFiles::SaveAs(TDockableForm *doc)
{
    if (!doc)
        return false;
    int filter = filerules::saveFilterFor(doc->Format, doc->Path());
    const QString name = ui.saveFile(QString(), kSaveFilter, doc->Path(), &filter, m_settings.DefaultExt);
    if (name.isEmpty())
        return false;
    m_saveFilter = filter;
    const DocumentFormat format = filerules::formatForSaveFilter(filter, name);
    textfile::Format written;
    if (!SaveDocument(doc, name, format, false, {}, &written))
        return false;
    rememberWritten(doc, format, written);
    doc->Format = format;
    doc->SetPath(name);
    doc->setModified(false);
    emit fileUsed(name);
    return true;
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
    if (!SaveDocument(doc, name, filerules::formatForSaveSelectedFilter(filter, name), true))
        return false;
    emit fileUsed(name);
    return true;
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
    if (doc->Path() != kUntitled && !filerules::deleteDocumentFile(doc->Path()))
        ui.report(msg::withPath(msg::cannotSaveFile(), doc->Path()), false);
    m_documents->Close(doc);
}

void TDocumentFiles::RefreshFromDisk(TDockableForm *doc)
{
    if (!doc || doc->Path() == kUntitled)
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
    const QString file = files.first();
    TDockableForm *doc = m_documents->NewTab(kUntitled);
    Busy busy;
    docio::Fetched fetched;
    for (const QString &converter : e.converters) {
        fetched = docio::importWith(file, converter);
        if (fetched.ok())
            break;
    }
    bool loaded = fetched.ok() && doc->Editor->loadFromData(fetched.data, TRichEditPro::SF_RTF);
    if (!loaded && e.converters.contains(QStringLiteral("Windows Write")))
        loaded = doc->Editor->loadFromFile(file, TRichEditPro::SF_RTF);
    if (!loaded) {
        m_documents->Close(doc);
        ui.report(msg::converterError(), false);
    }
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
    Busy busy;
    const QByteArray rtf = doc->Editor->saveToData(TRichEditPro::SF_RTF);
    if (!converters::exportFile(name, QLatin1String(e.converter), rtf))
        ui.report(msg::converterError(), false);
}

void TDocumentFiles::EditInWord(TDockableForm *doc)
{
    if (!doc)
        return;
    // A sealed document's text never reaches the disk in the clear.
    if (etf::isEncrypted(doc->EtfMode) && !doc->Passphrase.isEmpty()) {
        ui.report(QStringLiteral("This document is protected by a passphrase: it is not handed to another program."),
                  true);
        return;
    }
    Busy busy;
    if (!converters::openCopyInWriter(doc->Editor->saveToData(TRichEditPro::SF_RTF), doc->ShortName()))
        ui.report(msg::wordNotFound(), true);
}
