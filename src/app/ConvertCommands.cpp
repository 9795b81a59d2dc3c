#include "ConvertCommands.h"

#include "app/docking/DockableForm.h"
#include "DocumentSet.h"
#include "FrmFormat.h"
#include "FrmSort.h"
#include "FrmHtmlExport.h"
#include "commands/ActionList.h"
#include "common/ByteIO.h"
#include "common/CodePage.h"
#include "common/Version.h"
#include "editor/PlainText.h"
#include "editor/RichEditPro.h"
#include "settings/Settings.h"
#include "textops/LineSort.h"
#include "textops/TextConversions.h"

#include <QFileDialog>
#include <QInputDialog>
#include <QMenu>
#include <QMessageBox>
#include <QTextCursor>
#include <QTextDocument>

namespace {

constexpr int kWin1251 = 1251;

} // namespace

TConvertCommands::TConvertCommands(QWidget *window, TActionList *actions, TDocumentSet *documents, TSettings &settings)
    : QObject(window)
    , m_window(window)
    , m_actions(actions)
    , m_documents(documents)
    , m_settings(settings)
{
    askWidth = [window] {
        bool ok = false;
        const QString text = QInputDialog::getText(window, QStringLiteral("Insert line breaks"),
                                                   QStringLiteral("Enter the maximum number of characters per line:"),
                                                   QLineEdit::Normal, QStringLiteral("73"), &ok);
        return ok ? text : QString();
    };
    askExportFile = [window](const QString &title) { return QFileDialog::getSaveFileName(window, title); };
    report = [window](const QString &message) { QMessageBox::critical(window, QStringLiteral(QUILLORA_NAME), message); };

    using Transform = QString (*)(const QString &);
    const struct {
        const char *name;
        Transform transform;
    } simple[] = {
        {"ConvertUp", textconv::toUpper},
        {"ConvertDown", textconv::toLower},
        {"ToTitle1", textconv::toTitle},
        {"LinesParagraphs1", textconv::linesToParagraph},
        {"TabsSpaces1", textconv::tabsToSpaces},
        {"SpacesTabs1", textconv::spacesToTabs},
        {"ROT131", textconv::rot13},
        {"ClearHTML", textconv::clearHtml},
        {"EditJoinParaCmd", textconv::joinParagraphs},
    };
    for (const auto &c : simple) {
        const Transform t = c.transform;
        actions->bind(QLatin1String(c.name), [this, t] { convertSelection(active(), t); });
    }
    // The code-page commands treat the selection as the bytes it is in the
    // ANSI code page.
    actions->bind(QStringLiteral("OEM1"), [this] {
        convertSelection(active(), [](const QString &s) {
            return textconv::recode(s, codepage::ansiCodePage(), codepage::oemCodePage());
        });
    });
    actions->bind(QStringLiteral("ANSIOEM1"), [this] {
        convertSelection(active(), [](const QString &s) {
            return textconv::recode(s, codepage::oemCodePage(), codepage::ansiCodePage());
        });
    });
    // The KOI-8 commands convert Cyrillic text whatever the user's own code
    // page: the selection is read and written as the Windows-1251 bytes they
    // take and give.
    actions->bind(QStringLiteral("ANSIKOI81"), [this] {
        convertSelection(active(), [](const QString &s) {
            return textconv::mapThroughCodePages(s, kWin1251, kWin1251, textconv::win1251ToKoi8);
        });
    });
    actions->bind(QStringLiteral("KOI8ANSI1"), [this] {
        convertSelection(active(), [](const QString &s) {
            return textconv::mapThroughCodePages(s, kWin1251, kWin1251, textconv::koi8ToWin1251);
        });
    });
    actions->bind(QStringLiteral("ParagraphsLines1"), [this] {
        TDockableForm *doc = active();
        if (!doc)
            return;
        const QString answer = askWidth();
        if (answer.isNull())
            return;
        bool ok = false;
        const int width = answer.trimmed().toInt(&ok);
        if (!ok) {
            report(QStringLiteral("'%1' is not a valid integer value").arg(answer));
            return;
        }
        convertSelection(doc, [width](const QString &s) { return textconv::paragraphToLines(s, width); });
    });
    const struct {
        const char *name, *title, *lineEnd;
    } exports[] = {{"UNIXLFonly1", "Export to UNIX Format", "\n"}, {"MacintoshCROnly1", "Export to Macintosh Format", "\r"}};
    for (const auto &e : exports) {
        const QString title = QLatin1String(e.title);
        const QByteArray lineEnd(e.lineEnd);
        actions->bind(QLatin1String(e.name), [this, title, lineEnd] {
            TDockableForm *doc = active();
            if (!doc)
                return;
            const QString file = askExportFile(title);
            if (file.isEmpty())
                return;
            QString error;
            if (!exportLines(doc, file, lineEnd, &error))
                report(error);
        });
    }
    actions->bind(QStringLiteral("EditAutoformatCmd"), [this] {
        if (TDockableForm *doc = active()) {
            TfrmFormat dialog(doc->Editor, m_window);
            if (dialog.exec() == QDialog::Accepted)
                doc->selectionChanged();
            doc->Editor->setFocus();
        }
    });
    actions->bind(QStringLiteral("ToolsHTML"), [this] {
        if (TDockableForm *doc = active()) {
            TfrmHtmlExport dialog(doc->Editor, doc->Path(), m_settings.URL, m_window);
            dialog.exec();
            doc->Editor->setFocus();
        }
    });
    actions->bind(QStringLiteral("ToolsSort"), [this] {
        if (TDockableForm *doc = active()) {
            TfrmSort dialog(doc->Editor, m_window);
            dialog.exec();
            doc->Editor->setFocus();
        }
    });
    if (QMenu *menu = actions->menu(QStringLiteral("ConvertMenu"))) {
        connect(menu, &QMenu::aboutToShow, this, [this, menu] {
            TDockableForm *doc = active();
            const bool selection = doc && doc->Editor->textCursor().hasSelection();
            for (QAction *a : menu->actions())
                if (!a->isSeparator() && m_actions->isBound(a->objectName()))
                    a->setEnabled(selection);
        });
    }
}

TDockableForm *TConvertCommands::active() const
{
    return m_documents->ActiveDocument();
}

void TConvertCommands::convertSelection(TDockableForm *doc, const std::function<QString(const QString &)> &transform)
{
    if (!doc || !doc->Editor->textCursor().hasSelection())
        return;
    QString text = doc->Editor->selText();
    text.replace(QLatin1String("\r\n"), QLatin1String("\r"));
    text.replace(QLatin1Char('\n'), QLatin1Char('\r'));
    const QString result = transform(text);
    if (result != text)
        doc->Editor->replaceSelection(result);
}

bool TConvertCommands::exportLines(TDockableForm *doc, const QString &file, const QByteArray &lineEnd, QString *error)
{
    const QStringList lines = linesort::splitLines(plaintext::documentText(*doc->Editor->document()));
    // Single-byte line ends need an 8-bit text: UTF-8 stands in for "Ask"
    // and for UTF-16.
    int encoding = m_settings.Encoding;
    if (encoding == plaintext::Ask || encoding == plaintext::Unicode)
        encoding = plaintext::Utf8;
    QByteArray out;
    for (const QString &line : lines)
        out += plaintext::encode(line, encoding) + lineEnd;
    return byteio::writeFileAtomically(file, out, error);
}
