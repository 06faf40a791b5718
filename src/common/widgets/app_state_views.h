#pragma once

#include "core/theme/app_icons.h"

#include <QScrollArea>
#include <QString>

#include <functional>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace zantiro {

class CircularProgressIndicator;

// The frame of the state views: the content centred, at most 520 wide, scrolling when the area is
// short, with a margin of 16 in areas narrower than 600 and 24 otherwise.
class AppStateFrame : public QScrollArea {
    Q_OBJECT

public:
    explicit AppStateFrame(QWidget* parent = nullptr);

    QWidget* content() const { return m_content; }
    int contentMargin() const;

protected:
    QVBoxLayout* contentLayout() const { return m_contentLayout; }
    QLabel* addText(const QString& text, const char* objectName);
    // A fixed vertical gap that goes away with the widget shown after it.
    QWidget* addGap(int height);
    QLabel* addIcon(AppIcon glyph, const QColor& color);

    void resizeEvent(QResizeEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    void relayout();

    QWidget* m_holder;
    QWidget* m_content;
    QVBoxLayout* m_contentLayout;
};

class AppLoadingState : public AppStateFrame {
    Q_OBJECT

public:
    explicit AppLoadingState(const QString& message, QWidget* parent = nullptr);

    QString message() const;
    void setMessage(const QString& message);

private:
    CircularProgressIndicator* m_progress;
    QLabel* m_message;
};

// Shows the message (and the gap before it) only when one is given.
class AppEmptyState : public AppStateFrame {
    Q_OBJECT

public:
    AppEmptyState(const QString& title, const QString& message, AppIcon icon, QWidget* parent = nullptr);

    void setTitle(const QString& title);
    void setMessage(const QString& message);

private:
    QLabel* m_title;
    QWidget* m_messageGap;
    QLabel* m_message;
};

// The retry button always reads "Réessayer".
class AppErrorState : public AppStateFrame {
    Q_OBJECT

public:
    AppErrorState(const QString& title, const QString& message, std::function<void()> onRetry,
        QWidget* parent = nullptr);

    void setTitle(const QString& title);
    void setMessage(const QString& message);
    QPushButton* retryButton() const { return m_retry; }

private:
    QLabel* m_title;
    QLabel* m_message;
    QPushButton* m_retry;
    std::function<void()> m_onRetry;
};

} // namespace zantiro
