#pragma once

#include <QColor>
#include <QToolButton>

#include <functional>

namespace zantiro {

// The way back from a pushed page: an arrow pointing where reading starts, "Retour", a target of
// a normal button's size. A press goes back as the navigator does (its leave guard first). The
// navigator shows it while its page stands above another and presses it on Escape and Alt+Left.
// objectName "pageBack"; it carries the property "navigatesBack", which a page's own back button
// may carry too.
class BackButton : public QToolButton {
    Q_OBJECT

public:
    static constexpr int kSide = 40;
    static constexpr int kIconSide = 22;

    explicit BackButton(QWidget* parent = nullptr);
    // In this colour instead of the primary one (on a filled bar).
    BackButton(const QColor& color, QWidget* parent);

    // The page's own way out (a save first, its own close) instead of the navigator's back.
    void setLeaving(std::function<void()> leave);

    // Whether the button is the way back from its page: the kit's, or one a page marks so.
    static bool navigatesBack(const QWidget* widget);
    static void markNavigatesBack(QWidget* widget);

protected:
    // A page that builds its own bar late (once loaded) takes back the navigator's stand-in.
    void showEvent(QShowEvent* event) override;

private:
    std::function<void()> m_leave;
};

} // namespace zantiro
