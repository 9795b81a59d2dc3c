#include "ConversionIndicator.h"

#include "documents/Conversion.h"
#include "documents/ConversionQueue.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QToolButton>

using converters::TConversion;

TConversionIndicator::TConversionIndicator(converters::TConversionQueue *queue, QWidget *parent)
    : QWidget(parent)
    , m_queue(queue)
{
    setObjectName(QStringLiteral("ConversionIndicator"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    m_text = new QLabel(this);
    // In a narrow window the words give way (the tooltip keeps them); the
    // busy bar and Cancel never do, nor do the panels beside them.
    m_text->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_bar = new QProgressBar(this);
    m_bar->setRange(0, 0); // how far LibreOffice is cannot be known: a busy bar
    m_bar->setTextVisible(false);
    m_bar->setFixedWidth(48);
    m_bar->setMaximumHeight(m_text->sizeHint().height());
    m_cancel = new QToolButton(this);
    m_cancel->setObjectName(QStringLiteral("btnCancelConversion"));
    m_cancel->setText(QStringLiteral("Cancel"));
    m_cancel->setToolTip(QStringLiteral("Stop this conversion"));
    m_cancel->setAutoRaise(true);
    m_cancel->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    row->addWidget(m_text);
    row->addWidget(m_bar);
    row->addWidget(m_cancel);
    connect(m_cancel, &QToolButton::clicked, m_queue, &converters::TConversionQueue::cancelCurrent);
    connect(m_queue, &converters::TConversionQueue::changed, this, &TConversionIndicator::refresh);
    refresh();
}

QString TConversionIndicator::describe(const converters::TConversionQueue &queue)
{
    const TConversion *current = queue.current();
    if (!current)
        return {};
    const QString name = QFileInfo(current->path()).fileName();
    QString text = current->direction() == TConversion::Direction::Import ? QStringLiteral("Converting %1...").arg(name)
                                                                           : QStringLiteral("Saving %1...").arg(name);
    if (const int more = queue.waiting())
        text += QStringLiteral(" (%1 more waiting)").arg(more);
    return text;
}

QString TConversionIndicator::text() const
{
    return m_text->text();
}

void TConversionIndicator::refresh()
{
    const QString text = describe(*m_queue);
    m_text->setText(text);
    m_text->setToolTip(text);
    setVisible(m_queue->isBusy());
}
