#pragma once

#include "core/network/failure_words.h"
#include "core/state/async_value.h"

#include <QList>
#include <QStackedWidget>
#include <QString>

class QLabel;
class QVBoxLayout;

namespace zantiro {

// A tab's list of cards with what stands in for them: a centred sentence (no right, a failure,
// nothing to list), a spinner while the slice loads, or the cards in a scroll area.
class FinanceCardList final : public QStackedWidget {
public:
    // The sentence and the scroll area take those object names.
    FinanceCardList(const QString& messageName, const QString& listName, QWidget* parent);

    void showSentence(const QString& text);
    void showSpinner();
    void showCards();

    // A failed slice shows its words after the prefix, one not loaded yet the spinner: false for
    // both, true when its value can be shown.
    template <class T> bool showSliceState(const AsyncValue<T>& slice, const QString& failurePrefix)
    {
        if (slice.hasError()) {
            showSentence(failurePrefix + failureWords(slice.error()));
            return false;
        }
        if (!slice.value()) {
            showSpinner();
            return false;
        }
        return true;
    }

    // The cards made again, one per item in order (card(item, parent) makes one).
    template <class T, class Make> void setCards(const QList<T>& items, Make card)
    {
        clearCards();
        int at = 0;
        for (const T& item : items)
            insertCard(at++, card(item, m_list));
    }

private:
    void clearCards();
    void insertCard(int at, QWidget* card);

    QLabel* m_message;
    QWidget* m_list;
    QVBoxLayout* m_rows;
};

} // namespace zantiro
