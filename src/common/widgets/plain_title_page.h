#pragma once

#include <QWidget>

namespace zantiro {

// A page that so far shows only its title: the place of a screen that is not built yet.
// Pushed above other pages it offers a way back.
class PlainTitlePage : public QWidget {
    Q_OBJECT

public:
    explicit PlainTitlePage(const QString& title, bool canGoBack = false, QWidget* parent = nullptr);

    QString title() const { return m_title; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QString m_title;
};

} // namespace zantiro
