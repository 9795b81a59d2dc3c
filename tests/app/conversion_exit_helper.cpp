// A run of the program's window that hands a copy to Writer (Edit in MS
// Word), starts a Word save and closes, for the test of what is left after.
// Prints the copy's path and its permissions while the program runs.
#include "app/docking/DockableForm.h"
#include "app/DocumentFiles.h"
#include "app/DocumentSet.h"
#include "app/MainForm.h"
#include "commands/ActionList.h"
#include "editor/RichEditPro.h"
#include "settings/DataFolders.h"

#include <QAction>
#include <QApplication>
#include <QDirIterator>
#include <QTextStream>
#include <QTimer>

#include <sys/stat.h>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    if (argc < 2)
        return 2;
    const QString target = QString::fromLocal8Bit(argv[1]);
    TMainForm form;
    form.show();
    TDockableForm *doc = form.documents()->ActiveDocument();
    doc->Editor->setText(QStringLiteral("Copy for Writer"));
    form.actions()->action(QStringLiteral("ToolsWord"))->trigger();
    QDirIterator copies(datafolders::runFolder(), {QStringLiteral("*.rtf")}, QDir::Files, QDirIterator::Subdirectories);
    if (!copies.hasNext())
        return 1;
    const QString copy = copies.next();
    struct stat st;
    if (::stat(QFile::encodeName(copy).constData(), &st) != 0)
        return 1;
    QTextStream(stdout) << copy << '\n' << QString::number(st.st_mode & 0777, 8) << Qt::endl;

    doc->SetPath(target);
    doc->Format = DocumentFormat::DOC;
    form.files()->Save(doc);
    QTimer::singleShot(0, &form, &QWidget::close);
    return app.exec();
}
