#pragma once

#include <QProcess>
#include <QRegularExpression>
#include <QString>

// Reads PDF files back with poppler-utils, as a reader of the printout would.
namespace pdftext {

inline QString run(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

inline int pages(const QString &pdf)
{
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(run(QStringLiteral("pdfinfo"), {pdf}));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// The text of one page (from 1), blanks simplified.
inline QString page(const QString &pdf, int n)
{
    return run(QStringLiteral("pdftotext"), {QStringLiteral("-f"), QString::number(n), QStringLiteral("-l"),
                                             QString::number(n), QStringLiteral("-layout"), pdf, QStringLiteral("-")})
        .simplified();
}

} // namespace pdftext
