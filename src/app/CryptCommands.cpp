#include "CryptCommands.h"

#include "app/docking/DockableForm.h"
#include "DocumentSet.h"
#include "commands/ActionList.h"
#include "common/CodePage.h"
#include "common/Wipe.h"
#include "editor/RichEditPro.h"
#include "formats/FrmCrypt.h"
#include "formats/FrmPasswordInp.h"
#include "formats/FrmPasswordSet.h"
#include "formats/TextCipher.h"

#include <QTextCursor>

TCryptCommands::TCryptCommands(QWidget *window, TActionList *actions, TDocumentSet *documents)
    : QObject(window)
    , m_window(window)
    , m_documents(documents)
{
    askNewPassphrase = [window] { return TfrmPasswordSet::ask(window); };
    askPassphrase = [window] { return TfrmPasswordInp::ask(window); };
    actions->bind(QStringLiteral("Encrypt1"), [this] { encryptSelection(m_documents->ActiveDocument()); });
    actions->bind(QStringLiteral("Decrypt1"), [this] { decryptSelection(m_documents->ActiveDocument()); });
    actions->bind(QStringLiteral("ToolsCrypt"), [this] { showFileTool(); });
}

QByteArray TCryptCommands::selectionBytes(const QString &text)
{
    const int page = codepage::ansiCodePage();
    const QByteArray ansi = codepage::toCodePage(text, page);
    return codepage::fromCodePage(ansi, page) == text ? ansi : text.toUtf8();
}

QString TCryptCommands::textFromBytes(const QByteArray &bytes)
{
    return codepage::utf8OrAnsi(bytes);
}

void TCryptCommands::encryptSelection(TDockableForm *doc)
{
    if (!doc || !doc->Editor->textCursor().hasSelection())
        return;
    QByteArray pass = askNewPassphrase();
    if (pass.isEmpty())
        return;
    QString text = doc->Editor->selText();
    text.replace(QLatin1String("\r\n"), QLatin1String("\r"));
    QByteArray plain = selectionBytes(text);
    const QString sealed = textcipher::encryptToBase64(pass, plain);
    wipe(plain);
    wipe(pass);
    doc->Editor->replaceSelection(sealed);
}

void TCryptCommands::decryptSelection(TDockableForm *doc)
{
    if (!doc || !doc->Editor->textCursor().hasSelection())
        return;
    QByteArray pass = askPassphrase();
    if (pass.isEmpty())
        return;
    QByteArray plain = textcipher::decryptFromBase64(pass, doc->Editor->selText());
    wipe(pass);
    doc->Editor->replaceSelection(textFromBytes(plain));
    wipe(plain);
}

TfrmCrypt *TCryptCommands::showFileTool()
{
    if (!m_tool)
        m_tool = new TfrmCrypt(m_window);
    m_tool->show();
    m_tool->raise();
    m_tool->activateWindow();
    return m_tool;
}
