#pragma once

#include "features/pos/presentation/layout/pos_layout_spec.h"

#include <QColor>
#include <QList>
#include <QWidget>

#include <functional>

class QGridLayout;
class QPushButton;

namespace zantiro {

// The till's on-screen keypad: twelve keys, each giving its own text; the owner reads them.
class PosNumpad : public QWidget {
    Q_OBJECT

public:
    struct Options {
        std::function<void(const QString& key)> onKey {};
        QColor background {};
        QColor keyColor {};
        QColor textColor {};
        PosLayoutSpec spec {};
    };

    static const QStringList kKeys;
    static constexpr int kCompactKeyHeight = 52;
    static constexpr int kMediumKeyHeight = 56;
    static constexpr double kExpandedCellRatio = 1.2; // width to height
    static constexpr int kLeastKeyHeight = 44; // a key a finger can press
    static constexpr int kExpandedWidth = 420;

    explicit PosNumpad(Options options, QWidget* parent = nullptr);

    QPushButton* key(const QString& text) const;

    // The height the numpad asks for at this width.
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    // The keypad's rounded plate in its owner's background colour.
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    int keyHeightFor(int width) const;
    static int heightOfKeys(int keyHeight);

    Options m_options;
    QGridLayout* m_grid = nullptr;
    QList<QPushButton*> m_keys;
};

} // namespace zantiro
