#pragma once

#include "core/theme/theme_roles.h"

#include <QColor>
#include <QString>
#include <QWidget>

class QLineEdit;

namespace zantiro {

// One counting row of a narrow close-cash dialog: the mode and what is expected on a first line,
// the counting field (the dialog's own, which calls its change callback) and the difference under
// it.
class CompactCashCountingRow : public QWidget {
    Q_OBJECT

public:
    struct Options {
        QString label;
        QString icon;
        QString expectedText;
        QString differenceText;
        QLineEdit* field = nullptr; // reparented into the row
        Tone differenceTone = Tone::success;
    };

    explicit CompactCashCountingRow(const Options& options, QWidget* parent = nullptr);
};

} // namespace zantiro
