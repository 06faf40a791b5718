#pragma once

#include <QWidget>

namespace zantiro {

// The full-width deep-orange band telling that the software is in its test phase.
class PhaseTestBanner : public QWidget {
    Q_OBJECT

public:
    explicit PhaseTestBanner(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace zantiro
