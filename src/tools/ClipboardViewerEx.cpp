#include "ClipboardViewerEx.h"

#include "editor/RtfReader.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextEdit>
#include <QVBoxLayout>

TClipboardViewerEx::TClipboardViewerEx(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("ClipboardViewer"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, &TClipboardViewerEx::follow);
    rebuild();
}

void TClipboardViewerEx::follow()
{
    emit clipboardChanged();
    rebuild();
}

void TClipboardViewerEx::rebuild()
{
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    m_format = clipview::chooseView(data ? data->formats() : QStringList());
    delete m_view;
    m_view = nullptr;
    m_dragging = false;
    if (m_format == TClipboardViewFormat::cvBitmap)
        showPicture();
    else
        showText();
    layout()->addWidget(m_view);
    m_view->show();
}

void TClipboardViewerEx::showText()
{
    auto *edit = new QTextEdit(this);
    edit->setObjectName(QStringLiteral("ClipboardText"));
    edit->setReadOnly(true);
    edit->setFrameShape(QFrame::NoFrame);
    edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    edit->setLineWrapMode(QTextEdit::NoWrap);
    m_view = edit;
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    if (m_format == TClipboardViewFormat::cvText) {
        // Plain text a little larger than the window's own font.
        QFont font = this->font();
        font.setPointSizeF(font.pointSizeF() + 2);
        edit->document()->setDefaultFont(font);
    }
    if (data && data->hasText()) {
        QByteArray rtf;
        if (m_format == TClipboardViewFormat::cvRichText)
            for (const QString &type : {QStringLiteral("text/rtf"), QStringLiteral("application/rtf"),
                                        QStringLiteral("text/richtext")})
                if (rtf.isEmpty() && data->hasFormat(type))
                    rtf = data->data(type);
        QTextCursor c(edit->document());
        if (rtf.isEmpty() || !RtfReader().insert(rtf, c))
            edit->setPlainText(data->text());
        return;
    }
    edit->setPlainText(m_format == TClipboardViewFormat::cvEmpty ? clipview::emptyText() : clipview::unknownText());
}

void TClipboardViewerEx::showPicture()
{
    auto *area = new QScrollArea(this);
    area->setObjectName(QStringLiteral("ClipboardPicture"));
    area->setFrameShape(QFrame::NoFrame);
    auto *label = new QLabel;
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    QImage image = data ? qvariant_cast<QImage>(data->imageData()) : QImage();
    if (image.isNull() && data) {
        // A picture type Qt does not decode for us by itself.
        for (const QString &type : data->formats())
            if (type.startsWith(QLatin1String("image/")) && image.loadFromData(data->data(type)))
                break;
    }
    if (image.isNull()) {
        label->setText(clipview::unknownText());
    } else {
        label->setPixmap(QPixmap::fromImage(image));
        label->resize(image.size());
    }
    label->setCursor(Qt::OpenHandCursor);
    label->installEventFilter(this);
    area->setWidget(label);
    m_view = area;
}

bool TClipboardViewerEx::eventFilter(QObject *watched, QEvent *event)
{
    auto *area = qobject_cast<QScrollArea *>(m_view);
    if (!area || watched != area->widget())
        return QWidget::eventFilter(watched, event);
    auto *label = area->widget();
    const auto type = event->type();
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseMove || type == QEvent::MouseButtonRelease) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        const QPoint at = mouse->globalPosition().toPoint();
        if (type == QEvent::MouseButtonPress && mouse->button() == Qt::LeftButton) {
            m_dragging = true;
            label->setCursor(Qt::ClosedHandCursor);
        } else if (type == QEvent::MouseMove && m_dragging) {
            // The picture follows the hand.
            const QPoint moved = at - m_lastDrag;
            area->horizontalScrollBar()->setValue(area->horizontalScrollBar()->value() - moved.x());
            area->verticalScrollBar()->setValue(area->verticalScrollBar()->value() - moved.y());
        } else if (type == QEvent::MouseButtonRelease && mouse->button() == Qt::LeftButton) {
            m_dragging = false;
            label->setCursor(Qt::OpenHandCursor);
        }
        m_lastDrag = at;
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

QString TClipboardViewerEx::shownText() const
{
    if (auto *edit = qobject_cast<QTextEdit *>(m_view))
        return edit->toPlainText();
    if (auto *area = qobject_cast<QScrollArea *>(m_view))
        if (auto *label = qobject_cast<QLabel *>(area->widget()))
            return label->text();
    return {};
}
