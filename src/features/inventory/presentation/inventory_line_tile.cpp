/*
 * Builds one row of the count sheet and keeps its texts, its field and its tools in step with the
 * line it is given. The constructor and setLine() both go through showLine(), which compares the
 * new line with m_line to decide whether the field may be overwritten. save() reads the field and
 * runs the caller's task, but leaves the texts alone: they change when setLine() brings another
 * line.
 */
#include "features/inventory/presentation/inventory_line_tile.h"

#include "common/money/fixed_decimals.h"
#include "common/widgets/amount_input.h"
#include "common/widgets/cached_frame_line_edit.h"
#include "common/widgets/generic_list/elided_label.h"
#include "common/widgets/icon_tool_button.h"
#include "common/widgets/snackbar_util.h"
#include "core/async/widget_task.h"
#include "core/theme/app_theme.h"
#include "core/theme/material_icons.h"
#include "core/util/joined_fields.h"

#include <QBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QToolButton>

namespace zantiro {

namespace {

// A counted quantity: never negative, three decimals at most.
const AmountRule kCountedRule { .decimals = 3, .allowNegative = false, .kind = AmountKind::quantity };

} // namespace

QString InventoryLineTile::quantityText(double value) { return shortestDecimal(value); }

InventoryLineTile::InventoryLineTile(const InventoryLine& line, bool editable, OnSetQty onSetQty,
    std::function<void()> onDelete, QWidget* parent)
    : QFrame(parent)
    , m_onSetQty(std::move(onSetQty))
    , m_onDelete(std::move(onDelete))
    , m_title(new ElidedLabel(QString(), this))
    , m_subtitle(new ElidedLabel(QString(), this))
    , m_tools(new QWidget(this))
    , m_qty(new CachedFrameLineEdit(m_tools))
    , m_save(rowIconButton(AppIcons::icon(AppIcon::save), QStringLiteral("Enregistrer"),
          QStringLiteral("inventoryLineSave"), m_tools))
    , m_delete(rowIconButton(MaterialIcons::icon(QStringLiteral("delete_outline"), AppTheme::colors().error),
          QStringLiteral("Supprimer"), QStringLiteral("inventoryLineDelete"), m_tools))
{
    setObjectName(QStringLiteral("inventoryLineTile"));
    // The texts take the width the row gives them: a new quantity lays out nothing, even among
    // thousands of lines.
    for (ElidedLabel* label : { m_title, m_subtitle })
        label->setSizePolicy(QSizePolicy::Ignored, label->sizePolicy().verticalPolicy());
    m_title->setObjectName(QStringLiteral("inventoryLineTitle"));
    m_title->setTextStyle(14, QFont::DemiBold);
    m_title->setColor(AppTheme::colors().textPrimary);
    m_subtitle->setObjectName(QStringLiteral("inventoryLineSubtitle"));
    m_subtitle->setTextStyle(12, QFont::Normal);
    m_subtitle->setColor(AppTheme::colors().subtitleText);
    m_qty->setObjectName(QStringLiteral("inventoryLineQuantity"));
    m_qty->setPlaceholderText(QStringLiteral("Réel"));
    m_qty->setAccessibleName(QStringLiteral("Réel"));
    m_qty->setToolTip(QStringLiteral("Réel"));
    m_qty->setFixedWidth(90);
    m_qty->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    AmountInput::attach(m_qty, kCountedRule);
    // Enter and the icon share save(), whose m_saving test turns the second away while the first
    // is still running.
    connect(m_qty, &QLineEdit::returnPressed, this, &InventoryLineTile::save);
    connect(m_save, &QToolButton::clicked, this, &InventoryLineTile::save);
    connect(m_delete, &QToolButton::clicked, this, [this] { m_onDelete(); });

    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(m_title);
    texts->addWidget(m_subtitle);
    auto* tools = new QHBoxLayout(m_tools);
    tools->setContentsMargins(0, 0, 0, 0);
    tools->setSpacing(4);
    tools->addWidget(m_qty);
    tools->addWidget(m_save);
    tools->addWidget(m_delete);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 8, 16, 8);
    row->setSpacing(12);
    // The stretch gives the texts the width the tools leave; as their size policy ignores their
    // own length, a long product name is cut short instead of pushing the tools out.
    row->addLayout(texts, 1);
    row->addWidget(m_tools);
    // The field is filled here because showLine() writes it only when the counted quantity differs
    // from m_line. With m_line set first, that test finds no difference; without this line, a
    // quantity equal to the default one would leave the field empty.
    m_line = line;
    m_qty->setText(quantityText(line.realQty));
    showLine(line, editable);
}

// The rule under the line, painted: a style sheet per tile would polish each of thousands of lines.
// The tile has no frame and no rule of the sheet: the style, asked for one, would draw nothing
// after reading the sheet's rules for each tile shown for the first time.
void InventoryLineTile::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const int hairline = AppTheme::sizes().hairline;
    // In a tile 48 high with a hairline of 1, the rule covers the single row of pixels at y = 47.
    painter.fillRect(QRect(0, height() - hairline, width(), hairline), AppTheme::colors().divider);
}

QString InventoryLineTile::titleText() const { return m_title->text(); }

QString InventoryLineTile::subtitleText() const { return m_subtitle->text(); }

void InventoryLineTile::setLine(const InventoryLine& line, bool editable)
{
    // Both have to match: when a count closes, its lines may be unchanged and the tools must still
    // be hidden.
    if (line == m_line && editable == m_editable)
        return;
    showLine(line, editable);
}

void InventoryLineTile::showLine(const InventoryLine& line, bool editable)
{
    // Tested before m_line is replaced. With 2.5 counted and 4 typed but not saved, a line that
    // changes only the expected quantity keeps the 4, while one counted at 3 puts "3.0" in the
    // field.
    if (line.realQty != m_line.realQty)
        m_qty->setText(quantityText(line.realQty));
    m_line = line;
    m_editable = editable;
    m_title->setText(shownField(line.productCode) + QStringLiteral(" • ") + shownField(line.productName));
    m_subtitle->setText(QStringLiteral("Théo: ") + quantityText(line.theoreticalQty)
        + QStringLiteral("  |  Réel: ") + quantityText(line.realQty) + QStringLiteral("  |  Écart: ")
        + quantityText(line.differenceQty));
    // The field and both buttons are children of m_tools, so one call shows or hides them
    // together.
    m_tools->setVisible(editable);
}

void InventoryLineTile::save()
{
    if (!m_editable || m_saving)
        return;
    // The value is dereferenced further down only after ok() has passed; an unreadable text stops
    // here and stays in the field to be corrected.
    const AmountReading reading = AmountInput::of(m_qty)->reading();
    if (!reading.ok()) {
        SnackbarUtil::showError(this, QStringLiteral("Quantité invalide"));
        return;
    }
    // Raised before the task is made, since a QCoro task starts running at the call. Both endings
    // lower it; after a failure the typed text is still in the field, so the same quantity can be
    // saved again.
    m_saving = true;
    const auto done = [this] { m_saving = false; };
    startTask(this, m_onSetQty(*reading.value), done, [done](const std::exception_ptr&) { done(); });
}

} // namespace zantiro
