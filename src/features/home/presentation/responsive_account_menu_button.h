#pragma once

#include <QAbstractButton>

#include <functional>

QT_BEGIN_NAMESPACE
class QMenu;
QT_END_NAMESPACE

namespace zantiro {

// The top bar's account button: a round avatar below 600 px, a pill with the user and company
// from 600. Its menu offers the profile and the logout.
class ResponsiveAccountMenuButton : public QAbstractButton {
    Q_OBJECT

public:
    struct Config {
        std::function<void()> onProfile;
        std::function<void()> onLogout;
        QString profileLabel;
        QString logoutLabel;
        QString username;
        QString companyName;
    };

    explicit ResponsiveAccountMenuButton(Config config, QWidget* parent = nullptr);

    void setUser(const QString& username, const QString& companyName);
    void setCompact(bool compact);
    bool isCompact() const { return m_compact; }
    // The menu shown now, if any.
    QMenu* popupMenu() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void showMenu();

    Config m_config;
    bool m_compact = false;
};

} // namespace zantiro
