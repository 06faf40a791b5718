#pragma once

#include <QLabel>

namespace zantiro {

// A count on a button's corner (the filters set): bold white figures on a pill of the primary
// colour, a disc for one figure, painted rather than styled.
class CountDot final : public QLabel {
    Q_OBJECT

public:
    explicit CountDot(QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace zantiro
