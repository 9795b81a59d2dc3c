#pragma once

#include <QProcess>
#include <QRectF>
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

// The box of the first word of page n (from 1) that reads exactly `word`, in
// points from the top left corner; null when there is none.
inline QRectF wordBox(const QString &pdf, const QString &word, int n = 1)
{
    const QString boxes = run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), QStringLiteral("-f"),
                                                            QString::number(n), QStringLiteral("-l"), QString::number(n),
                                                            pdf, QStringLiteral("-")});
    const QRegularExpression re(QStringLiteral("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" "
                                               "yMax=\"([0-9.]+)\">%1<")
                                    .arg(QRegularExpression::escape(word)));
    const QRegularExpressionMatch m = re.match(boxes);
    if (!m.hasMatch())
        return {};
    return QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                  QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()));
}

} // namespace pdftext
