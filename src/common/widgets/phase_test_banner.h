#pragma once

#include <QWidget>

class QBoxLayout;
class QLabel;

namespace zantiro {

// The full-width deep-orange band telling that the software is in its test phase.
class PhaseTestBanner : public QWidget {
    Q_OBJECT

public:
    explicit PhaseTestBanner(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int signRoom() const;
    void keepRoomForSign();
    void placeSign();

    QLabel* m_sign;
    QLabel* m_text;
    QBoxLayout* m_column;
};

} // namespace zantiro
