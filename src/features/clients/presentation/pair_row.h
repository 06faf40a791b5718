#pragma once

#include <QWidget>

class QBoxLayout;

namespace zantiro {

// Two fields in one row from kSideBySideWidth logical pixels, stacked below that.
class PairRow : public QWidget {
    Q_OBJECT

public:
    static constexpr int kSideBySideWidth = 540;

    PairRow(QWidget* first, QWidget* second, QWidget* parent = nullptr);

    bool isSideBySide() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QBoxLayout* m_layout = nullptr;
};

} // namespace zantiro
