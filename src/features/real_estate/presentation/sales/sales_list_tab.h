#pragma once

#include <QFrame>
#include <QList>
#include <QScrollArea>
#include <QString>

class QContextMenuEvent;
class QHBoxLayout;
class QKeyEvent;
class QLabel;
class QMouseEvent;
class QTimer;
class QVBoxLayout;

namespace zantiro {

// A row card: title, subtitle and what trails it. A click is a tap; holding the button down (or the
// context menu, or Delete) is a long press; Enter taps from the keyboard.
class SalesTile final : public QFrame {
    Q_OBJECT

public:
    SalesTile(const QString& title, const QString& subtitle, QWidget* parent = nullptr);

    QLabel* titleLabel() const { return m_title; }
    QLabel* subtitleLabel() const { return m_subtitle; }
    void addTrailing(QWidget* widget);
    void setTappable(bool tappable);

signals:
    void tapped();
    void longPressed();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QLabel* m_title;
    QLabel* m_subtitle;
    QHBoxLayout* m_trailing;
    QTimer* m_hold;
    bool m_held = false;
    bool m_tappable = false;
};

// A scrolling column of rows, or the centred progress, error or empty text instead.
class SalesListTab : public QScrollArea {
    Q_OBJECT

public:
    explicit SalesListTab(QWidget* parent = nullptr);

    // The rows shown, in order.
    QList<SalesTile*> tiles() const;
    // The error or empty text shown; empty while rows or the progress show.
    QString messageText() const;
    bool isLoadingShown() const;

protected:
    void showLoading();
    void showMessage(const QString& text, bool grey, QWidget* above = nullptr);
    void showRows(const QList<SalesTile*>& rows, QWidget* above = nullptr);
    // A fresh content widget with the column every state draws in.
    QVBoxLayout* freshColumn(QWidget* above);

private:
    int m_keptScroll = 0;
};

} // namespace zantiro
