/*
 * Runs the program's windowless jobs from the command line. run parses the arguments and answers
 * --version and --help. It hands sealing and unsealing of a single file to cryptFile; otherwise it
 * fills an Options record that convertFiles walks file by file. For each file, convertFiles
 * refuses a target that would overwrite a source or an earlier result, then tries the direct
 * coloured-RTF path. Failing that, it reads the document through docio, optionally colours it, and
 * writes it by printing to PDF, exporting HTML or saving through docio. Passphrases come only from
 * a file and are handed to wipe once used.
 */
#include "ConvertCommand.h"

#include "highlight/Definitions.h"

#include "DocumentFormat.h"
#include "DocumentIO.h"
#include "HtmlExport.h"
#include "editor/DocumentStreams.h"
#include "editor/PlainText.h"
#include "editor/RtfReader.h"
#include "settings/Settings.h"
#include "settings/SettingsStore.h"
#include "common/ByteIO.h"
#include "common/CodePage.h"
#include "common/Messages.h"
#include "common/Version.h"
#include "common/Wipe.h"
#include "highlight/Colouring.h"
#include "highlight/Definitions.h"
#include "highlight/LexicalParser.h"
#include "settings/DataFolders.h"
#include "formats/Etf.h"
#include "formats/SealedFile.h"
#include "print/PrintPaper.h"
#include "print/RichPrinter.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QPdfWriter>
#include <QSaveFile>
#include <QSet>
#include <QTextDocument>
#include <QTextStream>

namespace convert {

namespace {

// Only these can stand first to make a job: isCommandLineJob looks at the first argument alone, so
// a list that begins with, say, --outdir is not taken for windowless work.
const QStringList kJobOptions = {
    QStringLiteral("--convert-to"), QStringLiteral("--encrypt-file"), QStringLiteral("--decrypt-file"),
    QStringLiteral("--version"), QStringLiteral("--help"),
};

// Terminal output: the message table's CR LF becomes a line break.
QString forTerminal(const QString &message)
{
    // Only CR LF pairs change; a lone CR or a lone LF is left as it is.
    QString s = message;
    s.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return s;
}

// The first line of the file, without its line end, as passphrase bytes.
bool readPassphraseFile(const QString &path, QByteArray &passphrase, QString &error)
{
    // Any failure of readFile is reported as a missing file with the path, whatever its actual
    // cause.
    QByteArray raw;
    if (!byteio::readFile(path, raw)) {
        error = forTerminal(msg::withPath(msg::fileNotFound(), path));
        return false;
    }
    // The line ends at the first LF, or at the end of a file that has none; a CR just before that
    // LF is dropped too, so "secret\r\nrest" gives "secret".
    qsizetype end = raw.indexOf('\n');
    if (end < 0)
        end = raw.size();
    if (end > 0 && raw.at(end - 1) == '\r')
        --end;
    const QString text = QString::fromUtf8(raw.left(end));
    // raw holds the whole file, later lines included, so it goes to wipe as soon as the first line
    // has been taken out.
    wipe(raw);
    passphrase = codepage::passphraseBytes(text);
    // An empty result, as from an empty first line, is refused rather than used as a passphrase.
    if (passphrase.isEmpty()) {
        error = forTerminal(msg::withPath(QStringLiteral("%1\r\nThe passphrase file is empty."), path));
        return false;
    }
    return true;
}

// Everything one conversion run needs, filled once by run and only read afterwards; an empty
// outDir means the current folder, and etfMode has already been checked to be 0 to 3.
struct Options
{
    QString target;
    int etfMode = etf::NewDocumentMode;
    QString passphraseFile;
    QString outDir;
    QStringList files;
    int textEncoding = plaintext::Utf8;
    // Points at the parser that lives in run's own frame, which outlasts convertFiles; null means
    // the documents are not coloured.
    const TLexicalParser *highlighter = nullptr;
    htmlexport::Options html;
};

// The encoding of .txt files, as the program's Open and Save take it from the
// settings; "ask each time" has nobody to ask here and reads UTF-8.
int textEncodingSetting()
{
    // An unset value falls back to settings::EncodingUtf8; Ask, a negative value or one above
    // plaintext::Utf8 all become UTF-8, so a stored 99 reads as UTF-8.
    const TSettingsStore store;
    const int e = store.readInteger(QStringLiteral("Options"), QStringLiteral("Encoding"), settings::EncodingUtf8);
    return e == plaintext::Ask || e < 0 || e > plaintext::Utf8 ? int(plaintext::Utf8) : e;
}

// Reads any supported file into the document, as the program's Open does;
// a text file's format goes to textFormat.
bool readDocument(const QString &path, const Options &opt, QTextDocument &doc,
                  std::optional<textfile::Format> &textFormat, QString &error)
{
    // docio calls the prompt only when the file needs a passphrase; asked records that it did, so
    // a passphrase-file problem can later replace the generic message.
    bool asked = false;
    QString passError;
    docio::Prompts prompts;
    prompts.passphrase = [&]() -> QByteArray {
        asked = true;
        QByteArray pass;
        // Without --passphrase-file the callback returns an empty passphrase and leaves the
        // explanation in passError; an unreadable or empty passphrase file also yields an empty
        // result.
        if (opt.passphraseFile.isEmpty())
            passError = forTerminal(msg::withPath(
                QStringLiteral("%1\r\nThe document is encrypted: give its passphrase with --passphrase-file."), path));
        else if (!readPassphraseFile(opt.passphraseFile, pass, passError))
            pass.clear();
        return pass;
    };
    // The source format comes from the file's extension, and text files are decoded with the
    // encoding taken from the settings.
    docio::ReadResult r = docio::read(doc, path, FormatFromExtension(path), opt.textEncoding, prompts);
    // The passphrase docio used is wiped at once, whether the read worked or not.
    wipe(r.passphrase);
    textFormat = r.textFormat;
    if (r.ok() && r.partial) {
        // Converting the part that could be read would pass for the document.
        error = forTerminal(msg::withPath(msg::documentEndsEarly(), path));
        return false;
    }
    if (r.ok())
        return true;
    // An abandoned read with no message of its own stopped at the passphrase step. The passphrase
    // file's or the missing option's message wins when the prompt ran; otherwise the generic
    // passphrase message is used.
    if (r.status == docio::ReadResult::Abandoned && r.message.isEmpty())
        error = asked && !passError.isEmpty() ? passError : forTerminal(msg::enterPassphraseToOpen());
    else if (r.message == msg::failedToLoadStream())
        error = forTerminal(msg::withPath(QStringLiteral("%1\r\nFailed to Load Stream"), path));
    else
        error = forTerminal(r.message);
    return false;
}

// Writes the document in the target format, as the program's Save does: a
// text file read in becomes a text file in the same encoding and line ends.
bool writeDocument(const QString &path, const Options &opt, const QTextDocument &doc,
                   const std::optional<textfile::Format> &textFormat, QString &error)
{
    docio::WriteOptions options;
    options.textFormat = textFormat;
    options.encoding = opt.textEncoding;
    options.etfMode = quint8(opt.etfMode);
    // The target format follows the target's extension. A passphrase is read only for ETF in an
    // encrypted storage mode, so mode 2 or 3 without --passphrase-file fails before any file is
    // touched.
    const DocumentFormat format = FormatFromExtension(path);
    if (format == DocumentFormat::ETF && etf::isEncrypted(options.etfMode)) {
        if (opt.passphraseFile.isEmpty()) {
            error = QStringLiteral("Storage modes 2 and 3 need a passphrase: give it with --passphrase-file.");
            return false;
        }
        if (!readPassphraseFile(opt.passphraseFile, options.passphrase, error))
            return false;
    }
    QString why;
    // The passphrase is wiped right after write returns, on success and failure alike; why carries
    // docio's reason for the terminal.
    const bool ok = docio::write(doc, path, format, options, {}, &why);
    wipe(options.passphrase);
    if (!ok)
        error = forTerminal(why);
    return ok;
}

// The HTML export without a window: the line list is each paragraph's lines.
bool exportHtml(const QString &path, const Options &opt, const QTextDocument &doc, QString &error)
{
    // The whole page is built in memory and written through writeFileAtomically in one call; a
    // failure names the path and the reason from why.
    const QByteArray page = htmlexport::pageBytes(doc, htmlexport::paragraphLines(doc), opt.html);
    QString why;
    if (byteio::writeFileAtomically(path, page, &why))
        return true;
    error = forTerminal(msg::withReason(msg::withPath(msg::cannotSaveFile(), path), why));
    return false;
}

// Prints the document to a PDF file with the stored page settings, as the
// program's Print does on its PDF printer.
bool printDocument(TRichPrinter &engine, const QString &source, const QString &path, const QTextDocument &doc,
                   QString &error)
{
    // The source's file name becomes the title for both the print engine and the PDF's metadata.
    engine.Title = QFileInfo(source).fileName();
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // print leaves no partial PDF behind.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        error = forTerminal(msg::withPath(msg::cannotSaveDocument(), path));
        return false;
    }
    int pages = 0;
    {
        // The writer is confined to this block, so its life has ended before commit is attempted.
        QPdfWriter writer(&file);
        writer.setResolution(printpaper::kPdfResolution);
        writer.setPageLayout(printpaper::defaultLayout());
        writer.setTitle(engine.Title);
        writer.setCreator(QStringLiteral(QUILLORA_NAME));
        pages = engine.PrintDocument(doc, TPrintRange(), writer);
    }
    // Zero pages counts as a failure; commit is then never called, and QSaveFile discards its
    // temporary file when it goes out of scope.
    if (pages <= 0 || !file.commit()) {
        // The file's error text is added only when the file itself reports one; any engine error
        // follows on a line of its own.
        error = forTerminal(msg::withReason(msg::withPath(msg::cannotSaveDocument(), path),
                                            file.error() != QFileDevice::NoError ? file.errorString() : QString()));
        if (!engine.error().isEmpty())
            error += QLatin1Char('\n') + engine.error();
        return false;
    }
    return true;
}

// A plain source coloured into RTF goes straight from its tokens to the RTF
// the document would be saved as: the same bytes, without building a
// document of a hundred thousand paragraphs. False when it cannot (rich text
// in disguise, characters only a document can place, a read error): the
// document path then does the work and reports.
bool writeColouredPlainText(const QString &path, const QString &target, const Options &opt)
{
    // Applies only when a highlighter colours a .txt source into RTF; every other case returns
    // false and takes the document path.
    if (!opt.highlighter || opt.target != QLatin1String("rtf") || FormatFromExtension(path) != DocumentFormat::TXT)
        return false;
    docio::Fetched f = docio::fetch(path, DocumentFormat::TXT, opt.textEncoding);
    // A failed fetch, or RTF content inside a .txt name, falls back to the document path, which
    // then reports the problem or reads it as rich text.
    if (!f.ok() || RtfReader::looksLikeRtf(f.data))
        return false;
    const QString text = plaintext::importedText(plaintext::decode(f.data, f.encoding));
    QList<RtfWriter::Span> spans;
    // Each styled run from the highlighter becomes a span with the same start, end and format.
    for (const colouring::StyledRun &r : colouring::styledRuns(text, 0, *opt.highlighter))
        spans.append({r.start, r.end, r.format});
    const QByteArray rtf = docstream::savePlainAsRtf(text, spans);
    // An empty RTF result or a failed write also returns false, so the document path then tries
    // the same file again and reports.
    return !rtf.isEmpty() && byteio::writeFileAtomically(target, rtf);
}

// Whether two names lead to one file (through links too), or would.
bool sameFile(const QString &a, const QString &b)
{
    // Equal names match outright. Otherwise both must resolve to one canonical path;
    // canonicalFilePath is empty for a name that does not exist, so a target not yet written
    // matches only by equal names.
    if (a == b)
        return true;
    const QString ca = QFileInfo(a).canonicalFilePath();
    return !ca.isEmpty() && ca == QFileInfo(b).canonicalFilePath();
}

// Converts every file even after failures and returns 1 when any one failed, 0 when all succeeded.
int convertFiles(const Options &opt, QTextStream &out, QTextStream &err)
{
    int failures = 0;
    // A relative --outdir is taken against the current folder by QDir.
    const QDir outDir(opt.outDir.isEmpty() ? QDir::currentPath() : opt.outDir);
    // The stored page settings, read once for the run.
    TRichPrinter engine;
    // One engine serves every PDF of the run, and the print settings are loaded only when the
    // target is pdf.
    engine.ShowProgress = false;
    if (opt.target == QLatin1String("pdf"))
        LoadPrintSettings(TSettingsStore(), engine.settings);
    // The files of the run, as the system names them: no result may be
    // written over one of them, nor over the result of another.
    QSet<QString> sources;
    // Sources are kept as absolute, not canonical, paths.
    for (const QString &file : opt.files)
        sources.insert(QFileInfo(file).absoluteFilePath());
    QSet<QString> results;
    for (const QString &file : opt.files) {
        // completeBaseName drops only the last suffix: "a.b.rtf" to pdf gives "a.b.pdf". Two
        // sources of one base name from different folders map to one target, and the second is
        // refused below.
        const QString target = outDir.filePath(QFileInfo(file).completeBaseName() + QLatin1Char('.') + opt.target);
        const QString where = QFileInfo(target).absoluteFilePath();
        // Checked in this order: the target is the source itself, an earlier result of this run,
        // or another source; "memo.txt" converted to txt in its own folder hits the first.
        const QString refusal = sameFile(where, QFileInfo(file).absoluteFilePath())
                                    ? QStringLiteral("%1\r\nThe result %2 would replace the document itself: "
                                                     "give another folder with --outdir.")
                                : results.contains(where) ? QStringLiteral("%1\r\nAnother document of this run was "
                                                                          "already converted to %2: it is not replaced.")
                                : sources.contains(where) ? QStringLiteral("%1\r\nThe result %2 would replace "
                                                                          "another document of this run: it is not "
                                                                          "converted.")
                                                          : QString();
        if (!refusal.isEmpty()) {
            err << forTerminal(refusal.arg(file, target)) << Qt::endl;
            ++failures;
            continue;
        }
        // A direct coloured RTF write counts as a success without building a document.
        if (writeColouredPlainText(file, target, opt)) {
            results.insert(where);
            out << file << " -> " << target << Qt::endl;
            continue;
        }
        QTextDocument doc;
        QString error;
        std::optional<textfile::Format> textFormat;
        const bool read = readDocument(file, opt, doc, textFormat, error);
        // Colouring runs only on a document that was read.
        if (read && opt.highlighter)
            colouring::colourDocument(doc, *opt.highlighter);
        // When the read fails, no writer runs and error still holds the read's message.
        const bool written = read
                             && (opt.target == QLatin1String("pdf")    ? printDocument(engine, file, target, doc, error)
                                 : opt.target == QLatin1String("html") ? exportHtml(target, opt, doc, error)
                                                                       : writeDocument(target, opt, doc, textFormat, error));
        if (!written) {
            err << error << Qt::endl;
            ++failures;
        } else {
            // Only written targets join results, so a later file whose earlier twin failed may
            // still take that name.
            results.insert(where);
            out << file << " -> " << target << Qt::endl;
        }
    }
    return failures ? 1 : 0;
}

// Exactly two paths and a passphrase file are required, else usage and exit 2. The passphrase is
// wiped after sealing; the message goes to out on success and to err on failure.
int cryptFile(bool encrypt, const QStringList &paths, const QString &passphraseFile, QTextStream &out,
              QTextStream &err)
{
    if (paths.size() != 2 || passphraseFile.isEmpty()) {
        err << "usage: quillora " << (encrypt ? "--encrypt-file" : "--decrypt-file")
            << " IN OUT --passphrase-file F" << Qt::endl;
        return 2;
    }
    QByteArray pass;
    QString error;
    if (!readPassphraseFile(passphraseFile, pass, error)) {
        err << error << Qt::endl;
        return 1;
    }
    const sealedfile::Result r = encrypt ? sealedfile::encryptFile(paths[0], paths[1], pass)
                                         : sealedfile::decryptFile(paths[0], paths[1], pass);
    wipe(pass);
    (r.ok() ? out : err) << forTerminal(r.message) << Qt::endl;
    return r.ok() ? 0 : 1;
}

} // namespace

// The manual page repeats these word for word.
const char *const kExamples =
    "\nExamples:\n"
    "  quillora letter.rtf notes.txt\n"
    "      Open two documents in the running Quillora, or start it.\n"
    "  quillora --convert-to pdf --outdir /tmp report.rtf memo.doc\n"
    "      Write /tmp/report.pdf and /tmp/memo.pdf without opening a window.\n"
    "  quillora --convert-to etf --etf-mode 3 --passphrase-file key.txt diary.rtf\n"
    "      Compress diary.rtf and seal it under the passphrase in key.txt as diary.etf.\n"
    "  quillora --convert-to rtf --highlighter cpp.syn main.cpp\n"
    "      Write main.rtf with the source coloured by the C++ definition.\n"
    "  quillora --convert-to html --html-formatted --html-title Minutes minutes.rtf\n"
    "      Write minutes.html with each paragraph's alignment, bullets and font.\n"
    "  quillora --encrypt-file plan.txt plan.sealed --passphrase-file key.txt\n"
    "  quillora --decrypt-file plan.sealed plan.txt --passphrase-file key.txt\n"
    "      Seal any file under a passphrase, and unseal it again.\n";

bool isCommandLineJob(const QStringList &args)
{
    // Only the first argument is looked at; an empty list is never a job.
    return !args.isEmpty() && kJobOptions.contains(args.first());
}

int run(const QStringList &args, QTextStream &out, QTextStream &err)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Quillora word processor"));
    const QCommandLineOption versionOpt(QStringLiteral("version"), QStringLiteral("Print the version."));
    const QCommandLineOption helpOpt(QStringLiteral("help"), QStringLiteral("Print this help."));
    const QCommandLineOption convertOpt(QStringLiteral("convert-to"),
                                        QStringLiteral("Convert FILEs to FORMAT (rtf, txt, etf, doc, pdf or html)."),
                                        QStringLiteral("FORMAT"));
    const QCommandLineOption modeOpt(QStringLiteral("etf-mode"),
                                     QStringLiteral("Storage mode of written ETF files: 0 plain, 1 compressed, "
                                                    "2 encrypted, 3 compressed and encrypted (default 1)."),
                                     QStringLiteral("N"));
    const QCommandLineOption passOpt(QStringLiteral("passphrase-file"),
                                     QStringLiteral("Read the passphrase from the first line of F."),
                                     QStringLiteral("F"));
    const QCommandLineOption outDirOpt(QStringLiteral("outdir"), QStringLiteral("Write the results into DIR."),
                                       QStringLiteral("DIR"));
    const QCommandLineOption encryptOpt(QStringLiteral("encrypt-file"), QStringLiteral("Seal the file IN as OUT."));
    const QCommandLineOption decryptOpt(QStringLiteral("decrypt-file"), QStringLiteral("Unseal the file IN as OUT."));
    const QCommandLineOption highlightOpt(QStringLiteral("highlighter"),
                                          QStringLiteral("Colour the documents with the definition NAME.syn (a path, "
                                                         "or a name in the highlighter folder) first."),
                                          QStringLiteral("NAME.syn"));
    const QCommandLineOption htmlFormattedOpt(QStringLiteral("html-formatted"),
                                              QStringLiteral("HTML with each paragraph's alignment, bullets and font "
                                                             "(without it, the text's lines in a PRE element)."));
    const QCommandLineOption htmlTitleOpt(QStringLiteral("html-title"),
                                          QStringLiteral("The HTML page's title (default \"My Web Page\")."),
                                          QStringLiteral("TEXT"));
    parser.addOptions({versionOpt, helpOpt, convertOpt, modeOpt, passOpt, outDirOpt, encryptOpt, decryptOpt, highlightOpt,
                       htmlFormattedOpt, htmlTitleOpt});
    parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("Files to work on."), QStringLiteral("FILE..."));

    // QCommandLineParser expects the program name first, so one is put in front; an unknown option
    // or a missing value fails here with exit 2.
    if (!parser.parse(QStringList{QStringLiteral("quillora")} + args)) {
        err << parser.errorText() << Qt::endl;
        return 2;
    }
    // --version is answered before --help, and both before any other option is considered.
    if (parser.isSet(versionOpt)) {
        out << QUILLORA_NAME << ' ' << QUILLORA_VERSION << Qt::endl;
        return 0;
    }
    if (parser.isSet(helpOpt)) {
        out << parser.helpText() << kExamples;
        return 0;
    }
    // Sealing ignores --convert-to; when both --encrypt-file and --decrypt-file are given,
    // encryption is chosen.
    if (parser.isSet(encryptOpt) || parser.isSet(decryptOpt))
        return cryptFile(parser.isSet(encryptOpt), parser.positionalArguments(), parser.value(passOpt), out, err);

    Options opt;
    // The target is compared in lower case; a missing --convert-to gives an empty string, which
    // fails the check with exit 2.
    opt.target = parser.value(convertOpt).toLower();
    if (!QStringList{"etf", "rtf", "txt", "doc", "pdf", "html"}.contains(opt.target)) {
        err << "Unknown target format \"" << parser.value(convertOpt)
            << "\": use rtf, txt, etf, doc, pdf or html." << Qt::endl;
        return 2;
    }
    opt.html.formatted = parser.isSet(htmlFormattedOpt);
    if (parser.isSet(htmlTitleOpt))
        opt.html.title = parser.value(htmlTitleOpt);
    // Addresses become links as the window's export makes them: when the
    // editor's URL detection is on.
    opt.html.links = TSettingsStore().readBool(QStringLiteral("Options"), QStringLiteral("URL"), true);
    // Without --etf-mode the mode stays etf::NewDocumentMode; a value such as "4" or "x" is
    // refused with exit 2.
    if (parser.isSet(modeOpt)) {
        bool ok = false;
        opt.etfMode = parser.value(modeOpt).toInt(&ok);
        if (!ok || opt.etfMode < 0 || opt.etfMode > 3) {
            err << "--etf-mode takes 0, 1, 2 or 3." << Qt::endl;
            return 2;
        }
    }
    opt.passphraseFile = parser.value(passOpt);
    // The text encoding comes from the stored settings; no option changes it.
    opt.textEncoding = textEncodingSetting();
    opt.outDir = parser.value(outDirOpt);
    opt.files = parser.positionalArguments();
    if (opt.files.isEmpty()) {
        err << "No files to convert." << Qt::endl;
        return 2;
    }
    // A missing output folder ends the run with 1, not 2, before any file is read.
    if (!opt.outDir.isEmpty() && !QFileInfo(opt.outDir).isDir()) {
        err << forTerminal(msg::withPath(QStringLiteral("%1\r\nThe output folder does not exist."), opt.outDir))
            << Qt::endl;
        return 1;
    }
    // The parser lives in this frame, so the pointer stored in opt stays valid through
    // convertFiles.
    TLexicalParser highlighter;
    if (parser.isSet(highlightOpt)) {
        QString definition = parser.value(highlightOpt);
        if (!QFileInfo::exists(definition)) {
            const TSettingsStore store;
            TSettings settings;
            LoadOptions(store, settings, datafolders::applicationDataHome());
            // A name of the highlighter folder; when it is not there either,
            // the message names the file as it was given.
            // A user who never started the window has no folder yet: the
            // definitions that come with the program still serve.
            if (QFileInfo::exists(settings.HighlighterFolder + definition))
                definition = settings.HighlighterFolder + definition;
            else if (const QString shipped = definitions::shipped(definition); !shipped.isEmpty())
                definition = shipped;
        }
        // A definition that fails to load ends the run with 1 before any file is converted; a
        // syntax error only warns.
        const TLexicalParser::LoadResult loaded = highlighter.LoadFromFile(definition);
        if (!loaded.ok()) {
            err << loaded.failureMessage() << Qt::endl;
            return 1;
        }
        if (!loaded.syntaxError.isEmpty())
            err << loaded.syntaxMessage() << Qt::endl; // coloured with what was compiled
        opt.highlighter = &highlighter;
    }
    return convertFiles(opt, out, err);
}

} // namespace convert
