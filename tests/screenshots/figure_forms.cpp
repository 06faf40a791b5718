/*
 * Finds numbers, dates and amounts on a page that are written in a form the app does not use. The
 * page is rendered into a paint device whose engine keeps the texts and draws nothing; drawnTexts
 * joins the recorded pieces back into whole texts. foreignFigures passes those from widgets other
 * than editable fields to foreignFigureForms, which tests them against a table of regular
 * expressions, then drops the forms the scene is allowed to write and words the rest as report
 * lines. The order of that table matters, because a date found by the first pattern is cut out
 * before the later ones run.
 */
#include "figure_forms.h"

#include <QAbstractSpinBox>
#include <QLineEdit>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QRegularExpression>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace zantiro::test {

namespace {

// A paint engine that draws nothing and keeps the texts, each with the widget painting it.
class TextRecorder : public QPaintEngine {
public:
    // Claiming all features keeps QPainter from emulating what an engine lacks, which could turn a
    // text into paths before drawTextItem sees it.
    TextRecorder()
        : QPaintEngine(QPaintEngine::AllFeatures)
    {
    }

    struct Piece {
        const QWidget* widget;
        // Position after the painter's transform, while the width stays in the text item's own
        // units; drawnTexts adds the two to find where a piece ends.
        QPointF at;
        qreal width;
        QString text;
    };
    QList<Piece> pieces;

    // QPainter gives up on a device whose engine returns false here.
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override { }
    Type type() const override { return QPaintEngine::User; }
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override { }
    void drawTiledPixmap(const QRectF&, const QPixmap&, const QPointF&) override { }
    void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override { }
    void drawPath(const QPainterPath&) override { }
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override { }
    void drawPolygon(const QPoint*, int, PolygonDrawMode) override { }
    void drawRects(const QRect*, int) override { }
    void drawRects(const QRectF*, int) override { }
    void drawLines(const QLine*, int) override { }
    void drawLines(const QLineF*, int) override { }
    void drawEllipse(const QRectF&) override { }
    void drawEllipse(const QRect&) override { }
    void drawPoints(const QPointF*, int) override { }
    void drawPoints(const QPoint*, int) override { }

    void drawTextItem(const QPointF& at, const QTextItem& item) override
    {
        // During a render the painter still names the widget it was opened on, though its output
        // lands here. The devType test guards the cast, since a paint device need not be a widget;
        // another kind leaves the widget null.
        const QPaintDevice* device = painter() ? painter()->device() : nullptr;
        const QWidget* widget = device && device->devType() == QInternal::Widget
            ? static_cast<const QWidget*>(device)
            : nullptr;
        // A delegate may move the painter and draw each cell at the same local point. Unmapped,
        // cells on different rows would seem to share one line.
        const QPointF where = painter() ? painter()->transform().map(at) : at;
        pieces.append({ widget, where, item.width(), item.text() });
    }
};

class RecordingDevice : public QPaintDevice {
public:
    explicit RecordingDevice(QSize size)
        : m_size(size)
    {
    }
    QPaintEngine* paintEngine() const override { return &m_engine; }
    TextRecorder& recorder() { return m_engine; }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
            return m_size.width();
        case PdmHeight:
            return m_size.height();
        case PdmWidthMM:
            // At 96 dots per inch of 25.4 mm, 960 pixels make 254 mm. This must agree with the 96
            // returned for the dpi metrics below.
            return m_size.width() * 254 / 960;
        case PdmHeightMM:
            return m_size.height() * 254 / 960;
        case PdmNumColors:
            return INT_MAX;
        case PdmDepth:
            return 32;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            // Qt passes fractional ratios through this integer metric multiplied by a fixed scale,
            // so the bare scale means a ratio of 1, as in the case above.
            return int(devicePixelRatioFScale());
        }
        return 0;
    }

private:
    QSize m_size;
    // Mutable because paintEngine() is const yet has to hand out an engine that can be changed.
    mutable TextRecorder m_engine;
};

// A field the user types in, whose text is read back as typed.
bool isEditable(const QWidget* widget)
{
    // Climbs from the painting widget, as the text may come from a child of the field. The nearest
    // field decides, a read-only one counts as not editable, and the climb ends at the window so
    // that a dialog's owner has no say. Null gives false.
    for (const QWidget* up = widget; up; up = up->parentWidget()) {
        if (const auto* field = qobject_cast<const QLineEdit*>(up))
            return !field->isReadOnly();
        if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(up))
            return !spin->isReadOnly();
        if (up->isWindow())
            break;
    }
    return false;
}

// The blanks a figure may hold: a space, the no-break space before a currency, the narrow one of
// French groups.
#define Z_BLANK u"[\\s\\x{A0}\\x{202F}]"

const QList<std::pair<FigureForm, QRegularExpression>>& foreignForms()
{
    // serverDateTime has to stay first, see foreignFigureForms. The look-arounds reject parts of
    // longer numbers: "1000.000" is a decimalPoint, but "1.234.567" is not, as "1.234" is followed
    // by a point and "234.567" preceded by one. For ungrouped, "25000,000" needs no currency while
    // "25000 TND" does, and the "/" and "-" in the second look-behind spare the year of
    // "05/03/2025 TND". For twoDecimals, "15,00 TND" matches and "15,000 TND" does not, a third
    // digit following.
    static const QList<std::pair<FigureForm, QRegularExpression>> forms {
        { FigureForm::serverDateTime,
            QRegularExpression(QStringLiteral(u"\\d{4}-\\d{2}-\\d{2}[T ]\\d{2}:\\d{2}")) },
        { FigureForm::decimalPoint,
            QRegularExpression(QStringLiteral(u"(?<![\\d.,])\\d+\\.\\d{3}(?![\\d.])")) },
        { FigureForm::ungrouped,
            QRegularExpression(QStringLiteral(u"(?<![\\d.,])\\d{4,}(?=,\\d)|(?<![\\d.,\\-/"
                                              u"])\\d{4,}(?:,\\d+)?" Z_BLANK u"*(?:TND|DT)\\b")) },
        { FigureForm::twoDecimals,
            QRegularExpression(QStringLiteral(u"\\d[.,]\\d{2}(?!\\d)" Z_BLANK u"*(?:TND|DT)\\b")) },
    };
    return forms;
}

#undef Z_BLANK

// Allows one form in the listed scenes. A scene that writes several forms stands in several
// entries, as "orders" does for decimalPoint and serverDateTime.
struct OwnForm {
    QStringList scenes;
    FigureForm form;
    const char* why;
};

// The pages that write a figure in another form on purpose, as their own texts say; every other
// page writes the app's.
const QList<OwnForm>& ownForms()
{
    // An entry excuses its own form alone: "orders" is still reported for twoDecimals. No entry
    // names ungrouped, so no scene is excused from it.
    static const QList<OwnForm> forms {
        { { QStringLiteral("articles"), QStringLiteral("article_edit"), QStringLiteral("client"),
              QStringLiteral("client_open"), QStringLiteral("client_history"), QStringLiteral("debts"),
              QStringLiteral("debt_client"), QStringLiteral("debtsByClient"),
              QStringLiteral("debts_by_client_pushed"), QStringLiteral("quotations"),
              QStringLiteral("quotation_new"), QStringLiteral("quotation_open"), QStringLiteral("selling"),
              QStringLiteral("sale_new"), QStringLiteral("sale_open"), QStringLiteral("sale_invoice"),
              QStringLiteral("sale_ticket"), QStringLiteral("pos"), QStringLiteral("till_paired"),
              QStringLiteral("till_cart"), QStringLiteral("till_payment_sheet"), QStringLiteral("stockExits"),
              QStringLiteral("stock_exit_new"), QStringLiteral("stock_exit_detail"),
              QStringLiteral("labelsA4"), QStringLiteral("labels_pushed"), QStringLiteral("helpNotes"),
              QStringLiteral("bom_new"), QStringLiteral("bom_open"), QStringLiteral("manufacturingOrders"),
              QStringLiteral("mo_new"), QStringLiteral("mo_open"), QStringLiteral("orders"),
              QStringLiteral("order_new"), QStringLiteral("order_open"), QStringLiteral("purchases"),
              QStringLiteral("purchaseControl"), QStringLiteral("receipt_order_new"),
              QStringLiteral("receipt_order_supplier"), QStringLiteral("receipt_order_open"),
              QStringLiteral("returnOrders"), QStringLiteral("return_open"), QStringLiteral("supplier"),
              QStringLiteral("supplierPayments"), QStringLiteral("supplier_balance"),
              QStringLiteral("supplier_ledger"), QStringLiteral("supplier_payment_new"),
              QStringLiteral("supplier_payment_open") },
            FigureForm::decimalPoint,
            "the till, sales, stock, purchase and manufacturing pages write three decimals after a point" },
        { { QStringLiteral("selling"), QStringLiteral("stockExits"), QStringLiteral("orders"),
              QStringLiteral("finance_apports"), QStringLiteral("finance_tresorerie") },
            FigureForm::serverDateTime, "these lists write the date as the server sends it" },
        { { QStringLiteral("analytics_*"), QStringLiteral("negativeStock"), QStringLiteral("dashboard") },
            FigureForm::twoDecimals, "the analytics figures and the home page's tiles write two decimals" },
    };
    return forms;
}

// A name ending in "*" stands for every scene it starts.
bool ownForm(const QString& scene, FigureForm form)
{
    return std::any_of(ownForms().cbegin(), ownForms().cend(), [&](const OwnForm& own) {
        return own.form == form
            && std::any_of(own.scenes.cbegin(), own.scenes.cend(), [&](const QString& name) {
                   // "analytics_*" loses its star and matches any scene starting with
                   // "analytics_". Without a star the whole name must agree, so "client" does not
                   // cover "client_open", which is listed itself.
                   return name.endsWith(QLatin1Char('*')) ? scene.startsWith(QStringView(name).chopped(1))
                                                          : scene == name;
               });
    });
}

QString formWords(FigureForm form)
{
    // Having no default lets a compiler warn when a new form is left without words.
    switch (form) {
    case FigureForm::serverDateTime:
        return QStringLiteral("a date and time as the server sends it");
    case FigureForm::decimalPoint:
        return QStringLiteral("a decimal point before three decimals");
    case FigureForm::ungrouped:
        return QStringLiteral("thousands not grouped");
    case FigureForm::twoDecimals:
        return QStringLiteral("two decimals beside the currency");
    }
    return {};
}

} // namespace

// The returned texts are in painting order. Their widget pointers are not owned and hold only as
// long as the widgets under root live.
QList<DrawnText> drawnTexts(QWidget* root)
{
    RecordingDevice device(root->size());
    // DrawChildren alone leaves out the window background, which holds no text to record. The
    // empty region means the whole widget.
    root->render(&device, QPoint(), QRegion(), QWidget::DrawChildren);
    // A text one font cannot draw whole (a narrow no-break space) comes in pieces: the pieces one
    // widget drew end to end on one line are one text.
    QList<DrawnText> texts;
    // Points into the recorder's list, which stays valid because nothing is added to it during the
    // loop.
    const TextRecorder::Piece* last = nullptr;
    for (const TextRecorder::Piece& piece : std::as_const(device.recorder().pieces)) {
        // A piece at x 10 with width 7 ends at 17, so one starting at 17.4 follows it, as does one
        // of width 7 at x 3, which ends where the first begins. Without joining, "15,00", a narrow
        // space and "TND" would each match no pattern, and the amount would go unnoticed.
        const bool follows = last && last->widget == piece.widget
            && std::abs(last->at.y() - piece.at.y()) < 0.5
            && (std::abs(last->at.x() + last->width - piece.at.x()) < 1.0
                || std::abs(piece.at.x() + piece.width - last->at.x()) < 1.0);
        // Joined in the order drawn, on either side (right to left the next piece may stand left).
        if (follows)
            texts.last().text += piece.text;
        else
            texts.append({ piece.widget, piece.text });
        // Compared with the previous piece, not the first of the text, so three or more pieces can
        // chain.
        last = &piece;
    }
    return texts;
}

// Gives each form at most once, in table order, however many figures the text holds.
QList<FigureForm> foreignFigureForms(const QString& text)
{
    QList<FigureForm> found;
    // A copy, so that a date can be cut out of it.
    QString rest = text;
    // For "2026-12-19 15:00:00.000" the first pattern matches and the text shrinks to "-". Left in
    // place, its "00.000" after the colon would also be reported as a decimalPoint.
    for (const auto& [form, pattern] : foreignForms()) {
        if (!pattern.match(rest).hasMatch())
            continue;
        found << form;
        // The seconds of a date and time are no amount.
        if (form == FigureForm::serverDateTime)
            rest.replace(
                QRegularExpression(QStringLiteral(u"\\d{4}-\\d{2}-\\d{2}[T ][\\d:.]+")), QStringLiteral("-"));
    }
    return found;
}

// An empty list means nothing to report. The scene name serves only to look up the allowed forms.
QStringList foreignFigures(QWidget* root, const QString& scene)
{
    QStringList found;
    for (const DrawnText& drawn : drawnTexts(root)) {
        if (drawn.widget && isEditable(drawn.widget))
            continue;
        for (const FigureForm form : foreignFigureForms(drawn.text)) {
            if (ownForm(scene, form))
                continue;
            // Class name, then the object name in quotes if there is one, to help find the widget.
            const QString where = drawn.widget ? QString::fromLatin1(drawn.widget->metaObject()->className())
                    + (drawn.widget->objectName().isEmpty()
                            ? QString()
                            : QStringLiteral(" \"%1\"").arg(drawn.widget->objectName()))
                                               : QStringLiteral("the page");
            // One arg() call fills the three places in a single pass, so a "%2" inside the drawn
            // text is not taken for a place to fill. simplified() turns no-break spaces into plain
            // ones, for the report only; the patterns saw the text as drawn.
            const QString line
                = QStringLiteral("«%1» drawn by %2: %3").arg(drawn.text.simplified(), where, formWords(form));
            // Equal texts from widgets of the same class and name give one line, as a table
            // repeating a value would.
            if (!found.contains(line))
                found << line;
        }
    }
    return found;
}

} // namespace zantiro::test
