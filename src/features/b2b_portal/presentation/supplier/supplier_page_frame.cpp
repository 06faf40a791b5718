/*
 * Lays out a page as an app bar over a stack of three screens: loading, message and content. The
 * stack's current widget is the only record of the state: the show methods switch it, and
 * isLoading() and messageText() read it back. The content is a scrolling column with the list as a
 * layout of its own inside, so clearing the rows leaves what stands above them in place.
 */
#include "features/b2b_portal/presentation/supplier/supplier_page_frame.h"

#include "common/widgets/circular_progress_indicator.h"
#include "common/widgets/page_app_bar.h"
#include "common/widgets/refresh_action.h"

#include <QBoxLayout>
#include <QFrame>
#include <QLabel>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>

namespace zantiro::b2b {

SupplierPageFrame::SupplierPageFrame(const QString& title, const QString& objectName, QWidget* parent)
    : QWidget(parent)
    , m_body(new QStackedWidget(this))
{
    setObjectName(objectName);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The lambda puts off the call to the pure virtual reload(), which must not be reached while
    // this constructor runs: the subclass does not exist yet.
    QToolButton* refresh = installRefreshAction(this, [this] { reload(); });
    column->addWidget(new PageAppBar(title, { refresh }, false, this));
    column->addWidget(m_body, 1);

    // The first widget added to the stack becomes the current one, so a new frame starts as
    // loading.
    m_loading = new QWidget(m_body);
    auto* loadingColumn = new QVBoxLayout(m_loading);
    auto* spinner = new CircularProgressIndicator(m_loading);
    spinner->setObjectName(objectName + QStringLiteral("Loading"));
    loadingColumn->addWidget(spinner, 0, Qt::AlignCenter);
    m_body->addWidget(m_loading);

    m_message = new QLabel(m_body);
    m_message->setObjectName(objectName + QStringLiteral("Message"));
    m_message->setAlignment(Qt::AlignCenter);
    m_message->setWordWrap(true);
    m_message->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_message->setContentsMargins(24, 24, 24, 24);
    m_body->addWidget(m_message);

    auto* scroll = new QScrollArea(m_body);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    m_content = new QWidget(scroll);
    m_column = new QVBoxLayout(m_content);
    m_column->setContentsMargins(16, 16, 16, 16);
    m_column->setSpacing(16);
    m_list = new QVBoxLayout;
    m_list->setSpacing(8);
    m_column->addLayout(m_list);
    // Takes the spare height, which keeps a short list at the top.
    m_column->addStretch(1);
    scroll->setWidget(m_content);
    // The stack holds the scroll area, not m_content inside it, so this is the widget
    // showContent() has to switch to.
    m_scroll = scroll;
    m_body->addWidget(scroll);
}

bool SupplierPageFrame::isLoading() const { return m_body->currentWidget() == m_loading; }

QString SupplierPageFrame::messageText() const
{
    // The label keeps its last text after another screen is shown, hence the test of the current
    // one.
    return m_body->currentWidget() == m_message ? m_message->text() : QString();
}

void SupplierPageFrame::showLoading() { m_body->setCurrentWidget(m_loading); }

void SupplierPageFrame::showMessage(const QString& text)
{
    m_message->setText(text);
    m_body->setCurrentWidget(m_message);
}

void SupplierPageFrame::showContent() { m_body->setCurrentWidget(m_scroll); }

void SupplierPageFrame::addAboveList(QWidget* widget)
{
    // Inserts right before the list, so widgets added as A then B stand as A, B, list.
    m_column->insertWidget(m_column->indexOf(m_list), widget);
}

void SupplierPageFrame::clearList()
{
    // takeAt() hands over the layout item, which is deleted here; the row's widget is separate and
    // goes later, so a row may cause this from its own signal handler.
    while (QLayoutItem* item = m_list->takeAt(0)) {
        if (item->widget())
            item->widget()->deleteLater();
        delete item;
    }
}

void SupplierPageFrame::addRow(QWidget* row) { m_list->addWidget(row); }

} // namespace zantiro::b2b
