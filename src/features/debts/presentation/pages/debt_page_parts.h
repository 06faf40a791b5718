#pragma once

#include "core/layout/app_layout_mode.h"
#include "core/theme/app_icons.h"

#include <QDateTime>
#include <QString>
#include <QWidget>

#include <chrono>
#include <functional>
#include <optional>

QT_BEGIN_NAMESPACE
class QComboBox;
class QLabel;
class QToolButton;
QT_END_NAMESPACE

namespace zantiro {

// The pieces the debt pages share: the sum pills, the remaining badge and the paging footer.

// How long the searching pages wait after the last key typed before they search.
inline constexpr std::chrono::milliseconds kDebtSearchDelay { 250 };

QToolButton* debtIconButton(AppIcon glyph, const QString& tooltip, const char* name, QWidget* parent);
// The customer's name, or "Client #" and its id when it has none.
QString debtCustomerLabel(const QString& name, qint64 customerId);
// Two-digit day and month ("05/03/2025"); empty without a date.
QString debtDayText(const std::optional<QDateTime>& date);

// "Total", "Payé" and "Reste" with their sums; "Reste" stands out while above zero.
class DebtSumPills : public QWidget {
    Q_OBJECT

public:
    explicit DebtSumPills(QWidget* parent = nullptr);

    void setSums(double total, double paid, double remaining);

private:
    QLabel* m_total;
    QLabel* m_paid;
    QLabel* m_remaining;
};

// A remaining amount in a rounded badge: red tones while something is owed, green otherwise.
QLabel* debtRemainingBadge(double amount, QWidget* parent = nullptr);

// The count of elements, the page size (10, 20, 50), the arrows and "Page n / m".
class DebtPagingFooter : public QWidget {
    Q_OBJECT

public:
    explicit DebtPagingFooter(QWidget* parent = nullptr);

    void setPaging(qint64 elements, int pageIndex, int pageCount, int pageSize);
    // Moves `page` and `pageSize` as the footer is used (a new size goes back to the first page),
    // then calls show. Both must outlive the footer.
    void drive(int& page, int& pageSize, std::function<void()> show);

Q_SIGNALS:
    void sizeChosen(int size);
    void previousPage();
    void nextPage();

private:
    QLabel* m_elements;
    QComboBox* m_size;
    QToolButton* m_previous;
    QLabel* m_pageText;
    QToolButton* m_next;
};

} // namespace zantiro
