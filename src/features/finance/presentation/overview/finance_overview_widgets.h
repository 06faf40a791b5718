#pragma once

#include "common/widgets/kit/tap_area.h"

#include <QFrame>
#include <QList>
#include <QToolButton>

#include <functional>

class QLabel;

namespace zantiro {

namespace finance_overview {

// The compact cards' grid: 4 per row from 1200, 3 from 800, 2 from 520, else 1, 12 apart.
struct GridShape {
    int columns = 1;
    int cardWidth = 0;
    bool operator==(const GridShape&) const = default;
};
GridShape compactGridFor(int width);
// The primary cards: 260 wide once the section has 1100, else the whole width.
GridShape primaryRowFor(int width);

inline constexpr int kSpacing = 12;
inline constexpr int kPrimaryCardWidth = 260;
inline constexpr int kCompactCardHeight = 118;

} // namespace finance_overview

// An information glyph: its explanation as a tooltip, and in a dialog with "Compris" when clicked.
class FinanceInfoButton final : public QToolButton {
    Q_OBJECT

public:
    FinanceInfoButton(QString title, QString explanation, QWidget* parent = nullptr);
    // The dialog it opens (window-modal, deleted once closed).
    QDialog* openExplanation();

private:
    QString m_title;
    QString m_explanation;
};

// One figure of the overview: its icon and info button, its title and value. A primary card is
// tinted and larger; a compact one is 118 high with one-line texts cut with an ellipsis. A card
// with an action runs it on a click, Enter or Space.
class FinanceKpiCard final : public TapArea {
    Q_OBJECT

public:
    enum class Kind { primary, compact };
    FinanceKpiCard(Kind kind, const QString& title, const QString& value, const QString& icon,
        const QString& explanation, std::function<void()> onTap, QWidget* parent = nullptr);

    QString title() const;
    QString value() const;
    FinanceInfoButton* infoButton() const { return m_info; }
    bool hasAction() const { return m_hasAction; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void elide();

    Kind m_kind;
    QLabel* m_title = nullptr;
    QLabel* m_value = nullptr;
    QString m_titleText;
    QString m_valueText;
    FinanceInfoButton* m_info = nullptr;
    bool m_hasAction = false;
};

// Cards of one width in wrapping rows, the width following the grid's own as its shape says.
class FinanceKpiGrid final : public QWidget {
    Q_OBJECT

public:
    using Shape = std::function<finance_overview::GridShape(int width)>;
    FinanceKpiGrid(QList<FinanceKpiCard*> cards, Shape shape, QWidget* parent = nullptr);

    const QList<FinanceKpiCard*>& cards() const { return m_cards; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // The cards placed for that width; the height they take.
    int arrange(int width, bool apply) const;

    QList<FinanceKpiCard*> m_cards;
    Shape m_shape;
};

// A titled block of the overview: its icon (20) and bold title, then its content.
QFrame* financeSection(const QString& title, const QString& icon, QWidget* content, const QString& name,
    QWidget* parent = nullptr);

// An entry towards another page: its bold title and a chevron; a click, Enter or Space opens it.
QFrame* financeEntryCard(const QString& title, const QString& icon, const QString& name,
    std::function<void()> onTap, QWidget* parent = nullptr);

// A partner's balance: name, "Apports: ", "Distribué: ", "Retraits: ", and "Solde" at the end.
QFrame* partnerBalanceTile(const QString& name, const QString& contributions, const QString& distributed,
    const QString& withdrawals, const QString& balance, QWidget* parent = nullptr);

} // namespace zantiro
