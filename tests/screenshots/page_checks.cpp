#include "page_checks.h"

#include "common/widgets/generic_list/elided_label.h"
#include "common/widgets/generic_list/generic_list_layouts.h"
#include "common/widgets/kit/section_card.h"
#include "core/theme/app_icons.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QButtonGroup>
#include <QCalendarWidget>
#include <QComboBox>
#include <QFile>
#include <QHash>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSet>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QSvgRenderer>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTextDocument>
#include <QToolButton>
#include <QTreeView>

#include <algorithm>
#include <functional>

namespace zantiro::test {

namespace {

// A pixel of tolerance: layouts round half pixels either way.
constexpr int kSlack = 1;
// A back button smaller than this is a dot a user does not find.
constexpr int kSmallestBackButton = 24;

bool hasDigit(const QString& text) { return isFigure(text); }

QString shortened(QString text)
{
    text = text.simplified();
    return text.size() > 48 ? text.left(47) + QChar(0x2026) : text;
}

QString textOf(const QWidget* widget)
{
    if (const auto* label = qobject_cast<const QLabel*>(widget))
        return label->text();
    if (const auto* label = qobject_cast<const ElidedLabel*>(widget))
        return label->text();
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
        return button->text().isEmpty() ? button->toolTip() : button->text();
    if (const auto* field = qobject_cast<const QLineEdit*>(widget))
        return field->text().isEmpty() ? field->placeholderText() : field->text();
    if (const auto* box = qobject_cast<const QComboBox*>(widget))
        return box->currentText();
    return {};
}

// The nearest named ancestor, which tells where on the page a widget stands.
QString placeOf(const QWidget* widget)
{
    for (const QWidget* up = widget->parentWidget(); up && !up->isWindow(); up = up->parentWidget()) {
        if (!up->objectName().isEmpty() && !up->objectName().startsWith(QLatin1String("qt_")))
            return up->objectName();
    }
    return {};
}

// Children a composite control lays out itself (a spin box's field, a tab bar's scroll buttons).
bool drawsItsOwnChildren(const QWidget* widget)
{
    return qobject_cast<const QComboBox*>(widget) || qobject_cast<const QAbstractSpinBox*>(widget)
        || qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QScrollBar*>(widget)
        || qobject_cast<const QTabBar*>(widget) || qobject_cast<const QMenu*>(widget)
        || qobject_cast<const QCalendarWidget*>(widget) || qobject_cast<const QHeaderView*>(widget);
}

// The scroll area whose viewport this is, if any.
const QAbstractScrollArea* areaOfViewport(const QWidget* widget)
{
    const auto* area = widget ? qobject_cast<const QAbstractScrollArea*>(widget->parentWidget()) : nullptr;
    return area && area->viewport() == widget ? area : nullptr;
}

// The shown children of a widget, windows (dialogs, menus) left out.
QList<QWidget*> shownChildren(const QWidget* widget)
{
    QList<QWidget*> children;
    for (QObject* child : widget->children()) {
        auto* w = qobject_cast<QWidget*>(child);
        if (w && !w->isWindow() && w->isVisible())
            children.append(w);
    }
    return children;
}

// Every shown widget under the root that is not inside a window of its own.
void forEachShown(const QWidget* root, const std::function<void(QWidget*)>& visit)
{
    for (QWidget* child : shownChildren(root)) {
        visit(child);
        forEachShown(child, visit);
    }
}

void findTooWide(const QWidget* widget, QStringList& found)
{
    if (drawsItsOwnChildren(widget))
        return;
    const QAbstractScrollArea* area = areaOfViewport(widget);
    // Content wider than a viewport that scrolls sideways is the scroll bar's finding.
    const bool scrolls = area && area->horizontalScrollBar()->isVisible();
    for (QWidget* child : shownChildren(widget)) {
        const QRect box = child->geometry();
        const int past = std::max(box.right() + 1 - widget->width(), -box.left());
        if (!scrolls && past > kSlack && box.width() > 0) {
            found << QStringLiteral("%1 reaches %2 px past the edge of %3 (%4 px wide, its parent %5)")
                         .arg(describe(child))
                         .arg(past)
                         .arg(area ? QStringLiteral("its scroll area") : QStringLiteral("its parent"))
                         .arg(box.width())
                         .arg(widget->width());
            continue; // what it holds moves with it
        }
        findTooWide(child, found);
    }
}

// A table's columns reaching past its view while it does not scroll sideways.
void findColumnsPastView(const QWidget* root, QStringList& found)
{
    for (QHeaderView* header : root->findChildren<QHeaderView*>()) {
        if (!header->isVisible() || header->orientation() != Qt::Horizontal)
            continue;
        const auto* view = qobject_cast<const QAbstractItemView*>(header->parentWidget());
        if (!view || view->horizontalScrollBar()->isVisible())
            continue;
        const int past = header->length() - header->offset() - view->viewport()->width();
        if (past > kSlack)
            found << QStringLiteral("%1: its columns reach %2 px past its right edge")
                         .arg(describe(view))
                         .arg(past);
    }
}

bool isRichText(const QLabel* label)
{
    return label->textFormat() == Qt::RichText
        || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()));
}

QString plainTextOf(const QLabel* label)
{
    if (!isRichText(label))
        return label->text();
    QTextDocument document;
    document.setHtml(label->text());
    return document.toPlainText();
}

void checkLabel(const QLabel* label, QStringList& found)
{
    const QString text = plainTextOf(label);
    if (!hasDigit(text) || label->width() <= 0)
        return;
    const QFontMetrics metrics = label->fontMetrics();
    const QRect room = label->contentsRect().adjusted(
        label->margin(), label->margin(), -label->margin(), -label->margin());
    if (text.contains(QChar(0x2026)) || text.contains(QLatin1String("..."))) {
        found << QStringLiteral("%1 is cut short").arg(describe(label));
        return;
    }
    if (label->wordWrap()) {
        const int needed = label->heightForWidth(label->width());
        if (needed > label->height() + kSlack)
            found << QStringLiteral("%1 needs %2 px of height, has %3")
                         .arg(describe(label))
                         .arg(needed)
                         .arg(label->height());
        return;
    }
    if (isRichText(label))
        return; // laid out by a document: its width is the document's own business
    int widest = 0;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (const QString& line : lines)
        widest = std::max(widest, metrics.horizontalAdvance(line));
    if (widest > room.width() + kSlack)
        found << QStringLiteral("%1 needs %2 px, has %3").arg(describe(label)).arg(widest).arg(room.width());
    const int tall = metrics.ascent() + metrics.descent();
    if (room.height() + 2 * kSlack < tall)
        found << QStringLiteral("%1 is %2 px high for a text of %3 px")
                     .arg(describe(label))
                     .arg(room.height())
                     .arg(tall);
}

void checkField(const QLineEdit* field, QStringList& found)
{
    const QString text = field->displayText();
    if (!hasDigit(text) || field->hasFocus())
        return;
    QStyleOptionFrame option;
    option.initFrom(field);
    option.rect = field->rect();
    option.lineWidth
        = field->hasFrame() ? field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, field) : 0;
    option.midLineWidth = 0;
    option.state |= QStyle::State_Sunken;
    if (field->isReadOnly())
        option.state |= QStyle::State_ReadOnly;
    option.features = QStyleOptionFrame::None;
    QRect room = field->style()->subElementRect(QStyle::SE_LineEditContents, &option, field);
    room = room.marginsRemoved(field->textMargins());
    constexpr int kFieldTextMargin = 2; // each side, as QLineEdit keeps it
    const int width = room.width() - 2 * kFieldTextMargin;
    const int needed = field->fontMetrics().horizontalAdvance(text);
    if (needed > width + kSlack)
        found << QStringLiteral("%1 needs %2 px, shows %3").arg(describe(field)).arg(needed).arg(width);
}

void checkCells(const QAbstractItemView* view, QStringList& found)
{
    const QAbstractItemModel* model = view->model();
    const auto* table = qobject_cast<const QTableView*>(view);
    const auto* tree = qobject_cast<const QTreeView*>(view);
    if (!model || (!table && !tree))
        return;
    const QRect area = view->viewport()->rect();
    const int margin = view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
    int reported = 0;
    for (int row = 0; row < model->rowCount() && reported < 3; ++row) {
        for (int column = 0; column < model->columnCount(); ++column) {
            const QModelIndex index = model->index(row, column);
            const QRect cell = view->visualRect(index);
            if (cell.isEmpty() || !area.intersects(cell))
                continue;
            const QString text = index.data(Qt::DisplayRole).toString();
            if (!hasDigit(text) || text.contains(QLatin1Char('\n')))
                continue;
            QFont font = view->font();
            if (const QVariant own = index.data(Qt::FontRole); own.canConvert<QFont>())
                font = own.value<QFont>();
            int room = cell.width() - 2 * margin;
            if (!index.data(Qt::DecorationRole).isNull())
                room -= view->iconSize().width() + margin;
            const int needed = QFontMetrics(font).horizontalAdvance(text);
            if (needed > room + kSlack) {
                found << QStringLiteral("%1: cell \"%2\" needs %3 px, has %4")
                             .arg(describe(view), shortened(text))
                             .arg(needed)
                             .arg(room);
                ++reported;
            }
        }
        if (view->visualRect(model->index(row, 0)).top() > area.bottom())
            break;
    }
}

void checkComboBox(const QComboBox* box, QStringList& found)
{
    const QString text = box->currentText();
    if (text.isEmpty())
        return;
    QStyleOptionComboBox option;
    option.initFrom(box);
    option.editable = box->isEditable();
    option.frame = box->hasFrame();
    option.currentText = text;
    option.subControls = QStyle::SC_All;
    const QRect room
        = box->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, box);
    int needed = box->fontMetrics().horizontalAdvance(text);
    if (!box->itemIcon(box->currentIndex()).isNull())
        needed += box->iconSize().width() + 4;
    if (needed > room.width() + kSlack)
        found << QStringLiteral("%1 needs %2 px, has %3").arg(describe(box)).arg(needed).arg(room.width());
}

void checkHeader(const QHeaderView* header, QStringList& found)
{
    const QAbstractItemModel* model = header->model();
    if (!model || header->orientation() != Qt::Horizontal)
        return;
    const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    for (int section = 0; section < model->columnCount(); ++section) {
        const QString text = model->headerData(section, Qt::Horizontal).toString();
        if (text.isEmpty() || header->isSectionHidden(section))
            continue;
        const int needed = header->fontMetrics().horizontalAdvance(text) + 2 * margin;
        if (needed > header->sectionSize(section) + kSlack)
            found << QStringLiteral("%1: the column title «%2» needs %3 px, has %4")
                         .arg(describe(header->parentWidget()), text)
                         .arg(needed)
                         .arg(header->sectionSize(section));
    }
}

const QRegularExpression& statusTitle()
{
    static const QRegularExpression pattern(
        QStringLiteral(u"^(statut|état|etat|status|actif|active|الحالة|حالة)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    return pattern;
}

const QRegularExpression& actionsTitle()
{
    static const QRegularExpression pattern(QStringLiteral(u"^(actions?|الإجراءات|إجراءات)$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    return pattern;
}

// The item views' columns whose title matches, not shown whole.
void findHiddenColumns(const QWidget* root, const QRegularExpression& title, QStringList& found)
{
    for (QHeaderView* header : root->findChildren<QHeaderView*>()) {
        const auto* view = qobject_cast<const QAbstractItemView*>(header->parentWidget());
        if (!view || !view->isVisible() || header->orientation() != Qt::Horizontal || !view->model())
            continue;
        const QAbstractItemModel* model = view->model();
        const int viewWidth = view->viewport()->width();
        for (int section = 0; section < model->columnCount(); ++section) {
            const QString name = model->headerData(section, Qt::Horizontal).toString().trimmed();
            if (!title.match(name).hasMatch())
                continue;
            if (header->isHidden() && header->isSectionHidden(section)) // a view without header
                continue;
            if (header->isSectionHidden(section) || header->sectionSize(section) <= 0) {
                found << QStringLiteral("%1 hides its column \"%2\"").arg(describe(view), name);
                continue;
            }
            const int start = header->sectionViewportPosition(section);
            const int end = start + header->sectionSize(section);
            if (start < 0 || end > viewWidth + kSlack)
                found << QStringLiteral("%1: its column \"%2\" stands at %3..%4 of %5 px")
                             .arg(describe(view), name)
                             .arg(start)
                             .arg(end)
                             .arg(viewWidth);
        }
    }
}

// The shown record rows of a list layout.
QList<QWidget*> shownRows(const GenericListLayoutView* list)
{
    QList<QWidget*> rows;
    const QRect area(list->mapToGlobal(QPoint(0, 0)), list->size());
    for (QWidget* row : list->findChildren<QWidget*>(QStringLiteral("generic_list_row"))) {
        if (row->isVisible() && area.intersects(QRect(row->mapToGlobal(QPoint(0, 0)), row->size())))
            rows.append(row);
    }
    return rows;
}

QString listName(const GenericListLayoutView* list)
{
    const std::optional<GenericListShape>& shape = list->shape();
    return QStringLiteral("the list (%1)").arg(shape ? shape->columns.join(QStringLiteral(", ")) : QString());
}

// An ink mask of the image: the pixels that differ from its corner's (a grab) or that are drawn
// at all (an icon painted on nothing), cropped to the ink and scaled to a small square, so that
// glyphs of any colour and size compare.
QImage inkMask(const QImage& source)
{
    const QImage image = source.convertToFormat(QImage::Format_ARGB32);
    const QRgb background = image.pixel(0, 0);
    const bool painted = qAlpha(background) == 0;
    QRect ink;
    QImage mask(image.size(), QImage::Format_Grayscale8);
    mask.fill(0);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            const int distance = painted ? qAlpha(p)
                                         : std::abs(qRed(p) - qRed(background))
                    + std::abs(qGreen(p) - qGreen(background)) + std::abs(qBlue(p) - qBlue(background));
            if (distance > 128) {
                mask.setPixelColor(x, y, Qt::white);
                ink |= QRect(x, y, 1, 1);
            }
        }
    }
    if (ink.isEmpty())
        return {};
    return mask.copy(ink).scaled(24, 24, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// The icon as painted on nothing.
QImage paintedIcon(const QIcon& icon)
{
    QImage image(48, 48, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    icon.paint(&painter, image.rect());
    painter.end();
    return image;
}

double overlap(const QImage& a, const QImage& b)
{
    if (a.isNull() || b.isNull())
        return 0;
    int both = 0;
    int either = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const bool inA = qGray(a.pixel(x, y)) > 96;
            const bool inB = qGray(b.pixel(x, y)) > 96;
            both += inA && inB;
            either += inA || inB;
        }
    }
    return either == 0 ? 0 : double(both) / either;
}

// A glyph drawn from its drawing, as it is before any page or direction turns it.
QImage glyphMask(const QByteArray& svg)
{
    QImage image(48, 48, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    QSvgRenderer(svg).render(&painter, QRectF(image.rect()));
    painter.end();
    return inkMask(image);
}

// The ways back the kit and the pages draw, pointing left.
const QList<QImage>& leftArrows()
{
    static const QList<QImage> masks = [] {
        QList<QImage> list { glyphMask(AppIcons::svg(AppIcon::back, Qt::black)),
            glyphMask(AppIcons::svg(AppIcon::chevronLeft, Qt::black)) };
        for (const char* name : { "arrow_back", "arrow_back_ios", "arrow_back_ios_new", "chevron_left",
                 "keyboard_arrow_left", "navigate_before", "west" }) {
            QFile file(QStringLiteral(":/assets/icons/material/%1.svg").arg(QLatin1String(name)));
            if (file.open(QIODevice::ReadOnly))
                list << glyphMask(file.readAll());
        }
        list.removeIf([](const QImage& mask) { return mask.isNull(); });
        return list;
    }();
    return masks;
}

} // namespace

bool isFigure(const QString& text)
{
    const auto digits = std::count_if(text.cbegin(), text.cend(), [](QChar c) { return c.isDigit(); });
    const auto letters = std::count_if(text.cbegin(), text.cend(), [](QChar c) { return c.isLetter(); });
    return digits > 0 && digits >= letters;
}

QString checkName(PageCheck check)
{
    switch (check) {
    case PageCheck::settles:
        return QStringLiteral("settles");
    case PageCheck::scrollBar:
        return QStringLiteral("scroll bar");
    case PageCheck::tooWide:
        return QStringLiteral("too wide");
    case PageCheck::figureCut:
        return QStringLiteral("figure cut");
    case PageCheck::figureForm:
        return QStringLiteral("figure form");
    case PageCheck::textCut:
        return QStringLiteral("text cut");
    case PageCheck::statusColumn:
        return QStringLiteral("status column");
    case PageCheck::rowActions:
        return QStringLiteral("row actions");
    case PageCheck::backButton:
        return QStringLiteral("back button");
    case PageCheck::escape:
        return QStringLiteral("Escape");
    case PageCheck::altLeft:
        return QStringLiteral("Alt+Left");
    case PageCheck::keyboard:
        return QStringLiteral("keyboard");
    case PageCheck::message:
        return QStringLiteral("message");
    case PageCheck::messageEnds:
        return QStringLiteral("message ends");
    case PageCheck::rightToLeft:
        return QStringLiteral("right to left");
    case PageCheck::directionControl:
        return QStringLiteral("direction control");
    case PageCheck::backToOpener:
        return QStringLiteral("back to opener");
    case PageCheck::focusMark:
        return QStringLiteral("focus mark");
    case PageCheck::tabOrder:
        return QStringLiteral("tab order");
    }
    return {};
}

QString describe(const QWidget* widget)
{
    QString out = QString::fromLatin1(widget->metaObject()->className());
    if (!widget->objectName().isEmpty())
        out += QStringLiteral(" \"%1\"").arg(widget->objectName());
    if (const QString text = shortened(textOf(widget)); !text.isEmpty())
        out += QStringLiteral(" «%1»").arg(text);
    if (const QString place = placeOf(widget); !place.isEmpty())
        out += QStringLiteral(" in %1").arg(place);
    return out;
}

QStringList directionControls(const QWidget* root)
{
    // Left open at the end of the text: an embedding or override without its U+202C, an isolate
    // without its U+2069. The app's own isolates around a figure are closed.
    const auto holds = [](const QString& text) {
        int embeddings = 0;
        int isolates = 0;
        for (const QChar c : text) {
            const char16_t u = c.unicode();
            if (u >= 0x202A && u <= 0x202E && u != 0x202C)
                ++embeddings;
            else if (u == 0x202C)
                embeddings = std::max(embeddings - 1, 0);
            else if (u >= 0x2066 && u <= 0x2068)
                ++isolates;
            else if (u == 0x2069)
                isolates = std::max(isolates - 1, 0);
        }
        return embeddings > 0 || isolates > 0;
    };
    QStringList found;
    const auto note = [&](const QWidget* widget, const QString& text) {
        if (holds(text))
            found.append(describe(widget) + QStringLiteral(": «%1»").arg(shortened(text)));
    };
    for (const QWidget* widget : root->findChildren<QWidget*>()) {
        if (!widget->isVisible())
            continue;
        if (const auto* label = qobject_cast<const QLabel*>(widget))
            note(label, label->text());
        else if (const auto* cell = qobject_cast<const ElidedLabel*>(widget))
            note(cell, cell->text());
        else if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
            note(button, button->text());
        else if (const auto* box = qobject_cast<const QComboBox*>(widget)) {
            for (int i = 0; i < box->count(); ++i)
                note(box, box->itemText(i));
        } else if (const auto* tabs = qobject_cast<const QTabBar*>(widget)) {
            for (int i = 0; i < tabs->count(); ++i)
                note(tabs, tabs->tabText(i));
        } else if (const auto* view = qobject_cast<const QAbstractItemView*>(widget)) {
            const QAbstractItemModel* model = view->model();
            for (int row = 0; model && row < std::min(model->rowCount(), 200); ++row) {
                for (int column = 0; column < model->columnCount(); ++column)
                    note(view, model->index(row, column).data(Qt::DisplayRole).toString());
            }
        }
        if (widget->isWindow())
            note(widget, widget->windowTitle());
    }
    return found;
}

QStringList horizontalScrollBars(const QWidget* root)
{
    QStringList found;
    for (QScrollBar* bar : root->findChildren<QScrollBar*>()) {
        if (!bar->isVisible() || bar->orientation() != Qt::Horizontal || bar->maximum() <= bar->minimum())
            continue;
        QWidget* owner = bar->parentWidget();
        while (owner && !qobject_cast<QAbstractScrollArea*>(owner) && owner != root)
            owner = owner->parentWidget();
        // A table scrolls by columns: its reach in pixels is its header's.
        int reach = bar->maximum() - bar->minimum();
        if (const auto* view = qobject_cast<const QAbstractItemView*>(owner)) {
            if (const auto* table = qobject_cast<const QTableView*>(view))
                reach = table->horizontalHeader()->length() - view->viewport()->width();
            else if (const auto* tree = qobject_cast<const QTreeView*>(view))
                reach = tree->header()->length() - view->viewport()->width();
        }
        found << QStringLiteral("%1 scrolls %2 px sideways").arg(describe(owner ? owner : bar)).arg(reach);
    }
    return found;
}

QStringList widgetsTooWide(const QWidget* root)
{
    QStringList found;
    if (const QWidget* window = root->window(); window != root) {
        const QRect box(root->mapTo(window, QPoint(0, 0)), root->size());
        const int past = std::max(box.right() + 1 - window->width(), -box.left());
        if (past > kSlack)
            found << QStringLiteral("the page reaches %1 px past the window's edge").arg(past);
    }
    findTooWide(root, found);
    findColumnsPastView(root, found);
    return found;
}

QStringList cutFigures(const QWidget* root)
{
    QStringList found;
    forEachShown(root, [&found](QWidget* widget) {
        if (const auto* label = qobject_cast<const QLabel*>(widget))
            checkLabel(label, found);
        else if (const auto* label = qobject_cast<const ElidedLabel*>(widget)) {
            if (label->isElided() && hasDigit(label->text()))
                found << QStringLiteral("%1 is cut short").arg(describe(label));
        } else if (const auto* field = qobject_cast<const QLineEdit*>(widget)) {
            if (!qobject_cast<const QComboBox*>(field->parentWidget())
                && !qobject_cast<const QAbstractSpinBox*>(field->parentWidget()))
                checkField(field, found);
        } else if (const auto* view = qobject_cast<const QAbstractItemView*>(widget))
            checkCells(view, found);
    });
    return found;
}

QStringList cutTexts(const QWidget* root)
{
    QStringList found;
    forEachShown(root, [&found](QWidget* widget) {
        if (const auto* label = qobject_cast<const QLabel*>(widget)) {
            const QString text = label->text();
            if (text.isEmpty() || isFigure(text) || label->wordWrap() || isRichText(label)
                || !label->pixmap().isNull())
                return;
            const QRect room = label->contentsRect().marginsRemoved(
                QMargins(label->margin(), label->margin(), label->margin(), label->margin()));
            int widest = 0;
            for (const QString& line : text.split(QLatin1Char('\n')))
                widest = std::max(widest, label->fontMetrics().horizontalAdvance(line));
            if (widest > room.width() + kSlack)
                found << QStringLiteral("%1 needs %2 px, has %3")
                             .arg(describe(label))
                             .arg(widest)
                             .arg(room.width());
        } else if (const auto* title = qobject_cast<const ElidedLabel*>(widget)) {
            if (title->objectName() == QLatin1String("generic_list_column_title") && title->isElided())
                found << QStringLiteral("the column title %1 is cut short").arg(describe(title));
        } else if (const auto* button = qobject_cast<const QPushButton*>(widget)) {
            if (!button->text().isEmpty() && button->sizeHint().width() > button->width() + kSlack)
                found << QStringLiteral("%1 needs %2 px, has %3")
                             .arg(describe(button))
                             .arg(button->sizeHint().width())
                             .arg(button->width());
        } else if (const auto* button = qobject_cast<const QToolButton*>(widget)) {
            if (!button->text().isEmpty() && button->toolButtonStyle() != Qt::ToolButtonIconOnly
                && button->sizeHint().width() > button->width() + kSlack)
                found << QStringLiteral("%1 needs %2 px, has %3")
                             .arg(describe(button))
                             .arg(button->sizeHint().width())
                             .arg(button->width());
        } else if (const auto* box = qobject_cast<const QComboBox*>(widget)) {
            checkComboBox(box, found);
        } else if (const auto* header = qobject_cast<const QHeaderView*>(widget)) {
            checkHeader(header, found);
        }
    });
    return found;
}

QStringList hiddenStatusColumns(const QWidget* root)
{
    QStringList found;
    for (GenericListLayoutView* list : root->findChildren<GenericListLayoutView*>()) {
        const std::optional<GenericListShape>& shape = list->shape();
        if (!list->isVisible() || !shape)
            continue;
        const bool table = qobject_cast<const GenericListTable*>(list) != nullptr;
        for (int column = 0; column < shape->columns.size(); ++column) {
            if (statusTitle().match(shape->columns[column].trimmed()).hasMatch() && !table
                && !shape->visibleColumns.contains(column))
                found << QStringLiteral("%1 hides its column \"%2\"")
                             .arg(listName(list), shape->columns[column]);
        }
    }
    findHiddenColumns(root, statusTitle(), found);
    return found;
}

QStringList hiddenRowActions(const QWidget* root)
{
    QStringList found;
    for (GenericListLayoutView* list : root->findChildren<GenericListLayoutView*>()) {
        const std::optional<GenericListShape>& shape = list->shape();
        if (!list->isVisible() || !shape || !shape->hasActions)
            continue;
        const QList<QWidget*> rows = shownRows(list);
        const QRect area(list->mapToGlobal(QPoint(0, 0)), list->size());
        const auto showsAction = [&area](const QWidget* row) {
            const QList<QAbstractButton*> buttons = row->findChildren<QAbstractButton*>();
            return std::any_of(buttons.cbegin(), buttons.cend(), [&](const QAbstractButton* button) {
                if (!button->isVisible() || button->objectName() == QLatin1String("generic_row_view"))
                    return false;
                const QRect box(button->mapToGlobal(QPoint(0, 0)), button->size());
                return area.left() <= box.left() && box.right() <= area.right();
            });
        };
        const auto without = std::count_if(
            rows.cbegin(), rows.cend(), [&](const QWidget* row) { return !showsAction(row); });
        if (without > 0)
            found << QStringLiteral("%1: %2 of its %3 rows show no action")
                         .arg(listName(list))
                         .arg(without)
                         .arg(rows.size());
    }
    findHiddenColumns(root, actionsTitle(), found);
    return found;
}

QList<QAbstractButton*> backButtons(const QWidget* page)
{
    static const QRegularExpression named(
        QStringLiteral("back|retour"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression says(QStringLiteral(u"^\\s*(←|→|retour|رجوع|عودة)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    QList<QAbstractButton*> found;
    forEachShown(page, [&](QWidget* widget) {
        auto* button = qobject_cast<QAbstractButton*>(widget);
        if (!button)
            return;
        if (named.match(button->objectName()).hasMatch() || says.match(button->text()).hasMatch()
            || says.match(button->toolTip()).hasMatch() || says.match(button->accessibleName()).hasMatch())
            found << button;
    });
    return found;
}

QStringList backButtonProblems(const QWidget* page)
{
    const QList<QAbstractButton*> buttons = backButtons(page);
    if (buttons.isEmpty())
        return { QStringLiteral("no visible back button") };
    QStringList found;
    for (const QAbstractButton* button : buttons) {
        if (button->width() < kSmallestBackButton || button->height() < kSmallestBackButton)
            found << QStringLiteral("%1 is %2 x %3 px")
                         .arg(describe(button))
                         .arg(button->width())
                         .arg(button->height());
    }
    // One good way back is enough.
    return found.size() < buttons.size() ? QStringList() : found;
}

QStringList keyboardProblems(const QWidget* page)
{
    if (!QApplication::activeWindow())
        return { QStringLiteral("no window is active") };
    const QWidget* focus = QApplication::focusWidget();
    if (!focus)
        return { QStringLiteral("nothing holds the keyboard") };
    if (focus != page && !page->isAncestorOf(focus))
        return { QStringLiteral("the keyboard is on %1, outside the page").arg(describe(focus)) };
    return {};
}

QWidget* openerOf(QWidget* pressed, const QWidget* page)
{
    const auto takesTab = [](const QWidget* widget) {
        return widget->isEnabled() && widget->isVisible() && (widget->focusPolicy() & Qt::TabFocus);
    };
    for (QWidget* place = pressed; place && place != page; place = place->parentWidget()) {
        if (takesTab(place))
            return place;
        for (QWidget* next = place->nextInFocusChain(); next && next != place;
             next = next->nextInFocusChain()) {
            if (place->isAncestorOf(next) && takesTab(next))
                return next;
        }
    }
    return nullptr;
}

QStringList openerProblems(const QWidget* page, const QWidget* opener, bool openerShown)
{
    const QWidget* focus = QApplication::focusWidget();
    if (!focus)
        return { QStringLiteral("nothing holds the keyboard") };
    if (openerShown && focus != opener)
        return { QStringLiteral("the keyboard is on %1, not on its opener %2")
                     .arg(describe(focus), describe(opener)) };
    if (focus != page && !page->isAncestorOf(focus))
        return {
            QStringLiteral("the keyboard is on %1, off the page it was opened from").arg(describe(focus))
        };
    return {};
}

namespace {

// A part that holds its own stops: what it holds reads where the part stands. A titled card of
// fields is one: the cards side by side read one after the other, each by its rows.
bool isGroup(const QWidget* widget)
{
    return qobject_cast<const QAbstractScrollArea*>(widget) || qobject_cast<const QTabWidget*>(widget)
        || qobject_cast<const SectionCard*>(widget);
}

// The parts around a widget, from the page in, the widget left out.
QList<const QWidget*> groupsAround(const QWidget* widget, const QWidget* page)
{
    QList<const QWidget*> groups;
    for (const QWidget* up = widget->parentWidget(); up && up != page; up = up->parentWidget()) {
        if (isGroup(up))
            groups.prepend(up);
    }
    groups.prepend(page);
    return groups;
}

// -1 when `a` reads before `b`, 1 after, 0 when neither.
int readingOrder(const QWidget* a, const QWidget* b, const QWidget* page)
{
    if (a->isAncestorOf(b))
        return -1;
    if (b->isAncestorOf(a))
        return 1;
    const QList<const QWidget*> aroundA = groupsAround(a, page);
    const QList<const QWidget*> aroundB = groupsAround(b, page);
    qsizetype common = 0;
    while (common + 1 < aroundA.size() && common + 1 < aroundB.size()
        && aroundA[common + 1] == aroundB[common + 1])
        ++common;
    const QWidget* group = aroundA[common];
    const QWidget* placeA = common + 1 < aroundA.size() ? aroundA[common + 1] : a;
    const QWidget* placeB = common + 1 < aroundB.size() ? aroundB[common + 1] : b;
    if (placeA->isAncestorOf(placeB))
        return -1;
    if (placeB->isAncestorOf(placeA))
        return 1;
    const QRect boxA(placeA->mapTo(group, QPoint(0, 0)), placeA->size());
    const QRect boxB(placeB->mapTo(group, QPoint(0, 0)), placeB->size());
    const int overlap = std::min(boxA.bottom(), boxB.bottom()) - std::max(boxA.top(), boxB.top()) + 1;
    if (overlap * 2 >= std::min(boxA.height(), boxB.height())) {
        const int leadA = group->isRightToLeft() ? -boxA.right() : boxA.left();
        const int leadB = group->isRightToLeft() ? -boxB.right() : boxB.left();
        return leadA == leadB ? 0 : leadA < leadB ? -1 : 1;
    }
    return boxA.top() < boxB.top() ? -1 : 1;
}

} // namespace

QList<QWidget*> tabStops(const QWidget* page)
{
    const auto isStop = [page](const QWidget* widget) {
        return page->isAncestorOf(widget) && widget->isVisible() && widget->isEnabled()
            && (widget->focusPolicy() & Qt::TabFocus) && !widget->focusProxy() && !widget->size().isEmpty();
    };
    QList<QWidget*> stops;
    QSet<const QWidget*> seen;
    for (QWidget* next = page->nextInFocusChain(); next && next != page && !seen.contains(next);
         next = next->nextInFocusChain()) {
        seen.insert(next);
        if (isStop(next))
            stops.append(next);
    }
    return stops;
}

QStringList tabOrderProblems(const QWidget* page)
{
    const QList<QWidget*> stops = tabStops(page);
    QStringList found;
    for (qsizetype i = 1; i < stops.size(); ++i) {
        if (readingOrder(stops[i - 1], stops[i], page) > 0)
            found << QStringLiteral("Tab goes from %1 to %2, which reads before it")
                         .arg(describe(stops[i - 1]), describe(stops[i]));
    }
    // A group of choices is one stop, at its checked choice: the arrows move within it.
    QHash<const QObject*, QList<const QRadioButton*>> groups;
    for (const QWidget* stop : stops) {
        if (const auto* choice = qobject_cast<const QRadioButton*>(stop)) {
            if (choice->group() && choice->group()->exclusive())
                groups[choice->group()].append(choice);
            else if (choice->autoExclusive())
                groups[choice->parent()].append(choice);
        }
    }
    for (const QList<const QRadioButton*>& inGroup : std::as_const(groups)) {
        const QRadioButton* stop = inGroup.first();
        if (inGroup.size() > 1) {
            found << QStringLiteral("the choices %1 and %2 of one group are two Tab stops")
                         .arg(describe(stop), describe(inGroup[1]));
            continue;
        }
        const QList<QAbstractButton*> all = stop->group()
            ? stop->group()->buttons()
            : stop->parentWidget()->findChildren<QAbstractButton*>(Qt::FindDirectChildrenOnly);
        for (const QAbstractButton* other : all) {
            const bool sameGroup
                = stop->group() || (qobject_cast<const QRadioButton*>(other) && other->autoExclusive());
            if (other != stop && sameGroup && other->isChecked() && other->isVisible())
                found << QStringLiteral("Tab stops at the choice %1, not at the checked %2")
                             .arg(describe(stop), describe(other));
        }
    }
    return found;
}

int arrowDirection(QAbstractButton* button)
{
    QImage drawn;
    if (!button->icon().isNull()) {
        drawn = paintedIcon(button->icon());
    } else if (button->text().trimmed().isEmpty()) {
        drawn = button->grab().toImage(); // drawn by the button itself
    } else {
        const QString text = button->text().trimmed();
        return text.startsWith(QChar(0x2190)) ? -1 : text.startsWith(QChar(0x2192)) ? 1 : 0;
    }
    const QImage mask = inkMask(drawn);
    double left = 0;
    double right = 0;
    for (const QImage& arrow : leftArrows()) {
        left = std::max(left, overlap(mask, arrow));
        right = std::max(right, overlap(mask, arrow.mirrored(true, false)));
    }
    constexpr double kLikeness = 0.5;
    if (std::max(left, right) < kLikeness || qFuzzyCompare(left, right))
        return 0;
    return left > right ? -1 : 1;
}

QStringList rightToLeftProblems(const QWidget* page)
{
    QStringList found;
    if (!page->isRightToLeft())
        found << QStringLiteral("the page is laid out left to right");
    // A part of the page set to read left to right (a field of digits may; a whole view may not).
    forEachShown(page, [&](QWidget* widget) {
        if (!widget->isRightToLeft() && widget->testAttribute(Qt::WA_SetLayoutDirection)
            && (!widget->parentWidget() || widget->parentWidget()->isRightToLeft())
            && widget->width() * 2 > page->width())
            found << QStringLiteral("%1 is laid out left to right").arg(describe(widget));
    });
    for (QAbstractButton* button : backButtons(page)) {
        if (arrowDirection(button) < 0)
            found << QStringLiteral("%1 points left").arg(describe(button));
    }
    return found;
}

} // namespace zantiro::test
