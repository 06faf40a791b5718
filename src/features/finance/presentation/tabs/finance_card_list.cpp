/*
 * Switches between three stacked pages, a sentence, a spinner and a scrolled column of cards, and
 * owns the cards of the last one. setCards empties the column through clearCards and refills it
 * through insertCard; it does not change the page, so callers also need showCards.
 */
#include "features/finance/presentation/tabs/finance_card_list.h"

#include "common/widgets/centred.h"
#include "common/widgets/circular_progress_indicator.h"
#include "features/finance/presentation/finance_ui.h"

#include <QBoxLayout>
#include <QFrame>
#include <QLabel>
#include <QScrollArea>

namespace zantiro {

namespace {
// These indices must match the order of the addWidget calls in the constructor.
constexpr int kSentence = 0;
constexpr int kSpinner = 1;
constexpr int kCards = 2;
} // namespace

FinanceCardList::FinanceCardList(const QString& messageName, const QString& listName, QWidget* parent)
    : QStackedWidget(parent)
{
    m_message = finance_ui::centredSentence(messageName, this);
    addWidget(m_message);
    addWidget(centred(new CircularProgressIndicator));
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(listName);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    m_list = new QWidget(scroll);
    m_rows = new QVBoxLayout(m_list);
    m_rows->setContentsMargins(0, 0, 0, 0);
    // Takes the spare height, so a few cards stay at the top. Cards go in before it: after three,
    // it sits at index 3.
    m_rows->addStretch(1);
    scroll->setWidget(m_list);
    addWidget(scroll);
}

void FinanceCardList::showSentence(const QString& text)
{
    m_message->setText(text);
    setCurrentIndex(kSentence);
}

void FinanceCardList::showSpinner() { setCurrentIndex(kSpinner); }

void FinanceCardList::showCards() { setCurrentIndex(kCards); }

// Every card goes; the closing stretch stays.
void FinanceCardList::clearCards()
{
    while (m_rows->count() > 1) {
        // takeAt hands over the layout item but not its widget, so both are deleted.
        QLayoutItem* item = m_rows->takeAt(0);
        delete item->widget();
        delete item;
    }
}

void FinanceCardList::insertCard(int at, QWidget* card) { m_rows->insertWidget(at, card); }

} // namespace zantiro
