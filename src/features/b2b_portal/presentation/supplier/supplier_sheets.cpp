/*
 * Offers a few choices in a bottom sheet and words the failures of actions and writes. A tap on a
 * tile reaches choose(), which stores the index and closes the sheet; ask() copies that index as
 * the sheet finishes and returns it to the waiting caller. The two functions at the end are
 * independent of the sheet: showFailed() displays a message, while writtenWords() only composes
 * one.
 */
#include "features/b2b_portal/presentation/supplier/supplier_sheets.h"

#include "core/network/write_once.h"

#include "common/widgets/kit/tap_area.h"
#include "common/widgets/snackbar_util.h"
#include "core/network/failure_words.h"
#include "core/theme/app_theme.h"
#include "core/theme/material_icons.h"
#include "features/b2b_portal/data/erp_b2b.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPointer>

#include <memory>

namespace zantiro::b2b {

ChoiceSheet::ChoiceSheet(QWidget* host, const QString& title, const QList<SheetChoice>& choices)
    : BottomSheet(host, 0.6)
{
    setObjectName(QStringLiteral("choiceSheet"));
    const AppColors& colors = AppTheme::colors();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(8, 0, 8, 16);
    column->setSpacing(0);
    column->addWidget(dragHandle(this));
    if (!title.isEmpty()) {
        auto* heading = new QLabel(title, this);
        heading->setObjectName(QStringLiteral("choiceSheetTitle"));
        setRole(heading, Role::dialogTitle);
        heading->setContentsMargins(16, 8, 16, 8);
        column->addWidget(heading);
    }
    for (int i = 0; i < choices.size(); ++i) {
        const SheetChoice& choice = choices.at(i);
        // Captures the index alone: `choice` refers into the caller's list, which need not outlive
        // the constructor.
        auto* tile = new TapArea([this, i] { choose(i); }, this);
        tile->setObjectName(QStringLiteral("sheetChoice%1").arg(i));
        // Lets the tile be reached with Tab as well as by a click.
        tile->setFocusPolicy(Qt::StrongFocus);
        tile->setCursor(Qt::PointingHandCursor);
        auto* row = new QHBoxLayout(tile);
        row->setContentsMargins(16, 10, 16, 10);
        row->setSpacing(16);
        auto* icon = new QLabel(tile);
        icon->setPixmap(MaterialIcons::icon(choice.icon, colors.primary).pixmap(24, 24));
        row->addWidget(icon, 0, Qt::AlignVCenter);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        auto* name = new QLabel(choice.title, tile);
        setRole(name, Role::emphasis);
        texts->addWidget(name);
        if (!choice.subtitle.isEmpty()) {
            auto* subtitle = new QLabel(choice.subtitle, tile);
            subtitle->setObjectName(QStringLiteral("sheetChoiceSubtitle"));
            subtitle->setWordWrap(true);
            setRole(subtitle, Role::muted);
            texts->addWidget(subtitle);
        }
        row->addLayout(texts, 1);
        column->addWidget(tile);
        // The first tile receives the focus given to the sheet; with no choices there is no proxy.
        if (i == 0)
            setFocusProxy(tile);
    }
}

void ChoiceSheet::choose(int index)
{
    // Stored before accept(), because ask() reads it on the finished signal that accept() emits.
    m_chosen = index;
    accept();
}

QCoro::Task<int> ChoiceSheet::ask(QWidget* host, QString title, QList<SheetChoice> choices)
{
    // Nothing is opened without a host, and the answer is the one for a sheet closed without a
    // choice.
    if (!host)
        co_return -1;
    auto* sheet = new ChoiceSheet(host, title, choices);
    // Starts at -1, which stands if the sheet goes without emitting finished. It is shared so that
    // it outlives the sheet.
    const auto chosen = std::make_shared<int>(-1);
    // Read before the sheet deletes itself.
    connect(sheet, &QDialog::finished, sheet, [sheet, chosen] { *chosen = sheet->chosen(); });
    co_await openUntilClosed(sheet);
    co_return *chosen;
}

void showFailed(QWidget* context, const QString& prefix, const std::exception_ptr& error)
{
    SnackbarUtil::showError(context, prefix + failureWords(error));
}

// The status is compared with unknown only, so any other end is worded as a failure: the caller
// must have ruled out a saved one first. `unconfirmed` has no effect on a known failure.
QString writtenWords(const WriteEnd& end, const QString& unconfirmed)
{
    return end.status == WriteStatus::unknown ? writeFailureWords(end, unconfirmed)
                                              : kFailedPrefix + failureWords(end.failure);
}

} // namespace zantiro::b2b
