#pragma once

#include "core/theme/app_icons.h"

#include <QFrame>
#include <QLabel>
#include <QString>
#include <QWidget>

#include <exception>
#include <functional>

class QButtonGroup;
class QGridLayout;
class QScrollArea;
class QStackedLayout;
class QVBoxLayout;

class QPushButton;
class QToolButton;

namespace zantiro::b2b {

// The sentence the portal shows for a failure: an ApiException's message, else the general one.
QString portalErrorMessage(const std::exception_ptr& error);
inline const QString kGeneralError = QStringLiteral("Une erreur est survenue.");

// Replace the message on screen, never queue behind it.
void showError(QWidget* context, const std::exception_ptr& error);
void showSuccess(QWidget* context, const QString& text);

// A glyph of the portal at a size, tinted.
QLabel* portalIcon(AppIcon glyph, int size, const QColor& color, QWidget* parent = nullptr);
QLabel* portalMaterialIcon(const QString& name, int size, const QColor& color, QWidget* parent = nullptr);

// A progress indicator in the centre.
class LoadingView : public QWidget {
    Q_OBJECT
public:
    explicit LoadingView(QWidget* parent = nullptr);
};

// The failure's message in the centre and "Réessayer", which runs retry.
class ErrorView : public QWidget {
    Q_OBJECT
public:
    ErrorView(const std::exception_ptr& error, std::function<void()> retry, QWidget* parent = nullptr);
    // A message of its own (the portal page's), under the same frame.
    ErrorView(const QString& message, std::function<void()> retry, QWidget* parent = nullptr);
    QString message() const;
    QPushButton* retryButton() const { return m_retry; }

private:
    QLabel* m_message = nullptr;
    QPushButton* m_retry = nullptr;
};

// A muted message in the centre under an icon (the inbox when none is given).
class EmptyView : public QWidget {
    Q_OBJECT
public:
    explicit EmptyView(const QString& message, AppIcon icon = AppIcon::inbox, QWidget* parent = nullptr);
    // Under a material glyph by its name ("shopping_cart"); none for an empty name.
    EmptyView(const QString& message, const QString& materialIcon, QWidget* parent = nullptr);
};

// A pill: the label in its colour on a 12 % tint, with a 40 % border.
class PortalStatusBadge : public QLabel {
    Q_OBJECT
public:
    PortalStatusBadge(const QString& label, const QColor& color, QWidget* parent = nullptr);
    QColor color() const { return m_color; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_color;
};

// The portal's bar at the top of a screen: a way back when given one (also Escape and Alt+Left on
// the screen), the title, actions after it.
class PortalAppBar : public QWidget {
    Q_OBJECT
public:
    explicit PortalAppBar(const QString& title, std::function<void()> back = {}, QWidget* parent = nullptr);
    void setTitle(const QString& title);
    QString title() const;
    void addAction(QWidget* action);
    QToolButton* backButton() const { return m_back; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Escape and Alt+Left on the screen press the way back.
    void leaveByTheKeys(QWidget* screen);

    QLabel* m_title;
    QToolButton* m_back = nullptr;
    QWidget* m_screen = nullptr;
};

// A card of the portal; with an action it takes the focus and opens on a click, Enter or Space.
class PortalCard : public QFrame {
    Q_OBJECT
public:
    explicit PortalCard(std::function<void()> open = {}, QWidget* parent = nullptr);
    bool isTappable() const { return bool(m_open); }
    // What a click does, for a test that does not aim at the card.
    void tap();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    std::function<void()> m_open;
};

// A title in the portal's title style, with "Voir tout" at the right when given an action.
QWidget* sectionHeader(const QString& title, std::function<void()> seeAll = {}, QWidget* parent = nullptr);

// A label then its value at the right, one row of a grid of facts.
QLabel* addFactRow(QGridLayout* grid, const QString& key, const QString& value, QWidget* parent);
void addFactDivider(QGridLayout* grid, QWidget* parent);

// A centred column of at most 420 wide with 24 of padding, scrolling when the area is short.
QWidget* centredForm(QWidget* form, QWidget* parent = nullptr);

// The rows of a list that grows by pages, in blocks of kRowsPerBlock before its progress row: a
// row appended lays out its own block and the column of blocks, never the rows already shown,
// however many pages came before (a thousand products re-laid out at every page made the 50th
// page cost ten times the 2nd).
class RowsBlock;

class PagedRows : public QObject {
public:
    static constexpr int kRowsPerBlock = 20;

    // `column`: the list's column, ending with the progress row and a stretch.
    explicit PagedRows(QVBoxLayout* column);

    void append(QWidget* row);
    // Every row goes, deleted once the current event is handled (a row's own button may be running).
    void clear();
    int count() const { return m_count; }
    // The progress row after the rows while pages follow; its ring turns only while one is asked
    // for.
    void showMore(bool more, bool loadingMore);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend PagedRows* setUpPagedList(QScrollArea*, QWidget*, int, std::function<void()>);

    QVBoxLayout* m_column;
    QList<RowsBlock*> m_blocks;
    int m_count = 0;
    QWidget* m_progress = nullptr;
    QWidget* m_ring = nullptr;
};

// A list that grows by pages: its rows in the scroll area (owned by the list), the progress row
// kept after them, and `loadMore` once the view comes within `distance` of the end.
PagedRows* setUpPagedList(QScrollArea* list, QWidget* progress, int distance, std::function<void()> loadMore);

// A strip of exclusive checkable chips, one per label (ids in their order), scrolling sideways
// when narrow: `height` high, `verticalMargin` above and below the chips.
QScrollArea* chipStrip(
    QButtonGroup* chips, const QStringList& labels, int height, int verticalMargin, QWidget* parent);
// Checks the chip of that id; none checked for an id with no chip.
void checkChip(QButtonGroup* chips, int id);
QList<QPushButton*> chipButtons(const QButtonGroup* chips);

// Puts `view` (loading, failure, empty) in the area in place of the one `shown` holds, or only
// takes the old one away for none. True when a state view is now shown.
bool swapStateView(QStackedLayout* area, QWidget*& shown, QWidget* view);
// Shows the list in the area once its rows are in: Tab meets them where the list stands.
void showListView(QStackedLayout* area, QWidget* list);

} // namespace zantiro::b2b
