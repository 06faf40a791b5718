#pragma once

#include <QColor>
#include <QHash>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QList>
#include <QPair>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QStyle>
#include <QTest>
#include <QWidget>

namespace zantiro::test {

// The text of the label with this object name under `root`; "<none>" when there is no such label,
// so a comparison says which one was missing.
inline QString labelText(QWidget* root, const char* name)
{
    auto* label = root->findChild<QLabel*>(QString::fromUtf8(name)); // names may hold accents
    return label ? label->text() : QStringLiteral("<none>");
}

// Where a one-line label draws its text, in global coordinates: its alignment read in the label's
// direction, as the theme draws it; wider than the label when the text does not fit.
inline QRect drawnText(const QLabel* label)
{
    const QSize size(label->fontMetrics().horizontalAdvance(label->text()), label->fontMetrics().height());
    const Qt::Alignment alignment = QStyle::visualAlignment(label->layoutDirection(), label->alignment());
    const QRect text = QStyle::alignedRect(Qt::LeftToRight, alignment, size, label->contentsRect());
    return QRect(label->mapToGlobal(text.topLeft()), text.size());
}

// Whether an icon is drawn in this colour: every pixel it paints at 20 pixels is near it, and it
// paints some.
inline bool drawnIn(const QIcon& icon, const QColor& colour)
{
    const QImage image = icon.pixmap(QSize(20, 20)).toImage().convertToFormat(QImage::Format_ARGB32);
    int painted = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (pixel.alpha() < 128)
                continue;
            ++painted;
            if (qAbs(pixel.red() - colour.red()) > 40 || qAbs(pixel.green() - colour.green()) > 40
                || qAbs(pixel.blue() - colour.blue()) > 40)
                return false;
        }
    return painted > 0;
}

// The colour a field's frame is drawn in at the middle of its top edge, `row` pixels down: a field
// at rest shows its edge on row 0 only, a focused one on rows 0 and 1.
inline QColor topEdge(QWidget* field, int row)
{
    const QImage image = field->grab().toImage();
    return image.pixelColor(image.width() / 2, row);
}

// The share of a widget's drawn pixels near this colour: a filled button in the brand colour is
// mostly it, a text button only its letters.
inline double shareIn(QWidget* widget, const QColor& colour)
{
    const QImage image = widget->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    int near = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (qAbs(pixel.red() - colour.red()) + qAbs(pixel.green() - colour.green())
                    + qAbs(pixel.blue() - colour.blue())
                < 40)
                ++near;
        }
    return image.isNull() ? 0.0 : double(near) / (image.width() * image.height());
}

// The colour most of an image is drawn in: the background under its text.
inline QColor commonestColour(const QImage& image)
{
    QHash<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ++counts[image.pixel(x, y)];
    QRgb commonest = 0;
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > most) {
            most = it.value();
            commonest = it.key();
        }
    return QColor::fromRgb(commonest);
}

// A pixel of ink: far enough from the background not to be its smoothing.
inline bool isInk(const QColor& pixel, const QColor& background)
{
    return qAbs(pixel.red() - background.red()) + qAbs(pixel.green() - background.green())
        + qAbs(pixel.blue() - background.blue())
        > 120;
}

// The stretches of columns of an image that hold ink (a pixel away from its background), those
// less than `gap` apart joined: the words of a line of text, wherever they are and whatever their
// colours.
inline QList<QPair<int, int>> inkWords(const QImage& source, int gap = 3)
{
    const QImage image = source.convertToFormat(QImage::Format_ARGB32);
    const QColor background = commonestColour(image);
    QList<bool> columns(image.width(), false);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            if (isInk(image.pixelColor(x, y), background))
                columns[x] = true;
        }
    QList<QPair<int, int>> words;
    for (int x = 0; x < columns.size(); ++x) {
        if (!columns.at(x))
            continue;
        if (!words.isEmpty() && x - words.last().second <= gap)
            words.last().second = x;
        else
            words.append({ x, x });
    }
    return words;
}

// The box around what is drawn in `area` of a widget (its own coordinates), in the widget's
// coordinates; an empty box when nothing is.
inline QRect inkBounds(QWidget* widget, const QRect& area)
{
    const QImage image = widget->grab(area).toImage().convertToFormat(QImage::Format_ARGB32);
    const QColor background = commonestColour(image);
    QRect bounds;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            if (isInk(image.pixelColor(x, y), background))
                bounds |= QRect(x, y, 1, 1);
        }
    return bounds.translated(area.topLeft());
}

// The widgets Tab reaches from `start`, pressed as a user does, up to `until` (included) or `most`
// presses; ends early when the focus goes nowhere.
inline QList<QWidget*> tabWalk(QWidget* start, QWidget* until, int most = 80)
{
    QList<QWidget*> met;
    start->setFocus(Qt::TabFocusReason);
    QWidget* at = start->window()->focusWidget();
    for (int i = 0; i < most && at && at != until; ++i) {
        QTest::keyClick(at, Qt::Key_Tab);
        at = at->window()->focusWidget();
        if (at)
            met.append(at);
    }
    return met;
}

// Each widget by its object name, else its class: a list a failed comparison prints readably.
inline QStringList widgetNames(const QList<QWidget*>& widgets)
{
    QStringList names;
    for (const QWidget* widget : widgets)
        names.append(widget->objectName().isEmpty() ? QString::fromLatin1(widget->metaObject()->className())
                                                    : widget->objectName());
    return names;
}

} // namespace zantiro::test
